/*
 * Runs delayed tasks on a dedicated thread, taking them from a map ordered by due time. Callers
 * change the queue under the thread's mutex and signal the worker, which runs each task with that
 * mutex released. A registry of live threads serves the calls that address all of them; its lock
 * is taken before a thread's own, never the other way round.
 */
#include "engine/platform/ads/AdKitThread.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <vector>

#include "engine/platform/ads/AdKitClock.h"

namespace salto {

namespace {

// Live kit threads, so a move of the manual clock can wake them all.
struct Registry {
    std::mutex mutex;
    std::vector<AdKitThread*> threads;
};
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

AdKitThread::AdKitThread(std::string name) : _name(std::move(name)) {
    Registry& r = GetRegistry();
    {
        std::lock_guard lock(r.mutex);
        r.threads.push_back(this);
    }
    _thread = std::thread([this] { Run(); });
}

// Leaves the registry first so that WakeAll cannot reach a dying object. The join waits out a task
// already running, so a task must not destroy its own thread.
AdKitThread::~AdKitThread() {
    {
        Registry& r = GetRegistry();
        std::lock_guard lock(r.mutex);
        r.threads.erase(std::remove(r.threads.begin(), r.threads.end(), this), r.threads.end());
    }
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _tasks.clear();
    }
    _wake.notify_all();
    _thread.join();
}

void AdKitThread::Post(double delaySeconds, std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        // The key is an absolute time: a delay of 1.5 posted at 10 falls due at 11.5. Equal keys
        // keep insertion order, which gives first posted, first run.
        _tasks.emplace(AdKitClock::Now() + std::max(0.0, delaySeconds), std::move(task));
    }
    _wake.notify_all();
}

void AdKitThread::Clear() {
    std::lock_guard lock(_mutex);
    _tasks.clear();
    _idle.notify_all();
}

// Work due later counts as idle: on a manual clock at 0, a task due at 1.5 holds nobody up until
// the clock gets there.
bool AdKitThread::IdleLocked() const {
    return !_busy && (_tasks.empty() || _tasks.begin()->first > AdKitClock::Now());
}

void AdKitThread::WaitIdle() {
    assert(!isCurrentThread() && "WaitIdle from the kit thread would never return");
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return IdleLocked(); });
}

void AdKitThread::Wake() {
    // Taking the lock orders the clock change before the worker's next look at it, so the
    // notification cannot fall between its check and its wait.
    { std::lock_guard lock(_mutex); }
    _wake.notify_all();
}

void AdKitThread::WaitAllIdle() {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    for (AdKitThread* t : r.threads) t->WaitIdle();
}

void AdKitThread::WakeAll() {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    for (AdKitThread* t : r.threads) t->Wake();
}

void AdKitThread::Run() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        const double now = AdKitClock::Now();
        if (_tasks.empty() || _tasks.begin()->first > now) {
            _idle.notify_all();
            // Manual time does not pass by itself, so only a notification can make a task due.
            if (_tasks.empty() || AdKitClock::manual()) {
                _wake.wait(lock);
            } else {
                const auto wait = std::chrono::duration<double>(_tasks.begin()->first - now);
                _wake.wait_for(lock, wait);
            }
            continue;
        }
        auto node = _tasks.extract(_tasks.begin());
        // Keeps WaitIdle blocked while the task runs with the lock released.
        _busy = true;
        lock.unlock();
        node.mapped()();
        node = {};  // the task's captures are released here, outside the lock as well
        lock.lock();
        _busy = false;
    }
    _idle.notify_all();
}

}  // namespace salto
