/*
 * Keeps a bar of four buttons and two counter badges in step with the app model's settings, coins
 * and collection. Init subscribes to the buttons and the model's events and paints labels and
 * counts once; from then on the change handlers repaint them. Clicks write a setting or pass the
 * action on through DialogHost, and the mode, shop and mystery clicks also raise an analytics
 * event. Destroy takes back the subscriptions and tweens and must come before the bar is set up
 * again, which Init sees to itself.
 */
#include "ui/DialogButtons.h"

#include "content/ControllerModel.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/IMoxaWAnalyticsServices.h"
#include "services/MoxaWrapper.h"
#include "ui/ButtonBase.h"
#include "ui/DialogHost.h"
#include "ui/GameUI.h"

using MoxaW::Services::MoxaWrapper;

namespace {

void SetLabel(ButtonBase* button, const std::string& text) {
    if (button && button->Text()) button->Text()->SetText(text);
}

void SetShown(ButtonBase* button, bool shown) {
    if (button) button->GetSceneObject().SetActive(shown);
}

// The node that turns: the icon when the button has one.
Transform* IconTransform(ButtonBase* button) {
    // Null comes back only for a null button, so callers cover a button the template left out with
    // one test.
    if (!button) return nullptr;
    if (button->Icon()) return &button->Icon()->GetTransform();
    return &button->GetTransform();
}

}  // namespace

void DialogButtons::Init() {
    // A repeated Init first drops the handlers and tweens of the previous round, so none of them
    // is left beside the new ones.
    if (inited) Destroy();
    inited = true;
    const DialogHost& host = DialogHost::Current();
    if (ButtonRestart) ButtonRestart->OnClicked.Add(this, [this](ButtonBase& b) { OnRestartClicked(b); });
    if (ButtonShop) ButtonShop->OnClicked.Add(this, [this](ButtonBase& b) { OnShopClicked(b); });
    if (ButtonMystery) ButtonMystery->OnClicked.Add(this, [this](ButtonBase& b) { OnMysteryClicked(b); });
    if (ButtonZen) ButtonZen->OnClicked.Add(this, [this](ButtonBase& b) { OnZenClicked(b); });
    ShowLabels();
    boundApp = host.App();
    if (ControllerModel* app = boundApp) {
        app->Settings().OnSettingsChanged.Add(this, &DialogButtons::OnSettingsChanged);
        app->OnMysteryChange.Add(this, &DialogButtons::OnMysteryChanged);
        app->ResCoins.OnChanged.Add(this, &DialogButtons::OnCoinsChanged);
        // Called by hand to fill the shop counter now instead of at the first coin change.
        OnCoinsChanged(app->ResCoins);
    }
    // Runs without a model too: the count is then 0 and the badge is switched off.
    OnMysteryChanged();
    if (Transform* icon = IconTransform(ButtonShop)) {
        icon->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        // The two tweens form one wiggle. The icon leans to 30 degrees between 0.5 s and 1.0 s; at
        // 1.0 s the second tween takes over and brings it back to 0 by 1.8 s, swinging past
        // upright on the way because of OUT_BACK.
        shopWiggle = Tweens::RotateLocal(*icon, {0.0f, 0.0f, 30.0f}, 0.5f).SetDelay(0.5f).SetTarget(this);
        shopWiggleBack = Tweens::RotateLocal(*icon, {0.0f, 0.0f, 0.0f}, 0.8f)
                             .SetDelay(1.0f)
                             .SetEase(Ease::OUT_BACK, 10.0f)
                             .SetTarget(this);
    }
}

void DialogButtons::ShowLabels() {
    const DialogHost& host = DialogHost::Current();
    SetLabel(ButtonRestart, host.Translate("restart"));
    if (textAds) textAds->SetText(host.Translate("no_ads"));
    SetLabel(ButtonShop, host.Translate("shop"));
    SetLabel(ButtonMystery, host.Translate("mystery"));
    UpdateButtons();
}

void DialogButtons::UpdateButtons() {
    ControllerModel* app = DialogHost::Current().App();
    if (!app) return;
    const auto& s = app->Settings();
    SetShown(ButtonShop, s.HasKnifeShop());
    SetShown(ButtonMystery, s.HasMysteryObjects());
    SetShown(ButtonZen, s.HasChallenge());
    if (ButtonZen) {
        // Override and label are read from the same flag, so the button's look and its text agree.
        ButtonZen->SetOverride(s.ZenMode());
        SetLabel(ButtonZen, DialogHost::Current().Translate(s.ZenMode() ? "mode_zen" : "mode_challenge"));
    }
}

