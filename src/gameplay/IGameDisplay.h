#pragma once
#include "gameplay/LoseCause.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>

class LevelData;
class MysteryData;

namespace Quillfen::Utils {
class ParticleTarget;
}

// What the game asks of the screen over it: the heads-up display and the dialogs the level flow
// opens. Gameplay owns this interface and the interface code implements it, so gameplay never
// includes the interface; the scene hands the implementation in (null: play without a screen).
class IGameDisplay {
public:
    enum class Verdict { WIN, LOSE };

    virtual ~IGameDisplay() = default;

    // Once, before the first level; Destroy once when the scene is torn down.
    virtual void Init() = 0;
    virtual void Destroy() = 0;

    // A new level, once its object is measured.
    virtual void SetLevel(const std::shared_ptr<LevelData>& data) = 0;
    // The level is decided: the title and the goal widget go after `delay`.
    virtual void HideTitle(float delay) = 0;
    // A congratulation for a completed cut (at most one at a time).
    virtual void AddMessage() = 0;

    // Where found pieces fly: the element that pulses on arrival (null when there is none) and a
    // world point in front of the world camera under it.
    virtual Quillfen::Utils::ParticleTarget* GetParticleTarget() const = 0;
    virtual glm::vec3 GetParticleTargetWorldPoint() const = 0;

    // The coin counter counts from `amount` up to the player's coins.
    virtual void AnimateCoinsFrom(int amount, float delay, float time) = 0;

    // Dialogs. Every dialog is given back at once.
    virtual void ClearDialogs() = 0;
    // Offers the back key to the open dialogs, the top one first; false when none took it.
    virtual bool OnBackPress() = 0;
    // The level's intro, when it has one.
    virtual void ShowLevelIntro(const std::shared_ptr<LevelData>& data) = 0;
    // The end of a level; `onClosed` runs once when the player leaves the dialog. False (and
    // `onClosed` never runs) when no dialog could be opened: the caller goes on by itself.
    virtual bool ShowVerdict(Verdict verdict, const std::shared_ptr<LevelData>& data, int reward,
                             std::function<void()> onClosed) = 0;

    // The end-of-level dialogs. Each answers false when it could not be opened (no screen, or one
    // of its kind is already open), and the caller goes on by itself.
    // The banner of a won level; it closes itself.
    virtual bool ShowLevelCompleted(const std::shared_ptr<LevelData>&) { return false; }
    // The mystery object's progress after a won level; it changes the level when it closes.
    virtual bool ShowLevelCompletedMystery(const std::shared_ptr<LevelData>&, const std::shared_ptr<MysteryData>&) {
        return false;
    }
    // A lost level and why, fading in after `delay`; `choice(true)` skips, `choice(false)` retries.
    virtual bool ShowLevelFailed(const std::shared_ptr<LevelData>&, float /*delay*/, LoseCause /*cause*/,
                                 std::function<void(bool)>) {
        return false;
    }
    // The share of players beaten after a level number, or -1; and its dialog.
    virtual int PercentBeat(int /*level*/) const { return -1; }
    virtual bool ShowBeat(const std::shared_ptr<LevelData>&, int /*percent*/) { return false; }
    // The prize wheel.
    virtual bool ShowWheel() { return false; }
    // The announcement of a mystery object unlocked through an advert; it closes itself.
    virtual bool ShowMysteryUnlocked(const std::shared_ptr<LevelData>&) { return false; }
    // A dialog is on the stack (the tutorial hint waits until none is); `changed` runs whenever
    // that may have changed.
    virtual bool HasDialogs() const { return false; }
    virtual void SetOnDialogsChanged(std::function<void()> /*changed*/) {}
};
