#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/DialogBase.h"

#include <functional>
#include <string>

// A developer dialog that hands back the A/B test group a developer picks. A tap beside it does
// not close it; a group is handed back once, even if tapped again while the dialog fades out.
class DialogABDebug : public Quillfen::DialogBase {
public:
    using Callback = std::function<void(const std::string& group)>;

    // The groups the dialog offers, one button each.
    static constexpr const char* GROUPS[] = {"A", "B", "C"};

    // The dialog's template (registered once); its pool is made by the panel.
    static void RegisterTemplate();

    DialogABDebug* Init(Callback callback);
    void OnClick(const std::string& group);
    // Fades in after the show delay as it scales in, and out as it hides.
    void OnShowStart() override;
    void OnHideStart() override;
    void OnShadeClick() override {}
    void Destroy() override;

private:
    Callback callback;
    TweenHandle fade;
};
