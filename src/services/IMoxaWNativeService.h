#pragma once
#include "platform/core/Event.h"
#include "services/AdService.h"

#include <string>

namespace MoxaW::Services {

// Native advert campaigns; this game has no implementation.
class IMoxaWNativeService : public AdService {
public:
    Event<> Show;
    Event<> Hide;
    virtual bool IsReady() = 0;
    virtual void RequestNative(const std::string& location) = 0;
};

}  // namespace MoxaW::Services
