#pragma once
#include "platform/core/Component.h"

#include <string_view>

namespace MoxaW::Services {

// The no-internet popup, built from the template "NoInternetPrefab". At most one is up; it closes
// on the back key (the app's back handler asks OnBackPressed first) or its own button.
class NoInternetHUD : public Component {
public:
    static constexpr std::string_view path = "NoInternetPrefab";

    static void Show();
    static bool IsShown();
    // Closes the popup that is up (its button and the back key call this).
    static void Close();
    // Closes the popup when one is up; true when the press was taken.
    static bool OnBackPressed();
};

}  // namespace MoxaW::Services
