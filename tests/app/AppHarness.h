#pragma once
// The real start-up, headless: an offscreen window made once per process, the first scene with
// the app controller, the service wrapper over the local SDK and the loading screen, stepped with
// fixed frames until the game scene plays.
#include "gameplay/GameTemplates.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include "app/Startup.h"
#include "gameplay/Controller.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayScene.h"
#include "platform/app/App.h"
#include "platform/app/AppOptions.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/resources/TextResources.h"
#include "platform/sdk/Sdk.h"
#include "services/EventsController.h"
#include "services/MoxaWrapper.h"
#include "services/NetworkService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace app_test {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

// A static inside an inline function is one object for the whole program, so test files that
// include this header share the same App.
inline std::unique_ptr<App>& SharedAppSlot() {
    static std::unique_ptr<App> app;
    return app;
}

inline void SharedApp() {
    auto& app = SharedAppSlot();
    if (app) return;
    app = std::make_unique<App>();
    AppOptions o;
    o.headless = true;
    o.width = WIDTH;
    o.height = HEIGHT;
    if (!app->Start(o)) ADD_FAILURE() << "no offscreen GL context";
    GameTemplates::RegisterFiles();
    PlayScene::Register(o);
}

class AppEnvironment : public testing::Environment {
public:
    void TearDown() override {
        // The engine and the model are reset while the App still exists, and only then is it shut
        // down.
        Engine::Reset();
        PlayScene::ResetAppModel();
        if (auto& app = SharedAppSlot()) {
            app->Shutdown();
            app.reset();
        }
    }
};

// tools/sheet-server on a free port of 127.0.0.1, stopped with the object.
class SheetServer {
public:
    // Returns only after the child has printed its first line or closed its output, so the port is
    // known as soon as the object exists. If the start fails, the port stays 0. The script is
    // looked up under PARING_SOURCE_DIR, which must be set.
    SheetServer(const std::filesystem::path& root, const std::vector<std::string>& extra = {}) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::string script = std::string(std::getenv("PARING_SOURCE_DIR")) + "/tools/sheet-server";
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            std::vector<std::string> args{"python3", script, root.string(), "--port", "0"};
            args.insert(args.end(), extra.begin(), extra.end());
            // These pointers reach into the strings of `args`, which must not change from here on.
            // execvp needs the closing null.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // Silences the child's error output, so it does not mix with the test log.
            int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) ::dup2(quiet, 2);
            ::execvp("python3", argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent's write end is closed by now, so if the child dies early this read ends
        // instead of waiting forever. A line "listening on 8123" sets the port to 8123.
        FILE* out = ::fdopen(fds[0], "r");
        char line[128] = {};
        if (out && std::fgets(line, sizeof line, out)) std::sscanf(line, "listening on %d", &port);
        if (out) std::fclose(out);
    }
    ~SheetServer() {
        // The guard is essential: kill with pid -1 would signal every process the user may signal.
        // Waiting afterwards reaps the child.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int Port() const { return port; }

    // A port nothing listens on: bound once, then closed.
    static int RefusingPort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at 0, so the system picks a free one, and getsockname then tells which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        ::close(s);
        return ntohs(a.sin_port);
    }

private:
    pid_t pid = -1;
    int port = 0;
};

// Rows the built-in tables give, read the way the model reads them.
inline size_t BuiltInLevels(const std::string& resource) {
    // A fresh folder means the model starts without stored preferences. The resource must exist,
    // since the loaded text is dereferenced directly.
    ScratchFolder f;
    PlayerPrefs prefs(f.Path() / "prefs.json");
    ControllerModel m(prefs);
    m.Levels().Parse(*TextResources::Load(resource));
    return m.Levels().Defs.size();
}
inline size_t BuiltInBlades() {
    ScratchFolder f;
    PlayerPrefs prefs(f.Path() / "prefs.json");
    ControllerModel m(prefs);
    m.Blades().Parse(*TextResources::Load("BLADES"));
    return m.Blades().Defs.size();
}

class AppFixture : public testing::Test {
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
        MoxaP::Sdk::Shutdown();
        MoxaW::Services::EventsController::Reset();
        // Fixes the answer, so tests do not depend on the machine's network.
        Reachability::SetOverride(true);
        Time::SetTimeScale(1.0f);
        // Captures this fixture, so TearDown has to clear it before the fixture is gone.
        GameController::QuitApplication = [this] { ++quits; };
    }
    void TearDown() override {
        Engine::Reset();
        MoxaP::Sdk::Shutdown();
        Input::Reset();
        PlayScene::ResetAppModel();
        PlayerPrefs::ResetDefault();
        Reachability::SetOverride(std::nullopt);
        Reachability::SetForceOffline(false);
        Time::SetTimeScale(1.0f);
        GameController::QuitApplication = nullptr;
        // The path belongs to this fixture's folder, so it must not stay set for whatever runs
        // next.
        Paths::SetDataFolder({});
    }

    // Command-line options of the run (without "--"); the SDK starts fast and asks no consent.
    AppOptions Options(std::map<std::string, std::string> extra = {}) {
        AppOptions o;
        o.headless = true;
        o.width = WIDTH;
        o.height = HEIGHT;
        o.extra = std::move(extra);
        // No pacing: the flow tests count on an advert at every placement.
        std::string sdk = "coreDelay=0,remoteConfigDelay=0,latency=0,consentPrompt=false,autoClose=false,"
                          "interstitialFirstLevel=0,interstitialGap=0";
        if (auto it = o.extra.find("sdk"); it != o.extra.end()) sdk += "," + it->second;
        o.extra["sdk"] = sdk;
        return o;
    }

    // Starts the run from the first scene; true once the game scene's level is ready to play.
    bool Launch(const AppOptions& o, int maxFrames = 600) {
        std::string first = Startup::Register(o, PlayScene::NAME);
        EXPECT_EQ(first, Startup::INIT_SCENE);
        if (!Scene::LoadSceneImmediate(first)) return false;
        bool cameraOff = false;
        return RunUntil(
            [&] {
                // Downloads run on wall-clock time, which fixed frames outpace.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ::Game* g = GameController::Game();
                if (g && !cameraOff && GameController::CameraWorld()) {
                    // The picture is most of a software frame and nothing these tests read.
                    GameController::CameraWorld()->SetEnabled(false);
                    cameraOff = true;
                }
                return g && g->IsReadyToStart();
            },
            maxFrames);
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Engine::Step(DT);
            App::OnFrameShown().Raise();  // as the app shell does after its swap
        }
        return done();
    }
    void Frames(int n) { Engine::RunFrames(n, DT); }

    ScratchFolder folder;
    int quits = 0;
};

}  // namespace app_test
