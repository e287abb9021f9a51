#pragma once
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

// Tweens placed on one timeline and run by it: Append puts one after everything so far, Join
// runs one alongside the last appended, Insert places one at a time. A tween captures its start
// values when the timeline reaches it, so an appended move starts where the previous one ended.
// The sequence's own clock (game or real time, delay) drives all of them; its ease is not used.
class Sequence : public Tween {
public:
    Sequence() : Tween(0.0f) {}

    void Append(std::shared_ptr<Tween> tween);
    void Join(std::shared_ptr<Tween> tween);
    void Insert(float at, std::shared_ptr<Tween> tween);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(float at, std::function<void()> callback);

protected:
    void Begin() override { position = 0.0; }
    void Apply(float t) override;
    void OnKilled() override;

private:
    struct Entry {
        double start;
        std::shared_ptr<Tween> tween;
    };

    void Place(double start, std::shared_ptr<Tween> tween);

    std::vector<Entry> entries;
    double lastAppendStart = 0.0;
    double position = 0.0;
};
