#pragma once
// Multicast event. A raise calls exactly the callbacks subscribed when it began, in subscription
// order; subscribing or unsubscribing during a raise only affects later raises. The callback list is
// copy-on-write, so a raise only bumps a reference count and never allocates.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace salto {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    SubscriptionId Subscribe(Callback cb) {
        SubscriptionId id = ++_nextId;
        auto next = std::make_shared<List>(_list ? *_list : List{});
        next->push_back({id, std::move(cb)});
        _list = std::move(next);
        return id;
    }
    // Unity-style `event += handler`.
    SubscriptionId operator+=(Callback cb) { return Subscribe(std::move(cb)); }

    void Unsubscribe(SubscriptionId id) {
        if (!_list) return;
        auto next = std::make_shared<List>();
        next->reserve(_list->size());
        for (auto& e : *_list)
            if (e.id != id) next->push_back(e);
        _list = next->empty() ? nullptr : std::move(next);
    }

    void Clear() { _list.reset(); }
    bool empty() const { return !_list || _list->empty(); }
    std::size_t count() const { return _list ? _list->size() : 0; }

    // Arguments are passed as lvalues to every callback so none can steal them from the next.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = _list;
        if (!snapshot) return;
        for (const auto& e : *snapshot) e.cb(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        SubscriptionId id;
        Callback cb;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> _list;
    SubscriptionId _nextId = 0;
};

}  // namespace salto
