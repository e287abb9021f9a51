#include "ui/EventPasser.h"
#include "platform/ui/Image.h"
#include "ui/UiTestCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using EventPasserTest = UiTestCanvas;

// A card's picture under the passer's node: touches on it reach the passer's listeners.
TEST_F(EventPasserTest, RelaysDownAndUpOnItsNodeWithTheTouchData) {
    RectTransform& card = Node("Card", {100, 100}, {300, 300});
    auto* passer = card.GetSceneObject().AddComponent<EventPasser>();
    Node("Picture", {0, 0}, {300, 300}, &card.GetSceneObject()).GetSceneObject().AddComponent<Image>();
    std::vector<glm::vec2> downs, ups;
    passer->_OnPointerDown.Add([&](PointerEventData& d) { downs.push_back(d.pressPosition); });
    passer->_OnPointerUp.Add([&](PointerEventData& d) { ups.push_back(d.position); });

    Down({-400, -800});  // beside the card
    Up({-400, -800});
    EXPECT_TRUE(downs.empty());
    Down({150, 150});
    EXPECT_EQ(downs, (std::vector<glm::vec2>{Px({150, 150})}));
    EXPECT_TRUE(ups.empty());
    Up({-300, 400});  // released away from it: still the card's release
    EXPECT_EQ(ups, (std::vector<glm::vec2>{Px({-300, 400})}));
}

}  // namespace
