// A long run through the real play scene, headless: level after level of the built-in tables is
// played with scripted cuts (slices of 0.06, 0.2, 0.35 and 0.12 by turns), wins and losses as
// they come, the game controller moving on (a loss is retried, a win goes to the next
// level; a level lost three times in a row is handed a win, counted as "forced"). Every 10
// levels (--every), at the start of a level, it prints the resident memory, the C heap (bytes
// in use and freed bytes the allocator keeps, over all its arenas; kept bytes handed back to
// the system still count), the slicer's retained scratch blocks, the live GL buffers, textures
// and programs, the live scene objects, the pooled instances of every pool (idle / out) and the
// frame times of those levels.
//
// The judgement at the end: every level start after the first 10 is set against the first start
// after them with the same object, knife and tray, played for the first time or again: resident
// memory < +5 %, GL and scene object counts unchanged, each judged OK or OVER. Like is compared
// with like because a level start holds its own level's object: its meshes and textures (GL
// buffers and textures differ by object, and the textures of cut faces reach GL only once a cut
// was drawn, so a level played again holds more), and the heap its cuts use (the largest object
// holds about 15 MB more than the smallest). The plain comparison of the last start with level
// 10 follows, for reference.
//
// Usage: bench_soak [LEVELS] [--every N] [--draw-every N] [--size WxH] [--keep] [--trim] [--heap MMAP,TRIM]
//   --every: a line every N levels instead of 10.
//   --heap: the C heap's mmap and trim thresholds in bytes instead of the slicer's (which keep
//   freed heap mapped for its next cut); 131072,131072 is close to the C library's own.
//   --trim: hand every free scratch block and free heap page back to the system at every level
//   start, beyond what the level change hands back.
//   --keep: leave without freeing anything, so a heap profiler's "leaked" list is what the run
//   holds at its last level (compare two run lengths to see what grows).
//   defaults: 100 levels, the world camera draws every 4th frame at 270x480 (every frame's game
//   step is timed; drawn frames are timed with their picture).
//
// Reading it: at each level change the pools drop the objects, knives and trays the coming level
// does not use, with their meshes, textures and GL objects, and the heap hands back what the
// last level freed; so the pools list only the level in play, and counts and memory follow the
// level's object rather than the number of objects seen so far.
#include "gameplay/Blade.h"
#include "gameplay/Board.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameTemplates.h"
#include "gameplay/PlayScene.h"
#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/jobs/ScratchMemory.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Screen.h"
#include "platform/resources/TemplateLoader.h"
#include "slicer_scene/SliceableObject.h"
#include "util/Pool.h"
#include "util/Pooler.h"
#include "util/PoolerPart.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int LEVEL_FRAME_BUDGET = 6000;  // a level that has not ended by then is ended as a loss (forced)

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

long ResidentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What malloc holds over all its arenas (threads that cut or rasterise have their own):
// `inUse` is handed out now, `kept` is freed but held by the allocator.
struct HeapCensus {
    long inUseKb = 0, keptKb = 0;
    int arenas = 0;
};

long XmlSize(const std::string& xml, const char* tag, size_t from) {
    size_t at = xml.find(tag, from);
    if (at == std::string::npos) return 0;
    at = xml.find("size=\"", at);
    return at == std::string::npos ? 0 : std::atol(xml.c_str() + at + 6);
}

HeapCensus CountHeap() {
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    if (!f) return {};
    malloc_info(0, f);
    std::fclose(f);
    std::string xml(data, size);
    std::free(data);
    HeapCensus c;
    for (size_t at = 0; (at = xml.find("<heap nr=", at)) != std::string::npos; ++at) ++c.arenas;
    size_t totals = xml.rfind("</heap>");
    if (totals == std::string::npos) return c;
    long kept = XmlSize(xml, "<total type=\"fast\"", totals) + XmlSize(xml, "<total type=\"rest\"", totals);
    long mapped = XmlSize(xml, "<total type=\"mmap\"", totals);
    long current = XmlSize(xml, "<system type=\"current\"", totals);
    c.inUseKb = (current - kept + mapped) / 1024;
    c.keptKb = kept / 1024;
    return c;
}

// Live GL names of one kind: every name from 1 to the next one the driver would hand out is
// asked about (Mesa hands out names above the highest in use).
template <typename Gen, typename Del, typename Is>
int CountNames(Gen gen, Del del, Is is) {
    GLuint next = gen();
    del(next);
    int live = 0;
    for (GLuint n = 1; n < next; ++n) live += is(n) ? 1 : 0;
    return live;
}

