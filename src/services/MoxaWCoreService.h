#pragma once
#include "services/IMoxaWCoreService.h"

namespace MoxaW::Services {

class MoxaWCoreService : public IMoxaWCoreService {
public:
    void Initialize() override;
    // The SDK's persistent object is up.
    bool IsCoreServiceReady() override;
};

}  // namespace MoxaW::Services
