/*
 * Runs the benchmarks that registered themselves during static initialisation, before main.
 */
#include <benchmark/benchmark.h>

int main() {
    return benchmark::RunAll();
}
