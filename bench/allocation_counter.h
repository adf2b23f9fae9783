// Counts heap allocations of the whole process (a replaced global operator new), so a benchmark
// can show that a hot path allocates nothing.
#pragma once

long heapAllocations();
