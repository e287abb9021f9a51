/*
 * Shows progress as a single bar that is polled every frame instead of waiting for score changes.
 * Init spawns the one capsule, and LateUpdate copies the model's ObjectProgress into its fill;
 * without a model or a capsule nothing is updated.
 */
#include "ui/ProgressZen.h"

#include "content/LevelData.h"
#include "gameplay/GameModel.h"
#include "platform/ui/RectTransform.h"
#include "ui/ProgressBarCapsule.h"

ProgressZen* ProgressZen::Init(const std::shared_ptr<LevelData>& data, float delay) {
    Begin(data, delay);
    SetPreferredWidth(WIDTH);
    if (ProgressBarCapsule* c = SpawnCapsule(0.0f)) {
        if (RectTransform* rt = c->LayoutRect()) {
            rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            rt->SetPivot({0.0f, 0.5f});
            rt->SetAnchoredPosition({0.0f, 0.0f});
        }
        c->SetColor(data->Def->Colors.ColorUISuccess, 0.0f, false, false);
        c->SetWidth(WIDTH + HolderWidth(), 0.0f);
    }
    return this;
}

void ProgressZen::LateUpdate() {
    if (ProgressBarCapsule* c = Item(); c && model) c->SetFill(model->ObjectProgress, false);
}
