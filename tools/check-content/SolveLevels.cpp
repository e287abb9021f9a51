// solve-levels: plays every level of the release table headless through the real play scene,
// twice, with scripted cuts planned from the level's goal and its object: once to win and once
// to lose (a slice too thick, a cut through a forbidden piece or band, the cut limit spent short
// of the goal, or no cut at all so that the object runs out). It reports per level how each plan
// ended. A winning plan that does not win, or a losing plan that does not lose, is listed and
// makes the run fail: the plan is wrong, or the level's rules do not hold. Zen levels never lose:
// their losing plan must still end in a win.
//
// The plan works in cut positions d, the distance of each cut from the object's cut end (the
// game's LastCutPosition after the cut). Sizes by weight are found with the slicer itself on the
// object's mesh; forbidden positions come from the pieces listed in TARGETS_LOSE (their extent
// along the object) and from the pattern strip when the goal uses it. The finger holds the knife
// just above the object and brings it down when the knife would enter at the planned position.
// Mystery levels are played too, as normal levels appended after the table's own.
//
// Usage: solve-levels [FIRST [LAST]]   (1-based level numbers; default all)
#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "content/Levels.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameTemplates.h"
#include "gameplay/LoseCause.h"
#include "gameplay/PlayScene.h"
#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessRun.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/resources/TextResources.h"
#include "slicer/SlicerJobs.h"
#include "slicer_scene/SliceableObject.h"
#include "slicer_scene/SlicerUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// Slices the plan keeps between: thin enough that the tray never waits on the knife (it stops
// when a slice would reach 1 - knife x), thick enough to be a slice.
constexpr float MAX_GAP = 0.36f;
constexpr float FILLER = 0.28f;
// The thick slices of a losing plan: well under the most the tray lets under the knife.
constexpr float THICK = 0.8f;
// Kept from a forbidden piece or band on either side.
constexpr float MARGIN = 0.025f;

using Mode = GameDef::GameMode;

struct Span {
    float from, to;  // in d
};

struct Plan {
    std::vector<float> cuts;  // increasing d
    std::vector<Span> forbidden;
    bool fill = true;  // cut on past the plan until the level ends
};

bool Inside(const std::vector<Span>& spans, float d) {
    for (const Span& s : spans)
        if (d >= s.from && d <= s.to) return true;
    return false;
}

// Extents along x of each connected piece of a submesh (pieces share no vertices).
std::vector<std::pair<float, float>> PieceSpans(const Mesh& mesh, int submesh) {
    const auto& v = mesh.GetVertices();
    const auto& idx = mesh.GetIndices(submesh);
    std::vector<int> parent(v.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::function<int(int)> find = [&](int a) { return parent[a] == a ? a : parent[a] = find(parent[a]); };
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        int a = find(static_cast<int>(idx[i])), b = find(static_cast<int>(idx[i + 1])),
            c = find(static_cast<int>(idx[i + 2]));
        parent[b] = a;
        parent[find(c)] = a;
    }
    std::map<int, std::pair<float, float>> spans;
    for (uint32_t i : idx) {
        int r = find(static_cast<int>(i));
        auto it = spans.find(r);
        float x = v[i].x;
        if (it == spans.end())
            spans[r] = {x, x};
        else
            it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
    }
    std::vector<std::pair<float, float>> out;
    for (auto& [r, s] : spans) out.push_back(s);
    return out;
}

