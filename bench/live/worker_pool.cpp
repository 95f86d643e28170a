/*
 * Callers queue jobs under lock_ and the threads take them from the front, sleeping on ready_
 * while there are none. Once finishing_ is set, the threads empty the queue before they end.
 */
#include "bench/live/worker_pool.h"

WorkerPool::WorkerPool(size_t threads) {
    for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() { finish(); }

void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!finishing_) {
            jobs_.push_back(std::move(job));
            ready_.notify_one();
            return;
        }
    }
    // Runs with the lock released, so the job may itself call submit.
    job();
}

void WorkerPool::finish() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        finishing_ = true;
    }
    ready_.notify_all();
    for (std::thread &thread : threads_)
        if (thread.joinable()) thread.join();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> guard(lock_);
            ready_.wait(guard, [this] { return finishing_ || !jobs_.empty(); });
            // The wait ended with no job left, so the pool is finishing.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}
