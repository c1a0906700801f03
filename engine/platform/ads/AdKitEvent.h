#pragma once
// A kit callback list that may be subscribed to on one thread and raised on another: the kits raise
// on their own thread while the game subscribes and destroys ads on the main thread. A raise calls
// the callbacks present when it began, outside the lock, so a callback may subscribe or clear.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace salto {

template <class... Args>
class AdKitEvent {
public:
    using Callback = std::function<void(Args...)>;

    void Subscribe(Callback cb) {
        std::lock_guard lock(_mutex);
        _callbacks.push_back(std::move(cb));
    }
    AdKitEvent& operator+=(Callback cb) {
        Subscribe(std::move(cb));
        return *this;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _callbacks.clear();
    }
    void Raise(Args... args) const {
        std::vector<Callback> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot = _callbacks;
        }
        for (const auto& cb : snapshot) cb(args...);
    }

private:
    mutable std::mutex _mutex;
    std::vector<Callback> _callbacks;
};

}  // namespace salto