class Volumes {
public:
    explicit Volumes(const Mesh& object) : mesh(object), whole(SlicerUtils::GetVolume(object)) {}
    // Volume of the part in front of the cut at d (the slices' side).
    float Front(float d) const {
        SlicerOptions o;
        o.planeSlice = SlicePlane({-d, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        return SlicerJobs::Slice(mesh, VertexData::NORMALS, o).Volume;
    }
    // The d whose front part holds `share` of the whole, by bisection.
    float At(float share, float length) const {
        float lo = 0.0f, hi = length;
        for (int i = 0; i < 30; ++i) {
            float mid = 0.5f * (lo + hi);
            (Front(mid) < share * whole ? lo : hi) = mid;
        }
        return 0.5f * (lo + hi);
    }
    float Whole() const { return whole; }

private:
    const Mesh& mesh;
    float whole;
};

Plan MakePlan(const LevelDef& def, const SliceableObject& object) {
    const GameDef& g = def.Game;
    const Mesh& mesh = *object.mesh;
    const Bounds b = mesh.GetBounds();
    const float length = b.max.x - b.min.x;
    const float usable = length - def.ThicknessEnd - 0.03f;
    const float tmin = def.Thickness.x + 0.01f;
    Plan p;
    for (int t : g.targetsLose) {
        if (t < 0 || t >= mesh.SubMeshCount()) continue;
        for (auto [x0, x1] : PieceSpans(mesh, t)) p.forbidden.push_back({-x1 - MARGIN, -x0 + MARGIN});
    }
    if (g.UsePattern && object.Pattern) {
        const int w = object.Pattern->Width();
        for (int c = 0; c < w; ++c) {
            if (object.Pattern->GetPixel(c, 1).a <= 0.5f) continue;
            float a0 = (static_cast<float>(c) - 0.5f) / static_cast<float>(w),
                  a1 = (static_cast<float>(c) + 0.5f) / static_cast<float>(w);
            p.forbidden.push_back({-b.min.x - a1 * length - MARGIN, -b.min.x - a0 * length + MARGIN});
        }
    }
    auto free = [&](float d) {
        while (Inside(p.forbidden, d)) d += 0.005f;
        return d;
    };
    auto sizes = [&](float share) {
        return g.modeValue == SliceValueType::WEIGHT ? Volumes(mesh).At(share, length) : share * length;
    };
    switch (g.mode) {
    case Mode::ZEN:
        break;
    case Mode::SLICE_COUNT: {
        float t = std::clamp(usable / static_cast<float>(g.goalInt + 1), tmin, FILLER);
        float d = 0.0f;
        for (int k = 0; k < g.goalInt; ++k) p.cuts.push_back(d = free(d + t));
        break;
    }
    case Mode::EQUAL_SLICE:
    case Mode::EQUAL_TARGET: {
        p.fill = false;
        const int n = std::max(1, g.cutLimit);
        std::vector<float> candidates;
        if (g.mode == Mode::EQUAL_TARGET)
            candidates.push_back(g.goalFloat);
        else
            for (float t = std::min(0.25f, usable / static_cast<float>(n)); t >= tmin; t -= 0.01f)
                candidates.push_back(t);
        for (float t : candidates) {
            bool ok = true;
            for (int k = 1; k <= n; ++k) ok &= !Inside(p.forbidden, t * static_cast<float>(k));
            if (!ok && g.mode == Mode::EQUAL_SLICE) continue;
            for (int k = 1; k <= n; ++k) p.cuts.push_back(t * static_cast<float>(k));
            break;
        }
        break;
    }
    case Mode::EQUAL_OBJECT: {
        p.fill = false;
        const int n = std::max(1, g.cutLimit);
        for (int k = 1; k <= n; ++k) p.cuts.push_back(sizes(static_cast<float>(k) / static_cast<float>(n + 1)));
        break;
    }
    case Mode::SUM_SLICE: {
        p.fill = false;
        float total = sizes(g.goalFloat);
        int m = static_cast<int>(std::ceil(total / FILLER));
        for (int k = 1; k <= m; ++k) p.cuts.push_back(total * static_cast<float>(k) / static_cast<float>(m));
        break;
    }
    case Mode::SUBMESH_FIND: {
        std::vector<float> centres;
        for (int t : g.targets) {
            if (t < 0 || t >= mesh.SubMeshCount()) continue;
            Bounds s = mesh.GetSubMeshBounds(t);
            centres.push_back(-0.5f * (s.min.x + s.max.x));
        }
        std::sort(centres.begin(), centres.end());
        if (static_cast<int>(centres.size()) > g.goalInt) centres.resize(static_cast<size_t>(g.goalInt));
        for (float c : centres) p.cuts.push_back(free(c));
        break;
    }
    case Mode::SUBMESH_CUT: {
        float lo = 1e9f, hi = -1e9f;
        for (int t : g.targets) {
            if (t < 0 || t >= mesh.SubMeshCount()) continue;
            Bounds s = mesh.GetSubMeshBounds(t);
            lo = std::min(lo, -s.max.x + 0.04f);
            hi = std::max(hi, -s.min.x - 0.04f);
        }
        hi = std::min(hi, usable);
        int n = std::max(1, g.goalInt);
        // Pieces spread along the object (seeds): cuts at the middle of each piece's run.
        std::vector<float> spots;
        if (g.targets.size() == 1) {
            auto spans = PieceSpans(mesh, g.targets[0]);
            if (spans.size() > 1) {
                std::sort(spans.begin(), spans.end(), [](auto& a, auto& c) { return a.second > c.second; });
                for (auto [x0, x1] : spans) {
                    float d = -0.5f * (x0 + x1);
                    if (spots.empty() || d - spots.back() >= tmin + 0.04f) spots.push_back(d);
                }
            }
        }
        if (static_cast<int>(spots.size()) >= n) {
            for (int k = 0; k < n; ++k) p.cuts.push_back(spots[static_cast<size_t>(k)]);
        } else {
            for (int k = 0; k < n; ++k)
                p.cuts.push_back(lo + (hi - lo) * (static_cast<float>(k) + 0.5f) / static_cast<float>(n));
        }
        break;
    }
    }
    // Cuts the plan's own cannot reach in one slice get slices in between, except where every
    // slice counts towards an equal-size goal.
    if (g.mode != Mode::EQUAL_SLICE && g.mode != Mode::EQUAL_TARGET && g.mode != Mode::EQUAL_OBJECT) {
        std::vector<float> with;
        float last = 0.0f;
        for (float d : p.cuts) {
            // As few slices as reach it, evenly spaced: under a cut limit every cut counts.
            const float from = last;
            const int parts = static_cast<int>(std::ceil((d - from) / MAX_GAP));
            for (int k = 1; k < parts; ++k)
                with.push_back(last = free(from + (d - from) * static_cast<float>(k) / static_cast<float>(parts)));
            with.push_back(last = d);
        }
        p.cuts = with;
    }
    return p;
}

// Cuts that must lose the level, and what they try. Every cut is planned; fill is off.
Plan MakeLosingPlan(const LevelDef& def, const SliceableObject& object, std::string& how, LoseCause& cause) {
    const GameDef& g = def.Game;
    const Mesh& mesh = *object.mesh;
    const Bounds b = mesh.GetBounds();
    const float length = b.max.x - b.min.x;
    const float tmin = def.Thickness.x + 0.01f;
    Plan p;
    p.fill = false;
    auto sizes = [&](float share) {
        return g.modeValue == SliceValueType::WEIGHT ? Volumes(mesh).At(share, length) : share * length;
    };
    // A share of the whole in the goal's own value: thickness or volume.
    const float whole = g.modeValue == SliceValueType::WEIGHT ? Volumes(mesh).Whole() : length;
    // Slices at most MAX_GAP thick up to `d`, the last one at d; the ones before avoid `avoid`.
    auto reach = [&](float from, float d, const std::vector<Span>& avoid) {
        const int parts = std::max(1, static_cast<int>(std::ceil((d - from) / MAX_GAP)));
        for (int k = 1; k < parts; ++k) {
            float c = from + (d - from) * static_cast<float>(k) / static_cast<float>(parts);
            while (Inside(avoid, c)) c += 0.005f;
            p.cuts.push_back(c);
        }
        p.cuts.push_back(d);
    };
    std::vector<Span> pieces;
    for (int t : g.targetsLose) {
        if (t < 0 || t >= mesh.SubMeshCount()) continue;
        for (auto [x0, x1] : PieceSpans(mesh, t)) pieces.push_back({-x1, -x0});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Span& a, const Span& c) { return a.from < c.from; });
    // Few thick slices that miss the goal's targets, the last leaving less than the end thickness:
    // the object is used up short of the goal.
    auto useUp = [&] {
        std::vector<Span> targets;
        if (g.mode == Mode::SUBMESH_FIND || g.mode == Mode::SUBMESH_CUT) {
            for (int t : g.targets) {
                if (t < 0 || t >= mesh.SubMeshCount()) continue;
                for (auto [x0, x1] : PieceSpans(mesh, t)) targets.push_back({-x1 - MARGIN, -x0 + MARGIN});
            }
        }
        const float end = length - 0.5f * def.ThicknessEnd;
        float last = 0.0f;
        while (last < end - 1e-4f) {
            float d = std::min(end, last + THICK);
            while (d > last + tmin + 0.05f && Inside(targets, d)) d -= 0.005f;
            if (Inside(targets, d)) d = std::min(end, last + THICK);  // no gap: cut through
            p.cuts.push_back(last = d);
        }
    };
    if (g.mode == Mode::ZEN) {
        how = "thick slices to the end (zen never loses)";
        cause = LoseCause::NONE;
        useUp();
        return p;
    }
    if (!pieces.empty()) {
        how = "a cut through a forbidden piece";
        cause = LoseCause::FORBIDDEN_PIECE;
        std::vector<Span> margins;
        for (const Span& s : pieces) margins.push_back({s.from - MARGIN, s.to + MARGIN});
        reach(0.0f, 0.5f * (pieces[0].from + pieces[0].to), margins);
        return p;
    }
    if (g.UsePattern && object.Pattern) {
        // The middle of the marked band nearest the cut end (columns run from the far end).
        const int w = object.Pattern->Width();
        auto marked = [&](int c) { return object.Pattern->GetPixel(c, 1).a > 0.5f; };
        float best = -1.0f;
        for (int c0 = 0; c0 < w; ++c0) {
            if (!marked(c0) || (c0 > 0 && marked(c0 - 1))) continue;
            int c1 = c0;
            while (c1 + 1 < w && marked(c1 + 1)) ++c1;
            float d = -b.min.x - (0.5f * static_cast<float>(c0 + c1) / static_cast<float>(w)) * length;
            if (d > tmin && (best < 0.0f || d < best)) best = d;
        }
        if (best > 0.0f) {
            how = "a cut on a marked band";
            cause = LoseCause::FORBIDDEN_ZONE;
            reach(0.0f, best, {});
            return p;
        }
    }
    switch (g.mode) {
    case Mode::EQUAL_SLICE: {
        // The second slice a whole band thicker than the first.
        float t = std::max(tmin, 0.15f);
        how = "a second slice too thick";
        cause = LoseCause::SLICE_TOO_THICK;
        p.cuts = {t, 2.0f * t + g.sigma};
        return p;
    }
    case Mode::EQUAL_TARGET:
        how = "a slice too thick";
        cause = LoseCause::SLICE_TOO_THICK;
        p.cuts = {g.goalFloat + g.sigma};
        return p;
    case Mode::EQUAL_OBJECT: {
        how = "a first part too big";
        cause = LoseCause::SLICE_TOO_THICK;
        float share = whole / static_cast<float>(std::max(1, g.cutLimit) + 1);
        p.cuts = {sizes((share + g.sigma) / whole)};
        return p;
    }
    case Mode::SUM_SLICE: {
        // Below the band, then one slice that jumps over it.
        how = "a last slice past the band";
        cause = LoseCause::TARGET_OVERSHOT;
        reach(0.0f, sizes(std::max(0.0f, g.goalFloat - g.sigma)), {});
        p.cuts.push_back(sizes(g.goalFloat + g.sigma));
        return p;
    }
    case Mode::SUBMESH_FIND:
    case Mode::SUBMESH_CUT: {
        if (g.cutLimit <= 0) break;
        // Cuts that miss every target, as many as the limit allows.
        std::vector<Span> targets;
        for (int t : g.targets) {
            if (t < 0 || t >= mesh.SubMeshCount()) continue;
            for (auto [x0, x1] : PieceSpans(mesh, t)) targets.push_back({-x1 - MARGIN, -x0 + MARGIN});
        }
        for (float d = tmin; d < length - def.ThicknessEnd - 0.05f && static_cast<int>(p.cuts.size()) < g.cutLimit;
             d += 0.005f) {
            if (Inside(targets, d) || (!p.cuts.empty() ? d - p.cuts.back() : d) < std::max(tmin, 0.12f)) continue;
            p.cuts.push_back(d);
        }
        if (static_cast<int>(p.cuts.size()) == g.cutLimit) {
            how = "the cut limit spent missing the targets";
            cause = LoseCause::CUT_LIMIT;
            return p;
        }
        p.cuts.clear();
        break;
    }
    default:
        break;
    }
    how = "thick slices that use the object up";
    cause = LoseCause::OBJECT_USED_UP;
    useUp();
    return p;
}

class Player {
public:
    Game& G() { return *GameController::Game(); }
    GameModel& M() { return *GameController::Model(); }

