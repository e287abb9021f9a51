/*
 * Opens the mystery collection dialog over hand-set object states, taps its cards and checks what
 * follows. A tap shows its effect in one of two recorders: levelChanges when a level starts,
 * adverts->pending when an advert is asked for. Adverts are answered by hand through Answer, so a
 * test decides whether the answer comes at once, after the dialog is gone, or not at all. The
 * object states are set before Open, because the cards are built from them. A test that opens the
 * dialog again first drops the old one with view->Clear(true).
 */
#include "CollectionFixture.h"

#include "content/LevelData.h"
#include "ui/DialogMystery.h"
#include "ui/DialogMysteryItem.h"
#include "ui/DialogMysteryUnlocked.h"

#include <gtest/gtest.h>

using namespace collection_test;
using State = MysteryData::MysteryState;
using Change = GameModel::LevelChangeData;

namespace {

// One normal level and mystery objects 101..(100 + count), each needing 8 points.
std::string Levels(int count) {
    std::vector<gameplay_test::Row> rows{{1}};
    for (int i = 1; i <= count; ++i) rows.push_back({100 + i, "Obj", "TrayA", "KnifeA", 8});
    return gameplay_test::LevelTable(rows);
}

class DialogMysteryTest : public CollectionFixture {
protected:
    // The table holds five objects, so the tests here can use records 0 to 4 unless they load
    // another table themselves.
    void SetUp() override {
        CollectionFixture::SetUp();
        Load(Levels(5), gameplay_test::KNIFE_TABLE);
    }
    // The records follow the order of the table, so index i is object 101 + i: Record(2) is object
    // 103.
    MysteryData& Record(int i) { return *App().MysteryObjects[i]; }
    // A page takes nine cards, so card i is on page i / 9 at place i % 9; card 9 would be the
    // first one on the second page.
    DialogMysteryItem* Card(DialogMystery& d, int i) { return d.Items()[i / 9][i % 9]; }
};

// The third card goes through the five states in turn; an earned but locked object asks for an
// advert, an unlocked or completed one starts its level, and the other two do nothing.
TEST_F(DialogMysteryTest, EachStateAnswersATapItsOwnWay) {
    struct Case {
        State state;
        bool startsLevel;
        bool asksForAdvert;
    };
    const std::vector<Case> cases{{State::HIDDEN, false, false},
                                  {State::DISCOVER, false, false},
                                  {State::LOCKED, false, true},
                                  {State::UNLOCKED, true, false},
                                  {State::COMPLETED, true, false}};
    for (const Case& c : cases) {
        // The rounds share one app, so the state that the previous round gave Record(2) has to be
        // wiped first.
        for (int i = 0; i < 5; ++i) Record(i).State = State::HIDDEN;
        Record(0).State = State::DISCOVER;  // one object is always being earned
        Record(2).State = c.state;
        // These recorders keep growing until they are emptied, and a leftover entry would count as
        // the effect of this round's tap.
        levelChanges.clear();
        closed.clear();
        adverts->pending.clear();
        auto* d = Open<DialogMystery>();
        ASSERT_NE(d, nullptr);
        Tap(*Card(*d, 2));
        EXPECT_EQ(!levelChanges.empty(), c.startsLevel) << static_cast<int>(c.state);
        EXPECT_EQ(adverts->pending.size(), c.asksForAdvert ? 1u : 0u) << static_cast<int>(c.state);
        EXPECT_EQ(d->ClickedItem() != nullptr, c.asksForAdvert);
        if (c.startsLevel) {
            EXPECT_EQ(levelChanges[0].first->Def->Id, 103);
            EXPECT_EQ(levelChanges[0].second, Change::MYSTERY_DIALOG);
            // The object was unlocked before the dialog opened; the flag is set only when an
            // advert unlocks it on the spot, as in the late answer test.
            EXPECT_FALSE(levelChanges[0].first->HasUnlockedNow);
            // The mystery end dialog under it closes without reloading the level, and this one hides.
            EXPECT_EQ(closed, std::vector<bool>{false});
            EXPECT_EQ(d->State(), Quillfen::DialogState::CLOSING);
        }
        // A card that starts no level leaves the dialog open, and the view refuses a second dialog
        // of a type it already shows.
        view->Clear(true);
        Frames(1);
    }
}

TEST_F(DialogMysteryTest, CardsShowTheirStateAndFollowAdvertReadiness) {
    Record(0).State = State::DISCOVER;
    Record(0).pointsCollected = 3;
    Record(1).State = State::LOCKED;
    // Has to be false before Open, so that the locked card starts with its disabled button.
    adverts->ready = false;
    auto* d = Open<DialogMystery>();
    ASSERT_NE(d, nullptr);
    DialogMysteryItem* progress = Card(*d, 0);
    EXPECT_TRUE(progress->holderProgress->ActiveSelf());
    EXPECT_FLOAT_EQ(progress->Fraction(), 3.0f / 8.0f);
    // 3 of 8 points is 0.375, or 37.5%, which is shown rounded as 38%.
    EXPECT_EQ(progress->textProgress->GetText(), "38%");
    // The lower anchor of the bar rises with the fraction, here to 0.375.
    EXPECT_FLOAT_EQ(progress->progressBar->AnchorMin().y, 3.0f / 8.0f);
    DialogMysteryItem* locked = Card(*d, 1);
    EXPECT_TRUE(locked->buttonUnlockDisabled->ActiveSelf());
    EXPECT_FALSE(locked->buttonUnlock->ActiveSelf());
    EXPECT_FALSE(locked->buttonCut->ActiveSelf());
    // No advert: a tap asks for nothing; once one is ready the card switches to the live button.
    Tap(*locked);
    EXPECT_TRUE(adverts->pending.empty());
    // Set ahead of the event, so that a listener reading the flag already sees the new value.
    adverts->ready = true;
    adverts->OnReady.Raise();
    EXPECT_TRUE(locked->buttonUnlock->ActiveSelf());
    EXPECT_FALSE(locked->buttonUnlockDisabled->ActiveSelf());
    EXPECT_TRUE(Card(*d, 2)->holderLocked->ActiveSelf());
    // 99.6% rounds up to 100%, and a fraction above 1 is capped, so 2.0 does not show as 200%.
    EXPECT_EQ(DialogMysteryItem::PercentText(0.996f), "100%");
    EXPECT_EQ(DialogMysteryItem::PercentText(2.0f), "100%");
}

TEST_F(DialogMysteryTest, AdvertAnsweringFalseUnlocksNothingAndForgetsTheCard) {
    Record(1).State = State::LOCKED;
    auto* d = Open<DialogMystery>();
    ASSERT_NE(d, nullptr);
    Tap(*Card(*d, 1));
    ASSERT_EQ(adverts->pending.size(), 1u);
    adverts->Answer(false);
    EXPECT_EQ(d->ClickedItem(), nullptr);
    EXPECT_EQ(Record(1).State, State::LOCKED);
    EXPECT_TRUE(levelChanges.empty());
    // The card can ask again.
    Tap(*Card(*d, 1));
    // One and not two, since answering took the first request off the list.
    EXPECT_EQ(adverts->pending.size(), 1u);
}

TEST_F(DialogMysteryTest, ALateAnswerStillUnlocksOnceAndAnotherTapWaitsForIt) {
    Record(1).State = State::LOCKED;
    Record(3).State = State::LOCKED;
    auto* d = Open<DialogMystery>();
    ASSERT_NE(d, nullptr);
    Tap(*Card(*d, 1));
    // Five seconds at 60 frames a second. PENDING_TIMEOUT has to be longer than this, or the tap
    // on the other card would ask for a second advert.
    Frames(300);
    // While one advert is up, another locked card asks for none.
    Tap(*Card(*d, 3));
    ASSERT_EQ(adverts->pending.size(), 1u);
    adverts->Answer(true);
    EXPECT_EQ(Record(1).State, State::UNLOCKED);
    EXPECT_EQ(Record(3).State, State::LOCKED);
    ASSERT_TRUE(App().saveData.mystery.has_value());
    // The unlock also reaches the save data, whose entries have the same order as the records.
    EXPECT_EQ((*App().saveData.mystery)[1].state, static_cast<int>(State::UNLOCKED));
    ASSERT_EQ(levelChanges.size(), 1u);
    EXPECT_EQ(levelChanges[0].first->Def->Id, 102);
    EXPECT_TRUE(levelChanges[0].first->HasUnlockedNow);
    EXPECT_EQ(d->ClickedItem(), nullptr);
    EXPECT_TRUE(Card(*d, 1)->ConfettiPlaying());

    // An advert still out when the collection closes: its reward is kept, and nothing of the
    // given-back dialog is touched.
    view->Clear(true);
    d = Open<DialogMystery>();
    Tap(*Card(*d, 3));
    ASSERT_EQ(adverts->pending.size(), 1u);
    view->Clear(true);
    Frames(2);
    // The first unlock left an entry here, and the last check must see only what the late answer
    // causes.
    levelChanges.clear();
    adverts->Answer(true);
    EXPECT_EQ(Record(3).State, State::UNLOCKED);
    EXPECT_EQ((*App().saveData.mystery)[3].state, static_cast<int>(State::UNLOCKED));
    EXPECT_TRUE(levelChanges.empty());
}

TEST_F(DialogMysteryTest, AnAdvertThatNeverAnswersStopsHoldingTheCard) {
    Record(1).State = State::LOCKED;
    auto* d = Open<DialogMystery>();
    Tap(*Card(*d, 1));
    ASSERT_NE(d->ClickedItem(), nullptr);
    // Ten frames more than the timeout, so that rounding of the frame times cannot leave it just
    // short.
    Frames(static_cast<int>(DialogMystery::PENDING_TIMEOUT * 60.0f) + 10);
    EXPECT_EQ(d->ClickedItem(), nullptr);
    Tap(*Card(*d, 1));
    // The unanswered request is still in the list, and the second tap adds its own.
    EXPECT_EQ(adverts->pending.size(), 2u);
}

TEST_F(DialogMysteryTest, WithAdvertsOffEveryEarnedObjectIsUnlockedBeforeTheCardsAreBuilt) {
    Record(1).State = State::LOCKED;
    Record(2).State = State::LOCKED;
    App().Settings().SetHasAds(false);
    int changes = 0;
    // The listener writes to a local variable, so it is removed again before the test ends.
    App().OnMysteryChange.Add(this, [&] { ++changes; });
    auto* d = Open<DialogMystery>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Record(1).State, State::UNLOCKED);
    EXPECT_EQ(Record(2).State, State::UNLOCKED);
    EXPECT_EQ((*App().saveData.mystery)[2].state, static_cast<int>(State::UNLOCKED));
    // Two objects were unlocked but the event came once, so it is raised for the whole batch.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Card(*d, 1)->buttonCut->ActiveSelf());
    App().OnMysteryChange.RemoveAll(this);
}

