/*
 * Lays the mystery objects out as cards and answers taps on them. Init builds the pages from the
 * app's list, and a tapped card reports to OnItemClicked, which plays an owned object or asks for
 * an advert for a locked one. clickedItem, pendingRecord, pendingToken and pendingTimeout describe
 * the advert being waited for, and ClearPending resets them together. An answer that comes while
 * the token lives goes through OnAdWatched to Unlock and Play; a later one can only unlock.
 */
#include "ui/DialogMystery.h"

#include "content/ControllerModel.h"
#include "content/LevelDef.h"
#include "content/MysteryData.h"
#include "gameplay/GameModel.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "services/IMoxaWAnalyticsServices.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"
#include "services/SoundFixerIOS.h"
#include "ui/DialogGroup.h"
#include "ui/DialogMysteryItem.h"
#include "ui/ResourceUI.h"
#include "util/Pooler.h"

using MoxaW::Services::MoxaWrapper;
using MoxaW::Services::SoundFixerIOS;
using Quillfen::Utils::Pooler;
using State = MysteryData::MysteryState;

namespace {

void Crumb(const std::string& text) {
    MoxaWrapper::AddBreadCrumb("DialogMystery:" + text);
}

}  // namespace

DialogMystery* DialogMystery::Init(const CollectionParts& p) {
    // Drops any wait left from an earlier opening, so an answer to that advert takes the late path
    // and cannot start a level here.
    ClearPending();
    InitPaged(p, "mystery");
    if (parts.coins) parts.coins->SetOnTop(false);
    if (parts.app) {
        // Without adverts there is nothing to watch: every earned object is unlocked at once.
        if (!parts.app->Settings().HasAds()) {
            // Lets the save and the event happen once after the loop, or not at all when nothing
            // was locked. This runs before BuildPages, so the cards are made with the new states.
            bool any = false;
            for (const auto& m : parts.app->MysteryObjects) {
                if (m && m->State == State::LOCKED) {
                    m->State = State::UNLOCKED;
                    any = true;
                }
            }
            if (any) {
                parts.app->Save();
                parts.app->DispatchMysteryChange();
            }
        }
        parts.app->CurrentMystery();
    }
    BuildPages();
    DialogBase::Init();
    return this;
}

void DialogMystery::ClearItems() {
    for (auto& list : items) Pooler::DestroyPoolable(list);
    items.clear();
}

void DialogMystery::BuildPages() {
    ClearItems();
    ClearPages();
    if (parts.app) {
        const auto& all = parts.app->MysteryObjects;
        for (size_t i = 0; i < all.size(); ++i) {
            // With nine cards to a page, 20 objects open pages at i = 0, 9 and 18, holding 9, 9
            // and 2 cards. The row in items is added only once its page exists, so both lists keep
            // the same index.
            if (i % CARDS_PER_PAGE == 0) {
                if (!AddPage()) break;
                items.emplace_back().reserve(CARDS_PER_PAGE);
            }
            auto* card = Pooler::Spawn<DialogMysteryItem>("DialogMysteryItem", &pages.back()->GetTransform());
            if (!card) {
                LogWarning("No card template DialogMysteryItem");
                break;
            }
            card->Init(all[i], parts);
            card->OnClick.Add(this, [this](DialogMysteryItem& item) { OnItemClicked(item); });
            items.back().push_back(card);
        }
    }
    AddPageMore("more_mystery");
    ShowFirstPage();
}

// The record must have a Def, which the callers check. Without a model, or when the model refuses
// the level, nothing is closed and the collection stays up.
bool DialogMystery::Play(const MysteryData& record, bool unlockedNow) {
    const LevelDef& def = *record.Def;
    MoxaWrapper::Analytics().OnMysteryObjectChosen.Raise(def.SortId, def.Id, "cut");
    if (!parts.model ||
        !parts.model->SetLevelMystery(def.Id, true, GameModel::LevelChangeData::MYSTERY_DIALOG, unlockedNow))
        return false;
    parts.CloseOthers(false);
    Hide();
    return true;
}

