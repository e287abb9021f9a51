#pragma once

class SceneObject;

// The no-internet popup's template ("NoInternetPrefab"): a dimmed screen with a panel, its title,
// body and OK button each in a row of their own, in the player's language.
class NoInternetPopup {
public:
    static void Register();
    static SceneObject* Build(SceneObject* parent);
};
