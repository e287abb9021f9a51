/*
 * Checks what Event does when its list of listeners changes, above all in the middle of a Raise.
 * Listener records values received through a member function, while the lambdas remove, add or
 * destroy from inside their own call.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Listener {
    std::vector<int> seen;
    void OnValue(int v) { seen.push_back(v); }
};

TEST(EventTest, MemberListenersAreRemovedLikeDelegates) {
    Event<int> e;
    Listener a, b;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Raise(1);
    e.Remove(&a, &Listener::OnValue);
    e.Raise(2);
    e.RemoveAll(&b);
    e.Raise(3);
    EXPECT_EQ(a.seen, (std::vector<int>{1}));
    EXPECT_EQ(b.seen, (std::vector<int>{1, 2}));
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, ListenerRemovingItselfAndAnotherDuringRaise) {
    Event<> e;
    std::vector<char> calls;
    // Declared ahead of the lambda, which captures them by reference and reads the ids that Add
    // returns later.
    Event<>::ListenerId first = 0, third = 0;
    first = e.Add([&] {
        calls.push_back('a');
        e.Remove(first);  // itself
        e.Remove(third);  // one not yet called this raise
    });
    e.Add([&] {
        calls.push_back('b');
        e.Add([&] { calls.push_back('n'); });  // added during a raise: next raise only
    });
    third = e.Add([&] { calls.push_back('c'); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
    calls.clear();
    e.Raise();
    // The second raise makes 'b' add another 'n' listener, which waits for a third raise; hence a
    // single 'n'.
    EXPECT_EQ(calls, (std::vector<char>{'b', 'n'}));
}

TEST(EventTest, EventDestroyedByItsListenerDuringRaise) {
    auto e = std::make_unique<Event<>>();
    int after = 0;
    e->Add([&] { e.reset(); });
    e->Add([&] { ++after; });
    e->Raise();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(after, 0) << "entries die with the event; none runs after it is gone";
}

}  // namespace
