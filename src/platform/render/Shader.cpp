#include "platform/render/Shader.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/GlContext.h"

#include <epoxy/gl.h>

#include <fstream>
#include <sstream>

namespace {

// Shared by all shaders. The cache holds strong references, so a shader once found stays alive
// even when no material uses it.
struct GlobalState {
    std::map<std::string, ShaderProperty> values;
    std::set<std::string> keywords;
    std::map<std::string, std::shared_ptr<Shader>> cache;
    std::uint64_t version = 1;
};

GlobalState& State() {
    // Built on first call, so it is ready even when used from another file's static
    // initialisation.
    static GlobalState state;
    return state;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Returns the shader object even when compiling fails, so the caller can attach and delete it as
// usual; ok is only ever set to false, which lets both stages share one flag.
unsigned CompileStage(GLenum type, const std::string& source, const std::string& label, bool& ok) {
    unsigned s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint status = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &status);
    if (!status) {
        char info[2048] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        Log::Error("#Shader# " + label + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " stage: " + info);
        ok = false;
    }
    return s;
}

}  // namespace

// Swaps all leading underscores for one prefix: "_Color1" and "Color1" both give "u_Color1".
std::string Shader::UniformName(std::string_view property) {
    size_t i = 0;
    while (i < property.size() && property[i] == '_') ++i;
    return "u_" + std::string(property.substr(i));
}

std::shared_ptr<Shader> Shader::Find(const std::string& shaderName) {
    auto& cache = State().cache;
    if (auto it = cache.find(shaderName); it != cache.end()) return it->second;
    // The name becomes part of a file path, so names that are empty, absolute or contain ".." are
    // turned down.
    if (shaderName.empty() || shaderName.find("..") != std::string::npos || shaderName.front() == '/') {
        Log::Warning("#Shader# Refused shader name: " + shaderName);
        return nullptr;
    }
    auto path = Paths::AssetsFolder() / "shaders" / (shaderName + ".glsl");
    std::ifstream in(path);
    if (!in) {
        Log::Warning("#Shader# No shader file for " + shaderName + " at " + path.string());
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto shader = FromSource(shaderName, ss.str());
    // Only successes are cached; a missing or malformed file is looked up and reported again on
    // each call.
    if (shader) cache[shaderName] = shader;
    return shader;
}

std::shared_ptr<Shader> Shader::FromSource(const std::string& shaderName, const std::string& source) {
    std::shared_ptr<Shader> s(new Shader());
    s->name = shaderName;
    if (!s->Parse(source)) {
        Log::Warning("#Shader# " + shaderName + ": source has no @vertex and @fragment sections");
        return nullptr;
    }
    return s;
}

Shader::~Shader() {
    // Program names mean something only in the context generation that made them, so in any other
    // case nothing is deleted.
    if (GlContext::IsCurrent() && variantGeneration == GlContext::Generation()) {
        for (auto& [k, p] : variants) {
            if (p.id) glDeleteProgram(p.id);
        }
    }
}

bool Shader::Parse(const std::string& source) {
    std::istringstream in(source);
    std::string line;
    std::string* section = &common;
    bool sawVertex = false, sawFragment = false;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t == "@vertex") {
            section = &vertex;
            sawVertex = true;
            continue;
        }
        if (t == "@fragment") {
            section = &fragment;
            sawFragment = true;
            continue;
        }
        if (t.rfind("#pragma ", 0) == 0) {
            std::istringstream words(t.substr(8));
            std::string kind;
            words >> kind;
            if (kind == "keywords") {
                for (std::string k; words >> k;) keywords.insert(k);
                *section += "\n";  // keep line numbers of compiler messages meaningful
                continue;
            }
            if (kind == "queue") {
                words >> queue;
                *section += "\n";
                continue;
            }
            if (kind == "blend") {
                std::string b;
                words >> b;
                // Any word but "alpha" or "additive", or none, means no blending.
                blend = b == "alpha" ? Blend::ALPHA : b == "additive" ? Blend::ADDITIVE : Blend::NONE;
                *section += "\n";
                continue;
            }
            if (kind == "displaces") {
                for (std::string k; words >> k;) displacing.insert(k);
                *section += "\n";
                continue;
            }
            // Maps a keyword to a property and two axes: axes written "xz" are stored as 0 and 2.
            // A second line for the same keyword replaces the first.
            if (kind == "region") {
                std::string k, prop, axes;
                words >> k >> prop >> axes;
                auto axis = [](char c) { return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : -1; };
                if (k.empty() || prop.empty() || axes.size() != 2 || axis(axes[0]) < 0 || axis(axes[1]) < 0) {
                    Log::Warning("#Shader# " + name + ": ignored malformed region pragma: " + t);
                } else {
                    Region r;
                    r.property = prop;
                    r.axes[0] = axis(axes[0]);
                    r.axes[1] = axis(axes[1]);
                    regions[k] = r;
                }
                *section += "\n";
                continue;
            }
            if (kind == "cull") {
                std::string c;
                words >> c;
                // Anything but "back" or "front" turns culling off.
                cull = c == "back" ? Cull::BACK : c == "front" ? Cull::FRONT : Cull::OFF;
                *section += "\n";
                continue;
            }
            if (kind == "property") {
                std::string prop;
                words >> prop;
                std::vector<float> nums;
                std::string word;
                std::string texDefault;
                // Words that do not parse as numbers are taken as a texture name, and one such
                // word makes the whole property a texture, whatever numbers stand beside it.
                while (words >> word) {
                    try {
                        nums.push_back(std::stof(word));
                    } catch (...) {
                        texDefault = word;
                    }
                }
                if (!texDefault.empty()) {
                    ShaderProperty p;
                    p.type = ShaderProperty::Type::TEXTURE;
                    // An unknown texture name falls back to white.
                    p.defaultTexture = texDefault == "black" ? "black" : texDefault == "gray" ? "gray" : "white";
                    defaults[prop] = p;
                } else if (nums.size() == 1) {
                    defaults[prop] = ShaderProperty::Float(nums[0]);
                } else if (!nums.empty()) {
                    glm::vec4 v(0.0f);
                    // Missing components stay 0 and those past the fourth are dropped: "1 0.5"
                    // gives (1, 0.5, 0, 0). A single number was already taken as a float above.
                    for (size_t i = 0; i < nums.size() && i < 4; ++i) v[static_cast<int>(i)] = nums[i];
                    defaults[prop] = ShaderProperty::Vector(v);
                }
                *section += "\n";
                continue;
            }
        }
        *section += line + "\n";
    }
    return sawVertex && sawFragment;
}

