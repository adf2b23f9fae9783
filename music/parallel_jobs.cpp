// Worker threads over a shared job counter.
#include "music/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void runParallelJobs(int jobCount, const std::function<void(int)>& job, unsigned threadCount) {
  // hardware_concurrency may report 0, so at least one worker is used.
  if (threadCount == 0) threadCount = std::max(1u, std::thread::hardware_concurrency());
  // There are never more threads than jobs. A job count of 0 or less leaves the caller's thread,
  // which then finds no job.
  threadCount = std::min(threadCount, unsigned(std::max(jobCount, 0)));
  std::atomic<int> next{0};
  auto worker = [&] {
    // The atomic post-increment hands each job number to exactly one worker, and each worker stops
    // at the first number past the end.
    for (int i = next++; i < jobCount; i = next++) job(i);
  };
  if (threadCount <= 1) {
    worker();
    return;
  }
  std::vector<std::thread> workers;
  // t starts at 1 because the caller's thread runs a worker too.
  for (unsigned t = 1; t < threadCount; ++t) workers.emplace_back(worker);
  worker();
  // All threads are joined before returning, since the workers refer to the local counter and to
  // `job`.
  for (std::thread& t : workers) t.join();
}
