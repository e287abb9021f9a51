// The gallery played with injected touches, as a player would: taps on a button, switches and a
// group, a flick through the paged view and a drag of the whole page.
#include "platform/app/UiGalleryScene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class UiGalleryTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        Screen::SetSize(540, 960);
        root = UiGalleryScene::Build();
        Frames(2);
    }
    void TearDown() override {
        Input::Reset();
        EngineFixture::TearDown();
    }
    SceneObject* Node(const std::string& path) {
        Transform* t = &root->GetTransform();
        size_t start = 0;
        while (t && start <= path.size()) {
            size_t end = path.find('/', start);
            t = t->Find(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return t ? &t->GetSceneObject() : nullptr;
    }
    glm::vec2 CentreOf(SceneObject* o) {
        Canvas::UpdateAll(true);
        UiRect r = o->GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        Input::InjectTouch(TouchPhase::BEGAN, from.x, from.y);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            glm::vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            Input::InjectTouch(TouchPhase::MOVED, p.x, p.y);
            Frames(1);
        }
        Input::InjectTouch(TouchPhase::ENDED, to.x, to.y);
        Frames(1);
    }
    void Tap(SceneObject* o) {
        glm::vec2 c = CentreOf(o);
        Drag(c, c, 0);
        Frames(1);
    }
    SceneObject* root = nullptr;
};

TEST_F(UiGalleryTest, ControlsAnswerTapsFlicksAndDrags) {
    SceneObject* tap = Node("Background/Page/ButtonTap");
    ASSERT_NE(tap, nullptr);
    Tap(tap);
    Tap(tap);
    EXPECT_EQ(Node("Background/Page/ButtonTap/Label")->GetComponent<Text>()->GetText(), "Tap 2");

    auto* sound = Node("Background/Page/ToggleSound")->GetComponent<Toggle>();
    auto* first = Node("Background/Page/ToggleChoice1")->GetComponent<Toggle>();
    auto* third = Node("Background/Page/ToggleChoice3")->GetComponent<Toggle>();
    ASSERT_TRUE(sound->IsOn());
    Tap(&sound->GetSceneObject());
    EXPECT_FALSE(sound->IsOn());
    Tap(&third->GetSceneObject());
    EXPECT_TRUE(third->IsOn());
    EXPECT_FALSE(first->IsOn());
    Tap(&third->GetSceneObject());  // the group keeps one on
    EXPECT_TRUE(third->IsOn());

    // A flick to the left turns the page, and the button on the new page still takes taps.
    SceneObject* view = Node("Background/Page/PagedView");
    auto* pages = view->GetComponent<ScrollRect>();
    glm::vec2 c = CentreOf(view);
    Drag(c + glm::vec2(150, 0), c - glm::vec2(150, 0), 6);
    Frames(40);
    EXPECT_EQ(pages->CurrentPage(), 1);
    SceneObject* button2 = Node("Background/Page/PagedView/Content/Page2/Card/ButtonPage2");
    Tap(button2);
    EXPECT_EQ(Node("Background/Page/PagedView/Content/Page2/Card/ButtonPage2/Label")->GetComponent<Text>()->GetText(),
              "Tap 1");
    // A drag that starts on a button scrolls and does not tap it.
    Drag(CentreOf(button2), CentreOf(button2) + glm::vec2(-200, 0), 6);
    Frames(40);
    EXPECT_EQ(pages->CurrentPage(), 2);
    EXPECT_EQ(Node("Background/Page/PagedView/Content/Page2/Card/ButtonPage2/Label")->GetComponent<Text>()->GetText(),
              "Tap 1");

    // Dragging the page up brings the lower part into view.
    float before = CentreOf(tap).y;
    Drag({270, 600}, {270, 200}, 8);
    Frames(60);
    EXPECT_LT(CentreOf(tap).y, before - 100);
}

}  // namespace
