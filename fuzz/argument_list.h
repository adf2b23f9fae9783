// A program's command line made from fuzz bytes: the program name, then the arguments the bytes
// hold, separated by NUL bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ArgumentList {
 public:
  ArgumentList(const char* program, const std::uint8_t* data, std::size_t size) : args_{program} {
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i]) {
        current += char(data[i]);
        continue;
      }
      args_.push_back(current);
      current.clear();
    }
    if (!current.empty()) args_.push_back(current);
    for (std::string& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
  }

  int argc() const { return int(args_.size()); }
  char** argv() { return argv_.data(); }

 private:
  std::vector<std::string> args_;
  std::vector<char*> argv_;
};
