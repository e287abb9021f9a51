/*
 * Checks a stack of pooled dialogs: how they open, animate, cover each other, share one shade and
 * go back to their pool. The fixture registers the dialog templates, builds pools from them, then
 * wires a canvas, a holder and a shade into the view before initialising it. Tests open dialogs
 * through Open, which passes the modal and animation flags to the dialog's Init, and then step
 * frames so that delays, scaling and fades can run. What happened is read from the dialog state,
 * sibling order, shade colour, update count and the calls the dialogs recorded.
 */
#include "ui/DialogView.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "util/PoolerPart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Quillfen::DialogBase;
using Quillfen::DialogState;
using Quillfen::DialogView;
using Quillfen::Utils::PoolDefinition;
using Quillfen::Utils::PoolerPart;

namespace {

// Records what the view tells it.
class RecordingDialog : public DialogBase {
public:
    std::vector<std::string> calls;
    int shadeClicks = 0;
    bool handlesBack = true;
    // Counts uses across the life of a pooled instance, so unlike the other records it is not
    // reset in Init. A rejected second AddDialog must leave it unchanged.
    int inits = 0;

    // The instance may come back from its pool with records of an earlier use, so they are reset
    // here. The modal and animation flags are set before DialogBase::Init so that they already
    // hold this use's values when the base starts.
    RecordingDialog* Init(bool modal, bool animate) {
        ++inits;
        calls.clear();
        shadeClicks = 0;
        handlesBack = true;
        isModal = modal;
        useDefaultAnimation = animate;
        DialogBase::Init();
        return this;
    }
    void OnMovedToFront() override { calls.push_back("front"); }
    void OnMovedToBack() override { calls.push_back("back"); }
    // False means the key was not taken, and the view then offers it to the next open dialog
    // below.
    bool OnBackPress() override { return handlesBack ? DialogBase::OnBackPress() : false; }
    void OnShadeClick() override {
        ++shadeClicks;
        DialogBase::OnShadeClick();
    }
};
// The view holds one dialog per type, so a stack of three needs three distinct types. Their names
// match the template and pool names registered in SetUp, while DialogNotPooled is left out of both
// on purpose to reach the error path.
class DialogA : public RecordingDialog {};
class DialogB : public RecordingDialog {};
class DialogC : public RecordingDialog {};
class DialogNotPooled : public RecordingDialog {};

template <typename T>
void RegisterDialog(const std::string& name) {
    // The name is captured by value because the builder is stored and can run after this
    // function's reference parameter is gone.
    Templates::Register(name, [name](SceneObject* parent) {
        RectTransform& rt = Canvas::CreateNode(name, parent);
        rt.Place({0.5f, 0.5f}, {600.0f, 400.0f});
        auto* d = rt.GetSceneObject().AddComponent<T>();
        d->canvasGroup = rt.GetSceneObject().AddComponent<CanvasGroup>();
        return &rt.GetSceneObject();
    });
}

class DialogViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        RegisterDialog<DialogA>("DialogA");
        RegisterDialog<DialogB>("DialogB");
        RegisterDialog<DialogC>("DialogC");
        std::vector<PoolDefinition> defs;
        for (const char* name : {"DialogA", "DialogB", "DialogC"}) {
            PoolDefinition d;
            d.resource = name;
            d.maxInstanceCount = 2;
            defs.push_back(d);
        }
        // The pools refer to templates by name, so this comes after the three registrations.
        SceneObject::Create("Pools")->AddComponent<PoolerPart>(defs);

        SceneObject* root = SceneObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        RectTransform& holder = Canvas::CreateNode("Dialogs", root);
        holder.Stretch();
        // The shade lives in the holder beside the dialogs. Sibling indices can therefore be
        // compared directly: an index one below a dialog's means the shade lies right behind it.
        RectTransform& shadeNode = Canvas::CreateNode("Shade", &holder.GetSceneObject());
        shadeNode.Stretch();
        view = root->AddComponent<DialogView>();
        view->dialogHolder = &holder;
        view->shade = shadeNode.GetSceneObject().AddComponent<Image>();
        view->shade->SetColor({0, 0, 0, 0});
        view->Init();
        view->OnDialogUpdate.Add([this] { ++updates; });
    }

    template <typename T>
    T* Open(bool modal = true, bool animate = true) {
        return view->AddDialog<T>([&](T& d) { d.Init(modal, animate); });
    }

    bool ShadeActive() const { return view->shade->GetSceneObject().ActiveSelf(); }
    float ShadeAlpha() const { return view->shade->Color().a; }
    int Index(const Component* c) const { return c->GetTransform().GetSiblingIndex(); }
    // Long enough for any show or hide animation and the shade's fade.
    void Settle() { Frames(45); }

    DialogView* view = nullptr;
    int updates = 0;
};