TEST_F(DialogMysteryTest, PagesFollowTheObjectCount) {
    for (int count : {9, 10}) {
        Load(Levels(count), gameplay_test::KNIFE_TABLE);
        auto* d = Open<DialogMystery>();
        ASSERT_NE(d, nullptr);
        // There is one page more than the cards need: nine cards fill one page and give 2, ten
        // cards need two and give 3.
        EXPECT_EQ(d->Pages().size(), count == 9 ? 2u : 3u) << count;
        EXPECT_EQ(d->Items().back().size(), count == 9 ? 9u : 1u) << count;
        view->Clear(true);
        Frames(1);
    }
}

TEST_F(DialogMysteryTest, TheUnlockAnnouncementClosesItself) {
    auto level = std::make_shared<LevelData>(-1, App().MysteryObjects[0]->Def, &App().Settings());
    int confetti = 0;
    auto* d = view->AddDialog<DialogMysteryUnlocked>(
        [&](DialogMysteryUnlocked& dialog) { dialog.Init(level, "New!", [&] { ++confetti; }); });
    ASSERT_NE(d, nullptr);
    // No frame has run yet, so it is Init itself that calls the confetti callback.
    EXPECT_EQ(confetti, 1);
    // One second in, which is before the announcement starts to close.
    Frames(60);
    EXPECT_TRUE(view->HasDialogs());
    // Closes at 2 s, fades out after 2 s more.
    Frames(6 * 60);
    EXPECT_FALSE(view->HasDialogs());
}

}  // namespace
