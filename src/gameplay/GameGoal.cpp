/*
 * Judges a level by comparing the cuts, finds and score in the model with the goal's mode, target
 * and tolerance. Evaluate picks the rule for the mode, and the helpers turn measurements into an
 * outcome. It keeps no state and rereads the model on each call, so it can be asked at any time.
 * If the rule gives no verdict but the cuts or the object have run out, the level is lost.
 */
#include "gameplay/GameGoal.h"

#include "gameplay/GameModel.h"

#include <cmath>

using Mode = GameDef::GameMode;
using Verdict = GameGoal::Verdict;
using Outcome = GameGoal::Outcome;

namespace {

Outcome WinWhen(bool condition) {
    return {condition ? Verdict::WIN : Verdict::NONE, LoseCause::NONE};
}

// A slice off its band: above it is too thick, below too thin.
Outcome OffBand(float value, float reference) {
    return {Verdict::LOSE, value > reference ? LoseCause::SLICE_TOO_THICK : LoseCause::SLICE_TOO_THIN};
}

// Cumulative cuts must track equal shares of the whole: the k-th running sum near k/(limit+1).
Outcome EqualObject(const GameDef& g, const GameModel& m, float whole, bool limitReached) {
    if (m.Cuts.empty()) return {};
    // cutLimit cuts make cutLimit + 1 pieces. With a whole of 8 and 3 cuts the share is 2, and the
    // running sums should be near 2, 4 and 6. Judging sums lets a slice make up for the last: 2.2
    // then 1.8 is back on 4.
    float share = whole / static_cast<float>(g.cutLimit + 1);
    float sum = 0.0f;
    for (size_t i = 0; i < m.Cuts.size(); ++i) {
        sum += m.Cuts[i].size.GetValue(g.modeValue);
        float k = static_cast<float>(i + 1);
        if (std::fabs(share * k - sum) > g.sigma * 0.5f) return OffBand(sum, share * k);
    }
    return WinWhen(limitReached);
}

// Every cut within half a band of `reference`.
Outcome AllNear(const GameDef& g, const GameModel& m, float reference, bool limitReached) {
    for (const auto& cut : m.Cuts) {
        float value = cut.size.GetValue(g.modeValue);
        if (std::fabs(value - reference) > g.sigma * 0.5f) return OffBand(value, reference);
    }
    return WinWhen(limitReached);
}

}  // namespace

Outcome GameGoal::Evaluate(const GameDef& g, const GameModel& m, bool objectDone) {
    // A cutLimit of zero means unlimited cuts, so the limit is never reached.
    bool limitReached = g.cutLimit > 0 && m.TotalCuts() >= g.cutLimit;
    float whole = m.ObjectSize.GetValue(g.modeValue);

    Outcome v;
    switch (g.mode) {
    case Mode::ZEN:
        v = WinWhen(limitReached || objectDone);
        break;
    case Mode::SUBMESH_FIND:
        v = WinWhen(static_cast<int>(m.Finds.size()) >= g.goalInt);
        break;
    case Mode::SUBMESH_CUT:
        // Without a target score, simply finishing the cuts or the object wins.
        v = g.goalInt > 0 ? WinWhen(m.Score >= g.goalInt) : WinWhen(limitReached || objectDone);
        break;
    case Mode::SLICE_COUNT:
        v = WinWhen(m.Score >= g.goalInt);
        break;
    case Mode::EQUAL_OBJECT:
        v = EqualObject(g, m, whole, limitReached);
        break;
    case Mode::EQUAL_SLICE:
        // The first cut sets the size that the later ones must match.
        if (!m.Cuts.empty()) v = AllNear(g, m, m.Cuts.front().size.GetValue(g.modeValue), limitReached);
        break;
    case Mode::EQUAL_TARGET:
        if (!m.Cuts.empty()) v = AllNear(g, m, g.goalFloat, limitReached);
        break;
    case Mode::SUM_SLICE: {
        float t = m.SizeTotal(g.modeValue);
        // goalFloat is a fraction of the whole. With goal 0.5, sigma 0.1 and a whole of 200, a
        // total from 90 to 110 wins at once, without waiting for the cut limit, and anything above
        // 110 loses.
        if (t > (g.goalFloat + g.sigma * 0.5f) * whole) {
            v = {Verdict::LOSE, LoseCause::TARGET_OVERSHOT};
        } else if (t >= (g.goalFloat - g.sigma * 0.5f) * whole) {
            v = {Verdict::WIN, LoseCause::NONE};
        }
        break;
    }
    }
    // Running out of cuts or object without meeting the goal loses (ZEN has already won by then).
    if (v.verdict == Verdict::NONE && (limitReached || objectDone)) {
        // When both have run out, the cut limit is the cause reported.
        v = {Verdict::LOSE, limitReached ? LoseCause::CUT_LIMIT : LoseCause::OBJECT_USED_UP};
    }
    return v;
}