struct GlCensus {
    int buffers = 0, textures = 0, programs = 0;
};

GlCensus CountGl() {
    GlCensus c;
    if (!GlContext::IsCurrent()) return c;
    c.buffers = CountNames(
        [] {
            GLuint n = 0;
            glGenBuffers(1, &n);
            glBindBuffer(GL_ARRAY_BUFFER, n);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            return n;
        },
        [](GLuint n) { glDeleteBuffers(1, &n); }, [](GLuint n) { return glIsBuffer(n) == GL_TRUE; });
    c.textures = CountNames(
        [] {
            GLuint n = 0;
            glGenTextures(1, &n);
            return n;
        },
        [](GLuint n) { glDeleteTextures(1, &n); }, [](GLuint n) { return glIsTexture(n) == GL_TRUE; });
    c.programs = CountNames([] { return glCreateProgram(); }, [](GLuint n) { glDeleteProgram(n); },
                            [](GLuint n) { return glIsProgram(n) == GL_TRUE; });
    return c;
}

int CountTree(const Transform& t) {
    int n = 1;
    for (size_t i = 0; i < t.ChildCount(); ++i) n += CountTree(*t.GetChild(i));
    return n;
}

int LiveSceneObjects() {
    int n = 0;
    for (Scene* s : {&Scene::Active(), &Scene::Persistent()})
        for (const Transform* r : s->Roots()) n += CountTree(*r);
    return n;
}

// "Object/Knife/Tray" of the level in play.
std::string Setup(Game& g) {
    auto name = [](const Component* c) { return c ? c->GetSceneObject().Name() : std::string("-"); };
    const SliceableObject* object = g.SliceableObject();
    return (object ? object->GetSceneObject().TemplateName() : std::string("-")) + "/" +
           name(g.Stage().CurrentBlade()) + "/" + name(g.Stage().CurrentBoard());
}

