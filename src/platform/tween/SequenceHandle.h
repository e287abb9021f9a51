#pragma once
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"

#include <functional>
#include <memory>

// A TweenHandle that also builds its sequence. Tweens added are taken over by the sequence and
// must not have started yet (add them right after creating them).
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<Sequence> target) : TweenHandle(target), sequence(std::move(target)) {}

    SequenceHandle& Append(const TweenHandle& tween);
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float at, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float at, std::function<void()> callback);

private:
    std::weak_ptr<Sequence> sequence;
};
