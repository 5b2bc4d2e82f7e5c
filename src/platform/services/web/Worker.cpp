// The web edition has no threads (a page served over plain http to a phone cannot share
// memory with a worker). RunPending waits for its jobs on the desktop too, so running them here,
// in the same order at the same point of the frame, keeps every outcome; only which thread they
// run on differs.
#include "platform/services/Worker.h"

namespace hl {

Worker::Worker() = default;

Worker::~Worker() {
    RunPending();
}

void Worker::Post(std::function<void()> job) {
    // Posted from a running job: it joins the batch in progress.
    if (busy_)
        running_.push_back(std::move(job));
    else
        queued_.push_back(std::move(job));
}

void Worker::RunPending() {
    if (queued_.empty()) return;
    for (auto& job : queued_) running_.push_back(std::move(job));
    queued_.clear();
    busy_ = true;
    while (!running_.empty()) {
        std::function<void()> job = std::move(running_.front());
        running_.pop_front();
        job();
    }
    busy_ = false;
}

}  // namespace hl
