// Runs a shell command for the tests of whole programs and gives back what it printed on stdout
// and stderr together, and its exit code (-1 when it did not exit by itself).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CommandOutcome {
  int exitCode = -1;
  std::string output;
};

inline CommandOutcome runCommand(const std::string& command) {
  CommandOutcome r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) r.output.append(buffer, n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
