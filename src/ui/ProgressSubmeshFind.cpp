/*
 * Shows a row of pooled icons, one per hidden piece, and lights them in order of the number of
 * finds, not by which piece was found. The Activated flags are the shared state: a score change
 * sets them, and ParticleTarget reads them to choose where the next piece flies.
 */
#include "ui/ProgressSubmeshFind.h"

#include "content/LevelData.h"
#include "gameplay/GameModel.h"
#include "platform/ui/RectTransform.h"
#include "ui/ProgressIcon.h"
#include "util/Pooler.h"

#include <algorithm>

using Quillfen::Utils::Pooler;

ProgressSubmeshFind* ProgressSubmeshFind::Init(const std::shared_ptr<LevelData>& data, float delay) {
    Begin(data, delay);
    int n = std::max(0, data->Game().goalInt);
    // The last icon has no gap after it: 3 icons take 3 * 84 - 12 = 240. With no icons the sum is
    // -12, hence the floor at zero.
    SetPreferredWidth(std::max(0.0f, n * (ICON_SIZE + ICON_SPACING) - ICON_SPACING));
    for (int i = 0; i < n; ++i) {
        auto* icon = Pooler::Spawn<ProgressIcon>(data->Game().modeIcon, &GetTransform());
        if (!icon) break;
        icon->Init(*data);
        if (RectTransform* rt = icon->LayoutRect())
            rt->Place({0.0f, 0.5f}, {ICON_SIZE, ICON_SIZE}, {i * (ICON_SIZE + ICON_SPACING), 0.0f});
        icons.push_back(icon);
    }
    return this;
}

Quillfen::Utils::ParticleTarget* ProgressSubmeshFind::ParticleTarget() const {
    for (ProgressIcon* icon : icons) {
        if (!icon->Activated) return icon->ParticleTarget();
    }
    return nullptr;
}

void ProgressSubmeshFind::OnScoreChange() {
    if (!model || !level) return;
    if (std::all_of(icons.begin(), icons.end(), [](ProgressIcon* i) { return i->Activated; })) return;
    int finds = static_cast<int>(model->Finds.size());
    for (int i = 0; i < finds && i < static_cast<int>(icons.size()); ++i) {
        if (icons[i]->Activated) continue;
        icons[i]->Activated = true;
        icons[i]->SetColor(level->Def->Colors.ColorUISuccess, 0.0f);
        PlayOneShot(audioFind);
    }
}

void ProgressSubmeshFind::Destroy() {
    // The base class gives back only its own items and lines, so the icons must be returned here.
    Pooler::DestroyPoolable(icons);
    ProgressWidget::Destroy();
}
