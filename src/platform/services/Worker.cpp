/*
 * Hands posted jobs over in batches: RunPending moves them from queued_ to running_ and sleeps
 * until Loop has emptied it. The mutex guards both queues and both flags.
 */
#include "platform/services/Worker.h"

namespace hl {

Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
    RunPending();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::Post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    // Posted from a running job: it joins the batch in progress.
    if (busy_ && std::this_thread::get_id() == thread_.get_id())
        running_.push_back(std::move(job));
    else
        queued_.push_back(std::move(job));
}

void Worker::RunPending() {
    std::unique_lock lock(mutex_);
    if (queued_.empty()) return;
    for (auto& job : queued_) running_.push_back(std::move(job));
    queued_.clear();
    busy_ = true;
    wake_.notify_all();
    idle_.wait(lock, [this] { return !busy_; });
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !running_.empty(); });
        if (running_.empty() && stop_) return;
        while (!running_.empty()) {
            std::function<void()> job = std::move(running_.front());
            running_.pop_front();
            // Unlocked while the job runs, because the job may call Post, which takes the same
            // mutex.
            lock.unlock();
            job();
            lock.lock();
        }
        // Cleared only once running_ is empty, so RunPending also waits for jobs that were posted
        // by jobs.
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace hl
