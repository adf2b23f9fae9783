// Sequence files (".vt4", layout in model/sequence_format.h): steps of a duration and the key
// of a pose file the step ends at. Read untrusted: a truncated file, a count the file cannot
// hold, bytes after the last step and a negative duration end the program with a message
// naming the file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SequenceStep {
  int duration = 0;
  int key = 0;
};

// Parses the bytes of a sequence file; `fileName` names it in messages.
std::vector<SequenceStep> readSequenceFile(const unsigned char* data, std::size_t size, const std::string& fileName);
