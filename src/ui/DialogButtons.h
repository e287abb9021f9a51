#pragma once
#include "platform/tween/TweenHandle.h"
#include "util/BaseBehaviour.h"

class ButtonBase;
class ControllerModel;
class Resource;
class SceneObject;
class Text;

// The bar of restart, shop, collection and mode buttons with counters on the shop and collection
// buttons. Not a dialog: the settings dialog and the mystery end dialog embed it and call Init and
// Destroy with their own. A mode switch made here takes effect when the containing dialog goes.
class DialogButtons : public Quillfen::Utils::BaseBehaviour {
public:
    // Template-set.
    ButtonBase* ButtonRestart = nullptr;
    ButtonBase* ButtonMystery = nullptr;
    ButtonBase* ButtonShop = nullptr;
    ButtonBase* ButtonZen = nullptr;
    SceneObject* bladeNotification = nullptr;
    Text* bladeNotificationText = nullptr;
    SceneObject* mysterNotification = nullptr;
    Text* mysteryNotificationText = nullptr;
    Text* textAds = nullptr;

    void Init();
    void Destroy();
    void UpdateButtons();
    // The labels in the current language (and UpdateButtons).
    void ShowLabels();
    void OnSettingsChanged();
    void OnCoinsChanged(Resource& res);
    void OnMysteryChanged();
    void OnRestartClicked(ButtonBase& button);
    void OnShopClicked(ButtonBase& button);
    void OnMysteryClicked(ButtonBase& button);
    void OnZenClicked(ButtonBase& button);

    // The numbers the counters show (0: hidden).
    int ShopCount() const;
    int MysteryCount() const;

protected:
    void OnDestroy() override;

private:
    void Unbind();

    TweenHandle shopWiggle, shopWiggleBack, zenSpin;
    // The app model listened to since Init (the host may change before Destroy).
    ControllerModel* boundApp = nullptr;
    bool inited = false;
};
