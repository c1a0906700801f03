/*
 * Checks the rules of Event while callbacks are added, removed and raised: a raise calls those
 * subscribed when it began, in order, and changes made by a callback count from the next raise on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "support/AllocationCounter.h"

using namespace salto;

TEST(Event, CallsInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> seen;
    e.Subscribe([&](int v) { seen.push_back(v * 1); });
    e.Subscribe([&](int v) { seen.push_back(v * 10); });
    e.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

TEST(Event, AddDuringRaiseOnlyAffectsLaterRaises) {
    Event<> e;
    int late = 0, first = 0;
    e.Subscribe([&] {
        ++first;
        if (first == 1) e.Subscribe([&] { ++late; });
    });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(first, 2);
}

TEST(Event, RemoveDuringRaiseStillCallsEveryoneOfThatRaise) {
    Event<> e;
    int a = 0, b = 0;
    SubscriptionId idB = 0;
    e.Subscribe([&] {
        ++a;
        // The second raise removes the same id again, which must do no harm.
        e.Unsubscribe(idB);
    });
    idB = e.Subscribe([&] { ++b; });
    e.Raise();
    EXPECT_EQ(b, 1);  // was subscribed when the raise began
    e.Raise();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 2);
}

TEST(Event, EmptyEventIsSkipped) {
    Event<int> e;
    EXPECT_TRUE(e.empty());
    e.Raise(1);  // no crash, nothing to call
    SubscriptionId id = e.Subscribe([](int) {});
    e.Unsubscribe(id);
    EXPECT_TRUE(e.empty());
}

TEST(Event, RaisingAllocatesNothing) {
    Event<int, float> e;
    int sum = 0;
    for (int i = 0; i < 8; ++i) e.Subscribe([&sum, i](int a, float) { sum += a + i; });
    // One raise before the counter starts, so that any first-time allocation is not counted.
    e.Raise(1, 2.0f);
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i) e.Raise(1, 2.0f);
    EXPECT_EQ(counter.count(), 0u);
    // Each raise adds 8 times a = 1 plus i from 0 to 7, which is 36; there were 101 raises.
    EXPECT_EQ(sum, 101 * (8 + 28));
}
