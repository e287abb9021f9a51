#pragma once
#include "services/MoxaWService.h"

namespace MoxaW::Services {

class IMoxaWRateUsService : public MoxaWService {
public:
    // The automatic prompt after a level; it decides itself whether to ask.
    virtual void Show(int level) = 0;
    // The menu's rate button.
    virtual void Show() = 0;
};

}  // namespace MoxaW::Services
