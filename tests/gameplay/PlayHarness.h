#pragma once
// The real play scene, headless: an offscreen window and GL context made once per process,
// fixed 1/60 s frames through Engine::Step, touches injected as a player's finger would give
// them, and level tables written by each test.
#include "GameplayTestSupport.h"
#include "content/LevelData.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameTemplates.h"
#include "gameplay/PlayScene.h"
#include "platform/app/App.h"
#include "platform/app/AppOptions.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gameplay_test {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

// One window for the whole run: SDL allows one, and GL state outlives Engine::Reset. It is closed
// by PlayEnvironment before static destruction, while the GL driver is still whole.
inline std::unique_ptr<App>& SharedAppSlot() {
    static std::unique_ptr<App> app;
    return app;
}

inline App& SharedApp() {
    auto& app = SharedAppSlot();
    if (!app) {
        app = std::make_unique<App>();
        AppOptions o;
        o.headless = true;
        // Small: the scene tests read the game, not the picture.
        o.width = WIDTH;
        o.height = HEIGHT;
        if (!app->Start(o)) ADD_FAILURE() << "no offscreen GL context";
        GameTemplates::RegisterFiles();
        PlayScene::Register(o);
    }
    return *app;
}

class PlayEnvironment : public testing::Environment {
public:
    void TearDown() override {
        Engine::Reset();
        PlayScene::ResetAppModel();
        if (auto& app = SharedAppSlot()) {
            app->Shutdown();
            app.reset();
        }
    }
};

// Level rows by column; every column not given takes the value of a quick test level: a loaf on
// the wooden tray already under a fixed knife (x = 0), hints and intro off.
class LevelRows {
public:
    static const std::vector<std::string>& Columns() {
        static const std::vector<std::string> c{"ENABLED",        "ID",
                                                "SORT_ID",        "MULTICUT",
                                                "REMOVE_CUTS",    "TEXT",
                                                "USE_HINTS",      "BLADE_OVERRIDE",
                                                "MYSTERY_UNLOCK", "REWARD",
                                                "OBJECT",         "KNIFE_SHADOW",
                                                "TRAY_START",     "THICKNESS_END",
                                                "THICKNESS",      "BEND",
                                                "RESOLUTION",     "TEAR_SPEED",
                                                "TEAR_ACCEL",     "BEND_SPEED",
                                                "BEND_ACCEL",     "RETRACT_DELAY",
                                                "MODE",           "MODE_VALUE",
                                                "USE_PATTERN",    "TARGETS",
                                                "TARGETS_LOSE",   "CUT_LIMIT",
                                                "SIGMA",          "GOAL",
                                                "TRAY",           "TRAY_SPEED",
                                                "TRAY_ACCEL",     "KNIFE_MODEL",
                                                "KNIFE_SPEED",    "KNIFE_RANGE"};
        return c;
    }
    static std::map<std::string, std::string> Defaults() {
        return {{"ENABLED", "TRUE"},
                {"SORT_ID", "0"},
                {"MULTICUT", "FALSE"},
                {"REMOVE_CUTS", "TRUE"},
                {"TEXT", "test"},
                {"USE_HINTS", "FALSE"},
                {"BLADE_OVERRIDE", "TRUE"},
                {"MYSTERY_UNLOCK", "0"},
                {"REWARD", "1"},
                {"OBJECT", "Loaf"},
                {"KNIFE_SHADOW", "0.4"},
                {"TRAY_START", "0.3"},
                {"THICKNESS_END", "0.08"},
                {"THICKNESS", "0.02,0.6,1"},
                {"BEND", "0.01,0.2"},
                {"RESOLUTION", "4,8"},
                {"TEAR_SPEED", "0"},
                {"TEAR_ACCEL", "0"},
                {"BEND_SPEED", "-1"},
                {"BEND_ACCEL", "0"},
                {"RETRACT_DELAY", "-1"},
                {"MODE", "ZEN"},
                {"MODE_VALUE", "THICKNESS"},
                {"USE_PATTERN", "FALSE"},
                {"TARGETS", ""},
                {"TARGETS_LOSE", ""},
                {"CUT_LIMIT", "0"},
                {"SIGMA", "0"},
                {"GOAL", ""},
                {"TRAY", "TrayWood"},
                {"TRAY_SPEED", "1.5"},
                {"TRAY_ACCEL", "6"},
                {"KNIFE_MODEL", "KnifeChef"},
                {"KNIFE_SPEED", "2"},
                {"KNIFE_RANGE", "0,0,0.15"}};
    }

    // Rows are numbered 1, 2, ... in the order added.
    LevelRows& Add(const std::map<std::string, std::string>& values) {
        auto row = Defaults();
        row["ID"] = std::to_string(rows.size() + 1);
        for (auto& [k, v] : values) row[k] = v;
        rows.push_back(row);
        return *this;
    }

    std::string Tsv() const {
        std::string t = "test levels\n";
        for (size_t i = 0; i < Columns().size(); ++i) t += (i ? "\t" : "") + Columns()[i];
        t += "\n";
        for (auto& row : rows) {
            for (size_t i = 0; i < Columns().size(); ++i) {
                auto it = row.find(Columns()[i]);
                t += (i ? "\t" : "") + (it == row.end() ? std::string() : it->second);
            }
            t += "\n";
        }
        return t;
    }

private:
    std::vector<std::map<std::string, std::string>> rows;
};