// Needs a current context. A failed program comes back with ok false but keeps its id, so that the
// destructor can still delete it.
Shader::Program Shader::Compile(const std::set<std::string>& defines) {
    Program p;
    bool desktop = epoxy_is_desktop_gl();
    // GLSL wants the version line ahead of everything else, so the defines are added after it.
    std::string header =
        desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
    std::string label = name;
    for (auto& d : defines) {
        header += "#define " + d + " 1\n";
        label += " " + d;
    }
    bool ok = true;
    unsigned vs = CompileStage(GL_VERTEX_SHADER, header + "#define VERTEX_STAGE 1\n" + common + vertex, label, ok);
    unsigned fs =
        CompileStage(GL_FRAGMENT_SHADER, header + "#define FRAGMENT_STAGE 1\n" + common + fragment, label, ok);
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    // Attribute locations take effect at link time, so they must be bound before it. Fixed numbers
    // let one vertex layout serve every variant.
    glBindAttribLocation(p.id, 0, "a_Position");
    glBindAttribLocation(p.id, 1, "a_Normal");
    glBindAttribLocation(p.id, 2, "a_UV");
    glBindAttribLocation(p.id, 3, "a_Color");
    glLinkProgram(p.id);
    // GL keeps attached shaders until the program itself is deleted, so they can be released here
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char info[2048] = {};
        glGetProgramInfoLog(p.id, sizeof info, nullptr, info);
        Log::Error("#Shader# " + label + " link: " + info);
        ok = false;
    }
    p.ok = ok && linked;
    if (!p.ok) return p;
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
        std::string u(buf, static_cast<size_t>(len));
        // GL reports an array as "name[0]"; the map holds the bare name.
        if (auto br = u.find('['); br != std::string::npos) u = u.substr(0, br);
        p.uniforms[u] = glGetUniformLocation(p.id, u.c_str());
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW) p.samplers.push_back(u);
    }
    glUseProgram(p.id);
    // Each sampler gets its index in p.samplers as its texture unit, set once here because uniform
    // values stay with the program. This leaves the program in use.
    for (size_t unit = 0; unit < p.samplers.size(); ++unit) {
        glUniform1i(p.uniforms[p.samplers[unit]], static_cast<GLint>(unit));
    }
    return p;
}

