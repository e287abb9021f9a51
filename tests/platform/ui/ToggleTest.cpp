#include "platform/ui/Toggle.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ToggleGroup.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three toggles in a row, each with a check mark shown while it is on, in one group.
class ToggleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        EventSystem::Reset();
        Screen::SetSize(540, 960);
        SceneObject* root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        RectTransform& g = Canvas::CreateNode("Group", root);
        g.Stretch();
        group = g.GetSceneObject().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            RectTransform& t = Canvas::CreateNode("Toggle" + std::to_string(i), &g.GetSceneObject());
            t.Place({0.5f, 0.5f}, {200, 200}, {-300.0f + 300.0f * i, 0.0f});
            t.GetSceneObject().AddComponent<Image>();
            RectTransform& check = Canvas::CreateNode("Check", &t.GetSceneObject());
            check.Stretch();
            auto* mark = check.GetSceneObject().AddComponent<Image>();
            mark->raycastTarget = false;
            auto* toggle = t.GetSceneObject().AddComponent<Toggle>();
            toggle->SetGraphic(mark);
            toggle->SetGroup(group);
            toggle->OnValueChanged.Add([this, i](bool on) { events.push_back((on ? "+" : "-") + std::to_string(i)); });
            toggles.push_back(toggle);
            marks.push_back(mark);
        }
        Frames(1);
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        EngineFixture::TearDown();
    }

    void Tap(int index) {
        Canvas::UpdateAll(true);
        glm::vec2 p = toggles[index]->Rect()->LocalToScreen({0, 0});
        Input::InjectTouch(TouchPhase::BEGAN, p.x, p.y);
        Frames(1);
        Input::InjectTouch(TouchPhase::ENDED, p.x, p.y);
        Frames(2);
    }

    // Which toggles are on, as "100", and whether each shows its mark the same way.
    std::string State() const {
        std::string s;
        for (size_t i = 0; i < toggles.size(); ++i) {
            s += toggles[i]->IsOn() ? '1' : '0';
            EXPECT_EQ(marks[i]->Enabled(), toggles[i]->IsOn()) << i;
        }
        return s;
    }

    Canvas* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<Image*> marks;
    std::vector<std::string> events;
};

TEST_F(ToggleTest, GroupKeepsExactlyOneOnAsTheyAreTapped) {
    // None was on: the group turned its first one on when it started.
    EXPECT_EQ(State(), "100");
    EXPECT_EQ(group->ActiveToggle(), toggles[0]);
    events.clear();

    Tap(2);
    EXPECT_EQ(State(), "001");
    EXPECT_EQ(events, (std::vector<std::string>{"-0", "+2"}));
    events.clear();
    Tap(2);  // the one on stays on
    EXPECT_EQ(State(), "001");
    EXPECT_TRUE(events.empty());

    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(State(), "010");
    EXPECT_TRUE(events.empty());

    toggles[0]->SetInteractable(false);
    Tap(0);
    EXPECT_EQ(State(), "010");
}

TEST_F(ToggleTest, AGroupThatAllowsSwitchOffLetsTheLastOneGo) {
    group->allowSwitchOff = true;
    Tap(0);
    EXPECT_EQ(State(), "000");
    Tap(1);
    EXPECT_EQ(State(), "010");
    group->allowSwitchOff = false;
    group->SetAllTogglesOff();
    EXPECT_EQ(State(), "000");

    // Alone, a toggle just flips.
    toggles[2]->SetGroup(nullptr);
    Tap(2);
    Tap(2);
    Tap(2);
    EXPECT_EQ(State(), "001");
}

TEST_F(ToggleTest, MembersLeaveWhileDisabledAndOutliveTheirGroup) {
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(State(), "001");
    // A hidden toggle is no member: turning another on leaves it alone.
    toggles[2]->GetSceneObject().SetActive(false);
    EXPECT_EQ(group->Toggles().size(), 2u);
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(State(), "011");
    // Back, it rejoins on: the others go off.
    toggles[2]->GetSceneObject().SetActive(true);
    EXPECT_EQ(State(), "001");

    // Without the group, each goes its own way.
    Component::Destroy(group);
    Frames(1);
    EXPECT_EQ(toggles[0]->Group(), nullptr);
    Tap(1);
    EXPECT_EQ(State(), "011");
}

}  // namespace