// Static, with the parts handed in, because a late answer may come when the dialog's own members
// can no longer be used. The state is written before the events go out, so listeners reading it
// find UNLOCKED.
void DialogMystery::Unlock(MysteryData& record, CollectionParts& p) {
    const LevelDef& def = *record.Def;
    MoxaWrapper::Analytics().OnMysteryObjectChosen.Raise(def.SortId, def.Id, "unlock");
    record.State = State::UNLOCKED;
    record.DispatchChangedEvent();
    if (p.app) {
        p.app->DispatchMysteryChange();
        p.app->Save();
    }
}

void DialogMystery::OnItemClicked(DialogMysteryItem& item) {
    Crumb("OnItemClicked: Enter");
    auto record = item.Data();
    if (record && record->Def) {
        switch (record->State) {
        case State::UNLOCKED:
        case State::COMPLETED:
            Play(*record, false);
            break;
        case State::LOCKED: {
            Crumb("OnItemClicked: Mystery State: LOCKED");
            if (clickedItem) {
                // One advert at a time: a second tap while one is up asks for nothing.
                Log("An advert is already pending for mystery " + std::to_string(pendingRecord->Def->Id));
                break;
            }
            auto& adverts = parts.Adverts();
            if (!adverts.IsRewardedAdsReady()) break;
            Crumb("OnItemClicked: IsRewardedAdsReady: TRUE");
            // The pending state is complete before Show is called, so even an answer given inside
            // that call finds its card, record and token.
            clickedItem = &item;
            pendingRecord = record;
            pendingToken = std::make_shared<int>(0);
            SoundFixerIOS::SetAdPlaying(true);
            Crumb("OnItemClicked: SoundFixerIOS.SetAdPlaying = TRUE");
            pendingTimeout.Kill();
            pendingTimeout = Tweens::DelayedCall(
                PENDING_TIMEOUT,
                [this] {
                    LogWarning("The rewarded advert did not answer; the card is no longer waiting for it");
                    SoundFixerIOS::SetAdPlaying(false);
                    ClearPending();
                },
                true);
            Crumb("OnItemClicked: Before MoxaWrapper.RewardedAds.Show");
            // Only pendingToken owns the token, so this weak copy expires when ClearPending runs.
            // The callback tests it before using the dialog; the late branch works on the captured
            // record and parts alone.
            std::weak_ptr<int> token = pendingToken;
            std::shared_ptr<MysteryData> asked = record;
            CollectionParts late = parts;
            late.model = nullptr;
            adverts.Show(
                [this, token, asked, late](bool success) mutable {
                    if (!token.expired()) {
                        OnAdWatched(success);
                        return;
                    }
                    // The dialog closed or stopped waiting: a reward earned is still given.
                    Log::Info("#DialogMystery# Late advert answer for mystery " + std::to_string(asked->Def->Id) +
                              ": " + (success ? "TRUE" : "FALSE"));
                    SoundFixerIOS::SetAdPlaying(false);
                    // The state is checked again because the object may have been unlocked since
                    // the tap.
                    if (success && asked->State == State::LOCKED) Unlock(*asked, late);
                },
                LOCATION);
            Crumb("OnItemClicked: After MoxaWrapper.RewardedAds.Show");
            break;
        }
        case State::HIDDEN:
        case State::DISCOVER:
            break;
        }
    }
    Crumb("OnItemClicked: Exit");
}

void DialogMystery::OnAdWatched(bool success) {
    SoundFixerIOS::SetAdPlaying(false);
    Crumb("OnAdWatched: SoundFixerIOS.SetAdPlaying = FALSE");
    if (!clickedItem) return;
    // Copied out first, since ClearPending resets pendingRecord.
    std::shared_ptr<MysteryData> record = pendingRecord;
    ClearPending();
    if (!record || !record->Def || !success || record->State != State::LOCKED) return;
    // Unlocked before the level is tried, so the reward stands even if Play returns false.
    Unlock(*record, parts);
    Play(*record, true);
}

void DialogMystery::ClearPending() {
    clickedItem = nullptr;
    pendingRecord.reset();
    pendingToken.reset();
    pendingTimeout.Kill();
}

void DialogMystery::Destroy() {
    // Has to come before ClearPending, which nulls clickedItem: while it is set, the sound fixer
    // still counts an advert as playing.
    if (clickedItem) SoundFixerIOS::SetAdPlaying(false);
    ClearPending();
    ClearItems();
    DialogPaged::Destroy();
}
