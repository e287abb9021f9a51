/*
 * Forwards start-up and the readiness question to the SDK, keeping no state itself.
 */
#include "services/MoxaWCoreService.h"

#include "platform/sdk/Sdk.h"

namespace MoxaW::Services {

void MoxaWCoreService::Initialize() {
    MoxaP::Sdk::Initialize();
}

bool MoxaWCoreService::IsCoreServiceReady() {
    return MoxaP::Sdk::IsInitialized();
}

}  // namespace MoxaW::Services
