#pragma once
// Checks of numeric command-line values, so a bad number gets a message saying what is expected
// instead of being wrapped, clamped or parsed as far as it goes.
#include <CLI/CLI.hpp>
#include <cstdint>

namespace hl {

// A whole number (decimal digits, optional '-') in [min, max].
CLI::Validator WholeNumber(int64_t min, int64_t max);
// A whole number in [0, 2^64 - 1] (seeds).
CLI::Validator UnsignedWholeNumber();
// A finite real number in [min, max].
CLI::Validator FiniteNumber(double min, double max);

}  // namespace hl