    void Step() {
        Engine::Step(DT);
        if (std::getenv("SOLVE_TRACE") && GameController::Game())
            std::fprintf(stderr, "tray %.3f knife %.3f,%.3f state %d begin %.3f last %.3f top %.3f\n",
                         G().TrayPosition(), G().BladePosition().x, G().BladePosition().y,
                         static_cast<int>(G().State()), G().CuttingBegin(), G().LastCutPosition(), G().ObjectTop());
    }
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    glm::vec2 ScreenOf(glm::vec2 world) {
        glm::vec3 s = GameController::CameraWorld()->WorldToScreenPoint({world.x, world.y, 0.0f});
        return {s.x, static_cast<float>(Screen::Height()) - s.y};
    }
    void Finger(TouchPhase phase, float y) {
        glm::vec2 s = ScreenOf({G().BladePosition().x, y});
        Input::InjectTouch(phase, s.x, s.y);
        Step();
    }

    // Where the knife would enter the object (d) if the finger went down now: the knife falls at
    // its top speed, keeping its x, until it meets the object's top (the height profile the game
    // probes), while the tray goes on at its present speed.
    float EntryIfDownNow(float traySpeed) {
        const SliceableObject* object = G().SliceableObject();
        MeshRenderer* r = object ? object->GetSceneObject().GetComponent<MeshRenderer>() : nullptr;
        if (!r) return -1.0f;
        const Bounds bounds = r->GetBounds();
        glm::vec2 k = G().BladePosition();
        const float step = 8.0f * DT;
        for (int i = 1; i < 40; ++i) {
            float y = std::max(0.0f, k.y - step * static_cast<float>(i));
            float x = k.x;
            float shift = traySpeed * static_cast<float>(i);
            float tray = G().TrayPosition() + shift;
            if (x >= tray - G().LastCutPosition()) continue;  // still in front of the face
            SlicePosition pos;
            if (!object->TryGetPosition(x - shift, bounds, pos)) continue;
            float top = pos.top;  // the tray holder stands at height 0, so world and holder heights agree
            if (y <= top) return tray - x;
        }
        return -1.0f;
    }

