/*
 * Checks that pools reuse what is given back, keep their counts right and refuse wrong releases.
 * An element moves from active to inactive on Release and back on Get, and a new one is made when
 * none is idle. Bad releases are logged and leave the counts as they were. The list pool is used
 * through static calls and hands its lists out empty.
 */
#include "util/ObjectPool.h"
#include "support/LogCapture.h"
#include "util/ListPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Quillfen::Utils::ListPool;
using Quillfen::Utils::ObjectPool;

struct Thing {
    int uses = 0;
    int releases = 0;
};

TEST(ObjectPoolTest, LendsLastInFirstOutAndCounts) {
    ObjectPool<Thing> pool([](Thing& t) { ++t.uses; }, [](Thing& t) { ++t.releases; });
    Thing* a = pool.Get();
    Thing* b = pool.Get();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_EQ(pool.countActive(), 2);
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_EQ(pool.countActive(), 0);
    // b was released last, so it comes back first; countAll staying at 2 shows that nothing new
    // was made.
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.countAll(), 2);
    // The first callback runs on every Get, for a new element as well as a reused one, hence 2
    // uses against 1 release.
    EXPECT_EQ(a->uses, 2);
    EXPECT_EQ(a->releases, 1);
}

TEST(ObjectPoolTest, ReleasingTwiceIsReportedAndNeverLendsOneElementTwice) {
    LogCapture log;
    ObjectPool<Thing> pool;
    Thing* a = pool.Get();
    Thing* b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    // Here b lies above a, so comparing with the last released element alone would miss this
    // repeat.
    pool.Release(a);  // not on top: still caught
    pool.Release(b);
    EXPECT_EQ(log.Count(LogLevel::ERROR, "Internal error. Trying to destroy object that is already released to pool."),
              2);
    EXPECT_EQ(pool.countInactive(), 2);
    Thing* first = pool.Get();
    Thing* second = pool.Get();
    // The two idle elements are already lent, so this call has to create a third; a duplicate
    // entry would have returned a or b again.
    Thing* third = pool.Get();
    EXPECT_NE(first, second);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(pool.countAll(), 3);

    Thing stranger;
    // Accepting this would leave the pool holding a pointer to a local variable.
    pool.Release(&stranger);
    pool.Release(nullptr);
    EXPECT_EQ(pool.countInactive(), 0);
    EXPECT_EQ(log.Count(LogLevel::ERROR, "does not belong to this pool"), 1);
}

TEST(ListPoolTest, ReleasedListsComeBackEmpty) {
    std::vector<std::string>* list = ListPool<std::string>::Get();
    list->push_back("a");
    list->push_back("b");
    ListPool<std::string>::Release(list);
    // The list is still readable after its release because the pool keeps it alive.
    EXPECT_TRUE(list->empty());
    std::vector<std::string>* again = ListPool<std::string>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    ListPool<std::string>::Release(nullptr);
    ListPool<std::string>::Release(again);
}

}  // namespace
