/*
 * Lays the knives for sale out as cards on pages and handles taps on them. Each card raises its
 * click to OnItemClicked, which selects an owned knife or first pays for a locked one. The change
 * then reaches the cards through the shared record and the app's events, not by direct calls.
 * While the shop is open it borrows the coin counter, lifting it above the dialog and tinting it
 * white, and RestoreCoins must hand it back however the dialog ends.
 */
#include "ui/DialogBlade.h"

#include "content/BladeData.h"
#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/GameModel.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "services/IMoxaWAnalyticsServices.h"
#include "services/MoxaWrapper.h"
#include "ui/DialogBladeItem.h"
#include "ui/DialogGroup.h"
#include "ui/ResourceUI.h"
#include "util/Pooler.h"

using MoxaW::Services::MoxaWrapper;
using Quillfen::Utils::Pooler;

DialogBlade* DialogBlade::Init(const CollectionParts& p) {
    InitPaged(p, "shop");
    BuildPages();
    if (parts.coins) {
        parts.coins->SetOnTop(true);
        coinsOnTop = true;
        TintCoins(glm::vec4(1.0f), 0.3f);
    }
    DialogBase::Init();
    return this;
}

void DialogBlade::ClearItems() {
    for (auto& list : items) Pooler::DestroyPoolable(list);
    items.clear();
}

void DialogBlade::BuildPages() {
    // Cards hang under the pages, so they go back to the pool before their parents do.
    ClearItems();
    ClearPages();
    DialogGroup* page = nullptr;
    if (parts.app) {
        for (const auto& blade : parts.app->BladesOwned) {
            // A negative price is a knife that is not for sale.
            if (!blade || !blade->Def || blade->Def->Price < 0) continue;
            // Testing the page first keeps items.back() from being called on an empty list. With
            // nine cards to a page, 20 knives for sale make pages of 9, 9 and 2.
            if (!page || items.back().size() >= CARDS_PER_PAGE) {
                page = AddPage();
                if (!page) break;
                items.emplace_back().reserve(CARDS_PER_PAGE);
            }
            auto* card = Pooler::Spawn<DialogBladeItem>("DialogBladeItem", &page->GetTransform());
            if (!card) {
                LogWarning("No card template DialogBladeItem");
                break;
            }
            card->Init(blade, parts);
            card->OnClick.Add(this, [this](DialogBladeItem& item) { OnItemClicked(item); });
            items.back().push_back(card);
        }
    }
    AddPageMore("more_blades");
    ShowFirstPage();
}

void DialogBlade::OnItemClicked(DialogBladeItem& item) {
    auto data = item.Data();
    if (!data || !data->Def || !parts.app) return;
    const BladeDef& def = *data->Def;
    using State = BladeData::BladeState;
    switch (data->State) {
    case State::UNLOCKED:
        MoxaWrapper::Analytics().OnKnifeChosen.Raise(def.SortId, def.Id, 0);
        Select(item);
        break;
    case State::LOCKED: {
        // A price of 0 or less cannot be bought with coins (spending 0 would always succeed).
        if (def.Price <= 0) {
            Log("Knife " + std::to_string(def.Id) + " has no price and cannot be bought");
            return;
        }
        // Read before spending, because the counter animates from the old amount: with 500 coins
        // and a price of 200 it starts at 500.
        int before = parts.app->ResCoins.Amount();
        if (!parts.app->ResCoins.Spend(def.Price)) return;
        MoxaWrapper::Analytics().OnKnifeChosen.Raise(def.SortId, def.Id, def.Price);
        if (parts.coins) parts.coins->AnimateFrom(before, 0.0f, COUNT_TIME);
        // The state changes before the event and before Select, since the cards read it in both:
        // one still LOCKED would neither celebrate nor get the "selected" tag.
        data->State = State::UNLOCKED;
        data->DispatchChangedEvent();
        Select(item);
        break;
    }
    case State::HIDDEN:
        break;
    }
}

// Needs parts.app, which OnItemClicked has checked. The save comes last, so after a purchase it
// covers the new owner state as well as the choice.
void DialogBlade::Select(DialogBladeItem& item) {
    parts.app->SetCurrentBlade(item.Data());
    parts.app->Save();
}

void DialogBlade::TintCoins(const glm::vec4& color, float time) {
    coinTint.Kill();
    if (!parts.coins || !parts.coins->text) return;
    Text* text = parts.coins->text;
    coinTint =
        Tweens::To<glm::vec4>([text] { return text->Color(); }, [text](glm::vec4 c) { text->SetColor(c); }, color, time)
            .SetTarget(this);
}

void DialogBlade::OnHideStart() {
    DialogPaged::OnHideStart();
    if (parts.coins) TintCoins(parts.coins->Color(), FADE_TIME);
}

void DialogBlade::OnFadedOut() {
    RestoreCoins();
}

void DialogBlade::RestoreCoins() {
    // The flag lets this run once per opening: after a full fade the call from Destroy finds it
    // cleared and leaves the counter alone.
    if (!parts.coins || !coinsOnTop) return;
    coinsOnTop = false;
    parts.coins->SetOnTop(false);
    coinTint.Kill();
    if (parts.model && parts.model->CurrentLevel() && parts.model->CurrentLevel()->Def)
        parts.coins->SetColor(parts.model->CurrentLevel()->Def->Colors.ColorUIText);
    else
        parts.coins->SetColor(parts.coins->Color());
}

void DialogBlade::Destroy() {
    // Given back without fading out (the stack cleared for a new level): the counter still goes
    // back under the dialogs.
    RestoreCoins();
    // Still needed here, as RestoreCoins returns before its own Kill when the counter is no longer
    // on top.
    coinTint.Kill();
    ClearItems();
    DialogPaged::Destroy();
}