// "key idle/out" for every pool of every live pooler that holds or lent an instance.
std::string Pools() {
    std::map<std::string, std::pair<size_t, size_t>> all;
    for (const std::string& folder : TemplateLoader::Folders()) {
        for (const std::string& key : TemplateLoader::List(folder)) {
            for (Quillfen::Utils::PoolerPart* p : Quillfen::Utils::Pooler::Poolers()) {
                if (const Quillfen::Utils::Pool* pool = p->FindPool(key)) {
                    auto& e = all[key];
                    e.first += pool->queue.size();
                    e.second += pool->spawned.size();
                }
            }
        }
    }
    std::string out;
    for (auto& [k, v] : all)
        if (v.first + v.second > 0) out += " " + k + " " + std::to_string(v.first) + "/" + std::to_string(v.second);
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

// What a level start holds, to judge the run by.
struct Census {
    int level = 0;
    std::string setup;  // the level's object, knife and tray, and " again" when played again
    long rssKb = 0, heapKb = 0;
    GlCensus gl;
    int objects = 0;
};

double Percent(long to, long from) {
    return from > 0 ? 100.0 * static_cast<double>(to - from) / static_cast<double>(from) : 0.0;
}

const char* Verdict(bool ok) {
    return ok ? "OK" : "OVER";
}

// Target: resident memory grows by less than 5 %, and the GL and scene object counts are the
// same. A level start holds its own object's meshes, textures and working memory, so each start
// after the first 10 levels is set against the first start after them with the same object,
// knife and tray.
void Judge(const std::vector<Census>& starts) {
    std::map<std::string, const Census*> firstOf;
    const Census* worstFrom = nullptr;
    const Census* worstTo = nullptr;
    double worst = -1e9;
    int compared = 0, glDiffer = 0, objectsDiffer = 0;
    std::string differ;
    for (const Census& c : starts) {
        if (c.level < 10) continue;
        auto [it, isFirst] = firstOf.emplace(c.setup, &c);
        if (isFirst) continue;
        const Census& from = *it->second;
        ++compared;
        double growth = Percent(c.rssKb, from.rssKb);
        if (growth > worst) {
            worst = growth;
            worstFrom = &from;
            worstTo = &c;
        }
        bool sameGl =
            c.gl.buffers == from.gl.buffers && c.gl.textures == from.gl.textures && c.gl.programs == from.gl.programs;
        glDiffer += sameGl ? 0 : 1;
        objectsDiffer += c.objects == from.objects ? 0 : 1;
        if ((!sameGl || c.objects != from.objects) && differ.size() < 200)
            differ += " " + std::to_string(c.level) + " (" + c.setup + " as at " + std::to_string(from.level) + ")";
    }
    if (!worstTo) {
        std::printf("too few levels to judge: no level after the first 10 repeats an earlier setup\n");
        return;
    }
    std::printf("%d level starts after the first 10 set against the first start with the same setup (%zu setups):\n",
                compared, firstOf.size());
    std::printf("  resident memory: at most %+.1f %% (level %d against %d, %s; target < 5 %%) %s\n", worst,
                worstTo->level, worstFrom->level, worstTo->setup.c_str(), Verdict(worst < 5.0));
    std::printf("  GL buffers, textures and programs: %d starts differ %s; scene objects: %d starts differ %s%s\n",
                glDiffer, Verdict(glDiffer == 0), objectsDiffer, Verdict(objectsDiffer == 0),
                differ.empty() ? "" : ("; at" + differ).c_str());
    // For reference: the plain comparison of the two starts, whatever their objects.
    const Census* first = nullptr;
    for (const Census& c : starts) {
        if (c.level == 10) first = &c;
    }
    const Census& last = starts.back();
    if (first)
        std::printf("  level %d (%s) against level 10 (%s): resident memory %+.1f %%, heap in use %+.1f %%, GL buffers "
                    "%+d, textures %+d, programs %+d, scene objects %+d\n",
                    last.level, last.setup.c_str(), first->setup.c_str(), Percent(last.rssKb, first->rssKb),
                    Percent(last.heapKb, first->heapKb), last.gl.buffers - first->gl.buffers,
                    last.gl.textures - first->gl.textures, last.gl.programs - first->gl.programs,
                    last.objects - first->objects);
}

class Player {
public:
    Player(int drawEveryFrames, int screenHeight) : drawEvery(drawEveryFrames), height(screenHeight) {}

    Game* G() { return GameController::Game(); }
    bool Running() { return G() && G()->IsRunning(); }

    void Step() {
        Camera* cam = GameController::CameraWorld();
        bool draw = drawEvery > 0 && frame % drawEvery == 0;
        if (cam) cam->SetEnabled(draw);
        auto t0 = Clock::now();
        Engine::Step(DT);
        if (draw) glFinish();
        double ms = Ms(Clock::now() - t0);
        (draw ? drawn : steps).push_back(ms);
        ++frame;
    }
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    void Touch(TouchPhase phase, float y) {
        Camera* cam = GameController::CameraWorld();
        if (!cam || !G()) return Step();
        glm::vec3 s = cam->WorldToScreenPoint({G()->BladePosition().x, y, 0.0f});
        Input::InjectTouch(phase, s.x, static_cast<float>(height) - s.y);
        Step();
    }
    // One level from ready to verdict: slices of `thickness` until it ends. With `concede` the
    // level is handed a win as soon as it runs (a level the script keeps losing).
    void PlayLevel(float thickness, bool concede) {
        Touch(TouchPhase::BEGAN, G()->BladePosition().y);
        if (concede && Running() && GameController::Instance()) {
            ++forced;
            GameController::Instance()->EndGame(GameController::GameEnd::WIN);
        }
        int budget = LEVEL_FRAME_BUDGET;
        while (Running() && budget > 0) {
            int before = frame;
            float target = G()->LastCutPosition() + thickness;
            Touch(TouchPhase::MOVED, G()->ObjectTop() + 0.3f);
            auto entry = [&] {
                return G()->BladePosition().x - std::max(0.0f, G()->BladePosition().y - G()->ObjectTop());
            };
            Until([&] { return !Running() || G()->TrayPosition() - entry() >= target; }, 900);
            GameModel* m = GameController::Model();
            int made = m ? m->TotalCuts() : 0;
            Touch(TouchPhase::MOVED, -1.0f);
            Until(
                [&] { return !Running() || (GameController::Model() && GameController::Model()->TotalCuts() > made); },
                900);
            budget -= frame - before;
        }
        if (G()) Touch(TouchPhase::ENDED, G()->BladePosition().y);
        if (Running() && GameController::Instance()) {
            ++forced;
            GameController::Instance()->EndGame(GameController::GameEnd::LOSE);
        }
    }

    int drawEvery, height;
    long frame = 0;
    int forced = 0;
    std::vector<double> steps, drawn;
};

}  // namespace

