#include "engine/platform/MainThreadQueue.h"

namespace salto {

void MainThreadQueue::Post(std::function<void()> task) {
    std::lock_guard lock(_mutex);
    _posted.push_back(std::move(task));
}

std::size_t MainThreadQueue::Drain() {
    // A task that drains again would run work posted after this drain began.
    if (_draining) return 0;
    {
        std::lock_guard lock(_mutex);
        if (_posted.empty()) return 0;
        _running.swap(_posted);
    }
    _draining = true;
    const std::size_t count = _running.size();
    for (auto& task : _running) task();
    _running.clear();
    _draining = false;
    return count;
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(_mutex);
    return _posted.size();
}

}  // namespace salto
