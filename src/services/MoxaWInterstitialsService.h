#pragma once
#include "services/IMoxaWInterstitialsService.h"
#include "services/IntersLocationData.h"

#include <memory>

namespace MoxaW::Services {

// Interstitials by placement, the game paused (time scale 0) while one is up. The continuation
// is one-shot: it runs once when the advert closed, when none could be shown, or when the SDK has
// not called back within CALLBACK_TIMEOUT seconds of real time (then with a warning). While two
// requests overlap, the time scale from before the first is kept and restored when the last ends.
class MoxaWInterstitialsService : public IMoxaWInterstitialsService {
public:
    static constexpr float CALLBACK_TIMEOUT = 60.0f;

    // Placement names; without them a request logs the data error and runs its continuation.
    std::shared_ptr<IntersLocationData> locationData;
    float timeScaleBeforePause = 1.0f;
    float callbackTimeout = CALLBACK_TIMEOUT;

    void Show(MoxaWInterLocations location, float delayInterSeconds, std::function<void()> OnInterstitialClosed,
              float delayCallbackSeconds) override;

    // Adverts up right now (paused by this service).
    int Running() const { return pauses; }

    void OnDestroy() override;

private:
    struct Request;
    Routine DelayCall(float seconds, std::function<void()> action);
    Routine coTimeout(std::shared_ptr<Request> request);
    void ShowStep(std::shared_ptr<Request> request);
    void ContinueStep(std::shared_ptr<Request> request);
    void PauseGameOnInterstitial();
    void UnpauseGameAfterInterstitial();

    int pauses = 0;
};

}  // namespace MoxaW::Services