int main(int argc, char** argv) {
    int levels = 100, drawEvery = 4, width = 270, height = 480, every = 10;
    bool keep = false, trim = false;
    long mmapThreshold = 0, trimThreshold = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--draw-every") == 0 && i + 1 < argc)
            drawEvery = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--every") == 0 && i + 1 < argc)
            every = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keep") == 0)
            keep = true;
        else if (std::strcmp(argv[i], "--trim") == 0)
            trim = true;
        else if (std::strcmp(argv[i], "--heap") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%ld,%ld", &mmapThreshold, &trimThreshold);
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else
            levels = std::max(1, std::atoi(argv[i]));
    }
    if (mmapThreshold > 0 && trimThreshold > 0) {
        ScratchMemory::RetainHeapPages();  // once only: what follows replaces its thresholds
        ScratchMemory::SetHeapThresholds(static_cast<size_t>(mmapThreshold), static_cast<size_t>(trimThreshold));
    }
    Log::SetStderrEnabled(false);

    HeadlessRun headless("bench_soak", width, height);
    if (!headless.Start()) return 1;
    const AppOptions& options = headless.Options();
    GameTemplates::RegisterFiles();
    PlayScene::Register(options);
    if (!Scene::LoadSceneImmediate(PlayScene::NAME) || !GameController::Game()) {
        std::fprintf(stderr, "bench_soak: the play scene did not load\n");
        return 1;
    }
    std::printf("bench_soak: %d levels at %dx%d, the picture drawn every %d frames\n", levels, width, height,
                drawEvery);
    if (trim) std::printf("free memory handed back at every level start\n");
    if (mmapThreshold > 0 && trimThreshold > 0)
        std::printf("heap thresholds: mmap %ld, trim %ld bytes\n", mmapThreshold, trimThreshold);
    std::printf("%6s %6s %5s %5s %9s %9s %9s %7s %6s %7s %8s %8s %7s %6s %8s %8s %8s  %s\n", "levels", "won", "lost",
                "forced", "rss KB", "heap KB", "kept KB", "scratch", "arenas", "buffers", "textures", "programs",
                "objects", "frames", "step", "worst", "drawn", "pools idle/out");
    Player p(drawEvery, height);
    int won = 0, lost = 0, lostInARow = 0;
    std::vector<Census> starts;
    for (int level = 0; level <= levels; ++level) {
        if (!p.Until([&] { return p.G() && p.G()->IsReadyToStart(); }, 1200)) {
            std::fprintf(stderr, "bench_soak: level %d never became ready\n", level + 1);
            return 1;
        }
        if (trim) {
            ScratchMemory::Trim();
            malloc_trim(0);
        }
        HeapCensus heap = CountHeap();
        std::string setup = Setup(*p.G());
        // A level played again has drawn its cut faces, whose textures reach GL when first drawn.
        if (!starts.empty() && (starts.back().setup == setup || starts.back().setup == setup + " again"))
            setup += " again";
        starts.push_back({level, setup, ResidentKb(), heap.inUseKb, CountGl(), LiveSceneObjects()});
        const Census& c = starts.back();
        if (level % every == 0) {
            std::printf("%6d %6d %5d %5d %9ld %9ld %9ld %7zu %6d %7d %8d %8d %7d %6zu %8.2f %8.2f %8.2f %s\n", level,
                        won, lost, p.forced, c.rssKb, c.heapKb, heap.keptKb, ScratchMemory::RetainedBytes() / 1024,
                        heap.arenas, c.gl.buffers, c.gl.textures, c.gl.programs, c.objects,
                        p.steps.size() + p.drawn.size(), Median(p.steps), Worst(p.steps), Median(p.drawn),
                        Pools().c_str());
            std::fflush(stdout);
            p.steps.clear();
            p.drawn.clear();
        }
        if (level > 10 && level == levels) Judge(starts);
        if (level == levels) break;
        // Thin, steady, thick and in-between slices by turns, whether the level is new or retried.
        static constexpr float THICKNESS[] = {0.06f, 0.2f, 0.35f, 0.12f};
        p.PlayLevel(THICKNESS[level % 4], lostInARow >= 3);
        p.Until(
            [&] {
                return GameController::Instance() &&
                       GameController::Instance()->EndType() != GameController::GameEnd::NONE;
            },
            600);
        GameController::GameEnd end =
            GameController::Instance() ? GameController::Instance()->LastEnd() : GameController::GameEnd::NONE;
        (end == GameController::GameEnd::WIN ? won : lost)++;
        lostInARow = end == GameController::GameEnd::WIN ? 0 : lostInARow + 1;
    }
    if (keep) {
        std::fflush(stdout);
        std::filesystem::remove_all(headless.DataFolder());
        std::_Exit(0);
    }
    Engine::Reset();
    PlayScene::ResetAppModel();
    return 0;
}
