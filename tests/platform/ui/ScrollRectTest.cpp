#include "platform/ui/ScrollRect.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 540 x 960 window (canvas 1080 x 1920 at half scale) with an 800 x 600 horizontal scroll view
// of three pages in the middle; page 0 holds a button in its centre.
class ScrollRectTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        EventSystem::Reset();
        Screen::SetSize(540, 960);
        SceneObject* root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();

        view = &Canvas::CreateNode("Scroll", root);
        view->Place({0.5f, 0.5f}, {800, 600});
        view->GetSceneObject().AddComponent<Image>();
        view->GetSceneObject().AddComponent<Mask>();
        scroll = view->GetSceneObject().AddComponent<ScrollRect>();
        scroll->vertical = false;
        content = &Canvas::CreateNode("Content", &view->GetSceneObject());
        content->Stretch();
        scroll->SetContent(content);
        for (int i = 0; i < 3; ++i) pages.push_back(&AddPage("Page" + std::to_string(i)));
        RectTransform& b = Canvas::CreateNode("Button", &pages[0]->GetSceneObject());
        b.Place({0.5f, 0.5f}, {300, 150});
        b.GetSceneObject().AddComponent<Image>();
        button = b.GetSceneObject().AddComponent<Button>();
        button->OnClick.Add([this] { ++clicks; });
        scroll->OnPageChanged.Add([this](int page) { changes.push_back(page); });
        Frames(1);
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        EngineFixture::TearDown();
    }

    RectTransform& AddPage(const std::string& name) {
        RectTransform& page = Canvas::CreateNode(name, &content->GetSceneObject());
        page.Stretch();  // the scroll view lays its pages out itself
        page.GetSceneObject().AddComponent<Image>();
        scroll->AddPage(page);
        return page;
    }

    glm::vec2 Px(glm::vec2 canvasPoint) {
        Canvas::UpdateAll(true);
        return canvas->CanvasToScreen(canvasPoint);
    }

    // A touch from a canvas point, moved `delta` canvas units in `steps` even frames, held still
    // for `hold` frames, then lifted (and a frame more: the interface may see touches a frame late).
    void Drag(glm::vec2 from, glm::vec2 delta, int steps, int hold = 0) {
        glm::vec2 p = Px(from);
        Input::InjectTouch(TouchPhase::BEGAN, p.x, p.y);
        Frames(1);
        // Window pixels run down where canvas units run up.
        glm::vec2 step = delta * canvas->ScaleFactor() * glm::vec2(1, -1) / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) {
            p += step;
            Input::InjectTouch(TouchPhase::MOVED, p.x, p.y);
            Frames(1);
        }
        Frames(hold);
        Input::InjectTouch(TouchPhase::ENDED, p.x, p.y);
        Frames(2);
    }
    void Drag(glm::vec2 from, float dx, int steps, int hold = 0) { Drag(from, {dx, 0.0f}, steps, hold); }

    // Lets a snap finish.
    void Settle() { Frames(static_cast<int>(scroll->snapDuration * 60.0f) + 3); }

    Canvas* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<RectTransform*> pages;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<int> changes;
};

// Within a thousandth of a pixel.
testing::AssertionResult SameRect(const UiRect& a, const UiRect& b) {
    glm::vec4 d = glm::abs(glm::vec4(a.x - b.x, a.y - b.y, a.width - b.width, a.height - b.height));
    if (d.x < 1e-3f && d.y < 1e-3f && d.z < 1e-3f && d.w < 1e-3f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "[" << a.x << "," << a.y << "," << a.width << "," << a.height << "] vs ["
                                       << b.x << "," << b.y << "," << b.width << "," << b.height << "]";
}

// A point of the view clear of the button.
constexpr glm::vec2 BESIDE_BUTTON{0.0f, -200.0f};

TEST_F(ScrollRectTest, PagesLieOneViewApartAndTheViewRestsExactlyOnTheCurrentOne) {
    EXPECT_EQ(scroll->PageCount(), 3);
    EXPECT_FLOAT_EQ(content->GetRect().width, 2400.0f);
    for (int i = 0; i < 3; ++i) {
        glm::vec3 at = pages[i]->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(at.x + pages[i]->GetRect().x, 800.0f * i) << i;
        EXPECT_EQ(pages[i]->GetRect().Size(), glm::vec2(800, 600)) << i;
    }

    // At once, even before the next layout, and the page fills the view on screen.
    scroll->SetPage(2, false);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -1600.0f);
    Frames(1);
    EXPECT_TRUE(SameRect(pages[2]->ScreenRect(), view->ScreenRect()));
    EXPECT_EQ(scroll->CurrentPage(), 2);

    // Sliding: under way after a frame, on the page exactly at the end.
    scroll->SetPage(1, true);
    Frames(2);
    EXPECT_TRUE(scroll->IsSnapping());
    EXPECT_LT(content->AnchoredPosition().x, -800.0f);
    EXPECT_GT(content->AnchoredPosition().x, -1600.0f);
    Settle();
    EXPECT_FALSE(scroll->IsSnapping());
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -800.0f);
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));

    // The view changes size: it stays on its page.
    view->SetSizeDelta({500, 600});
    Frames(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -500.0f);
    EXPECT_TRUE(SameRect(pages[1]->ScreenRect(), view->ScreenRect()));

    // Out of range goes to the nearest; rebuilt pages start again at page 0.
    scroll->SetPage(7, false);
    EXPECT_EQ(scroll->CurrentPage(), 2);
    scroll->ClearPages();
    for (int i = 0; i < 2; ++i) AddPage("Again" + std::to_string(i));
    Frames(1);
    EXPECT_EQ(scroll->PageCount(), 2);
    EXPECT_EQ(scroll->CurrentPage(), 0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0.0f);
}

