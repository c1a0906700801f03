/*
 * Checks that tasks posted from several threads run on the thread that calls Drain, in each
 * poster's own order, and that a Drain leaves work posted during it for the next one. The tasks
 * record themselves in local vectors, which the assertions read afterwards. Drain's return value,
 * the number of tasks it ran, shows whether anything was left over.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/platform/MainThreadQueue.h"

namespace salto {
namespace {

TEST(AdsMainThreadQueueTest, WorkFromOtherThreadsRunsOnTheDrainingThreadInPostingOrder) {
    MainThreadQueue queue;
    const int THREADS = 4;
    const int TASKS = 500;
    // Written only by the tasks, that is on the draining thread: no lock needed, as in the game.
    std::vector<std::vector<int>> seen(THREADS);
    std::vector<std::thread::id> ranOn;
    {
        std::vector<std::thread> posters;
        for (int t = 0; t < THREADS; ++t)
            posters.emplace_back([&, t] {
                for (int i = 0; i < TASKS; ++i)
                    queue.Post([&, t, i] {
                        seen[t].push_back(i);
                        ranOn.push_back(std::this_thread::get_id());
                    });
            });
        // Drain while they post, as frames do.
        while (ranOn.size() < static_cast<std::size_t>(THREADS * TASKS)) {
            queue.Drain();
            std::this_thread::yield();
        }
        for (auto& p : posters) p.join();
    }
    // The loop ends once 4 * 500 = 2000 tasks have run, so nothing may be left.
    EXPECT_EQ(queue.Drain(), 0u);
    for (int t = 0; t < THREADS; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(TASKS));
        // Order is promised within one poster; how the four interleave is left open.
        for (int i = 0; i < TASKS; ++i) ASSERT_EQ(seen[t][i], i);
    }
    for (auto id : ranOn) ASSERT_EQ(id, std::this_thread::get_id());
}

TEST(AdsMainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Post([&] {
        order.push_back(1);
        // Posted during the first drain, so it runs after the 2 that was already waiting.
        queue.Post([&] { order.push_back(3); });
        EXPECT_EQ(queue.Drain(), 0u) << "a nested drain runs nothing";
    });
    queue.Post([&] { order.push_back(2); });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Drain(), 0u);
}

}  // namespace
}  // namespace salto
