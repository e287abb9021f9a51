#pragma once
#include "platform/core/Event.h"
#include "services/MoxaWService.h"

namespace MoxaW::Services {

// Connectivity watcher: asks the operating system every frame whether a network route exists and
// raises OnStatusChanged on each change (the first connected frame included).
class NetworkService : public MoxaWService {
public:
    Event<> OnStatusChanged;
    bool forceOff = false;  // report no connection whatever the system says

    bool HasInternetConnection() const { return isConnected; }
    // Asks the system now.
    bool CheckConnection() const;
    void ShowNoInternetConnectionMessage();

    void Awake() override;
    void Update() override;

private:
    bool isConnected = false;
    bool wasConnected = false;
};

}  // namespace MoxaW::Services
