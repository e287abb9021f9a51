#pragma once
#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace MoxaP {

// A full-screen screen of the SDK above the game: an advert with its countdown and close button,
// or a prompt (consent, rating, cross-promotion, privacy settings) with its buttons. While one is
// up it takes every touch. Its countdown runs on real time, so a paused game does not stop it.
class SdkOverlay : public Component {
public:
    enum class Kind { INTERSTITIAL, REWARDED, CONSENT, RATING, CROSS_PROMO, PRIVACY };

    struct Choice {
        std::string id;     // what Choose() takes ("close", "accept", "rate", an app's url...)
        std::string label;  // shown on the button when the app has no text for `key`
        std::string key;    // the label's text key (SdkTexts); empty: `label` as it stands
    };

    // Called once when the overlay goes away: the id of the choice that closed it ("close" for
    // the close button or the back key; "" when it was dismissed by the SDK), and for a rewarded
    // advert whether its countdown had ended.
    using Closed = std::function<void(const std::string& choice, bool completed)>;

    Kind kind = Kind::INTERSTITIAL;
    std::string placement;
    std::string title;
    std::string body;
    // Text keys of title and body (SdkTexts); the fields above are their English texts.
    std::string titleKey;
    std::string bodyKey;
    std::vector<Choice> choices;
    float countdown = 0.0f;  // seconds until completed (adverts)
    bool autoClose = false;
    Closed onClosed;

    bool Completed() const { return completed; }
    float Remaining() const { return remaining; }
    // Interstitials can be closed once their countdown ended; rewarded adverts and prompts always.
    bool CanClose() const;
    // The close button, or the back key; false when closing is not allowed yet.
    bool Close();
    // A prompt's button; false for an unknown id.
    bool Choose(const std::string& id);
    // Removes the overlay without a choice (tests, shutdown); still calls back once.
    void Dismiss();
    bool IsOpen() const { return open; }
    // What the screen shows now, in the app's language (which may change while it is up).
    std::string ShownTitle() const;
    std::string ShownBody() const;
    std::string ShownLabel(size_t choice) const;

    // Starts the countdown and builds the view; call once the fields above are set.
    void Open();
    void Update() override;
    void OnDestroy() override;

    // Scene hook for drawing: builds the widgets of an overlay when the interface toolkit is in.
    static inline std::function<void(SdkOverlay&)> BuildView;
    // Called each frame with the overlay so its view can show the countdown.
    static inline std::function<void(SdkOverlay&)> UpdateView;

private:
    void Finish(const std::string& choice);

    float elapsed = 0.0f;
    float remaining = 0.0f;
    bool completed = false;
    bool open = true;
};

const char* ToString(SdkOverlay::Kind kind);

}  // namespace MoxaP
