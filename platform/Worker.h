#pragma once
// Work on worker threads, handed back on the main thread.
//
// WorkerTask is the bare form: start, poll each frame, take the result. Workers::Run is the
// form a scene uses: the result is delivered once, on the main thread, during the frame step,
// and only if the owner (a component or object) is still alive and the work was not cancelled.
// Work may log (the log is thread-safe) and draws its random numbers from the context's own
// source, seeded from the game's source when the work starts, so a --seed reproduces it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/Object.h"

namespace Engine {

class WorkerContext {
public:
    explicit WorkerContext(uint32_t seed) : random_(seed) {}
    std::mt19937& random() { return random_; }
    // Work that may run long checks this and returns early; its result is dropped anyway.
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }

private:
    std::mt19937 random_;
    std::atomic<bool> cancelled_{false};
};

// A seed for a worker's source, drawn from the game's source on the main thread.
uint32_t NextWorkerSeed();

template <typename T>
class WorkerTask {
public:
    WorkerTask() = default;
    WorkerTask(const WorkerTask&) = delete;
    WorkerTask& operator=(const WorkerTask&) = delete;
    ~WorkerTask() {
        Cancel();
        if (future_.valid()) future_.wait();  // never leave a thread writing into freed state
    }
    void Start(std::function<T()> work) {
        Start([work = std::move(work)](WorkerContext&) { return work(); });
    }
    void Start(std::function<T(WorkerContext&)> work) {
        if (future_.valid()) future_.wait();
        context_ = std::make_shared<WorkerContext>(NextWorkerSeed());
        future_ = std::async(std::launch::async, [work = std::move(work), context = context_] { return work(*context); });
    }
    bool Running() const { return future_.valid(); }
    // Asks the work to stop; Poll then drops whatever it returns.
    void Cancel() {
        if (context_) context_->Cancel();
    }
    // The result once the work is done; empty while it runs, when nothing was started, or when cancelled.
    std::optional<T> Poll() {
        if (!future_.valid()) return std::nullopt;
        if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
        T result = future_.get();
        if (context_ && context_->cancelled()) return std::nullopt;
        return result;
    }

private:
    std::shared_ptr<WorkerContext> context_;
    std::future<T> future_;
};

using WorkerId = uint64_t;

class Workers {
public:
    // Starts work on a new thread. onDone(result) runs later on the main thread, exactly once,
    // unless owner (when given) has been destroyed or the work was cancelled by then. A work
    // that throws logs the error and delivers nothing.
    template <typename T>
    static WorkerId Run(const Object* owner, std::function<T(WorkerContext&)> work, std::function<void(T)> onDone,
                        std::string name = "work");
    static void Cancel(WorkerId id);
    static bool Running(WorkerId id);
    // Engine side: deliver finished work (once per frame), and at shutdown cancel and wait for all.
    static void Deliver();
    static void CancelAndWaitAll();
    static size_t Count();

private:
    struct Job {
        WorkerId id = 0;
        bool owned = false;
        std::weak_ptr<bool> ownerLife;
        std::shared_ptr<WorkerContext> context;
        std::future<void> done;
        std::function<void()> deliver;
    };
    static WorkerId Add(Job job);
    static inline std::list<Job> jobs_;
    static inline WorkerId nextId_ = 1;
};

template <typename T>
WorkerId Workers::Run(const Object* owner, std::function<T(WorkerContext&)> work, std::function<void(T)> onDone,
                      std::string name) {
    Job job;
    job.owned = owner != nullptr;
    if (owner) job.ownerLife = owner->LifeToken();
    job.context = std::make_shared<WorkerContext>(NextWorkerSeed());
    auto result = std::make_shared<std::optional<T>>();
    job.done = std::async(std::launch::async, [work = std::move(work), context = job.context, result, name] {
        try {
            result->emplace(work(*context));
        } catch (const std::exception& e) {
            Log::Error("[Worker] " + name + " failed: " + e.what());
        } catch (...) {
            Log::Error("[Worker] " + name + " failed.");
        }
    });
    job.deliver = [result, onDone = std::move(onDone)] {
        if (result->has_value() && onDone) onDone(std::move(**result));
    };
    return Add(std::move(job));
}

}  // namespace Engine
