// Runs independent jobs on all cores with std::thread: each worker takes the next job number
// until none is left. Jobs must not share mutable state, so the result equals a serial run.
#pragma once

#include <functional>

// threadCount 0 means one worker per hardware thread; 1 runs everything on the caller's thread.
void runParallelJobs(int jobCount, const std::function<void(int)>& job, unsigned threadCount = 0);
