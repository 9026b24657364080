#pragma once
// The threads that run password hashes. Argon2id takes tens of megabytes and a tenth of a second
// each, so only a few run at once (the memory they hold stays under threads x one hash's memory)
// and only a few more may wait; past that a caller is turned away at once instead of piling up.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace server {

// Every hashing thread is busy and the queue is full: answer 503 and let the client come back.
struct HashersBusy : std::runtime_error {
    HashersBusy() : std::runtime_error("every password-hashing thread is busy") {}
};

class HashPool {
public:
    // At least one thread; `queue` jobs may wait beyond the ones running.
    HashPool(int threads, int queue);
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    // Runs `job` on a pool thread and waits for it; its exception comes back here. Throws
    // HashersBusy at once when the queue is full.
    void Run(const std::function<void()>& job);

    // One thread per core, at most 8.
    static int DefaultThreads();
    // Jobs waiting for a thread.
    size_t Waiting();

private:
    struct Job {
        const std::function<void()>* work;
        bool done = false;
        std::exception_ptr error;
    };
    void Work();

    size_t queueLimit;
    std::mutex mutex;
    std::condition_variable ready, finished;
    std::deque<Job*> waiting;
    size_t running = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
};

}  // namespace server
