#pragma once
#include "platform/tween/TweenHandle.h"

#include <glm/glm.hpp>

#include <optional>

class Game;

// The finger's drive of the knife and the tray: reads the touch, moves the knife after the finger
// (held to the cut's speed while it is in the object), carries the tray towards the knife, and
// brings both back to rest with tweens. Positions are in the knife's plane (see Game).
class GameDrive {
public:
    // What bounds one step of the knife.
    struct KnifeLimits {
        float speedMax = 1.0f;              // fastest descent below the cut line
        glm::vec3 range{0.0f, 0.0f, 0.1f};  // x from .x to .y; the knife may rise .z above the top
        float objectTop = 0.0f;
        bool cutting = false;
        float cutPosition = 10.0f;  // the torn cut's height, while cutting
    };

    explicit GameDrive(Game& owner) : game(owner) {}

    // Reads the first touch and hands its phase on (a touch over the interface is not ours).
    void ReadFinger();
    // Finger input, in bottom-left screen pixels (the camera's convention).
    void TouchStart(glm::vec2 position);
    void TouchMove(glm::vec2 position);
    void TouchEnd(glm::vec2 position);
    static bool TouchUI();
    // The point under the finger on the knife's plane; (0, 0) when the ray misses it.
    glm::vec2 GetWorldPoint(glm::vec2 screenPoint) const;

    // The tray's step for this frame; false when the frame must end (the level ended or stopped).
    bool MoveTray(float dt, float knifeX0);
    // Nothing unless running; capped by the thickest slice the level offers; then the end
    // evaluation runs.
    void SetTrayPosition(float value);
    // One step of the knife after the finger's point on the knife's plane; without a finger
    // (released) the knife stands and its speed dies away.
    void MoveKnife(float dt, std::optional<glm::vec2> finger, const KnifeLimits& limits);
    void UpdateKnife(float dt);
    // Knife sound and haptics when the knife reaches the tray.
    void CheckBoardContact();

    void StopRetracts();
    // The knife up and the tray away at the end of play; at once unless animated.
    void RetractForStop(float delay, bool animate, float length);
    // The tweens that bring the tray and the knife in at level set-up.
    void MoveInForLevel(float trayStart, float knifeStart, bool animate);
    void Reset();
    void PlaceHolders() const;

    glm::vec2 BladePosition() const { return bladePosition; }
    float TrayPosition() const { return trayPosition; }
    float BladeSpeedPercent() const { return bladeSpeedPercent; }
    bool IsKnifeMoving() const { return knifeMoving; }
    // The face of the last cut pushes the knife along.
    void SetKnifeX(float x) { bladePosition.x = x; }
    // The knife rests on the object at `y`, stopped.
    void RestKnifeAt(float y) {
        bladeSpeedPercent = 0.0f;
        bladePosition.y = y;
    }
    void ClearContact() { hitBoard = false; }

private:
    KnifeLimits Limits() const;

    Game& game;
    glm::vec2 bladePosition{0.0f, 10.0f};
    float trayPosition = -5.0f;
    float traySpeed = 0.0f;
    float bladeSpeedPercent = 0.0f;
    bool knifeMoving = false;
    bool hitBoard = false;
    float fingerMoveFactor = 1.0f;
    glm::vec2 grabOffset{0.0f};
    glm::vec2 mousePos{0.0f};
    glm::vec2 mousePosPress{0.0f};
    TweenHandle trayRetract;
    TweenHandle bladeRetract;
};
