#pragma once
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <string>

// A 540x960 window showing a 1080x1920 canvas at half scale, with touches that go through the
// event system.
class UiTestCanvas : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        EventSystem::Reset();
        Screen::SetSize(540, 960);
        SceneObject* root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        Frames(1);
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        EngineFixture::TearDown();
    }

    // A node at a canvas point (0,0 is the screen's centre) with a size.
    RectTransform& Node(const std::string& name, glm::vec2 at, glm::vec2 size, SceneObject* parent = nullptr) {
        RectTransform& rt = Canvas::CreateNode(name, parent ? parent : &canvas->GetSceneObject());
        rt.Place({0.5f, 0.5f}, size, at);
        return rt;
    }

    // Window pixels (top left) of a canvas point.
    glm::vec2 Px(glm::vec2 canvasPoint) {
        Canvas::UpdateAll(true);
        return canvas->CanvasToScreen(canvasPoint);
    }

    void Down(glm::vec2 canvasPoint) {
        glm::vec2 p = Px(canvasPoint);
        Input::InjectTouch(TouchPhase::BEGAN, p.x, p.y);
        Frames(1);
    }
    void Up(glm::vec2 canvasPoint) {
        glm::vec2 p = Px(canvasPoint);
        Input::InjectTouch(TouchPhase::ENDED, p.x, p.y);
        Frames(1);
    }

    Canvas* canvas = nullptr;
};