inline const char* PLAY_KNIVES = "knives\nENABLED\tID\tSORT_ID\tKNIFE_MODEL\tPRICE\tKNIFE_SPEED\tKNIFE_RANGE\n"
                                 "TRUE\t0\t0\tKnifeChef\t0\t2\t0,0,0.15\n";

class PlayFixture : public testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        SharedApp();
        Engine::Reset();
        Input::Reset();
        Input::SetScreenSize(WIDTH, HEIGHT);
        Screen::SetSize(WIDTH, HEIGHT);
        Haptics::Reset();
        Haptics::SetDeviceEnabled(false);
        Paths::SetDataFolder(folder.Path());
        PlayerPrefs::ResetDefault();
        PlayScene::ResetAppModel();
    }
    void TearDown() override {
        Engine::Reset();
        Input::Reset();
        PlayScene::ResetAppModel();
        PlayScene::SetTables({}, {});
        PlayerPrefs::ResetDefault();
        Paths::SetDataFolder({});
    }

    // Loads the play scene over these levels, starting at `level`, and waits until it is ready.
    void Play(const LevelRows& rows, int level = 1, const std::function<void(ControllerModel&)>& before = {}) {
        PlayScene::SetTables(rows.Tsv(), PLAY_KNIVES);
        PlayScene::SetStartLevel(level);
        if (before) before(PlayScene::AppModel());
        ASSERT_TRUE(Scene::LoadSceneImmediate(PlayScene::NAME));
        ASSERT_NE(GameController::Game(), nullptr);
        ASSERT_NE(GameController::CameraWorld(), nullptr);
        GameController::Game()->touchFactorCurve = AnimationCurve();  // finger moves count 1:1
        // Drawing the picture is most of a software-rendered frame and nothing the tests read; the
        // height profile still renders the object for real, with its own camera.
        GameController::CameraWorld()->SetEnabled(false);
        ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 240)) << "level never became ready";
    }

    Game& G() { return *GameController::Game(); }
    GameModel& M() { return *GameController::Model(); }
    GameController& C() { return *GameController::Instance(); }

    void Frames(int n) { Engine::RunFrames(n, DT); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Engine::Step(DT);
        }
        return done();
    }

    // Window pixels (top left) of a point on the knife's plane.
    glm::vec2 ScreenOf(glm::vec2 world) {
        Camera* cam = GameController::CameraWorld();
        glm::vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0.0f});
        return {s.x, static_cast<float>(Screen::Height()) - s.y};
    }
    // The finger goes down on the knife, so it drags the knife without an offset.
    void Press() {
        if (Input::TouchCount() > 0) Release();  // a finger still down from the previous level
        glm::vec2 s = ScreenOf(G().BladePosition());
        Input::InjectTouch(TouchPhase::BEGAN, s.x, s.y);
        Frames(1);
    }
    // Drags the finger to where the knife should go (it follows at its own limited speed).
    void DragTo(float y) {
        glm::vec2 s = ScreenOf({G().BladePosition().x, y});
        Input::InjectTouch(TouchPhase::MOVED, s.x, s.y);
        Frames(1);
    }
    void Release() {
        glm::vec2 s = ScreenOf(G().BladePosition());
        Input::InjectTouch(TouchPhase::ENDED, s.x, s.y);
        Frames(1);
    }
    // Holds the finger at height y until `done` (or the frame budget runs out).
    bool HoldAt(float y, const std::function<bool()>& done, int maxFrames = 600) {
        DragTo(y);
        return RunUntil(done, maxFrames);
    }
    // One whole cut from the knife's rest height: down to the tray and back up.
    bool CutThrough() {
        int cuts = M().TotalCuts();
        if (!HoldAt(-1.0f, [&] { return M().TotalCuts() > cuts || !G().IsRunning(); })) return false;
        HoldAt(
            G().ObjectTop() + 0.3f, [&] { return G().BladePosition().y > G().ObjectTop() + 0.05f || !G().IsRunning(); },
            120);
        return true;
    }
    // Lets the tray carry `thickness` more of the object past the knife, the knife held above.
    bool WaitForSlice(float thickness) {
        float target = G().LastCutPosition() + thickness;
        return HoldAt(G().ObjectTop() + 0.3f,
                      [&] { return G().TrayPosition() - G().BladePosition().x >= target || !G().IsRunning(); });
    }
    // A canvas with one button over the whole screen, as a dialog's cover is; its button is
    // returned. Destroying the canvas takes the cover away.
    Button* CoverTheScreen(SceneObject*& canvasObject) {
        canvasObject = SceneObject::Create("TestCanvas");
        canvasObject->AddComponent<Canvas>();
        RectTransform& cover = Canvas::CreateNode("Cover", canvasObject);
        cover.Stretch();
        cover.GetSceneObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.1f});
        return cover.GetSceneObject().AddComponent<Button>();
    }
    // Frames until the stand-in controller logged a verdict; NONE when none came.
    GameController::GameEnd VerdictWithin(int frames) {
        RunUntil([&] { return C().LastEnd() != GameController::GameEnd::NONE; }, frames);
        return C().LastEnd();
    }

    ScratchFolder folder;
};

}  // namespace gameplay_test
