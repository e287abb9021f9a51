#pragma once
#include <random>

namespace MoxaP {

// One advert kind's loading: a request waits `latency` real seconds, then fills with probability
// `fill` (a seeded draw, so runs repeat) or stays empty and loads again. Offline, nothing fills.
class AdvertSlot {
public:
    enum class State { IDLE, LOADING, READY };

    AdvertSlot(float fillRate, float latencySeconds, unsigned seed)
        : fill(fillRate), latency(latencySeconds), rng(seed) {}

    // Starts a load unless one runs or an advert is waiting.
    void Request();
    // Advances a running load; `online` false makes it fail.
    void Tick(float realSeconds, bool online);
    // The loaded advert is used up; the next one loads.
    void Consume();

    State GetState() const { return state; }
    bool IsReady() const { return state == State::READY; }
    int Loads() const { return loads; }

private:
    float fill;
    float latency;
    std::mt19937 rng;
    State state = State::IDLE;
    float waited = 0.0f;
    int loads = 0;
};

}  // namespace MoxaP
