#pragma once
// Heap allocations of the whole program, counted by replacing the global operator new (linking
// this file replaces it in the program): a benchmark reads the count before and after its
// frames to show that a running frame allocates nothing.
namespace hl::bench {

long long Allocations();

}  // namespace hl::bench
