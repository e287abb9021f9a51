#pragma once

class SceneObject;

// Builds the service wrapper's object: every service component, configured with the app's
// placements and rating levels, then the wrapper itself (which starts the SDK when it wakes).
class AppServices {
public:
    static SceneObject* Create();
};
