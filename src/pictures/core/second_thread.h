// A second thread for the conversion's writing, so that it overlaps with the
// decoding. Internal to the pictures core.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace pictures::detail {

// Runs jobs one at a time on a thread of its own. One job is outstanding at a
// time: run() waits for the one before. What a job throws is rethrown by the
// next run() or finish(), and no later job runs.
class SecondThread {
public:
    SecondThread() : thread_([this] { loop(); }) {}

    // Lets an outstanding job finish (what it uses is still alive) and ends.
    ~SecondThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    SecondThread(const SecondThread&) = delete;
    SecondThread& operator=(const SecondThread&) = delete;

    // Hands job over once the previous one is done; what it uses must stay
    // untouched until the next run() or finish() has returned.
    void run(std::function<void()> job) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !job_; });
        if (error_) std::rethrow_exception(error_);
        job_ = std::move(job);
        changed_.notify_all();
    }

    // Waits for the outstanding job.
    void finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !job_; });
        if (error_) std::rethrow_exception(error_);
    }

private:
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return job_ || stopping_; });
            if (!job_) return;
            lock.unlock();
            std::exception_ptr error;
            try {
                job_();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error && !error_) error_ = error;
            job_ = nullptr;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;  // empty while none is outstanding
    bool stopping_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: starts once everything above is set up
};

}  // namespace pictures::detail
