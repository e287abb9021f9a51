#pragma once
#include <glm/glm.hpp>

// Whether the object has any cut left, from plain positions along the tray's travel (see Game
// for the geometry), so the rules can be asked without a scene.
class LevelEnd {
public:
    struct Room {
        bool betweenCuts = false;  // no cut under way and the object measured
        float knifeX = 0.0f;
        float tray = 0.0f;
        float lastCut = 0.0f;
        float objectBack = 0.0f;    // the object's far end along x, in the tray holder's space
        float objectLength = 0.0f;  // along x
        float surfaceTop = -1.0f;   // the probe's top under the knife; -1 off the object
        glm::vec3 thickness{
            0.0f};  // the slice band (.x thinnest, .y thickest); .z the tray's furthest step, 0 for none
        float thicknessEnd = 0.0f;  // what is left at most when the object counts as used up
    };

    // The slice the knife would cut now is at least the thinnest the level allows.
    static bool IsThickEnough(const Room& room);
    // No further cut can happen: the object's far end has passed the knife, or the tray stands at
    // the furthest it offers and nothing thick enough lies under the knife. Only between cuts.
    static bool NoCutLeft(const Room& room);
    // What is left is too thin to cut, the tray carried it past, or no cut is left.
    static bool ObjectDone(const Room& room);
};