// Returns null without a context. The pointer refers into variants, so it must not be kept across
// a context change, and the caller has to check ok.
Shader::Program* Shader::GetVariant(const std::set<std::string>& enabled) {
    if (!GlContext::IsCurrent()) return nullptr;
    if (variantGeneration != GlContext::Generation()) {
        variants.clear();  // programs of an earlier context are gone with it
        variantGeneration = GlContext::Generation();
    }
    std::set<std::string> key;
    for (auto& k : enabled) {
        // Keywords the shader does not declare are dropped: if it declares only A, then {A, B} and
        // {A} share one program.
        if (keywords.count(k)) key.insert(k);
    }
    auto it = variants.find(key);
    // Failed compiles are stored too, so a broken variant is compiled and logged once per context,
    // not on every draw.
    if (it == variants.end()) it = variants.emplace(key, Compile(key)).first;
    return &it->second;
}

void Shader::SetGlobalFloat(const std::string& p, float v) {
    auto& st = State();
    auto it = st.values.find(p);
    // Setting the same value again leaves the version alone, so work kept for unchanged globals,
    // such as the shadow map, is not redone.
    if (it != st.values.end() && it->second.type == ShaderProperty::Type::FLOAT && it->second.floatValue == v) return;
    st.values[p] = ShaderProperty::Float(v);
    ++st.version;
}

void Shader::SetGlobalVector(const std::string& p, const glm::vec4& v) {
    auto& st = State();
    auto it = st.values.find(p);
    if (it != st.values.end() && it->second.type == ShaderProperty::Type::VECTOR && it->second.vectorValue == v) return;
    st.values[p] = ShaderProperty::Vector(v);
    ++st.version;
}

void Shader::SetGlobalTexture(const std::string& p, std::shared_ptr<Texture> v) {
    // Unlike the float and vector setters, this raises the version even when the texture is the
    // same.
    State().values[p] = ShaderProperty::Tex(std::move(v));
    ++State().version;
}

float Shader::GetGlobalFloat(const std::string& p) {
    auto& m = State().values;
    auto it = m.find(p);
    // A property that is unset or holds another type reads as 0.
    return it != m.end() && it->second.type == ShaderProperty::Type::FLOAT ? it->second.floatValue : 0.0f;
}

glm::vec4 Shader::GetGlobalVector(const std::string& p) {
    auto& m = State().values;
    auto it = m.find(p);
    return it != m.end() && it->second.type == ShaderProperty::Type::VECTOR ? it->second.vectorValue : glm::vec4(0.0f);
}

std::shared_ptr<Texture> Shader::GetGlobalTexture(const std::string& p) {
    auto& m = State().values;
    auto it = m.find(p);
    return it != m.end() && it->second.type == ShaderProperty::Type::TEXTURE ? it->second.texture : nullptr;
}

void Shader::EnableKeyword(const std::string& k) {
    // Only a keyword that was not yet enabled raises the version; DisableKeyword likewise ignores
    // one that was not set.
    if (State().keywords.insert(k).second) ++State().version;
}
void Shader::DisableKeyword(const std::string& k) {
    if (State().keywords.erase(k)) ++State().version;
}
std::uint64_t Shader::GlobalsVersion() {
    return State().version;
}
bool Shader::IsKeywordEnabled(const std::string& k) {
    return State().keywords.count(k) > 0;
}
// A reference to the live map, so later global setters show through it.
const std::map<std::string, ShaderProperty>& Shader::Globals() {
    return State().values;
}
const std::set<std::string>& Shader::GlobalKeywords() {
    return State().keywords;
}

// Keeps the shader cache. The version goes up instead of back to 1, so a number remembered from
// before cannot match again.
void Shader::ResetGlobals() {
    State().values.clear();
    State().keywords.clear();
    ++State().version;
}
