// Argument handling, reading the source and writing the outputs of the compilers.
#include "tools/compiler_main.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "output/output_file.h"
#include "tools/source_file.h"

namespace {

enum class Parse { kRun, kHelp, kUsageError };

bool contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

Parse parseArguments(int argc, char** argv, const CompilerProgram& program, CommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") return Parse::kHelp;
    if (arg == "-o" && hasValue && line.output.empty()) {
      line.output = argv[++i];
    } else if ((contains(program.valueOptions, arg) || contains(program.outputOptions, arg)) && hasValue) {
      line.options[arg].push_back(argv[++i]);
    } else if (line.source.empty() && !arg.empty() && arg[0] != '-') {
      line.source = arg;
    } else {
      std::cerr << program.name << ": unexpected argument '" << arg << "'\n";
      return Parse::kUsageError;
    }
  }
  return line.source.empty() || line.output.empty() ? Parse::kUsageError : Parse::kRun;
}

// One file reached by both paths, or that would be once written.
bool samePlace(const std::string& a, const std::string& b) {
  const auto place = [](const std::string& path) {
    std::error_code error;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error).lexically_normal();
  };
  return sameFile(a, b) || place(a) == place(b);
}

// An output that reaches the source, by whatever path, would replace it; a folder cannot be
// replaced, and two outputs that are one file could not both be: having written the others, the
// run would fail with some of them named. Each refuses the run before anything is written.
bool outputsAreSeparate(const CommandLine& line, const CompilerProgram& program) {
  std::vector<std::string> outputs{line.output};
  for (const std::string& option : program.outputOptions)
    for (const std::string& path : line.values(option)) outputs.push_back(path);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    std::error_code error;
    if (std::filesystem::is_directory(outputs[i], error)) {
      std::cerr << program.name << ": the output " << outputs[i] << " is a folder\n";
      return false;
    }
    if (sameFile(outputs[i], line.source)) {
      std::cerr << program.name << ": the output " << outputs[i] << " is the source " << line.source
                << "; choose another output\n";
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (!samePlace(outputs[i], outputs[j])) continue;
      std::cerr << program.name << ": the outputs " << outputs[j] << " and " << outputs[i] << " are one file\n";
      return false;
    }
  }
  return true;
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  return bool(out);
}

// Writes every file under a temporary name first and names them only when all are complete, so
// a failed run leaves the files that were there before as they were and nothing half-written.
bool writeAll(const std::vector<OutputFile>& files) {
  std::vector<PendingOutput> pending;
  for (const OutputFile& file : files) {
    pending.emplace_back(file.path);
    if (writeBytes(pending.back().writePath(), file.bytes)) continue;
    std::cerr << file.path << ":0: cannot write\n";
    for (const PendingOutput& p : pending) p.discard();
    return false;
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].publish().empty()) continue;
    std::cerr << pending[i].path() << ":0: cannot write\n";
    for (std::size_t j = i; j < pending.size(); ++j) pending[j].discard();
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> CommandLine::values(const std::string& name) const {
  const auto it = options.find(name);
  return it == options.end() ? std::vector<std::string>{} : it->second;
}

std::string CommandLine::option(const std::string& name) const {
  const std::vector<std::string> given = values(name);
  return given.empty() ? "" : given.back();
}

CompilerRun singleOutput(CompileResult result, const CommandLine& line) {
  CompilerRun run;
  run.errors = std::move(result.errors);
  if (run.errors.empty()) run.files.push_back({line.output, std::move(result.bytes)});
  return run;
}

int runCompiler(int argc, char** argv, const CompilerProgram& program) {
  const std::string usage = std::string("usage: ") + program.name + " SOURCE -o OUTPUT" + program.options + "\n";
  CommandLine line;
  switch (parseArguments(argc, argv, program, line)) {
    case Parse::kHelp:
      std::cout << usage << program.description
                << "\nErrors are printed as FILE:LINE: message; the exit code is then 1.\n";
      return 0;
    case Parse::kUsageError:
      std::cerr << usage;
      return 2;
    case Parse::kRun:
      break;
  }
  if (!outputsAreSeparate(line, program)) return 2;
  std::string text;
  const std::string unread = readSourceFile(line.source, text);
  if (!unread.empty()) {
    std::cerr << line.source << ":0: " << unread << "\n";
    return 1;
  }
  const CompilerRun run = program.compile(text, line);
  for (const std::string& e : run.errors) std::cerr << e << "\n";
  return run.errors.empty() && writeAll(run.files) ? 0 : 1;
}

int runCompiler(int argc, char** argv, const char* name, const char* description, SourceCompiler compile) {
  const auto run = [compile](const std::string& text, const CommandLine& line) {
    return singleOutput(compile(text, line.source), line);
  };
  return runCompiler(argc, argv, {name, "", description, {}, {}, run});
}
