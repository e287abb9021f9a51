/*
 * Interface for opening the more-apps view for a named location, with a callback for its closing.
 */
#pragma once
#include "services/MoxaWService.h"

#include <functional>
#include <string>

namespace MoxaW::Services {

class IMoxaWMoreAppsService : public MoxaWService {
public:
    virtual void Show(const std::string& moreAppsLocation, std::function<void()> onClose) = 0;
};

}  // namespace MoxaW::Services
