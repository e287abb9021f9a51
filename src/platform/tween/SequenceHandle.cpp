/*
 * Passes building calls on to the sequence as long as it exists and returns the handle for
 * chaining. The order of calls matters, since Append places a tween at the current end and Join at
 * the start of the last append.
 */
#include "platform/tween/SequenceHandle.h"

SequenceHandle& SequenceHandle::Append(const TweenHandle& step) {
    // Lock gives null for a tween that is gone, and Place ignores null.
    if (auto s = sequence.lock()) s->Append(step.Lock());
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& step) {
    if (auto s = sequence.lock()) s->Join(step.Lock());
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float at, const TweenHandle& step) {
    if (auto s = sequence.lock()) s->Insert(at, step.Lock());
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto s = sequence.lock()) s->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto s = sequence.lock()) s->AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> callback) {
    if (auto s = sequence.lock()) s->InsertCallback(at, std::move(callback));
    return *this;
}