// Counts the locked blades the player could afford, each price measured against the whole balance.
// With 100 coins, locked blades at 50, 100 and 250 give 2, even though 100 coins would not pay for
// both. A price of 0 or less is not counted.
int DialogButtons::ShopCount() const {
    ControllerModel* app = DialogHost::Current().App();
    if (!app || !app->Settings().HasNotifications() || !app->Settings().HasKnifeShop()) return 0;
    int coins = app->ResCoins.Amount();
    int count = 0;
    for (const auto& b : app->BladesOwned) {
        if (b && b->Def && b->State == BladeData::BladeState::LOCKED && b->Def->Price > 0 && b->Def->Price <= coins)
            ++count;
    }
    return count;
}

// Coins and prices play no part here: the number moves with the collection's states and the
// notification setting.
int DialogButtons::MysteryCount() const {
    ControllerModel* app = DialogHost::Current().App();
    if (!app || !app->Settings().HasNotifications()) return 0;
    int count = 0;
    for (const auto& m : app->MysteryObjects) {
        if (m && m->State == MysteryData::MysteryState::LOCKED) ++count;
    }
    return count;
}

// The argument is not used, as ShopCount reads the balance from the host's current model. At 0 the
// badge is hidden and its text stays as it was.
void DialogButtons::OnCoinsChanged(Resource&) {
    int count = ShopCount();
    if (bladeNotification) bladeNotification->SetActive(count > 0);
    if (bladeNotificationText && count > 0) bladeNotificationText->SetText(std::to_string(count));
}

void DialogButtons::OnMysteryChanged() {
    int count = MysteryCount();
    if (mysterNotification) mysterNotification->SetActive(count > 0);
    if (mysteryNotificationText && count > 0) mysteryNotificationText->SetText(std::to_string(count));
}

// Both badges are recounted as well, because both counts depend on the notification setting and
// the shop's also on the shop being enabled.
void DialogButtons::OnSettingsChanged() {
    UpdateButtons();
    OnMysteryChanged();
    if (ControllerModel* app = DialogHost::Current().App()) OnCoinsChanged(app->ResCoins);
}

void DialogButtons::OnZenClicked(ButtonBase&) {
    ControllerModel* app = DialogHost::Current().App();
    if (!app) return;
    bool zen = !app->Settings().ZenMode();
    app->Settings().SetZenMode(zen);
    if (zen) {
        if (Transform* icon = IconTransform(ButtonZen)) {
            zenSpin.Kill();
            // A click during a spin starts again from the upright icon. The target of -720 degrees
            // is two full turns and ends where it began, so the rotate mode has to allow more than
            // 360 degrees for a turn to be seen.
            icon->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
            zenSpin =
                Tweens::RotateLocal(*icon, {0.0f, 0.0f, -720.0f}, 1.0f, RotateMode::FAST_BEYOND_360).SetTarget(this);
        }
    }
    MoxaWrapper::Analytics().OnModeChanged.Raise(zen ? "zen" : "challenge");
}

void DialogButtons::OnShopClicked(ButtonBase&) {
    MoxaWrapper::Analytics().OnKnifeShopMenuClicked.Raise();
    // The display's shop button opens the shop; the bar opens it the same way.
    if (GameUI* ui = DialogHost::Current().ui) ui->OnShopClicked();
}

void DialogButtons::OnMysteryClicked(ButtonBase&) {
    MoxaWrapper::Analytics().OnMysteryObjectsMenuClicked.Raise();
    if (GameUI* ui = DialogHost::Current().ui) ui->OnMysteryClicked();
}

void DialogButtons::OnRestartClicked(ButtonBase&) {
    DialogHost::Current().EndGameRestart();
}

void DialogButtons::Unbind() {
    for (ButtonBase* b : {ButtonRestart, ButtonShop, ButtonMystery, ButtonZen}) {
        if (b) b->OnClicked.RemoveAll(this);
    }
}

void DialogButtons::Destroy() {
    // The flag makes a second call do nothing, so the embedding dialog's call and the later
    // OnDestroy can both come through here.
    if (!inited) return;
    inited = false;
    shopWiggle.Kill();
    shopWiggleBack.Kill();
    zenSpin.Kill();
    // A killed tween leaves its icon at the angle it had reached, so both icons are set upright
    // again.
    for (ButtonBase* b : {ButtonShop, ButtonZen}) {
        if (Transform* icon = IconTransform(b)) icon->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
    if (ControllerModel* app = std::exchange(boundApp, nullptr)) {
        app->Settings().OnSettingsChanged.RemoveAll(this);
        app->OnMysteryChange.RemoveAll(this);
        app->ResCoins.OnChanged.RemoveAll(this);
    }
    Unbind();
}

void DialogButtons::OnDestroy() {
    Destroy();
}