TEST_F(DialogViewTest, ShowsWithTheScaleAnimationAndOpensAfterIt) {
    DialogA* a = Open<DialogA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->State(), DialogState::OPENING);
    EXPECT_TRUE(a->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(a->canvasGroup->interactable);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, DialogBase::HIDDEN_SCALE);
    Frames(6);  // inside the 0.2 s delay
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, DialogBase::HIDDEN_SCALE);
    Settle();
    EXPECT_EQ(a->State(), DialogState::OPEN);
    EXPECT_TRUE(a->canvasGroup->interactable);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(ShadeActive());
    EXPECT_NEAR(ShadeAlpha(), 0.6f, 1e-4f);
    EXPECT_EQ(Index(view->shade), Index(a) - 1);
    // Adding the dialog is one update; finishing the show animation does not raise a second one.
    EXPECT_EQ(updates, 1);
}

TEST_F(DialogViewTest, OneDialogPerTypeAndAMissingPoolIsLogged) {
    ASSERT_NE(Open<DialogA>(), nullptr);
    int initsBefore = view->GetDialog<DialogA>()->inits;
    bool called = false;
    // A second dialog of a type already on the stack is refused before its setup callback runs, so
    // the one being shown is not initialised again under the player.
    EXPECT_EQ(view->AddDialog<DialogA>([&](DialogA&) { called = true; }), nullptr);
    EXPECT_FALSE(called);
    EXPECT_EQ(view->GetDialog<DialogA>()->inits, initsBefore);
    EXPECT_EQ(view->ActiveDialogs().size(), 1u);

    LogCapture log;
    EXPECT_EQ(Open<DialogNotPooled>(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::ERROR, "$Dialog# Cannot instantiate dialog of type DialogNotPooled"));
}

TEST_F(DialogViewTest, HideOnlyFromOpenAndBackPressIgnoredWhileAnimating) {
    DialogA* a = Open<DialogA>();
    // Opening: neither a hide nor the back key does anything.
    a->Hide();
    EXPECT_EQ(a->State(), DialogState::OPENING);
    EXPECT_FALSE(view->OnBackPress());
    Settle();
    ASSERT_EQ(a->State(), DialogState::OPEN);
    a->Hide();
    EXPECT_EQ(a->State(), DialogState::CLOSING);
    // Closing: a second hide does not restart the 0.3 s animation, the back key is not taken.
    Frames(3);
    a->Hide();
    EXPECT_FALSE(view->OnBackPress());
    // With the three frames above this makes 19, about 0.32 s at 60 frames a second, just past the
    // 0.3 s animation. Had the second Hide restarted it, only 16 frames or 0.27 s would have run
    // and the dialog would still be there.
    Frames(16);
    EXPECT_FALSE(view->HasDialogs());
    Settle();
    EXPECT_EQ(a->State(), DialogState::CLOSED);
    EXPECT_FALSE(a->GetSceneObject().ActiveSelf());
    // The shade fades out and then goes inactive.
    EXPECT_FALSE(ShadeActive());
    EXPECT_EQ(updates, 2);
}

TEST_F(DialogViewTest, StackMovesFrontBackAndTheShadeWithTheTopModal) {
    DialogA* a = Open<DialogA>();
    Settle();
    // Drops the "front" recorded when this dialog opened, so that only the effect of the next one
    // is compared.
    a->calls.clear();
    DialogB* b = Open<DialogB>(true);
    b->shadeOpacity = 0.8f;  // read when the shade is placed for it, on the next update below
    EXPECT_EQ(b->calls, std::vector<std::string>{"front"});
    EXPECT_EQ(a->calls, std::vector<std::string>{"back"});
    EXPECT_EQ(Index(view->shade), Index(b) - 1);
    EXPECT_GT(Index(view->shade), Index(a));
    Settle();

    // A non-modal dialog on top leaves the shade under the modal one below it.
    DialogC* c = Open<DialogC>(false);
    Settle();
    EXPECT_EQ(Index(view->shade), Index(b) - 1);

    c->Hide();
    Settle();
    b->Hide();
    Settle();
    Settle();
    // The remaining dialog comes to the front and owns the shade again.
    EXPECT_EQ(a->calls.back(), "front");
    EXPECT_EQ(Index(view->shade), Index(a) - 1);
    EXPECT_TRUE(ShadeActive());
    EXPECT_NEAR(ShadeAlpha(), a->ShadeOpacity(), 1e-4f);
}

