/*
 * Holds the list of jobs whose work runs on other threads and hands their results back. Add
 * numbers and stores a job, Deliver runs the callbacks of those that have finished, and
 * CancelAndWaitAll empties the list at shutdown. The list has no lock, so all these calls belong
 * on one thread.
 */
#include "platform/Worker.h"

namespace Engine {

uint32_t NextWorkerSeed() { return static_cast<uint32_t>(Random::Engine()()); }

WorkerId Workers::Add(Job job) {
    job.id = nextId_++;
    WorkerId id = job.id;
    jobs_.push_back(std::move(job));
    return id;
}

void Workers::Cancel(WorkerId id) {
    for (auto& job : jobs_)
        if (job.id == id) job.context->Cancel();
}

bool Workers::Running(WorkerId id) {
    for (auto& job : jobs_)
        if (job.id == id) return true;
    return false;
}

size_t Workers::Count() { return jobs_.size(); }

void Workers::Deliver() {
    // Take finished jobs off the list first: a delivery may start new work.
    std::list<Job> finished;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // Taken before the splice, which moves the node into the other list, where stepping on
        // would leave jobs_.
        auto next = std::next(it);
        if (it->done.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            finished.splice(finished.end(), jobs_, it);
        it = next;
    }
    for (auto& job : finished) {
        job.done.get();
        if (job.context->cancelled()) continue;
        if (job.owned) {
            auto life = job.ownerLife.lock();
            if (!life || !*life) continue;
        }
        job.deliver();
    }
}

void Workers::CancelAndWaitAll() {
    for (auto& job : jobs_) job.context->Cancel();
    for (auto& job : jobs_)
        if (job.done.valid()) job.done.wait();
    jobs_.clear();
}

}  // namespace Engine
