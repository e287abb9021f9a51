/*
 * Holds the level rules to a table of game states, each with the verdict and the cause of a loss
 * that it must give. A case fills a goal definition and a model with cuts, score and finds, then
 * calls Evaluate once; no scene and no frames are involved. The table also fixes the order of the
 * rules: a goal reached with the last cut wins even if the object is used up, and a loss at the
 * cut limit is named before one for a used-up object.
 */
#include "gameplay/GameGoal.h"
#include "gameplay/GameModel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Mode = GameDef::GameMode;
using V = GameGoal::Verdict;

// One state of a level and its expected outcome. Fields that a mode does not use are left at 0.
struct Case {
    std::string name;
    Mode mode;
    // 0 means no limit. In EQUAL_OBJECT it also sets the number of parts: 2 cuts ask for 3 equal
    // parts, so an object of thickness 3 should be cut at 1 and 2.
    int cutLimit;
    // Width of the accepted band in the equal and sum modes. With 0.1 and a first slice of 0.3,
    // EQUAL_SLICE accepts 0.34 and 0.27 but loses at 0.36 and 0.24.
    float sigma;
    // Number of finds or points to reach. At 0, SUBMESH_CUT has no goal and ends like zen, with a
    // win once the object is used up.
    int goalInt;
    // A thickness in EQUAL_TARGET but a share of the object in SUM_SLICE, where 0.5 of 3 means 1.5
    // in total. Cuts of 1.0 and 0.4 reach the band, 1.0 and 0.7 overshoot it.
    float goalFloat;
    // EQUAL_OBJECT looks at the running total: two slices of 1.09 lose, because the second cut
    // lands at 2.18 instead of 2.
    std::vector<float> cuts;  // thickness of each recorded cut
    // Kept apart from the number of cuts: eight cuts with a score of 7 lose at a limit of 8.
    int score;
    int finds;
    bool objectDone;
    V expected;
    // Cases that do not lose leave this out and so also demand that no cause is reported.
    LoseCause cause = LoseCause::NONE;
};

// Lets GoogleTest show a failing case by name instead of by its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class GameGoalCases : public testing::TestWithParam<Case> {};

TEST_P(GameGoalCases, Verdict) {
    const Case& c = GetParam();
    GameDef g;
    g.mode = c.mode;
    // Only the first number of a cut counts with this setting; the second is ten times as large,
    // as it is in ObjectSize.
    g.modeValue = SliceValueType::THICKNESS;
    g.cutLimit = c.cutLimit;
    g.sigma = c.sigma;
    g.goalInt = c.goalInt;
    g.goalFloat = c.goalFloat;
    GameModel m;
    m.ObjectSize = {3.0f, 30.0f};
    for (float t : c.cuts) m.AddCut({{t, t * 10.0f}}, false);
    // Set directly, since the cuts added above are not scored here.
    m.Score = c.score;
    // A different index for each find, so no find repeats an earlier one.
    for (int i = 0; i < c.finds; ++i) m.AddFind(i, false);
    GameGoal::Outcome outcome = GameGoal::Evaluate(g, m, c.objectDone);
    EXPECT_EQ(outcome.verdict, c.expected) << c.name;
    EXPECT_EQ(outcome.cause, c.cause) << c.name << ": " << ToString(outcome.cause);
}

