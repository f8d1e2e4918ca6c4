#pragma once
// One piece of work on a worker thread, collected by a per-frame poll on the main thread.
#include <chrono>
#include <functional>
#include <future>
#include <optional>

namespace Engine {

template <typename T>
class WorkerTask {
public:
    WorkerTask() = default;
    WorkerTask(const WorkerTask&) = delete;
    WorkerTask& operator=(const WorkerTask&) = delete;
    ~WorkerTask() {
        if (future_.valid()) future_.wait();  // never leave a thread writing into freed state
    }
    void Start(std::function<T()> work) {
        if (future_.valid()) future_.wait();
        future_ = std::async(std::launch::async, std::move(work));
    }
    bool Running() const { return future_.valid(); }
    // The result once the work is done; empty while it runs or when nothing was started.
    std::optional<T> Poll() {
        if (!future_.valid()) return std::nullopt;
        if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
        return future_.get();
    }

private:
    std::future<T> future_;
};

}  // namespace Engine
