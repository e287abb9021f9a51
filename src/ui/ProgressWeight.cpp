/*
 * Shows the summed size of the cuts as a share of the whole object, on a bar, a turning arrow and
 * a dial. Init clears what an earlier use left, spawns the bar and the goal marker, then calls
 * UpdateItem, which each score change calls again. A share close enough to the goal is drawn
 * exactly on it and turns the dial to the success colour.
 */
#include "ui/ProgressWeight.h"

#include "content/LevelData.h"
#include "gameplay/GameModel.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/ProgressBarCapsule.h"

#include <algorithm>
#include <cmath>

ProgressWeight* ProgressWeight::Init(const std::shared_ptr<LevelData>& data, float delay) {
    Begin(data, delay);
    const auto& colors = data->Def->Colors;
    if (iconScale) iconScale->SetColor(colors.ColorUIBorder);
    if (iconArrow) {
        iconArrow->SetColor(colors.ColorUIBorder);
        // A tween still turning the arrow would undo the reset below.
        Tweens::Kill(&iconArrow->GetTransform());
        iconArrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
    if (iconDial) {
        Tweens::Kill(iconDial);
        iconDial->SetColor(colors.ColorUIFill);
    }
    // Cleared before UpdateItem runs, since a leftover `snapped` would keep the dial from changing
    // colour.
    amount = 0.0f;
    snapped = false;
    arrowAngle = 0.0f;
    SetPreferredWidth(WIDTH);
    if (ProgressBarCapsule* c = SpawnCapsule(0.0f)) {
        if (RectTransform* rt = c->LayoutRect()) {
            rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            rt->SetPivot({0.0f, 0.5f});
            rt->SetAnchoredPosition({0.0f, 0.0f});
        }
        // The bar starts full, and UpdateItem then lets it run down to the real share.
        c->SetWidth(WIDTH + HolderWidth(), 1.0f);
        c->SetColor(colors.ColorUISuccess, 0.0f, false, true);
    }
    // Spawned before UpdateItem, which is what places the marker.
    SpawnLine();
    UpdateItem();
    return this;
}

float ProgressWeight::MarkerX() const {
    RectTransform* rt = lines.empty() ? nullptr : lines.front()->LayoutRect();
    return rt ? rt->AnchoredPosition().x : 0.0f;
}

void ProgressWeight::OnScoreChange() {
    UpdateItem();
}

void ProgressWeight::UpdateItem() {
    if (!level) return;
    const GameDef& game = level->Game();
    const auto& colors = level->Def->Colors;
    if (!lines.empty()) {
        if (RectTransform* rt = lines.front()->LayoutRect()) {
            rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            // The centred pivot puts the marker's middle on the goal: 0.25 of a width of 300 is x
            // = 75.
            rt->SetPivot({0.5f, 0.5f});
            rt->SetAnchoredPosition({(PreferredWidth() + HolderWidth()) * game.goalFloat, 0.0f});
        }
    }
    float whole = model ? model->ObjectSize.GetValue(game.modeValue) : 0.0f;
    float total = model ? model->SizeTotal(game.modeValue) : 0.0f;
    // An object without a size of the goal's kind shows the bar empty rather than dividing by it.
    amount = whole > 0.0f && std::isfinite(whole) ? std::clamp(total / whole, 0.0f, 1.0f) : 0.0f;
    float half = game.sigma * 0.5f;
    // With goal 0.25 and `sigma` 0.04, shares between 0.23 and 0.27 are drawn as 0.25.
    if (std::abs(amount - game.goalFloat) < half) {
        amount = game.goalFloat;
        if (!snapped && iconDial) {
            Image* dial = iconDial;
            Tweens::To<glm::vec4>([dial] { return dial->Color(); }, [dial](glm::vec4 c) { dial->SetColor(c); },
                                  colors.ColorUISuccess, DIAL_TIME)
                .SetTarget(dial);
        }
        // Stays set until the next Init, so the dial's tween starts once and a later overshoot
        // does not turn it back.
        snapped = true;
    }
    if (amount > 0.0f && iconArrow) {
        // A share of 0.25 gives 360 - 90 = 270 degrees. At zero the arrow is left alone, as this
        // would ask for 360.
        arrowAngle = 360.0f - 360.0f * amount;
        Tweens::RotateLocal(iconArrow->GetTransform(), {0.0f, 0.0f, arrowAngle}, 0.5f).SetEase(Ease::OUT_ELASTIC);
    }
    ProgressBarCapsule* c = Item();
    if (!c) return;
    c->SetFill(amount, true);
    // Only an overshoot changes the colour; below the goal the bar keeps the one from Init. Each
    // further update past the goal blinks again.
    if (amount > game.goalFloat + half) c->SetColor(colors.ColorUIFail, 0.0f, true, true);
}