    // Brings the knife down when it would enter the object at d, then lifts it.
    bool CutAt(float d) {
        const float hover = G().ObjectTop() + 0.04f;
        float lastTray = G().TrayPosition();
        for (int f = 0; f < 3000; ++f) {
            if (!G().IsRunning()) return false;
            float tray = G().TrayPosition();
            float speed = std::max(0.0f, tray - lastTray);
            lastTray = tray;
            // Go on the frame whose entry lies nearest d.
            if (EntryIfDownNow(speed) >= d - 0.5f * speed) break;
            Finger(TouchPhase::MOVED, hover);
        }
        const float before = G().LastCutPosition();
        Finger(TouchPhase::MOVED, -1.0f);
        auto down = [&] {
            Finger(TouchPhase::MOVED, -1.0f);
            return !G().IsRunning();
        };
        Until([&] { return down() || G().State() == Game::KnifeState::CUTTING; }, 60);
        Until([&] { return down() || G().State() == Game::KnifeState::NONE; }, 900);
        for (int f = 0; f < 60 && G().IsRunning() && G().BladePosition().y < G().ObjectTop() + 0.035f; ++f)
            Finger(TouchPhase::MOVED, G().ObjectTop() + 0.04f);
        return G().LastCutPosition() != before;
    }
};

const char* ModeName(Mode m) {
    static const char* names[] = {"ZEN",          "SUBMESH_FIND", "SUBMESH_CUT",  "SLICE_COUNT",
                                  "EQUAL_OBJECT", "EQUAL_SLICE",  "EQUAL_TARGET", "SUM_SLICE"};
    return names[static_cast<int>(m)];
}

// The release table with its mystery rows turned into normal ones, appended after the others,
// so the play scene serves them by level number.
std::string WithMysteryAsNormal(const std::string& table) {
    std::istringstream in(table);
    std::string line, out, mystery;
    std::vector<std::string> header;
    int row = 0, column = -1;
    while (std::getline(in, line)) {
        if (row == 1) {
            std::istringstream h(line);
            std::string cell;
            while (std::getline(h, cell, '\t')) header.push_back(cell);
            column = static_cast<int>(std::find(header.begin(), header.end(), "MYSTERY_UNLOCK") - header.begin());
        }
        if (row >= 2 && column >= 0) {
            std::vector<std::string> cells;
            std::istringstream r(line);
            std::string cell;
            while (std::getline(r, cell, '\t')) cells.push_back(cell);
            const size_t unlock = static_cast<size_t>(column);
            if (unlock < cells.size() && std::atoi(cells[unlock].c_str()) > 0) {
                // Built cell by cell rather than by overwriting the unlock cell, which gcc 12
                // misreads as an overlapping copy (-Wrestrict).
                for (size_t i = 0; i < cells.size(); ++i) {
                    if (i > 0) mystery += '\t';
                    mystery += i == unlock ? std::string_view("0") : std::string_view(cells[i]);
                }
                mystery += '\n';
                ++row;
                continue;
            }
        }
        out += line + "\n";
        ++row;
    }
    return out + mystery;
}

}  // namespace

