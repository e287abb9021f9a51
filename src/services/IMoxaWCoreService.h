/*
 * Interface for starting the core service and asking whether it is ready, with an event for
 * listeners.
 */
#pragma once
#include "platform/core/Event.h"
#include "services/MoxaWService.h"

namespace MoxaW::Services {

class IMoxaWCoreService : public MoxaWService {
public:
    Event<> OnReady;
    virtual void Initialize() = 0;
    virtual bool IsCoreServiceReady() = 0;
};

}  // namespace MoxaW::Services