TEST_F(DialogViewTest, BackKeyAndShadeTapCloseExactlyTheTopDialog) {
    DialogA* a = Open<DialogA>();
    Settle();
    DialogB* b = Open<DialogB>();
    Settle();
    ASSERT_EQ(view->ActiveDialogs().size(), 2u);

    view->OnShadeClick();
    EXPECT_EQ(b->shadeClicks, 1);
    EXPECT_EQ(a->shadeClicks, 0);
    Settle();
    ASSERT_EQ(view->ActiveDialogs().size(), 1u);
    EXPECT_EQ(view->ActiveDialogs().front(), a);

    DialogB* b2 = Open<DialogB>();
    Settle();
    EXPECT_TRUE(view->OnBackPress());
    Settle();
    ASSERT_EQ(view->ActiveDialogs().size(), 1u);
    EXPECT_EQ(view->ActiveDialogs().front(), a);
    EXPECT_EQ(b2->State(), DialogState::CLOSED);

    // A top dialog that refuses the back key passes it to the next open one.
    DialogB* b3 = Open<DialogB>();
    Settle();
    b3->handlesBack = false;
    // b3 refuses, so the dialog below it takes the key and closes. That is why b3 is the one left
    // on the stack.
    EXPECT_TRUE(view->OnBackPress());
    Settle();
    ASSERT_EQ(view->ActiveDialogs().size(), 1u);
    EXPECT_EQ(view->ActiveDialogs().front(), b3);
    b3->handlesBack = false;
    EXPECT_FALSE(view->OnBackPress());
}

TEST_F(DialogViewTest, ShadeTapWhileTheTopDialogOpensClosesNothing) {
    Open<DialogA>();
    Settle();
    Open<DialogB>();
    // The tap must neither close the opening dialog nor fall through to the open one beneath it.
    view->OnShadeClick();
    Settle();
    EXPECT_EQ(view->ActiveDialogs().size(), 2u);
}

TEST_F(DialogViewTest, ClearImmediateGivesEveryDialogBackAtOnce) {
    DialogA* a = Open<DialogA>();
    Open<DialogB>();
    Open<DialogC>();
    Settle();
    updates = 0;
    view->Clear(true);
    EXPECT_FALSE(view->HasDialogs());
    EXPECT_EQ(updates, 4);  // one per removal and one at the end
    EXPECT_FALSE(ShadeActive());
    EXPECT_FLOAT_EQ(ShadeAlpha(), 0.0f);
    EXPECT_EQ(a->State(), DialogState::CLOSED);
    EXPECT_TRUE(a->IsPooled());
    // A given-back dialog is handed out again and starts afresh.
    DialogA* again = Open<DialogA>();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->State(), DialogState::OPENING);
}

TEST_F(DialogViewTest, WithoutAnimationAndWithoutModality) {
    DialogA* a = Open<DialogA>(false, false);
    EXPECT_EQ(a->State(), DialogState::OPEN);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.0f);
    Settle();
    EXPECT_FALSE(ShadeActive());
    a->Hide();
    // No frame runs between Hide and this check: without the animation the dialog leaves the stack
    // inside the call.
    EXPECT_FALSE(view->HasDialogs());
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(DialogViewTest, DestroyDuringTheShowAnimationDropsItsCompletion) {
    DialogA* a = Open<DialogA>();
    // 15 frames are 0.25 s, past the 0.2 s delay and so inside the scaling. A completion that
    // outlived Destroy would run during Settle and mark the given-back dialog as open.
    Frames(15);
    a->Destroy();
    Settle();
    EXPECT_EQ(a->State(), DialogState::CLOSED);
    EXPECT_FALSE(view->HasDialogs());
    EXPECT_TRUE(a->IsPooled());
}

}  // namespace
