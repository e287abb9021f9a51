#pragma once
#include "platform/core/Component.h"

#include <functional>
#include <string>

class Button;

namespace MoxaW::Services {

// A button that opens the publisher's other apps (the cross-promotion screen).
class UI_MoreAppsButton : public Component {
public:
    std::string location = "Main";
    std::function<void()> onClose;
    Button* moreAppsButton = nullptr;

    void OnMoreAppsClick();
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace MoxaW::Services
