// The command line and the runner shared by the compilers: PROGRAM SOURCE -o OUTPUT [OPTIONS],
// --help, usage errors with exit code 2, compile errors as FILE:LINE: message with exit code 1.
// The source is read as tools/source_file.h reads it (a folder, device, FIFO or too large a file
// is an error of exit code 1); an output that is the source itself, by any path, or two outputs
// that are one file, are usage errors. The outputs appear only when every one of them is
// complete: a run that fails leaves the files that were there before unchanged and removes
// nothing it did not create.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/error_list.h"

struct CommandLine {
  std::string source, output;
  std::map<std::string, std::vector<std::string>> options;  // the values of each option, in order

  // The values given for `option`, in order, and the last of them ("" when none is).
  std::vector<std::string> values(const std::string& name) const;
  std::string option(const std::string& name) const;
};

struct OutputFile {
  std::string path;
  std::vector<unsigned char> bytes;
};

// What one run hands the runner: the files to write (OUTPUT first), or the errors.
struct CompilerRun {
  std::vector<OutputFile> files;
  std::vector<std::string> errors;
};

struct CompilerProgram {
  const char* name;
  const char* options;      // the usage after "SOURCE -o OUTPUT", e.g. " [--timings FILE]"
  const char* description;  // what --help prints under the usage line
  std::vector<std::string> valueOptions;   // options that take a value, e.g. "-I"
  std::vector<std::string> outputOptions;  // those whose value is a further output, e.g. "--timings"
  std::function<CompilerRun(const std::string& text, const CommandLine& line)> compile;
};

int runCompiler(int argc, char** argv, const CompilerProgram& program);

using SourceCompiler = CompileResult (*)(const std::string& source, const std::string& fileName);
// A compiler of one source to one file, without options.
int runCompiler(int argc, char** argv, const char* name, const char* description, SourceCompiler compile);

// The run of a compiler that writes OUTPUT alone.
CompilerRun singleOutput(CompileResult result, const CommandLine& line);
