/*
 * Times each registered benchmark by rerunning it with a growing iteration count until one run
 * lasts a second, reports an error or reaches the iteration cap. BENCHMARK fills a list during
 * static initialisation; RunAll walks it and hands the function a fresh State for each attempt.
 * The range-for over that State drives the clock: begin() starts it, and the comparison that ends
 * the loop stops it. Only the last attempt's time, counters and error are printed.
 */
#pragma once
// Enough of Google Benchmark's interface for a bench/ program to build as WebAssembly (there is
// no WebAssembly build of the library): each registered benchmark runs with each argument for
// about a second after a warm-up of its own, and prints the mean time an iteration.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond };

class State {
  public:
    State(int64_t arg, int64_t iterations) : arg_(arg), left_(iterations) {}
    int64_t range(int = 0) const { return arg_; }
    // Zeroing left_ ends the loop at its next check; called before the loop, it keeps the body
    // from running at all.
    void SkipWithError(const char* why) {
        error_ = why;
        left_ = 0;
    }

    // What `for (auto _ : state)` names: a destructor of its own keeps `_` from counting as
    // an unused variable.
    struct Value {
        ~Value() {}
    };
    struct Iterator {
        State* state;
        // The operand is ignored: comparing counts down left_, so it must happen exactly once per
        // pass, as range-for does.
        bool operator!=(const Iterator&) const { return state->Next(); }
        void operator++() {}
        Value operator*() const { return {}; }
    };
    Iterator begin() {
        start_ = std::chrono::steady_clock::now();
        return {this};
    }
    Iterator end() { return {this}; }

    std::map<std::string, double> counters;
    const std::string& error() const { return error_; }
    double seconds() const { return seconds_; }

  private:
    bool Next() {
        if (left_-- > 0) return true;
        seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        return false;
    }
    int64_t arg_;
    int64_t left_;
    std::chrono::steady_clock::time_point start_{};
    double seconds_ = 0;
    std::string error_;
};

struct Benchmark {
    std::string name;
    std::function<void(State&)> run;
    std::vector<int64_t> args;
    TimeUnit unit = kNanosecond;
    Benchmark* Arg(int64_t a) {
        args.push_back(a);
        return this;
    }
    Benchmark* Unit(TimeUnit u) {
        unit = u;
        return this;
    }
};

// A function-local static exists from its first use, so registrations from static initialisers
// work in whatever order they run.
inline std::vector<Benchmark*>& Registered() {
    static std::vector<Benchmark*> all;
    return all;
}

inline Benchmark* Register(const char* name, void (*run)(State&)) {
    Registered().push_back(new Benchmark{name, run, {}, kNanosecond});
    return Registered().back();
}

inline int RunAll() {
    for (Benchmark* b : Registered()) {
        // A benchmark without Arg still needs one pass, so it runs with range() equal to 0.
        if (b->args.empty()) b->args.push_back(0);
        for (int64_t arg : b->args) {
            int64_t n = 1;
            double seconds = 0;
            std::string error;
            std::map<std::string, double> counters;
            for (;;) {
                State s(arg, n);
                b->run(s);
                seconds = s.seconds();
                error = s.error();
                counters = s.counters;
                if (!error.empty() || seconds >= 1.0 || n >= (int64_t{1} << 30)) break;
                // Under 0.01 s the time is too short to extrapolate from, and may be zero, so n
                // grows tenfold. Otherwise it aims for 1.2 s: n = 1000 in 0.5 s gives 2401.
                n = seconds < 0.01 ? n * 10 : static_cast<int64_t>(n * 1.2 / seconds) + 1;
            }
            const double scale = b->unit == kMillisecond   ? 1e3
                                 : b->unit == kMicrosecond ? 1e6
                                                           : 1e9;
            const char* unit = b->unit == kMillisecond   ? "ms"
                               : b->unit == kMicrosecond ? "us"
                                                         : "ns";
            std::printf("%s/%lld %12.3f %s %10lld", b->name.c_str(), static_cast<long long>(arg),
                        seconds / static_cast<double>(n) * scale, unit, static_cast<long long>(n));
            for (const auto& [k, v] : counters) std::printf(" %s=%g", k.c_str(), v);
            if (!error.empty()) std::printf(" error: %s", error.c_str());
            std::printf("\n");
        }
    }
    return 0;
}

}  // namespace benchmark

// Two steps let __LINE__ expand before pasting, so each registration in a file gets its own
// variable name.
#define HL_BENCH_CAT2(a, b) a##b
#define HL_BENCH_CAT(a, b) HL_BENCH_CAT2(a, b)
#define BENCHMARK(fn)                                                  \
    static ::benchmark::Benchmark* HL_BENCH_CAT(hl_bench_, __LINE__) = \
        ::benchmark::Register(#fn, fn)
