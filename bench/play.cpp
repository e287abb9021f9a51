// A scripted level of each generated object played headless through the real play scene: the
// finger presses, drags the knife down through the object, lifts it, waits for the tray and cuts
// again. Prints the median and the worst frame of the game's CPU time (Engine::Step with the
// world camera not drawing, so the figure is the game's work, not the software rasteriser's),
// split into the worst frame that started a cut (the frame with both slicer calls), the worst
// frame that finished one (the drop into the bucket) and the worst of all other frames. The cut
// frames are set against the same two slicer calls timed alone on the same object in this run:
// for the first cut, a 0.2 thick slice off the whole object; for every later cut, a 0.2 thick
// slice off a body that an earlier cut left (its flat capped face is part of what the slice
// call subdivides, so later cuts cost the slicer more than the first). Played twice: with the
// bend resolution of the starter levels (RESOLUTION 20,0: thick slices get few subdivision
// planes) and with 20 planes for every slice, the slicer's heaviest call. The play scene makes
// one throwaway cut while it loads, so the first cut of the run is not paid cold.
//
// Usage: bench_play [WORKERS] [display|world]   (default 2 worker threads; "display" builds and
// draws the heads-up display over the game, as the game shows it; "world" draws the world too
// and times each whole frame as the app shell makes it: the step, the rasteriser finishing the
// picture and the swap, so a cut frame carries its new meshes' uploads and first draws)
//        bench_play WORKERS alone OBJECT [PLANES [ROUNDS]]   only the two slicer calls of a later
// cut on OBJECT (default 20 planes, 50 rounds), for profilers; prints their median and the
// slice's triangle count
#include "content/ControllerModel.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameTemplates.h"
#include "gameplay/PlayScene.h"
#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessRun.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/JobSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/TemplateLoader.h"
#include "slicer/SlicerJobs.h"
#include "slicer_scene/SliceableObject.h"
#include "ui/GameScreen.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string Table(const std::vector<std::string>& objects, const std::string& resolution) {
    std::string t =
        "bench "
        "levels\nENABLED\tID\tSORT_ID\tTEXT\tBLADE_OVERRIDE\tOBJECT\tTRAY_START\tTHICKNESS\tRESOLUTION\tMODE\tTRAY"
        "\tTRAY_SPEED\tTRAY_ACCEL\tKNIFE_MODEL\tKNIFE_SPEED\tKNIFE_RANGE\n";
    int id = 1;
    for (const auto& o : objects) {
        t += "TRUE\t" + std::to_string(id++) + "\t0\tbench\tTRUE\t" + o + "\t0.25\t0.02,0.25,1\t" + resolution +
             "\tZEN\tTrayWood\t1.5\t6\tKnifeChef\t2\t0,0,0.15\n";
    }
    return t;
}

struct Run {
    std::vector<double> frames;
    std::vector<double> cutFrames;   // in the order of the cuts
    std::vector<double> dropFrames;  // frames in which a cut was finished
    std::vector<double> otherFrames;
};

class Player {
public:
    // With a window, every frame is drawn, finished and swapped inside its time.
    Player(Run& into, Window* drawTo) : run(into), window(drawTo) {}

    Game& G() { return *GameController::Game(); }

    // One measured frame; a frame in which the knife entered the object counts as a cut frame,
    // one in which the number of cuts grew as a drop frame.
    void Step() {
        bool before = G().State() == Game::KnifeState::CUTTING;
        auto cuts = [] { return GameController::Model() ? GameController::Model()->TotalCuts() : 0; };
        int cutsBefore = cuts();
        auto t0 = Clock::now();
        Engine::Step(DT);
        if (window) {
            glFinish();
            window->Swap();
        }
        double ms = Ms(Clock::now() - t0);
        run.frames.push_back(ms);
        if (!GameController::Game()) {
            run.otherFrames.push_back(ms);
        } else if (!before && G().State() == Game::KnifeState::CUTTING) {
            run.cutFrames.push_back(ms);
        } else if (cuts() > cutsBefore) {
            run.dropFrames.push_back(ms);
        } else {
            run.otherFrames.push_back(ms);
        }
    }
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    glm::vec2 ScreenOf(glm::vec2 world) {
        glm::vec3 s = GameController::CameraWorld()->WorldToScreenPoint({world.x, world.y, 0.0f});
        return {s.x, static_cast<float>(Screen::Height()) - s.y};
    }
    void Touch(TouchPhase phase, float y) {
        glm::vec2 s = ScreenOf({G().BladePosition().x, y});
        Input::InjectTouch(phase, s.x, s.y);
        Step();
    }

