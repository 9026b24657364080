/*
 * Lends a fixed set of threads to callers that block until their job is done. Run queues a pointer
 * to a Job on its own stack, a worker runs it with the mutex released, and the done flag and any
 * exception travel back through that same Job.
 */
#include "HashPool.h"

#include <algorithm>

namespace server {

HashPool::HashPool(int threads, int queue) : queueLimit(static_cast<size_t>(std::max(queue, 0))) {
    for (int i = 0; i < std::max(threads, 1); ++i) workers.emplace_back([this] { Work(); });
}

HashPool::~HashPool() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    ready.notify_all();
    for (std::thread& t : workers) t.join();
}

int HashPool::DefaultThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

size_t HashPool::Waiting() {
    std::lock_guard lock(mutex);
    return waiting.size();
}

void HashPool::Run(const std::function<void()>& job) {
    Job mine{&job, false, nullptr};
    std::unique_lock lock(mutex);
    // Running and waiting jobs are counted together, as a job just queued may not have been picked
    // up yet: 2 threads and a queue of 3 admit 5.
    if (running + waiting.size() >= workers.size() + queueLimit) throw HashersBusy();
    waiting.push_back(&mine);
    ready.notify_one();
    finished.wait(lock, [&] { return mine.done; });
    if (mine.error) std::rethrow_exception(mine.error);
}

void HashPool::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        ready.wait(lock, [&] { return stopping || !waiting.empty(); });
        // Jobs still queued at shutdown are run before the thread ends.
        if (waiting.empty()) return;
        Job* job = waiting.front();
        waiting.pop_front();
        ++running;
        lock.unlock();
        try {
            (*job->work)();
        } catch (...) {
            job->error = std::current_exception();
        }
        lock.lock();
        --running;
        job->done = true;
        finished.notify_all();
    }
}

}  // namespace server
