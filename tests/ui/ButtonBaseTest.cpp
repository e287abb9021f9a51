/*
 * Drives a ButtonBase wired to a real Button and checks what it raises, how its visual scales and
 * which pictures it swaps. The fixture's handlers append a word to a shared log for each event, so
 * comparing the whole log checks both the order of events and that none came twice. Taps go either
 * through the canvas as pointer events or straight to the button with Press().
 */
#include "ui/ButtonBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "ui/UiTestCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The tests compare sprites by pointer, so what matters is that each call makes a distinct object;
// the name only labels it.
std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->sizePixels = {64, 64};
    return s;
}

class ButtonBaseTest : public UiTestCanvas {
protected:
    void SetUp() override {
        UiTestCanvas::SetUp();
        RectTransform& node = Node("Play", {0, -400}, {400, 160});
        // This picture on the button's own node also serves as the back image in the override
        // test.
        node.GetSceneObject().AddComponent<Image>();
        button = node.GetSceneObject().AddComponent<Button>();
        RectTransform& visual = Node("Visual", {0, 0}, {400, 160}, &node.GetSceneObject());
        base = node.GetSceneObject().AddComponent<ButtonBase>();
        base->button = button;
        base->ScaleOnPress = &visual;
        // Wired after creation, as a template does: listening starts with the next enable.
        base->SetEnabled(false);
        base->SetEnabled(true);
        base->OnClicked.Add([this](ButtonBase& b) {
            EXPECT_EQ(&b, base);
            log.push_back("clicked");
        });
        base->_OnPointerDown.Add([this](PointerEventData&) { log.push_back("down"); });
        base->_OnPointerUp.Add([this](PointerEventData&) { log.push_back("up"); });
        Frames(1);
    }
    void TearDown() override {
        // The feedback is static and may hold a lambda that captured this fixture, so it must be
        // cleared before the fixture dies or a later test's tap would call into it.
        ButtonBase::SetTapFeedback(nullptr);
        UiTestCanvas::TearDown();
    }
    float VisualScale() const { return base->ScaleOnPress->GetTransform().LocalScale().x; }

    Button* button = nullptr;
    ButtonBase* base = nullptr;
    std::vector<std::string> log;
};

TEST_F(ButtonBaseTest, TapShrinksWhilePressedThenPlaysFeedbackBeforeClicked) {
    ButtonBase::SetTapFeedback([this] { log.push_back("feedback"); });
    Down({0, -400});
    Frames(12);  // past the press time
    EXPECT_NEAR(VisualScale(), 0.93f, 1e-4f);
    // Pressing alone must not raise the click; that waits for the release.
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    Up({0, -400});
    Frames(12);
    EXPECT_NEAR(VisualScale(), 1.0f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "feedback", "clicked"}));
}

// Sound and vibration are the app's to check inside the feedback; with none to play (both off,
// or no app at all) the tap still reaches the dialogs.
TEST_F(ButtonBaseTest, TapWithoutFeedbackStillRaisesClicked) {
    int feedback = 0;
    ButtonBase::SetTapFeedback([&feedback] { ++feedback; });
    // Replaces the counting callback just set, so the counter staying at 0 shows that the old one
    // was really dropped.
    ButtonBase::SetTapFeedback(nullptr);
    Down({0, -400});
    Up({0, -400});
    EXPECT_EQ(feedback, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "clicked"}));
}

TEST_F(ButtonBaseTest, ReleaseAwayFromTheButtonDoesNotClick) {
    Down({0, -400});
    // The button is 160 high around y = -400, so it spans -480 to -320 and a release at 300 is
    // well outside it.
    Up({0, 300});
    Frames(12);
    EXPECT_NEAR(VisualScale(), 1.0f, 1e-4f);
    // The release is still reported and the visual grows back; only the click is withheld.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonBaseTest, DisabledOrDestroyedButtonBaseNoLongerHearsItsButton) {
    base->SetEnabled(false);
    // Press() raises the click without a pointer, which is why neither "down" nor "up" appears in
    // this log.
    button->Press();
    EXPECT_TRUE(log.empty());
    base->SetEnabled(true);
    button->Press();
    EXPECT_EQ(log, (std::vector<std::string>{"clicked"}));
    Component::Destroy(base);
    Frames(1);
    button->Press();
    // Still the single entry from the enabled press: the last press reached the button but added
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"clicked"}));
}

// A template may drop its Button before the ButtonBase (the sanitizer build catches a stale use).
TEST_F(ButtonBaseTest, AButtonDestroyedFirstIsLetGo) {
    Component::Destroy(button);
    Frames(1);
    // Disabling and then destroying take the two paths on which the base lets go of its button,
    // here with the button already gone.
    base->SetEnabled(false);
    Component::Destroy(base);
    Frames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonBaseTest, OverrideSwapsOnlyThePicturesThatHaveAnAlternative) {
    auto own = MakeSprite("own-icon"), alt = MakeSprite("alt-icon");
    auto ownBack = MakeSprite("own-back"), altBack = MakeSprite("alt-back");
    auto ownCurrency = MakeSprite("coin");
    Image* icon = Node("Icon", {0, 0}, {64, 64}, &base->GetSceneObject()).GetSceneObject().AddComponent<Image>();
    // The Image that SetUp put on the button's node.
    Image* back = base->GetSceneObject().GetComponent<Image>();
    Image* currency = Node("Coin", {0, 0}, {64, 64}, &base->GetSceneObject()).GetSceneObject().AddComponent<Image>();
    icon->SetSprite(own);
    back->SetSprite(ownBack);
    currency->SetSprite(ownCurrency);
    base->icon = icon;
    base->back = back;
    base->iconCurrency = currency;  // no alternative
    base->backOverride = altBack;

    base->SetOverride(true);  // no iconOverride yet: the icon stays
    EXPECT_EQ(icon->GetSprite(), own);
    EXPECT_EQ(back->GetSprite(), altBack);
    EXPECT_EQ(currency->GetSprite(), ownCurrency);
    base->SetOverride(false);
    EXPECT_EQ(back->GetSprite(), ownBack);

    base->SetIconOverride(alt);
    base->SetOverride(true);
    EXPECT_TRUE(base->Override());
    EXPECT_EQ(icon->GetSprite(), alt);
    // If the second call stored the current picture as the button's own, it would remember the
    // alternative, and switching off would no longer bring back own-icon.
    base->SetOverride(true);  // again: still the alternative, the own picture kept
    base->SetOverride(false);
    EXPECT_EQ(icon->GetSprite(), own);
    EXPECT_EQ(back->GetSprite(), ownBack);
    EXPECT_EQ(currency->GetSprite(), ownCurrency);
}

}  // namespace