struct Outcome {
    bool loaded = false, hasObject = false, zenInPlay = false;
    bool byPlan = false;  // the verdict came with the plan's own cuts, not after them
    int id = 0, score = 0;
    size_t finds = 0;
    std::string object, mode, how;
    GameController::GameEnd end = GameController::GameEnd::NONE;
    LoseCause cause = LoseCause::NONE, meant = LoseCause::NONE;  // the loss's cause, and the one the plan aims at
    std::vector<float> made;                                     // d of each cut made

    std::string Describe() const {
        std::string cuts;
        for (float d : made) {
            char b[16];
            std::snprintf(b, sizeof b, " %.3f", d);
            cuts += b;
        }
        return std::string(end == GameController::GameEnd::LOSE ? std::string("(") + ToString(cause) + ") " : "") +
               "cuts " + std::to_string(made.size()) + (made.empty() ? "" : " at d =" + cuts) + " (score " +
               std::to_string(score) + ", finds " + std::to_string(finds) + ")";
    }
};

// Plays one level from a fresh scene with its winning plan (cutting on until the level ends
// where the plan says so) or its losing plan.
Outcome PlayLevel(int level, bool losing, const std::string& levels, const std::string& knives) {
    Outcome o;
    Engine::Reset();
    Input::Reset();
    Input::SetScreenSize(WIDTH, HEIGHT);
    PlayScene::ResetAppModel();
    PlayScene::SetTables(levels, knives);
    PlayScene::SetStartLevel(level);
    if (!Scene::LoadSceneImmediate(PlayScene::NAME) || !GameController::Game()) return o;
    o.loaded = true;
    GameController::CameraWorld()->SetEnabled(false);
    GameController::Game()->touchFactorCurve = AnimationCurve();  // finger moves count 1:1
    Player p;
    p.Until([&] { return p.G().IsReadyToStart(); }, 300);
    const LevelDef& def = *p.G().LevelData()->Def;
    o.id = def.Id;
    o.object = def.Object;
    o.mode = ModeName(def.Game.mode);
    o.zenInPlay = p.G().LevelData()->Game().mode == Mode::ZEN;
    const SliceableObject* object = p.G().SliceableObject();
    if (!object || !object->mesh) return o;
    o.hasObject = true;
    Plan plan = losing ? MakeLosingPlan(def, *object, o.how, o.meant) : MakePlan(def, *object);
    p.Finger(TouchPhase::BEGAN, p.G().BladePosition().y);
    for (float d : plan.cuts) {
        if (!p.G().IsRunning()) break;
        if (p.CutAt(d)) o.made.push_back(p.G().LastCutPosition());
    }
    for (int extra = 0; plan.fill && extra < 12 && p.G().IsRunning(); ++extra) {
        float d = p.G().LastCutPosition() + FILLER;
        while (Inside(plan.forbidden, d)) d += 0.005f;
        if (p.CutAt(d)) o.made.push_back(p.G().LastCutPosition());
    }
    // A losing plan decides the level with its own cuts: its last one ends it.
    const auto ended = [&] { return GameController::Instance()->LastEnd() != GameController::GameEnd::NONE; };
    o.byPlan = p.Until(ended, 30);
    // Left to itself, the tray carries the rest past the knife.
    p.Until(ended, 1200);
    o.end = GameController::Instance()->LastEnd();
    o.cause = GameController::Instance()->LastLoseCause();
    o.score = p.M().Score;
    o.finds = p.M().Finds.size();
    return o;
}

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    Log::SetStderrEnabled(std::getenv("SOLVE_LOG") != nullptr);
    HeadlessRun headless("solve-levels", WIDTH, HEIGHT);
    if (!headless.Start()) return 1;
    const AppOptions& options = headless.Options();
    GameTemplates::RegisterFiles();
    PlayScene::Register(options);

    auto table = TextResources::Load("1.0.8");
    auto knives = TextResources::Load("BLADES");
    if (!table || !knives) return 1;
    const std::string levels = WithMysteryAsNormal(*table);
    Levels parsed;
    parsed.Parse(levels);
    const int count = static_cast<int>(parsed.Defs.size());
    int first = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    int last = argc > 2 ? std::min(count, std::atoi(argv[2])) : count;
    std::vector<std::string> failed;
    int played = 0;
    for (int level = first; level <= last; ++level) {
        Outcome win = PlayLevel(level, false, levels, *knives);
        if (!win.loaded) return 1;
        if (!win.hasObject) {
            std::printf("level %2d  ID %3d  %-10s no object\n", level, win.id, win.object.c_str());
            failed.push_back(std::to_string(level));
            continue;
        }
        Outcome lose = PlayLevel(level, true, levels, *knives);
        if (!lose.loaded) return 1;
        ++played;
        // Zen levels never lose, whatever is cut.
        const auto wanted = win.zenInPlay ? GameController::GameEnd::WIN : GameController::GameEnd::LOSE;
        const bool ok =
            win.end == GameController::GameEnd::WIN && lose.end == wanted && lose.byPlan && lose.cause == lose.meant;
        if (!ok) failed.push_back(std::to_string(level));
        std::printf("level %2d  ID %3d  %-10s %-12s %s\n", level, win.id, win.object.c_str(), win.mode.c_str(),
                    ok ? "ok" : "FAILED");
        std::printf("    winning plan: %-4s %s\n", ToString(win.end), win.Describe().c_str());
        std::printf("    losing plan:  %-4s %s%s; %s\n", ToString(lose.end),
                    lose.byPlan ? "" : "(only after the plan) ", lose.how.c_str(), lose.Describe().c_str());
        std::fflush(stdout);
    }
    std::printf("solve-levels: %d of %d levels ended as both plans meant%s", played - static_cast<int>(failed.size()),
                played, failed.empty() ? "\n" : "; not as meant:");
    for (auto& f : failed) std::printf(" %s", f.c_str());
    if (!failed.empty()) std::printf("\n");
    Engine::Reset();
    PlayScene::ResetAppModel();
    headless.Finish();
    return failed.empty() ? 0 : 1;
}
