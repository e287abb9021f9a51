#include "RobotPlayer.h"

#include "RobotFinger.h"
#include "content/LevelData.h"
#include "gameplay/Game.h"
#include "gameplay/GameModel.h"
#include "gameplay/PlayScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Screen.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

std::string Format(const char* format, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Each level gets fingers of its own: seed 3 of one level plays unlike seed 3 of the next (levels
// alike in all but their goal are not played move for move alike), and a level and seed still
// name one run. The mix is splitmix64's.
uint32_t FingerSeed(int level, uint32_t seed) {
    uint64_t z = (static_cast<uint64_t>(level) << 32 | seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

// The set-up has drawn the object's height profile: it sets the object's top from it. Objects
// stand on the tray, so their top is above 0; a level that is never measured is drawn throughout.
bool Measured(const Game& g) {
    return g.IsReadyToStart() || g.IsRunning() || (g.SliceableObject() && g.ObjectTop() > 0.0f);
}

}  // namespace

RobotPlayer::RobotPlayer(std::string levelTable, std::string knifeTable, int screenWidth, int screenHeight,
                         float secondsPerLevel, bool drawFrames, bool traceSteps)
    : levels(std::move(levelTable)), knives(std::move(knifeTable)), width(screenWidth), height(screenHeight),
      maxSeconds(secondsPerLevel), draw(drawFrames), trace(traceSteps) {}

RobotPlayer::Run RobotPlayer::Play(int level, uint32_t seed) {
    Run run;
    Engine::Reset();
    Input::Reset();
    Input::SetScreenSize(width, height);
    Screen::SetSize(width, height);
    PlayScene::ResetAppModel();
    PlayScene::SetTables(levels, knives);
    PlayScene::SetStartLevel(level);
    if (!Scene::LoadSceneImmediate(PlayScene::NAME) || !GameController::Game() || !GameController::Instance()) {
        run.failure = "the play scene did not load";
        return run;
    }
    // Not drawing: the world camera is off, and once the object is measured (its height profile is
    // drawn) the context counts as gone, so that the GL driver's software rasteriser does not spend
    // most of the run on the screen's canvases. The game's own work is the same either way.
    const bool wasCurrent = GlContext::IsCurrent();
    if (!draw && GameController::CameraWorld()) GameController::CameraWorld()->SetEnabled(false);

    RobotFinger finger(FingerSeed(level, seed), width, height);
    const int maxFrames = static_cast<int>(std::ceil(maxSeconds / FRAME_TIME));
    int frame = 0;
    glm::vec2 fingerAt{0.0f};  // for the trace
    for (; frame < maxFrames && GameController::Instance()->LastEnd() == GameController::GameEnd::NONE; ++frame) {
        if (!draw && GlContext::IsCurrent() && Measured(*GameController::Game())) GlContext::SetCurrent(false);
        auto e = finger.Next(FRAME_TIME);
        if (e) Input::InjectTouch(e->phase, e->position.x, e->position.y);
        Engine::Step(FRAME_TIME);
        if (!GameController::Instance()) break;
        if (trace && GameController::Game()) {
            const char* what = finger.IsDown() ? "held" : "up";
            if (e) {
                fingerAt = e->position;
                what = e->phase == TouchPhase::BEGAN ? "down" : e->phase == TouchPhase::ENDED ? "lift" : "move";
            }
            const Game& g = *GameController::Game();
            std::fprintf(stderr,
                         "%6.2f s  finger %-4s %4.0f,%-4.0f  knife %6.3f,%5.3f %-7s  tray %6.3f  last cut %5.3f  "
                         "surface %6.3f  cuts %d\n",
                         static_cast<float>(frame + 1) * FRAME_TIME, what, fingerAt.x, fingerAt.y, g.BladePosition().x,
                         g.BladePosition().y, g.State() == Game::KnifeState::CUTTING ? "cutting" : "", g.TrayPosition(),
                         g.LastCutPosition(), g.CuttingBegin(),
                         GameController::Model() ? GameController::Model()->TotalCuts() : 0);
        }
    }
    GlContext::SetCurrent(wasCurrent);
    GameController* controller = GameController::Instance();
    run.verdict = controller ? controller->LastEnd() : GameController::GameEnd::NONE;
    run.loseCause = controller ? controller->LastLoseCause() : LoseCause::NONE;
    run.seconds = static_cast<float>(frame) * FRAME_TIME;
    run.cuts = GameController::Model() ? GameController::Model()->TotalCuts() : 0;
    run.strokes = finger.Strokes();
    run.liftedHalfway = finger.LiftedHalfway();
    if (run.verdict == GameController::GameEnd::NONE) {
        run.failure = Format("no verdict after %.0f s of play; ", maxSeconds) + DescribeState();
    } else if (run.verdict != GameController::GameEnd::WIN && run.verdict != GameController::GameEnd::LOSE) {
        run.failure = std::string("ended in ") + ToString(run.verdict) + ", not a win or a loss";
    }
    return run;
}

std::string RobotPlayer::DescribeState() {
    Game* g = GameController::Game();
    GameModel* m = GameController::Model();
    if (!g) return "no game in the scene";
    if (!g->LevelData() || !g->LevelData()->Def) return "no level set up (is its object, tray or knife missing?)";
    if (g->IsReadyToStart()) return "waiting for the first touch";
    const LevelDef& def = *g->LevelData()->Def;
    const float length = g->ObjectBounds().max.x - g->ObjectBounds().min.x;
    const glm::vec2 knife = g->BladePosition();
    std::string s =
        Format("knife at x %.3f y %.3f %s, surface under it %.3f..%.3f; tray %.3f, last cut %.3f, object %.3f long",
               knife.x, knife.y, g->State() == Game::KnifeState::CUTTING ? "CUTTING" : "not cutting", g->CuttingBegin(),
               g->Cut().Probe().end, g->TrayPosition(), g->LastCutPosition(), length);
    // The plain readings of those numbers, as far as they go.
    if (!g->IsRunning()) s += "; not running";
    if (m && m->IsPaused()) s += "; paused";
    if (g->CuttingBegin() < 0.0f) s += "; the knife is off the object";
    if (def.Thickness.z > 0.0f && g->TrayPosition() >= g->LastCutPosition() + def.Thickness.z - 1e-4f)
        s += "; the tray stands at its stop (last cut + thickest slice)";
    // The body lies between x = tray - length and its cut face at x = tray - last cut.
    if (g->TrayPosition() - g->LastCutPosition() <= knife.x) s += "; the body's face has not reached the knife";
    if (g->TrayPosition() - length > knife.x) s += "; the whole object has passed the knife";
    if (g->State() != Game::KnifeState::CUTTING && g->CuttingBegin() >= 0.0f && !g->Stage().IsThickEnough())
        s += "; the slice under the knife is too thin to start";
    if (m) s += Format("; %d cuts, score %d, %zu finds", m->TotalCuts(), m->Score, m->Finds.size());
    return s;
}
