#pragma once
// Hands work from other threads to the main thread: any thread posts, the main thread drains once
// per frame. The lock guards only the hand-over; the work itself runs on the main thread without it.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace salto {

class MainThreadQueue {
public:
    // Any thread.
    void Post(std::function<void()> task);
    // Main thread: runs, in order, what was posted before the call. Work posted while draining
    // waits for the next drain. Returns how many ran.
    std::size_t Drain();
    std::size_t pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _posted;
    std::vector<std::function<void()>> _running;
    bool _draining = false;
};

}  // namespace salto
