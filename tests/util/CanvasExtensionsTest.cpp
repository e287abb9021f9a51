/*
 * Checks that SetAlpha changes transparency and leaves the rest of a colour alone, on graphics and
 * on canvas groups. The tests build nodes under one canvas, set alphas and compare them with what
 * the canvas would draw, because a group's alpha shows up in the draw items and not in the colours
 * of its children.
 */
#include "util/CanvasExtensions.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using Quillfen::Utils::CanvasExtensions;

namespace {

class CanvasExtensionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    }
    template <typename T>
    T* Add(const std::string& name, SceneObject* parent) {
        RectTransform& rt = Canvas::CreateNode(name, parent);
        rt.Place({0.5f, 0.5f}, {200, 100});
        return rt.GetSceneObject().AddComponent<T>();
    }
    // The canvas is updated first so that the draw items reflect alphas set just before. An item's
    // alpha covers the groups above the graphic and still has to be multiplied by the graphic's
    // own. A graphic that is not drawn gives -1, which lies outside the range of real alphas.
    float DrawnAlpha(const Graphic& g) {
        canvas->UpdateCanvas(true);
        const Canvas::DrawItem* item = canvas->Find(g);
        return item ? item->alpha * g.Color().a : -1.0f;
    }

    Canvas* canvas = nullptr;
};

TEST_F(CanvasExtensionsTest, SetAlphaKeepsTheColourOfImagesAndTexts) {
    auto* image = Add<Image>("Image", &canvas->GetSceneObject());
    auto* text = Add<Text>("Text", &canvas->GetSceneObject());
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    text->SetColor({0.9f, 0.1f, 0.3f, 0.8f});
    CanvasExtensions::SetAlpha(*image, 0.25f);
    CanvasExtensions::SetAlpha(*text, 0.0f);
    EXPECT_EQ(image->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(text->Color(), glm::vec4(0.9f, 0.1f, 0.3f, 0.0f));
    EXPECT_FLOAT_EQ(DrawnAlpha(*image), 0.25f);
}

TEST_F(CanvasExtensionsTest, SetAlphaOnAGroupReachesEveryChildAsDrawn) {
    RectTransform& panel = Canvas::CreateNode("Panel", &canvas->GetSceneObject());
    auto* group = panel.GetSceneObject().AddComponent<CanvasGroup>();
    auto* back = Add<Image>("Back", &panel.GetSceneObject());
    auto* row = Add<CanvasGroup>("Row", &panel.GetSceneObject());
    auto* label = Add<Text>("Label", &row->GetSceneObject());
    auto* outside = Add<Image>("Outside", &canvas->GetSceneObject());
    CanvasExtensions::SetAlpha(*label, 0.5f);

    // The label sits under both groups: 0.4 from the panel, 0.5 from the row and 0.5 of its own
    // leave 0.1.
    CanvasExtensions::SetAlpha(*group, 0.4f);
    CanvasExtensions::SetAlpha(*row, 0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.4f);
    EXPECT_FLOAT_EQ(DrawnAlpha(*back), 0.4f);
    EXPECT_FLOAT_EQ(DrawnAlpha(*label), 0.4f * 0.5f * 0.5f);  // both groups and its own colour
    EXPECT_FLOAT_EQ(DrawnAlpha(*outside), 1.0f);
    EXPECT_EQ(back->Color().a, 1.0f);  // the children's own colours stay as they were

    // Raising the group to 1 brings the child back in full, which works because the group's alpha
    // was not written into the child's colour.
    CanvasExtensions::SetAlpha(*group, 1.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(*back), 1.0f);
}

}  // namespace
