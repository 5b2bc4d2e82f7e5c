#pragma once
// Wall times of the frames a benchmark times one by one, and their median and maximum: the
// machine is shared, and a frame that lost its core to another program says nothing about ours.
#include <chrono>
#include <vector>

namespace hl::bench {

class FrameTimes {
  public:
    using Clock = std::chrono::steady_clock;

    // Times fn(), adds the time and returns it in seconds.
    template <class F>
    double Time(F&& fn) {
        const auto t0 = Clock::now();
        fn();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds_.push_back(s);
        return s;
    }
    void Add(double seconds) { seconds_.push_back(seconds); }
    void Reserve(size_t n) { seconds_.reserve(n); }
    size_t size() const { return seconds_.size(); }

    // [s]; 0 when nothing was timed. Quantile q in [0, 1].
    double Quantile(double q) const;
    double Median() const { return Quantile(0.5); }
    double Max() const;

  private:
    std::vector<double> seconds_;
};

}  // namespace hl::bench
