/*
 * Lays out a row of capsules, one per counted item of the goal, and lights them from the left as
 * the score rises. Init sizes the row and fills items; each score change then walks that list and
 * lights the capsules not yet marked Activated.
 */
#include "ui/ProgressSubmeshCut.h"

#include "content/LevelData.h"
#include "gameplay/GameModel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/ProgressBarCapsule.h"

#include <algorithm>

ProgressSubmeshCut* ProgressSubmeshCut::Init(const std::shared_ptr<LevelData>& data, float delay) {
    Begin(data, delay);
    int n = std::max(0, data->Game().goalInt);
    float holderWidth = HolderWidth();
    SetPreferredWidth(std::clamp(n * CAPSULE_WIDTH - holderWidth, 0.0f, std::max(0.0f, ParentWidth())));
    if (icon) icon->SetColor(data->Def->Colors.ColorUIBorder);
    // Shares the row evenly: 10 capsules with a holder width of 20 ask for 450 and get 47 each,
    // while a parent 350 wide leaves them 37.
    float w = n > 0 ? (holderWidth + PreferredWidth()) / static_cast<float>(n) : CAPSULE_WIDTH;
    for (int i = 0; i < n; ++i) {
        ProgressBarCapsule* c = SpawnCapsule(MARGIN);
        if (!c) break;
        if (RectTransform* rt = c->LayoutRect()) {
            rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            rt->SetPivot({0.0f, 0.5f});
            rt->SetAnchoredPosition({w * static_cast<float>(i), 0.0f});
        }
        c->SetWidth(w, 1.0f);
    }
    return this;
}

void ProgressSubmeshCut::OnScoreChange() {
    if (!model || !level) return;
    const auto& colors = level->Def->Colors;
    for (int i = 0; i < model->Score && i < static_cast<int>(items.size()); ++i) {
        ProgressBarCapsule* c = items[i];
        // Skipping lit capsules lets a score that jumps by several catch up, with one sound
        // request per newly lit capsule.
        if (c->Activated) continue;
        c->Activated = true;
        c->SetColor(colors.ColorUISuccess, 0.0f, true, true);
        PlayOneShot(audioScore);
    }
}
