/*
 * Handles the pages, dots and fades common to the paged dialogs. A derived dialog calls InitPaged,
 * adds its pages, and ends with ShowFirstPage; the scroller then reports page changes to
 * OnPageChange, which lights the matching dot. Showing and hiding both go through FadeTo, which
 * passes control on to the base once the alpha has arrived.
 */
#include "ui/DialogPaged.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "ui/ButtonBase.h"
#include "ui/DialogGroup.h"
#include "util/Pooler.h"

using Quillfen::Utils::PoolableUI;
using Quillfen::Utils::Pooler;

void DialogPaged::InitPaged(const CollectionParts& p, const std::string& titleKey) {
    parts = p;
    if (textTitle) textTitle->SetText(parts.Translate(titleKey));
    shadeOpacity = 0.0f;
    SetSizeStretched();
    useDefaultAnimation = false;
    fade.Kill();
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    // Removes earlier listeners first, so a repeated Init does not make one tap count twice.
    Unbind();
    if (ButtonExit) ButtonExit->OnClicked.Add(this, [this](ButtonBase&) { OnExitClick(); });
    if (scroller) scroller->OnPageChanged.Add(this, [this](int page) { OnPageChange(page); });
}

void DialogPaged::Unbind() {
    if (ButtonExit) ButtonExit->OnClicked.RemoveAll(this);
    if (scroller) scroller->OnPageChanged.RemoveAll(this);
}

DialogGroup* DialogPaged::AddPage(const std::string& key, const std::string& text) {
    Transform* parent = pageContainer ? &pageContainer->GetTransform() : &GetTransform();
    auto* page = Pooler::Spawn<DialogGroup>(key, parent);
    // On failure nothing has been added to pages, scroller or dots, and the caller gets null.
    if (!page) {
        LogWarning("No page template " + key);
        return nullptr;
    }
    page->Init(text);
    pages.push_back(page);
    if (scroller && page->LayoutRect()) scroller->AddPage(*page->LayoutRect());
    Transform* dotParent = indicatorContainer ? &indicatorContainer->GetTransform() : &GetTransform();
    if (auto* dot = Pooler::Spawn<PoolableUI>("DialogGroupIndicator", dotParent)) {
        if (auto* toggle = dot->GetSceneObject().GetComponent<Toggle>()) {
            // Switched off silently before it joins the group, so a reused dot that was left on
            // does not arrive as a second lit one.
            toggle->SetIsOnWithoutNotify(false);
            toggle->SetGroup(indicatorGroup);
        }
        indicators.push_back(dot);
    }
    return page;
}

void DialogPaged::AddPageMore(const std::string& textKey) {
    AddPage("DialogGroupMore", parts.Translate(textKey));
}

void DialogPaged::ClearPages() {
    for (PoolableUI* dot : indicators) {
        // The dots leave the group before they are pooled, or it would go on counting toggles that
        // no longer belong to this dialog.
        if (auto* toggle = dot->GetSceneObject().GetComponent<Toggle>()) toggle->SetGroup(nullptr);
    }
    Pooler::DestroyPoolable(pages);
    Pooler::DestroyPoolable(indicators);
    if (scroller) scroller->ClearPages();
    activePage = 0;
}

void DialogPaged::ShowFirstPage() {
    if (scroller) scroller->SetPage(0, false);
    // Called directly, so the first dot is lit whether or not SetPage raises its event, and also
    // without a scroller.
    OnPageChange(scroller ? scroller->CurrentPage() : 0);
}

void DialogPaged::OnPageChange(int page) {
    activePage = page;
    // Checked against the dots and not the pages, because a page whose dot could not be spawned is
    // still kept.
    if (page < 0 || page >= static_cast<int>(indicators.size())) return;
    if (auto* toggle = indicators[page]->GetSceneObject().GetComponent<Toggle>()) toggle->SetIsOn(true);
}

void DialogPaged::OnExitClick() {
    parts.CloseOthers(true);
    Hide();
}

bool DialogPaged::OnBackPress() {
    OnExitClick();
    return true;
}

// The callback must not be empty: without a canvas group it is called at once. Otherwise the fade
// starts from the present alpha, so a hide during the fade-in does not jump.
void DialogPaged::FadeTo(float alpha, std::function<void()> done) {
    fade.Kill();
    if (!canvasGroup) {
        done();
        return;
    }
    CanvasGroup* group = canvasGroup;
    fade = Tweens::To<float>([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, FADE_TIME)
               .SetTarget(this)
               .OnComplete(std::move(done));
}

void DialogPaged::OnShowEnd() {
    FadeTo(1.0f, [this] { DialogBase::OnShowEnd(); });
}

void DialogPaged::OnHideEnd() {
    FadeTo(0.0f, [this] {
        // Comes before the base call, after which the dialog may already be given back.
        OnFadedOut();
        DialogBase::OnHideEnd();
    });
}

void DialogPaged::Destroy() {
    fade.Kill();
    Unbind();
    // A derived dialog has to return its cards before it calls this Destroy, since the pages
    // holding them go here.
    ClearPages();
    DialogBase::Destroy();
}
