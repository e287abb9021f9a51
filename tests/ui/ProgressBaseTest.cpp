/*
 * Checks a progress display that shows one value as rounded text and as a bar's right anchor, with
 * a marker for a range beside them. The component is wired by hand to bare nodes on a canvas, and
 * an animated change is followed through its event.
 */
#include "ui/ProgressBase.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class ProgressBaseTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        SceneObject* root = SceneObject::Create("Canvas");
        root->AddComponent<Canvas>();
        RectTransform& node = Canvas::CreateNode("Progress", root);
        p = node.GetSceneObject().AddComponent<ProgressBase>();
        p->text = Canvas::CreateNode("text", &node.GetSceneObject()).GetSceneObject().AddComponent<Text>();
        p->bar = &Canvas::CreateNode("bar", &node.GetSceneObject());
        p->range = &Canvas::CreateNode("range", &node.GetSceneObject());
    }
    ProgressBase* p = nullptr;
};

TEST_F(ProgressBaseTest, ShowsTheValueAsTextAndBarAndTheRangeMarker) {
    // The text rounds 4.6 to 5, while the bar keeps the exact share, 4.6 / 10 = 0.46.
    p->SetProgress(4.6f, 0.0f, 10.0f);
    EXPECT_EQ(p->text->GetText(), "5/10");
    EXPECT_FLOAT_EQ(p->bar->AnchorMax().x, 0.46f);
    p->SetProgress(3.0f, 2.0f, 2.0f);  // equal bounds: an empty bar, not a division by zero
    EXPECT_FLOAT_EQ(p->bar->AnchorMax().x, 0.0f);
    p->SetProgress(30.0f, 0.0f, 10.0f);
    EXPECT_FLOAT_EQ(p->bar->AnchorMax().x, 1.0f);

    // The upper end of 1.5 is cut to 1. A range from 0.5 to 0.5 has no width, so its marker is
    // hidden.
    p->SetRange(0.25f, 1.5f);
    EXPECT_TRUE(p->range->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(p->range->AnchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(p->range->AnchorMax().x, 1.0f);
    p->SetRange(0.5f, 0.5f);
    EXPECT_FALSE(p->range->GetSceneObject().ActiveSelf());
}

TEST_F(ProgressBaseTest, DoProgressTakesOneSecondWhateverTimeIsAsked) {
    p->SetProgress(0.0f, 0.0f, 10.0f);
    int changes = 0;
    p->OnChanged.Add([&](ProgressBase&) { ++changes; });
    // Had the 0.1 s been honoured, the value would be 10 long before frame 30; being near 5 there
    // shows a full second.
    p->DoProgress(10.0f, 0.1f, Ease::LINEAR);
    Frames(30);
    EXPECT_NEAR(p->Progress(), 5.0f, 0.2f);
    Frames(31);
    EXPECT_FLOAT_EQ(p->Progress(), 10.0f);
    EXPECT_GT(changes, 30);
    p->Destroy();
    p->SetProgress(1.0f, 0.0f, 10.0f);
    EXPECT_GT(changes, 30);
    EXPECT_EQ(p->OnChanged.Count(), 0u);
}

}  // namespace
