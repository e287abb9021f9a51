#include "CollectionFixture.h"

#include "platform/ui/Toggle.h"
#include "ui/DialogBlade.h"
#include "ui/DialogBladeItem.h"
#include "ui/DialogGroup.h"

#include <gtest/gtest.h>

using namespace collection_test;
using State = BladeData::BladeState;

namespace {

// Knife 0 is the free first knife; the others are priced as given.
std::string Knives(const std::vector<int>& prices) {
    std::string t = "knives\nENABLED\tID\tSORT_ID\tKNIFE_MODEL\tPRICE\nTRUE\t0\t0\tKnifeA\t0\n";
    for (size_t i = 0; i < prices.size(); ++i) {
        std::string id = std::to_string(i + 1);
        t += "TRUE\t" + id + "\t" + id + "\tKnifeB\t" + std::to_string(prices[i]) + "\n";
    }
    return t;
}

const std::string LEVELS = gameplay_test::LevelTable({{1}});

class DialogBladeTest : public CollectionFixture {
protected:
    DialogBladeItem* Card(DialogBlade& shop, int knifeId) {
        for (auto& page : shop.Items())
            for (DialogBladeItem* card : page)
                if (card->Data()->Def->Id == knifeId) return card;
        return nullptr;
    }
};

TEST_F(DialogBladeTest, KnivesNotForSaleGetNoCardAndPagesHoldNineEach) {
    // 20 knives, two of them not for sale (negative price): 18 cards on two pages, then the closing page.
    std::vector<int> prices(19, 100);
    prices[4] = prices[11] = -1;
    Load(LEVELS, Knives(prices));
    auto* shop = Open<DialogBlade>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->Items().size(), 2u);
    EXPECT_EQ(shop->Items()[0].size(), 9u);
    EXPECT_EQ(shop->Items()[1].size(), 9u);
    ASSERT_EQ(shop->Pages().size(), 3u);
    ASSERT_EQ(shop->Indicators().size(), 3u);
    EXPECT_TRUE(shop->Indicators()[0]->GetSceneObject().GetComponent<Toggle>()->IsOn());
    EXPECT_FALSE(shop->Indicators()[1]->GetSceneObject().GetComponent<Toggle>()->IsOn());
    EXPECT_EQ(shop->State(), Quillfen::DialogState::OPEN);
    // The page grid keeps the cards' shape and fills the page's narrower way, up to a largest card.
    struct Case {
        glm::vec2 page, spacing, cell;
    };
    for (const Case& c : {Case{{900, 900}, {20, 20}, {212.346f, 286.667f}},    // square: the height decides
                          Case{{984, 1464}, {24, 24}, {312.0f, 421.2f}},       // a phone: the width fills
                          Case{{1151, 1207}, {24, 24}, {286.173f, 386.333f}},  // a tablet: the height fills
                          Case{{3000, 3000}, {24, 24}, {320.0f, 432.0f}}}) {   // never larger than this
        glm::vec2 cell = DialogGroup::CellSizeFor(c.page, c.spacing, {0, 0});
        EXPECT_NEAR(cell.x, c.cell.x, 0.1f) << c.page.x;
        EXPECT_NEAR(cell.y, c.cell.y, 0.1f) << c.page.x;
        EXPECT_NEAR(cell.x / cell.y, 20.0f / 27.0f, 1e-4f) << c.page.x;
    }

    // Opened again, it is built afresh from the records: no card of the last opening is left.
    shop->OnExitClick();
    Frames(30);
    EXPECT_FALSE(view->HasDialogs());
    EXPECT_EQ(closed, std::vector<bool>{true});
    shop = Open<DialogBlade>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Pages().size(), 3u);
    EXPECT_EQ(shop->Indicators().size(), 3u);
}

