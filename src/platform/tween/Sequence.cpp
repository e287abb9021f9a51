/*
 * Keeps child tweens with their start times and steps them from Apply. The base clock supplies the
 * progress, which is turned back into seconds, and each child receives only the time that passed
 * since the last call and after its own start. Children have to be placed before the sequence
 * starts, because its duration grows with them.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Log.h"
#include "platform/tween/IntervalTween.h"

#include <algorithm>

void Sequence::Place(double start, std::shared_ptr<Tween> tween) {
    if (!tween) return;
    if (HasStarted()) {
        Log::Warning("#Sequence# Cannot add to a sequence that is already running");
        return;
    }
    if (tween->Nested() || tween->HasStarted() || !tween->IsActive()) {
        Log::Warning("#Sequence# A tween that runs on its own or in another sequence cannot be added");
        return;
    }
    tween->SetNested();
    // The child's delay counts too: a delay of 0.5 and a duration of 1 placed at 2 need a length
    // of 3.5.
    SetDuration(std::max(Duration(), static_cast<float>(start + tween->TotalDuration())));
    entries.push_back({start, std::move(tween)});
}

void Sequence::Append(std::shared_ptr<Tween> tween) {
    double start = Duration();
    lastAppendStart = start;
    Place(start, std::move(tween));
}

void Sequence::Join(std::shared_ptr<Tween> tween) {
    Place(lastAppendStart, std::move(tween));
}

void Sequence::Insert(float at, std::shared_ptr<Tween> tween) {
    Place(std::max(0.0f, at), std::move(tween));
}

void Sequence::AppendInterval(float seconds) {
    if (seconds > 0.0f) Append(std::make_shared<IntervalTween>(seconds));
}

void Sequence::AppendCallback(std::function<void()> callback) {
    // A tween of zero length completes in its first Step, so its completion callback fires when
    // the timeline gets there.
    auto call = std::make_shared<IntervalTween>(0.0f);
    call->OnComplete(std::move(callback));
    Append(std::move(call));
}

void Sequence::InsertCallback(float at, std::function<void()> callback) {
    auto call = std::make_shared<IntervalTween>(0.0f);
    call->OnComplete(std::move(callback));
    Insert(at, std::move(call));
}

void Sequence::Apply(float t) {
    double now = t >= 1.0f ? static_cast<double>(Duration()) : t * static_cast<double>(Duration());
    // Index loop: a child's callback may kill this sequence, never add to it (it has started).
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (now < e.start || !e.tween->IsActive()) continue;
        // With a start of 1.0, going from 0.9 to 1.1 gives before = 0 and steps the child by 0.1,
        // not 0.2.
        double before = std::max(0.0, position - e.start);
        e.tween->Step(static_cast<float>((now - e.start) - before));
        if (!IsActive()) return;
    }
    position = now;
    if (t < 1.0f) return;
    // Summed frame times can leave a child a hair short of its end.
    for (size_t i = 0; i < entries.size() && IsActive(); ++i) entries[i].tween->Complete();
}

void Sequence::OnKilled() {
    for (Entry& e : entries) e.tween->Kill(false);
}
