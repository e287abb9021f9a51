#include "platform/sdk/AdvertSlot.h"

namespace MoxaP {

void AdvertSlot::Request() {
    if (state != State::IDLE) return;
    state = State::LOADING;
    waited = 0.0f;
}

void AdvertSlot::Tick(float realSeconds, bool online) {
    if (state != State::LOADING) return;
    waited += realSeconds;
    if (waited < latency) return;
    ++loads;
    waited = 0.0f;
    // An unfilled or offline load simply tries again after another latency.
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    bool filled = online && fill > 0.0f && (fill >= 1.0f || draw(rng) < fill);
    if (filled) state = State::READY;
}

void AdvertSlot::Consume() {
    state = State::IDLE;
    Request();
}

}  // namespace MoxaP
