#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/DialogPaged.h"

#include <memory>
#include <vector>

class DialogMysteryItem;
class MysteryData;

// The collection of mystery objects: every one of them on pages of nine cards. An unlocked or
// completed object is played from its card; a locked one is unlocked through a rewarded advert
// (at once for every locked one when adverts are off) and then played.
class DialogMystery : public DialogPaged {
public:
    // An advert that has not answered after this many seconds of real time no longer holds its
    // card; a later answer still unlocks the object if the reward was earned.
    static constexpr float PENDING_TIMEOUT = 120.0f;
    static constexpr const char* LOCATION = "mystery";

    DialogMystery* Init(const CollectionParts& parts);
    void OnItemClicked(DialogMysteryItem& item);
    // The answer of the advert asked for `clickedItem`.
    void OnAdWatched(bool success);

    const std::vector<std::vector<DialogMysteryItem*>>& Items() const { return items; }
    DialogMysteryItem* ClickedItem() const { return clickedItem; }

    void Destroy() override;

private:
    void BuildPages();
    void ClearItems();
    void ClearPending();
    // Starts the object's level; true when it was set up (the dialogs then close).
    bool Play(const MysteryData& record, bool unlockedNow);
    // The reward of a completed advert: unlocked and saved.
    static void Unlock(MysteryData& record, CollectionParts& parts);

    std::vector<std::vector<DialogMysteryItem*>> items;
    DialogMysteryItem* clickedItem = nullptr;
    std::shared_ptr<MysteryData> pendingRecord;
    // Replaced for each advert asked for; an answer whose token is gone arrives late.
    std::shared_ptr<int> pendingToken;
    TweenHandle pendingTimeout;
};
