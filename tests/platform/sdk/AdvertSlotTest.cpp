#include "platform/sdk/AdvertSlot.h"

#include <gtest/gtest.h>

namespace {

// Runs `loads` loads one after another; each filled advert is used up at once. Returns how many
// of them filled.
int Filled(MoxaP::AdvertSlot& slot, int loads, bool online = true) {
    int filled = 0;
    slot.Request();
    while (slot.Loads() < loads) {
        slot.Tick(1.0f, online);
        if (slot.IsReady()) {
            ++filled;
            slot.Consume();
        }
    }
    return filled;
}

// At a partial fill each load draws again: with a fixed seed a run of loads at 50 % shows both
// filled and empty loads, near half each, and the same seed repeats the same run.
TEST(AdvertSlot, APartialFillIsDrawnPerLoad) {
    MoxaP::AdvertSlot slot(0.5f, 0.5f, 7u);
    int filled = Filled(slot, 400);
    EXPECT_GT(filled, 160);
    EXPECT_LT(filled, 240);
    MoxaP::AdvertSlot again(0.5f, 0.5f, 7u);
    EXPECT_EQ(Filled(again, 400), filled);

    struct Case {
        float fill;
        bool online;
        int expected;
    };
    for (const Case& c : {Case{1.0f, true, 50}, Case{0.0f, true, 0}, Case{1.0f, false, 0}}) {
        MoxaP::AdvertSlot s(c.fill, 0.5f, 7u);
        EXPECT_EQ(Filled(s, 50, c.online), c.expected) << "fill " << c.fill << (c.online ? " online" : " offline");
    }
}

}  // namespace
