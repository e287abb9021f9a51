/*
 * Polls reachability once per frame and raises an event only when the answer differs from the last
 * one announced.
 */
#include "services/NetworkService.h"

#include "platform/net/Reachability.h"
#include "services/NoInternetHUD.h"

namespace MoxaW::Services {

bool NetworkService::CheckConnection() const {
    return !forceOff && Reachability::IsReachable();
}

void NetworkService::Awake() {
    isConnected = CheckConnection();
    // Left false even when connected, so the first Update sees a difference and raises; starting
    // offline raises nothing.
    wasConnected = false;
}

void NetworkService::Update() {
    isConnected = CheckConnection();
    if (isConnected != wasConnected) {
        wasConnected = isConnected;
        OnStatusChanged.Raise();
    }
}

void NetworkService::ShowNoInternetConnectionMessage() {
    NoInternetHUD::Show();
}

}  // namespace MoxaW::Services
