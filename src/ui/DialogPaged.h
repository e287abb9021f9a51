#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/CollectionParts.h"
#include "ui/DialogBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ButtonBase;
class DialogGroup;
class RectTransform;
class ScrollRect;
class Text;
class ToggleGroup;

// What the knife shop and the mystery collection share: a full-screen dialog that fades in and
// out, with a title, an exit button, and horizontally snapping pages of cards with one dot per
// page, ending with a page that promises more. Pages, dots and cards are pooled and built afresh
// at each opening.
class DialogPaged : public Quillfen::DialogBase {
public:
    static constexpr float FADE_TIME = 0.2f;
    static constexpr int CARDS_PER_PAGE = 9;

    // Template-set.
    ButtonBase* ButtonExit = nullptr;
    ScrollRect* scroller = nullptr;
    RectTransform* pageContainer = nullptr;
    RectTransform* indicatorContainer = nullptr;
    Text* textTitle = nullptr;
    ToggleGroup* indicatorGroup = nullptr;

    const std::vector<DialogGroup*>& Pages() const { return pages; }
    const std::vector<Quillfen::Utils::PoolableUI*>& Indicators() const { return indicators; }
    int ActivePage() const { return activePage; }
    const CollectionParts& Parts() const { return parts; }

    void OnPageChange(int page);
    // The exit button and the back key: the menu and the mystery end dialog close too (the latter
    // reloading the level), then this dialog hides.
    void OnExitClick();
    // Always handled.
    bool OnBackPress() override;
    void OnShadeClick() override {}

    // The fades: the base's show and hide end at once (no scale animation), and these hold the
    // end back until the alpha has faded.
    void OnShowEnd() override;
    void OnHideEnd() override;

    void Destroy() override;

protected:
    // Title, no shade, transparent, stretched over the screen, exit and page events bound.
    void InitPaged(const CollectionParts& parts, const std::string& titleKey);
    // A new page (and its dot) at the end; `key` is the page template.
    DialogGroup* AddPage(const std::string& key = "DialogGroup", const std::string& text = "");
    void AddPageMore(const std::string& textKey);
    // Gives the pages and dots back; the cards must have been given back first.
    void ClearPages();
    // After the pages are built: the scroller on the first page, its dot on.
    void ShowFirstPage();
    // Runs between the fade-out and the base's end of hiding (which gives the dialog back).
    virtual void OnFadedOut() {}

    CollectionParts parts;
    std::vector<DialogGroup*> pages;
    std::vector<Quillfen::Utils::PoolableUI*> indicators;
    int activePage = 0;

private:
    void FadeTo(float alpha, std::function<void()> done);
    void Unbind();

    TweenHandle fade;
};
