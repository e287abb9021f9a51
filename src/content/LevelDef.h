#pragma once
#include "content/BladeDef.h"
#include "content/BoardDef.h"
#include "content/GameDef.h"
#include "content/TSVParser.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>

// One row of the level table: the object, the cutting physics, colours, goal, tray and the
// level's own knife.
class LevelDef {
public:
    // Background and interface colours; read by hand from the row.
    struct LevelColors {
        glm::vec4 ColorTop{1.0f, 1.0f, 1.0f, 1.0f};
        glm::vec4 ColorBottom{1.0f, 1.0f, 1.0f, 1.0f};
        float Intensity = 1.0f;
        float Exponent = 1.0f;
        glm::vec4 ColorUIBorder{0.0f, 0.0f, 0.0f, 1.0f};
        glm::vec4 ColorUIFill{1.0f, 1.0f, 1.0f, 1.0f};
        glm::vec4 ColorUIText{1.0f, 1.0f, 1.0f, 1.0f};
        glm::vec4 ColorUIMessage{1.0f, 1.0f, 1.0f, 1.0f};
        glm::vec4 ColorUISuccess{0x49 / 255.0f, 0xED / 255.0f, 0x93 / 255.0f, 1.0f};
        glm::vec4 ColorUIFail{0xE7 / 255.0f, 0x4B / 255.0f, 0x4B / 255.0f, 1.0f};

        static LevelColors Read(const TSVParser::Line& line);
    };

    int Id = -1;
    int SortId = -1;
    bool CameraRotate = false;
    bool Multicut = false;
    bool RemoveCuts = true;
    std::string Title;         // translation key of the level's name
    std::string Instructions;  // translation key of the instruction line; empty shows none
    std::string Intro;         // JSON settings of the level intro; empty: no intro
    bool UseCrossOverrides = false;
    bool CanRestart = false;
    bool UseHints = false;
    bool BladeOverride = false;
    int MysteryPoints = 0;
    int MysteryUnlock = 0;  // above 0: a mystery level needing this many points
    std::string MysteryIcon;
    int Reward = 0;
    int RewardUnlock = 0;
    std::string Object;
    float ObjectDensity = 1.0f;
    float BladeShadowOpacity = 0.0f;
    float BoardStart = 0.0f;
    float ThicknessEnd = 0.1f;
    glm::vec3 Thickness{0.01f, 0.2f, 1.0f};
    glm::vec2 Bend{0.01f, 0.2f};
    glm::ivec2 Resolution{20, 0};
    float TearSpeed = 0.0f;
    float TearAccel = 0.0f;
    float BendSpeed = -1.0f;
    float BendAccel = 0.0f;
    float RetractDelay = -1.0f;
    GameDef Game;
    std::optional<BoardDef> Board;  // absent when the row has no TRAY
    BladeDef Blade;
    LevelColors Colors;

    bool IsMystery() const { return MysteryUnlock > 0; }

    static const TSVParser::BindingTable<LevelDef>& Bindings();

    // Row callback of the level table; the payload (bool) picks mystery rows (true) or normal
    // rows (false); an empty payload keeps both. Rows naming an object, tray or knife that is not a plain resource name fail.
    static std::optional<LevelDef> Parse(const TSVParser::Line& line, const std::any& payload);

    std::string ToString() const;
};
