// The command line shared by the small compilers: PROGRAM SOURCE -o OUTPUT, --help, usage
// errors with exit code 2, compile errors as FILE:LINE: message with exit code 1 (nothing is
// written then).
#pragma once

#include <string>

#include "tools/text_source.h"

using SourceCompiler = CompileResult (*)(const std::string& source, const std::string& fileName);

// Runs `compile` as the program `program`; `description` is the line --help prints.
int runCompiler(int argc, char** argv, const char* program, const char* description, SourceCompiler compile);
