#pragma once

class ControllerModel;
class Audio;

// Stand-in for the app controller until the start-up sequence exists: only the two static
// accessors the gameplay reaches it by. Whoever owns the app model (the play scene, tests) hands
// it over with Set and takes it back with Set(nullptr, nullptr).
class Controller {
public:
    // The app model, or null before one was handed over.
    static ControllerModel* Model() { return model; }
    // The app-wide sound player, or null.
    static ::Audio* Audio() { return audio; }

    static void Set(ControllerModel* appModel, ::Audio* appAudio) {
        model = appModel;
        audio = appAudio;
    }

private:
    static inline ControllerModel* model = nullptr;
    static inline ::Audio* audio = nullptr;
};