// Object thickness 3 throughout.
// One case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    AllModes, GameGoalCases,
    testing::Values(
        Case{"zen goes on", Mode::ZEN, 0, 0, 0, 0, {1}, 0, 0, false, V::NONE},
        Case{"zen wins when the object is used up", Mode::ZEN, 0, 0, 0, 0, {1}, 0, 0, true, V::WIN},
        Case{"zen wins at the cut limit", Mode::ZEN, 2, 0, 0, 0, {1, 1}, 0, 0, false, V::WIN},
        Case{"find below goal goes on", Mode::SUBMESH_FIND, 0, 0, 2, 0, {}, 0, 1, false, V::NONE},
        Case{"find reaches goal", Mode::SUBMESH_FIND, 0, 0, 2, 0, {}, 0, 2, false, V::WIN},
        Case{"find with the object used up loses", Mode::SUBMESH_FIND, 0, 0, 2, 0, {}, 0, 1, true, V::LOSE, LoseCause::OBJECT_USED_UP},
        Case{"submesh cut scores goal", Mode::SUBMESH_CUT, 0, 0, 2, 0, {}, 2, 0, false, V::WIN},
        Case{"submesh cut without goal is zen", Mode::SUBMESH_CUT, 0, 0, 0, 0, {}, 0, 0, true, V::WIN},
        Case{"submesh cut short of goal at the end loses", Mode::SUBMESH_CUT, 0, 0, 2, 0, {}, 1, 0, true, V::LOSE, LoseCause::OBJECT_USED_UP},
        Case{"slice count reached with the last cut wins", Mode::SLICE_COUNT, 3, 0, 3, 0, {1, 1, 1}, 3, 0, true, V::WIN},
        Case{"slice count short when used up loses", Mode::SLICE_COUNT, 0, 0, 3, 0, {1, 1}, 2, 0, true, V::LOSE, LoseCause::OBJECT_USED_UP},
        Case{"equal object thirds win at the limit", Mode::EQUAL_OBJECT, 2, 0.2f, 0, 0, {1.05f, 0.98f}, 0, 0, false, V::WIN},
        Case{"equal object first third within band goes on", Mode::EQUAL_OBJECT, 2, 0.2f, 0, 0, {1.05f}, 0, 0, false, V::NONE},
        Case{"equal object first cut off loses", Mode::EQUAL_OBJECT, 2, 0.2f, 0, 0, {1.2f}, 0, 0, false, V::LOSE, LoseCause::SLICE_TOO_THICK},
        Case{"equal object is cumulative", Mode::EQUAL_OBJECT, 2, 0.2f, 0, 0, {1.09f, 1.09f}, 0, 0, false, V::LOSE, LoseCause::SLICE_TOO_THICK},
        Case{"equal slice first cut never loses", Mode::EQUAL_SLICE, 3, 0.1f, 0, 0, {0.3f}, 0, 0, false, V::NONE},
        Case{"equal slice off the first loses", Mode::EQUAL_SLICE, 3, 0.1f, 0, 0, {0.3f, 0.36f}, 0, 0, false, V::LOSE, LoseCause::SLICE_TOO_THICK},
        Case{"equal slice all near wins at the limit", Mode::EQUAL_SLICE, 3, 0.1f, 0, 0, {0.3f, 0.34f, 0.27f}, 0, 0, false, V::WIN},
        Case{"equal target off loses", Mode::EQUAL_TARGET, 3, 0.1f, 0, 0.5f, {0.5f, 0.6f}, 0, 0, false, V::LOSE, LoseCause::SLICE_TOO_THICK},
        Case{"equal target near wins at the limit", Mode::EQUAL_TARGET, 2, 0.1f, 0, 0.5f, {0.52f, 0.47f}, 0, 0, false, V::WIN},
        Case{"equal target without cuts goes on", Mode::EQUAL_TARGET, 2, 0.1f, 0, 0.5f, {}, 0, 0, false, V::NONE},
        // Sum: band (0.5 +- 0.05) of 3 = [1.35, 1.65].
        Case{"sum below band goes on", Mode::SUM_SLICE, 0, 0.1f, 0, 0.5f, {1.0f}, 0, 0, false, V::NONE},
        Case{"sum reaching band wins", Mode::SUM_SLICE, 0, 0.1f, 0, 0.5f, {1.0f, 0.4f}, 0, 0, false, V::WIN},
        Case{"sum overshooting band loses", Mode::SUM_SLICE, 0, 0.1f, 0, 0.5f, {1.0f, 0.7f}, 0, 0, false, V::LOSE, LoseCause::TARGET_OVERSHOT},
        Case{"sum below band when used up loses", Mode::SUM_SLICE, 0, 0.1f, 0, 0.5f, {1.0f}, 0, 0, true, V::LOSE, LoseCause::OBJECT_USED_UP},
        // Why a level is lost.
        Case{"equal object first cut short is too thin", Mode::EQUAL_OBJECT, 2, 0.2f, 0, 0, {0.8f}, 0, 0, false, V::LOSE, LoseCause::SLICE_TOO_THIN},
        Case{"equal slice under the first is too thin", Mode::EQUAL_SLICE, 3, 0.1f, 0, 0, {0.3f, 0.24f}, 0, 0, false, V::LOSE, LoseCause::SLICE_TOO_THIN},
        Case{"equal target under is too thin", Mode::EQUAL_TARGET, 3, 0.1f, 0, 0.5f, {0.42f}, 0, 0, false, V::LOSE, LoseCause::SLICE_TOO_THIN},
        Case{"slice count short at the cut limit", Mode::SLICE_COUNT, 2, 0, 3, 0, {1, 1}, 2, 0, false, V::LOSE, LoseCause::CUT_LIMIT},
        Case{"the cut limit is named before a used-up object", Mode::SLICE_COUNT, 2, 0, 3, 0, {1, 1}, 2, 0, true, V::LOSE, LoseCause::CUT_LIMIT},
        Case{"find short at the cut limit", Mode::SUBMESH_FIND, 4, 0, 1, 0, {1, 1, 1, 1}, 0, 0, false, V::LOSE, LoseCause::CUT_LIMIT},
        Case{"sum short at the cut limit", Mode::SUM_SLICE, 1, 0.1f, 0, 0.5f, {1.0f}, 0, 0, false, V::LOSE, LoseCause::CUT_LIMIT},
        Case{"zen never loses, even stuck", Mode::ZEN, 0, 0, 0, 0, {}, 0, 0, true, V::WIN},
        // The cut limit reached short of the goal loses with object still left (the shipped
        // slice count with limit 8, find-the-piece levels with 4 and 6); one cut fewer goes on.
        Case{"slice count short at the cut limit 8 loses", Mode::SLICE_COUNT, 8, 0, 8, 0, {.1f, .1f, .1f, .1f, .1f, .1f, .1f, .1f}, 7, 0, false, V::LOSE, LoseCause::CUT_LIMIT},
        Case{"slice count short below the cut limit goes on", Mode::SLICE_COUNT, 8, 0, 8, 0, {.1f, .1f, .1f, .1f, .1f, .1f, .1f}, 7, 0, false, V::NONE},
        Case{"find reached with the last allowed cut wins", Mode::SUBMESH_FIND, 4, 0, 1, 0, {.2f, .2f, .2f, .2f}, 0, 1, false, V::WIN},
        Case{"submesh cut short at the cut limit loses", Mode::SUBMESH_CUT, 2, 0, 3, 0, {.2f, .2f}, 2, 0, false, V::LOSE, LoseCause::CUT_LIMIT}),
    [](const testing::TestParamInfo<Case>& tested) {
        // GoogleTest wants test names of letters, digits and underscores, and no two alike, so
        // "zen goes on" becomes zen_goes_on. Names that differ only in punctuation would clash.
        std::string name;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char ch : tested.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });
// clang-format on

}  // namespace
