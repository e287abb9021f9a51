#pragma once
#include "platform/app/App.h"
#include "platform/core/Event.h"

// App-level notifications the game listens to. OnApplicationPause(true) when the app loses focus
// or goes to the background, (false) when it comes back; the app shell's event pump raises it.
class AppEvents {
public:
    static Event<bool>& OnApplicationPause() { return App::OnApplicationPause(); }
};
