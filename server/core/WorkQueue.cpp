/*
 * Jobs enter at the back of a mutex-guarded deque and leave at the front, so they start in posting
 * order; each runs with the mutex released, so a long one does not block posting.
 */
#include "WorkQueue.h"

namespace server {

WorkQueue::WorkQueue(int workers, size_t capacity) : capacity(capacity) {
    for (int i = 0; i < workers; ++i) threads.emplace_back([this] { Work(); });
}

WorkQueue::~WorkQueue() {
    Stop();
}

bool WorkQueue::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        if (stopping || jobs.size() >= capacity) return false;
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
    return true;
}

void WorkQueue::Stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : threads)
        if (t.joinable()) t.join();
}

void WorkQueue::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // Empty here means stopping is set, so jobs still queued at a stop run first.
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        job();
    }
}

}  // namespace server
