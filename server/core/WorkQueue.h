#pragma once
// A fixed set of worker threads and a bounded queue of jobs for them. The HTTP threads hand each
// request to one, so a slow route never holds up the reading and writing of other connections;
// a full queue is refused at once instead of growing without limit.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

class WorkQueue {
public:
    WorkQueue(int workers, size_t capacity);
    ~WorkQueue();  // Stop()

    // False when the queue is full or stopped: the job was not taken and will never run.
    bool Post(std::function<void()> job);
    // Runs every job already taken, then ends the workers. Later posts are refused.
    void Stop();

private:
    void Work();

    size_t capacity;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::vector<std::thread> threads;
};

}  // namespace server