TEST_F(ScrollRectTest, ReleaseSnapsToTheNearestPageOrTheNextInTheFlicksDirection) {
    // The drag starts once the finger passes the threshold (40 canvas units here), so the content
    // moves by the rest. Slow drags go 5 units a frame (300 a second), flicks 50 (3000 a second).
    struct Case {
        const char* name;
        int from;
        float dx;
        int steps, hold;
        int expected;
    };
    const Case cases[] = {
        {"quick flick left", 0, -150, 3, 0, 1},
        {"quick flick right", 1, 150, 3, 0, 0},
        {"flick, then rest before lifting", 0, -150, 3, 20, 0},
        {"slow drag short of half a page", 0, -300, 60, 0, 0},
        {"slow drag past half a page", 0, -600, 120, 0, 1},
        {"slow drag over one and a half pages", 0, -1300, 260, 0, 2},
        {"flick past the last page", 2, -150, 3, 0, 2},
        {"flick back before the first page", 0, 150, 3, 0, 0},
        {"flick past a page and a half", 0, -1300, 26, 0, 2},
    };
    for (const Case& c : cases) {
        scroll->SetPage(c.from, false);
        Frames(1);
        changes.clear();
        Drag(BESIDE_BUTTON, c.dx, c.steps, c.hold);
        Settle();
        EXPECT_EQ(scroll->CurrentPage(), c.expected) << c.name;
        EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -800.0f * c.expected) << c.name;
        EXPECT_TRUE(SameRect(pages[c.expected]->ScreenRect(), view->ScreenRect())) << c.name;
        std::vector<int> want;
        if (c.expected != c.from) want.push_back(c.expected);
        EXPECT_EQ(changes, want) << c.name;
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollRectTest, ATapOnAButtonInsideClicksWhileADragFromItScrollsInstead) {
    glm::vec2 onButton{0.0f, 0.0f};
    Drag(onButton, 10, 1);  // a finger never quite still: under the threshold it is still a tap
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scroll->CurrentPage(), 0);

    Drag(onButton, -150, 3);
    Settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scroll->CurrentPage(), 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ScrollRectTest, AVerticalViewPagesFromTheTopDown) {
    scroll->horizontal = false;
    scroll->vertical = true;
    Frames(1);
    EXPECT_FLOAT_EQ(content->GetRect().height, 1800.0f);
    EXPECT_TRUE(SameRect(pages[0]->ScreenRect(), view->ScreenRect()));
    // Pushing the content up brings the next page in from below.
    Drag(BESIDE_BUTTON, glm::vec2(0, 150), 3);
    Settle();
    EXPECT_EQ(scroll->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 600.0f);
    EXPECT_TRUE(SameRect(pages[1]->ScreenRect(), view->ScreenRect()));
    scroll->SetPage(2, false);
    Frames(1);
    EXPECT_TRUE(SameRect(pages[2]->ScreenRect(), view->ScreenRect()));
}

TEST_F(ScrollRectTest, WithoutPagesTheContentGlidesAfterReleaseAndSpringsBackAtItsEdges) {
    scroll->ClearPages();
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({2400, 0});
    content->SetAnchoredPosition({0, 0});
    Frames(1);

    Drag(BESIDE_BUTTON, -300, 6);
    float released = content->AnchoredPosition().x;
    EXPECT_LT(released, -200.0f);
    Frames(10);
    float gliding = content->AnchoredPosition().x;
    EXPECT_LT(gliding, released - 50.0f);
    Frames(600);
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
    float rest = content->AnchoredPosition().x;
    EXPECT_LE(rest, gliding);
    EXPECT_GE(rest, -1600.0f);  // never left past the last edge

    // Pulled past the first edge, it gives less than the finger and springs back.
    scroll->SetNormalizedPosition({0, 0});
    Frames(1);
    Drag(BESIDE_BUTTON, 400, 40, 5);
    float pulled = content->AnchoredPosition().x;
    EXPECT_GT(pulled, 50.0f);
    EXPECT_LT(pulled, 360.0f);
    Frames(120);
    EXPECT_NEAR(content->AnchoredPosition().x, 0.0f, 0.01f);

    // Clamped, it never passes the edge.
    scroll->movementType = ScrollRect::MovementType::CLAMPED;
    Drag(BESIDE_BUTTON, 400, 40, 5);
    EXPECT_NEAR(content->AnchoredPosition().x, 0.0f, 0.01f);
}

}  // namespace