    // Cuts slices of about `thickness` until the level ends or `cuts` are made.
    void Play(float thickness, int cuts) {
        Touch(TouchPhase::BEGAN, G().BladePosition().y);
        GameModel& m = *GameController::Model();
        for (int c = 0; c < cuts && G().IsRunning(); ++c) {
            float target = G().LastCutPosition() + thickness;
            Touch(TouchPhase::MOVED, G().ObjectTop() + 0.3f);
            Until([&] { return !G().IsRunning() || G().TrayPosition() - G().BladePosition().x >= target; }, 600);
            int made = m.TotalCuts();
            Touch(TouchPhase::MOVED, -1.0f);
            Until([&] { return !G().IsRunning() || m.TotalCuts() > made; }, 600);
        }
        Touch(TouchPhase::ENDED, G().BladePosition().y);
    }

private:
    Run& run;
    Window* window;
};

struct Alone {
    double first = 0.0;  // median ms of the first cut's two calls
    double later = 0.0;  // median ms of a later cut's two calls
};

// The two slicer calls of a cut, alone, as the game makes them: a 0.2 thick slice with `planes`
// subdivision planes, and beside it on a worker the body cut afresh from the whole object with
// its records kept. The
// first cut slices the whole object; a later cut slices the body an earlier cut left, 0.2
// further in.
Alone SlicerCallsAlone(const std::string& object, int planes, int rounds = 20, size_t* sliceTriangles = nullptr) {
    SceneObject* o = Templates::Instantiate(object);
    auto* s = o ? o->GetComponent<SliceableObject>() : nullptr;
    if (!s || !s->mesh) return {};
    const Mesh& mesh = *s->mesh;
    const VertexData vd = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;
    Bounds b = mesh.GetBounds();
    auto body = [&](float x) {
        SlicerOptions bo;
        bo.planeSlice = SlicePlane({x, 0, 0}, {-1, 0, 0});
        bo.flipCapX = true;
        return SlicerJobs::Slice(mesh, vd, bo).Piece;  // the game also reads its caps' height ranges
    };
    auto time = [&](const Mesh& input, float x) {
        std::vector<double> ms;
        for (int i = 0; i < rounds; ++i) {
            auto t0 = Clock::now();
            SlicerOptions a;
            a.planeSlice = SlicePlane({x, 0, 0}, {1, 0, 0});
            a.cuts = planes;
            a.planeFrom = SlicePlane({0, b.max.y, 0}, {0, 1, 0});
            a.planeTo = SlicePlane({0, b.min.y, 0}, {0, 1, 0});
            std::unique_ptr<Mesh> rest;
            JobHandle job = JobSystem::Schedule([&] { rest = body(x); });
            auto slice = SlicerJobs::Slice(input, vd, a);
            job.Complete();
            if (sliceTriangles && slice.Piece) {
                *sliceTriangles = 0;
                for (int k = 0; k < slice.Piece->SubMeshCount(); ++k)
                    *sliceTriangles += slice.Piece->GetIndices(k).size() / 3;
            }
            ms.push_back(Ms(Clock::now() - t0));
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    };
    Alone out;
    const float x0 = b.max.x - 0.2f;
    out.first = time(mesh, x0);
    if (auto left = body(x0)) out.later = time(*left, x0 - 0.2f);
    SceneObject::DestroyImmediate(o);
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double Worst(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
    int workers = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    setenv("LP_NUM_THREADS", "2", 0);
    Log::SetStderrEnabled(false);

    HeadlessRun headless("bench_play", WIDTH, HEIGHT);
    if (!headless.Start()) return 1;
    const AppOptions& options = headless.Options();
    GameTemplates::RegisterFiles();
    const bool world = argc > 2 && std::string(argv[2]) == "world";
    bool display = world || (argc > 2 && std::string(argv[2]) == "display");
    if (display) {
        PlayScene::SetDisplayBuilder(
            [](SceneObject& root, Camera* camera, GameModel& model, ControllerModel& appModel) {
                return static_cast<IGameDisplay*>(GameScreen::Build(root, camera, model, appModel));
            });
    }
    PlayScene::Register(options);
    JobSystem::SetWorkerCount(workers);

    if (argc > 3 && std::string(argv[2]) == "alone") {
        const int planes = argc > 4 ? std::atoi(argv[4]) : 20;
        const int rounds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 50;
        size_t triangles = 0;
        Alone alone = SlicerCallsAlone(argv[3], planes, rounds, &triangles);
        std::printf("%s, %d planes, %d workers: first cut %.3f ms, later cut %.3f ms (%zu triangles sliced off)\n",
                    argv[3], planes, workers, alone.first, alone.later, triangles);
        return alone.later > 0.0 ? 0 : 1;
    }
    const std::vector<std::string> objects = TemplateLoader::List(GameTemplates::OBJECTS);
    std::printf("bench_play: %d worker threads, %dx%d, %s\n", workers, WIDTH, HEIGHT,
                world     ? "whole frames, the world and the heads-up display drawn"
                : display ? "game frames without drawing the world, the heads-up display drawn"
                          : "game frames without drawing the world");
    bool ok = true;
    struct Pass {
        const char* name;
        const char* resolution;
        int alonePlanes;  // planes of a 0.2 slice under that resolution
    };
    // 0.2 of the 0.02..0.25 range: t = 0.78, round(20 - 0.78 * 20) = 4 planes at the starter resolution.
    for (const Pass& pass : {Pass{"starter resolution 20,0", "20,0", 4}, Pass{"20 planes every slice", "20,20", 20}}) {
        PlayScene::ResetAppModel();
        PlayScene::SetTables(Table(objects, pass.resolution), {});
        std::printf("\n%s\n%-10s %6s %7s %7s %7s %7s %7s %7s %7s %6s\n", pass.name, "object", "frames", "median",
                    "worst", "cut", "drop", "other", "alone1", "alone2", "ratio");
        Run all;
        for (size_t i = 0; i < objects.size(); ++i) {
            Engine::Reset();
            Input::Reset();
            Input::SetScreenSize(WIDTH, HEIGHT);
            PlayScene::SetStartLevel(static_cast<int>(i) + 1);
            if (!Scene::LoadSceneImmediate(PlayScene::NAME) || !GameController::Game()) return 1;
            if (!world) GameController::CameraWorld()->SetEnabled(false);
            Run run;
            Player player(run, world ? &headless.GetApp().GetWindow() : nullptr);
            if (!player.Until([&] { return player.G().IsReadyToStart(); }, 300)) return 1;
            run = Run{};  // set-up is not play
            player.Play(0.2f, 5);
            Alone alone = SlicerCallsAlone(objects[i], pass.alonePlanes);
            // Each cut frame against the calls alone on its kind of input.
            double ratio = 0.0;
            for (size_t c = 0; c < run.cutFrames.size(); ++c) {
                double a = c == 0 ? alone.first : alone.later;
                if (a > 0.0) ratio = std::max(ratio, run.cutFrames[c] / a);
            }
            std::printf("%-10s %6zu %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %6.2f\n", objects[i].c_str(),
                        run.frames.size(), Median(run.frames), Worst(run.frames), Worst(run.cutFrames),
                        Worst(run.dropFrames), Worst(run.otherFrames), alone.first, alone.later, ratio);
            auto add = [](std::vector<double>& to, const std::vector<double>& from) {
                to.insert(to.end(), from.begin(), from.end());
            };
            add(all.frames, run.frames);
            add(all.cutFrames, run.cutFrames);
            add(all.dropFrames, run.dropFrames);
            add(all.otherFrames, run.otherFrames);
        }
        std::printf("cut frames:");
        for (double c : all.cutFrames) std::printf(" %.1f", c);
        std::printf("\ndrop frames:");
        for (double c : all.dropFrames) std::printf(" %.1f", c);
        std::printf("\n");
        double worst = Worst(all.frames);
        // Drawn, a frame has the display's 16.6 ms; the game's own work alone, 8 ms of it.
        const double limit = world ? 16.6 : 8.0;
        const double judged = world ? Worst(all.cutFrames) : worst;
        std::printf("%-10s %6zu %7.3f %7.3f %7.3f %7.3f %7.3f   (%zu cuts; worst %s %s %.1f ms)\n", "all",
                    all.frames.size(), Median(all.frames), worst, Worst(all.cutFrames), Worst(all.dropFrames),
                    Worst(all.otherFrames), all.cutFrames.size(), world ? "cut frame" : "frame",
                    judged < limit ? "under" : "OVER", limit);
        ok = ok && !all.cutFrames.empty();
    }
    Engine::Reset();
    PlayScene::ResetAppModel();
    return ok ? 0 : 1;
}
