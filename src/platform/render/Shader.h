#pragma once
#include "platform/render/ShaderProperty.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

class Texture;

// A GLSL program with keyword variants. The source holds both stages:
//   #pragma keywords A B C        keywords this shader reacts to (each variant #defines its set)
//   #pragma property _Name v...   default of a material property (floats, or white/black/gray)
//   #pragma queue 3000            render queue (3000 and above: transparent, drawn after opaques)
//   #pragma blend alpha|additive  blending of the transparent queue
//   #pragma cull back|front|off    faces not drawn (default off: both sides); closed meshes cull
//                                  back faces, which halves what a software rasteriser shades
//   #pragma region K _Prop ab      keyword K changes only points whose world axes a, b (two of
//                                  x y z) map into [0, 1]^2 by _Prop (scale xy, offset zw): a draw
//                                  wholly outside runs the variant without K
//   #pragma displaces A B          keywords under which the vertex stage moves points past the
//                                  mesh's bounds, by at most their longest side
//   @vertex / @fragment           start of each stage; text before @vertex goes into both
// Written in the common subset of GLSL 3.30 core and GLSL ES 3.00. A material property "_Name"
// (or "__Name") is the uniform "u_Name". Variants compile on first use and are cached.
class Shader {
public:
    // Loads the shader from the assets' "shaders/<name>.glsl" (cached); null with a log line
    // when the file is missing.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static std::shared_ptr<Shader> FromSource(const std::string& name, const std::string& source);

    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return name; }
    const std::set<std::string>& DeclaredKeywords() const { return keywords; }
    const std::map<std::string, ShaderProperty>& Defaults() const { return defaults; }
    int RenderQueue() const { return queue; }
    enum class Blend { NONE, ALPHA, ADDITIVE };
    Blend BlendMode() const { return blend; }
    enum class Cull { OFF, BACK, FRONT };
    Cull CullMode() const { return cull; }
    struct Region {
        std::string property;
        int axes[2] = {0, 2};
    };
    const std::map<std::string, Region>& KeywordRegions() const { return regions; }
    const std::set<std::string>& DisplacingKeywords() const { return displacing; }

    static std::string UniformName(std::string_view property);

    // Values every material sees unless it sets its own.
    static void SetGlobalFloat(const std::string& property, float value);
    static void SetGlobalVector(const std::string& property, const glm::vec4& value);
    static void SetGlobalColor(const std::string& property, const glm::vec4& value) {
        SetGlobalVector(property, value);
    }
    static void SetGlobalTexture(const std::string& property, std::shared_ptr<Texture> value);
    static float GetGlobalFloat(const std::string& property);
    static glm::vec4 GetGlobalVector(const std::string& property);
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& property);
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);
    static const std::map<std::string, ShaderProperty>& Globals();
    static const std::set<std::string>& GlobalKeywords();
    // Forgets every global value and keyword (tests, scene resets).
    static void ResetGlobals();
    // Moves with every change of a global value or keyword.
    static std::uint64_t GlobalsVersion();

    // Backend: a compiled variant.
    struct Program {
        unsigned id = 0;
        bool ok = false;
        std::unordered_map<std::string, int> uniforms;  // active uniform -> location
        std::vector<std::string> samplers;              // active sampler uniforms, unit = index
        int Location(const std::string& uniform) const {
            auto it = uniforms.find(uniform);
            return it == uniforms.end() ? -1 : it->second;
        }
    };
    // The variant for the enabled keywords (those not declared are ignored); null without a GL
    // context. A variant that fails to compile logs once and comes back with ok == false.
    Program* GetVariant(const std::set<std::string>& enabled);

private:
    Shader() = default;
    bool Parse(const std::string& source);
    Program Compile(const std::set<std::string>& defines);

    std::string name;
    std::string common, vertex, fragment;
    std::set<std::string> keywords;
    std::map<std::string, ShaderProperty> defaults;
    int queue = 2000;
    Blend blend = Blend::NONE;
    Cull cull = Cull::OFF;
    std::map<std::string, Region> regions;
    std::set<std::string> displacing;
    std::map<std::set<std::string>, Program> variants;
    unsigned variantGeneration = 0;
};
