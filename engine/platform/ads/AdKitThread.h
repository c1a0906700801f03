#pragma once
// A thread of an ad kit's own, running the kit's work when it falls due: load results, start-up
// completion, the callbacks after a shown ad. Everything the kit reports to its users runs here,
// never on the game's main thread.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace salto {

class AdKitThread {
public:
    explicit AdKitThread(std::string name);
    ~AdKitThread();
    AdKitThread(const AdKitThread&) = delete;
    AdKitThread& operator=(const AdKitThread&) = delete;

    const std::string& name() const { return _name; }

    // Runs `task` on this thread once `delaySeconds` have passed on the kit clock. Tasks due at the
    // same time run in the order they were posted. Any thread.
    void Post(double delaySeconds, std::function<void()> task);
    // Drops every task not yet started.
    void Clear();
    // Blocks until no task is running and none is due on the kit clock (tests and tools; never
    // from the kit thread itself).
    void WaitIdle();
    bool isCurrentThread() const { return std::this_thread::get_id() == _thread.get_id(); }

    // WaitIdle on every kit thread.
    static void WaitAllIdle();
    // Makes every kit thread look at the clock again (the manual clock moved).
    static void WakeAll();

private:
    void Run();
    void Wake();
    bool IdleLocked() const;

    std::string _name;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::multimap<double, std::function<void()>> _tasks;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace salto