TEST_F(DialogBladeTest, AKnifeThatCannotBePaidForIsNotBought) {
    // Too few coins, and a locked knife priced 0 (spending 0 would always succeed).
    Load(LEVELS, Knives({250, 0}));
    App().ResCoins.SetAmount(100, Resource::Condition::OVERRIDE);
    auto* shop = Open<DialogBlade>();
    ASSERT_NE(shop, nullptr);
    auto first = App().CurrentBlade();
    for (int id : {1, 2}) {
        DialogBladeItem* card = Card(*shop, id);
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->Data()->State, State::LOCKED);
        Tap(*card);
        EXPECT_EQ(card->Data()->State, State::LOCKED) << id;
        EXPECT_EQ(App().ResCoins.Amount(), 100) << id;
        EXPECT_EQ(App().CurrentBlade(), first) << id;
        EXPECT_FALSE(card->TagShown());
    }
    // The short purse shows on the card as the disabled buy button.
    EXPECT_FALSE(Card(*shop, 1)->buttonBuy->ActiveSelf());
    EXPECT_TRUE(Card(*shop, 1)->buttonBuyDisabled->ActiveSelf());
    App().ResCoins.AddAmount(200);
    EXPECT_TRUE(Card(*shop, 1)->buttonBuy->ActiveSelf());
    EXPECT_FALSE(Card(*shop, 1)->buttonBuyDisabled->ActiveSelf());
}

TEST_F(DialogBladeTest, BuyingCountsTheCoinsDownSelectsTheKnifeAndCelebratesOnce) {
    Load(LEVELS, Knives({250}));
    App().ResCoins.SetAmount(300, Resource::Condition::OVERRIDE);
    auto* shop = Open<DialogBlade>();
    ASSERT_NE(shop, nullptr);
    DialogBladeItem* oldCard = Card(*shop, 0);
    DialogBladeItem* card = Card(*shop, 1);
    ASSERT_TRUE(oldCard->TagShown());
    ASSERT_FALSE(card->Celebrated());
    Tap(*card);

    EXPECT_EQ(App().ResCoins.Amount(), 50);
    EXPECT_EQ(card->Data()->State, State::UNLOCKED);
    EXPECT_EQ(App().CurrentBlade(), card->Data());
    EXPECT_EQ(App().saveData.bladeSelected, 1);
    ASSERT_TRUE(App().saveData.blades.has_value());
    EXPECT_EQ((*App().saveData.blades)[1].state, static_cast<int>(State::UNLOCKED));
    // The counter, drawn above the shop, counts down from the old balance.
    EXPECT_TRUE(coins->IsCounting());
    EXPECT_GT(coins->Shown(), 50);
    EXPECT_TRUE(card->Celebrated());
    EXPECT_TRUE(card->ConfettiPlaying());
    EXPECT_TRUE(card->TagShown());
    EXPECT_FALSE(oldCard->TagShown());
    // The card now shows the knife's own picture, not its silhouette.
    EXPECT_EQ(pictures.back(), std::make_pair(std::string("KnifeB"), false));
    Frames(120);
    EXPECT_EQ(coins->Shown(), 50);
    EXPECT_FALSE(card->ConfettiPlaying());
    EXPECT_FALSE(oldCard->selected->GetSceneObject().ActiveSelf());
    // The tag sits in the buy button's place, inside the card.
    EXPECT_NEAR(card->selected->AnchoredPosition().y, DialogBladeItem::TAG_BOTTOM, 1e-3f);
    auto tag = card->selected->CanvasCorners();
    auto face = card->GetSceneObject().GetComponent<RectTransform>()->CanvasCorners();
    EXPECT_GT(tag[0].x, face[0].x);
    EXPECT_LT(tag[2].x, face[2].x);
    EXPECT_GT(tag[0].y, face[0].y);

    // Tapping the current knife selects it again (and saves) without buying or celebrating.
    App().saveData.bladeSelected = -5;
    Tap(*card);
    EXPECT_EQ(App().ResCoins.Amount(), 50);
    EXPECT_EQ(App().saveData.bladeSelected, 1);
    EXPECT_TRUE(card->TagShown());
    EXPECT_FALSE(card->ConfettiPlaying());
}

}  // namespace
