/*
 * Lays out one capsule per cut plus one for the rest of the object, over lines that mark equal
 * segments. Init sizes the widget and spawns the lines; every score change then runs UpdateItems,
 * which works out the target size again and judges all cuts from the first. The cut count of the
 * previous layout tells a new cut, which blinks, from a mere refresh.
 */
#include "ui/ProgressEqual.h"

#include "content/LevelData.h"
#include "gameplay/GameModel.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/ProgressBarCapsule.h"

#include <algorithm>
#include <cmath>

namespace {

using Mode = GameDef::GameMode;

void PlaceLeft(RectTransform* rt, float x) {
    if (!rt) return;
    // Anchor and pivot both sit at the left middle, so x is the distance between the two left
    // edges.
    rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rt->SetPivot({0.0f, 0.5f});
    rt->SetAnchoredPosition({x, 0.0f});
}

}  // namespace

ProgressEqual* ProgressEqual::Init(const std::shared_ptr<LevelData>& data, float delay) {
    Begin(data, delay);
    // Matches no real count, so the first layout is taken as a change.
    laidOutCuts = -1;
    int cutLimit = std::max(0, data->Game().cutLimit);
    // Three cuts make four pieces: 4 * 70 = 280, raised to 300 if the holder adds nothing. The
    // inner max keeps the clamp's bounds in order when the parent is narrower than MIN_WIDTH.
    int k = cutLimit + 1;
    SetPreferredWidth(std::clamp(k * SEGMENT_WIDTH - HolderWidth(), MIN_WIDTH, std::max(MIN_WIDTH, ParentWidth())));
    for (int i = 0; i < cutLimit; ++i) SpawnLine();
    UpdateItems();
    return this;
}

void ProgressEqual::OnScoreChange() {
    UpdateItems();
}

float ProgressEqual::ItemX(size_t i) const {
    if (i >= items.size()) return 0.0f;
    RectTransform* rt = items[i]->LayoutRect();
    return rt ? rt->AnchoredPosition().x : 0.0f;
}

void ProgressEqual::UpdateItems() {
    if (!level) return;
    const GameDef& game = level->Game();
    const auto& colors = level->Def->Colors;
    int k = std::max(0, game.cutLimit) + 1;
    float W = PreferredWidth() + HolderWidth();
    float s = W / static_cast<float>(k);
    SliceValueType kind = game.modeValue;
    float whole = model ? model->ObjectSize.GetValue(kind) : 0.0f;
    const std::vector<GameModel::Slice> none;
    const auto& cuts = model ? model->Cuts : none;
    int cutCount = static_cast<int>(cuts.size());

    // The target is the goal's given size, or the first cut's size, or an equal share of the
    // whole: 100 in four pieces gives 25. Until a first cut exists, EQUAL_SLICE uses the share
    // too.
    if (game.mode == Mode::EQUAL_TARGET)
        target = game.goalFloat;
    else if (game.mode == Mode::EQUAL_SLICE && cutCount > 0)
        target = cuts.front().size.GetValue(kind);
    else
        target = whole / static_cast<float>(k);

    for (size_t i = 0; i < lines.size(); ++i) PlaceLeft(lines[i]->LayoutRect(), s * static_cast<float>(i + 1));

    // Without a size to measure against (no kind, an empty object, a zero goal or first cut)
    // no cut can be judged: the widget shows the whole bar, empty.
    bool measurable = target > 0.0f && std::isfinite(target);
    int shownCuts = measurable ? cutCount : 0;
    bool newCut = shownCuts != laidOutCuts;
    laidOutCuts = shownCuts;

    // New capsules join at the end, so the one that showed the rest becomes the newest cut and the
    // added one takes over the rest.
    while (static_cast<int>(items.size()) < shownCuts + 1) {
        if (!SpawnCapsule(MARGIN)) return;
    }
    float sum = 0.0f;
    float widths = 0.0f;
    bool allGood = true;
    for (int j = 0; j <= shownCuts; ++j) {
        ProgressBarCapsule* c = items[j];
        // Moving each in turn to the front of the sibling list leaves the first cut last, so it
        // draws over its neighbours.
        c->GetTransform().SetAsFirstSibling();
        c->SetEnd(game.mode != Mode::EQUAL_OBJECT && j == shownCuts);
        if (j < shownCuts) {
            float value = cuts[j].size.GetValue(kind);
            sum += value;
            // EQUAL_OBJECT judges the running total, the others each cut alone. With target 25 and
            // cuts of 24 and 27, the second is off by 50 - 51 = -1, or by 25 - 27 = -2.
            float deviation = game.mode == Mode::EQUAL_OBJECT ? target * (j + 1) - sum : target - value;
            // `sigma` is the full width of the tolerance: 4 allows 2 either way. After one bad cut
            // all later ones count as bad.
            bool good = allGood && std::abs(deviation) <= game.sigma * 0.5f;
            allGood = good;
            PlaceLeft(c->LayoutRect(), s * static_cast<float>(j));
            bool blink = newCut && j == shownCuts - 1;
            if (good) {
                widths += c->SetWidth(s, 1.0f);
                c->SetColor(colors.ColorUISuccess, 0.0f, blink, true);
            } else {
                // For s = 75 and target 25, a cut of 50 asks for 150 and is held to 1.75 * 75 =
                // 131.25.
                widths += c->SetWidth(std::clamp(s * value / target, BAD_MIN_WIDTH, BAD_MAX_SEGMENTS * s), 1.0f);
                c->SetColor(colors.ColorUIFail, 0.0f, blink, true);
            }
            continue;
        }
        // Starts where the drawn widths end, which after a bad cut need not be on a line.
        PlaceLeft(c->LayoutRect(), widths);
        c->SetWidth(std::max(0.0f, W - widths), 1.0f);
        // After the last allowed cut the rest is a piece as well: of 100 with 76 cut off, 24 is
        // measured against the target.
        if (game.mode == Mode::EQUAL_OBJECT && shownCuts > 0 && shownCuts == game.cutLimit && newCut) {
            float total = model ? model->SizeTotal(kind) : sum;
            bool good = allGood && std::abs(target - (whole - total)) <= game.sigma * 0.5f;
            c->SetColor(good ? colors.ColorUISuccess : colors.ColorUIFail, 0.0f, true, true);
        }
    }
}
