#pragma once
// The services' worker thread, where callbacks that must stay off the frame loop run (the
// dependency check's completion, ad impressions). Jobs posted during a frame are handed to the
// thread by RunPending, which the service host calls at the start of the next frame and which
// waits for them: the callbacks do run on another thread, yet in the same order and at the same
// frame in every run, so a headless run stays repeatable.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace hl {

class Worker {
  public:
    Worker();
    // Runs what is still queued, then joins the thread.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues a job; any thread may post, a job may post more (they run in the same RunPending).
    void Post(std::function<void()> job);
    // Runs every queued job on the worker thread and returns when all are done.
    void RunPending();

    std::thread::id threadId() const { return thread_.get_id(); }

  private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queued_;   // waiting for RunPending
    std::deque<std::function<void()>> running_;  // handed to the thread
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace hl
