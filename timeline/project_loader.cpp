// Loading the project file (its layout: timeline/project_format.h). Every read is checked
// against the file's length; a truncated or overlong file is fatal with a message naming the
// file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/demo_time.h"
#include "core/report.h"
#include "pak/pak.h"
#include "timeline/part_dispatcher.h"
#include "timeline/project_format.h"

namespace {

// A cursor over the whole file in memory. Every typed read goes through take, which checks the
// bytes left before advancing pos_, so fields are read strictly in file order and a short file
// fails at the first read that overruns it.
class ProjectReader {
 public:
  ProjectReader(const unsigned char* data, std::size_t size, const char* fileName)
      : data_(data), size_(size), fileName_(fileName) {}

  // Bytes up to and including a line feed; CR and LF are dropped; at most 127 characters are
  // kept and reading stops as soon as they are.
  std::string line() {
    std::string text;
    // The cap is checked before each byte is taken, so after 127 kept characters the rest of a
    // longer line, its line feed included, is left for the next read. A dropped CR uses up a byte
    // but does not count toward the cap.
    while (text.size() < kProjectLineKept) {
      const unsigned char c = take(1, "char != 1 byte (%d read)\n")[0];
      if (c == '\n') break;
      if (c != '\r') text.push_back(char(c));
    }
    return text;
  }
  double f64() {
    const unsigned char* p = take(8, "double != 8 bytes (%d read)\n");
    std::uint64_t bits = 0;
    // Builds the value from the last byte down, so p[0] ends up as the low byte whatever the
    // host's byte order. memcpy then reinterprets those bits as a double.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // A number that must be finite, such as a parameter's key or range.
  double finite(const char* field) {
    const double d = f64();
    if (!std::isfinite(d)) refuse(field, d, "is not a finite number");
    return d;
  }
  // A time or a length of time, which the demo clock must be able to represent.
  double time(const char* field) {
    const double d = f64();
    if (!isDemoTime(d)) refuse(field, d, "is not a time from -86400 to 86400 seconds");
    return d;
  }
  std::int32_t i32() {
    const unsigned char* p = take(4, "int != 4 bytes (%d read)\n");
    // Little-endian, with p[0] as the low byte. A set high bit in p[3] makes the count negative,
    // so callers check the sign.
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
  }
  std::uint8_t u8() { return take(1, "byte != 1 byte (%d read)\n")[0]; }
  bool boolean() {
    const std::uint8_t b = u8();
    // pos_ - 1 is the offset of the byte just taken.
    if (b > 1) reportError("unknown boolean values\nin project file %s at byte %zu", fileName_, pos_ - 1);
    return b == 1;
  }
  bool atEnd() const { return pos_ == size_; }
  std::size_t remaining() const { return size_ - pos_; }
  const char* fileName() const { return fileName_; }

 private:
  [[noreturn]] void refuse(const char* field, double value, const char* reason) {
    // Each caller has just read the value with f64, so pos_ - 8 is the offset where the refused
    // number starts.
    reportError("The %s %g %s\nin project file %s at byte %zu", field, value, reason, fileName_, pos_ - 8);
  }
  const unsigned char* take(std::size_t n, const char* shortRead) {
    // Comparing against the bytes left, rather than computing pos_ + n, cannot overflow. The
    // short-read message receives the number of bytes that were left.
    if (size_ - pos_ < n) {
      char first[64];
      std::snprintf(first, sizeof first, shortRead, int(size_ - pos_));
      reportError("%sin project file %s at byte %zu (file is truncated)", first, fileName_, pos_);
    }
    const unsigned char* p = data_ + pos_;
    pos_ += n;
    return p;
  }

  const unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  const char* fileName_;
};

std::unique_ptr<Parameter> readParameter(ProjectReader& in, const std::string& functionName) {
  auto p = std::make_unique<Parameter>();
  p->name = in.line();
  // The byte is read as signed, so 128 to 255 become negative and fail the same range check as 5
  // to 127.
  const std::int8_t type = std::int8_t(in.u8());
  if (type < 0 || type > 4) reportError("unknown parameter type at %s.%s", functionName.c_str(), p->name.c_str());
  p->type = ParameterType(type);
  p->constant = float(in.finite("constant"));
  p->frequency = float(in.finite("sine frequency"));
  p->amplitude = float(in.finite("sine amplitude"));
  p->offset = float(in.finite("sine offset"));
  p->phase = float(in.finite("sine phase"));
  // The key count is one byte, so there are at most 255 keys. Both vectors are sized first and
  // then filled pair by pair in file order.
  const std::uint8_t keys = in.u8();
  p->keyTimes.resize(keys);
  p->keyValues.resize(keys);
  for (std::uint8_t k = 0; k < keys; ++k) {
    p->keyTimes[k] = float(in.finite("key time"));
    p->keyValues[k] = float(in.finite("key value"));
  }
  p->minimum = float(in.finite("minimum"));
  p->maximum = float(in.finite("maximum"));
  // line() already stops after 127 characters, so the read line, not this 255-character cut,
  // limits the text.
  p->text = in.line().substr(0, kParameterTextSize - 1);
  return p;
}

std::unique_ptr<FunctionCall> readCall(ProjectReader& in, const PartDispatcher& dispatcher) {
  auto call = std::make_unique<FunctionCall>();
  const std::string sceneName = in.line();
  // Names are resolved while reading, so every scene must be registered with addScene before the
  // project is loaded. An unknown scene or function goes to getSceneByName's or
  // getFunctionByName's error.
  call->scene = &dispatcher.getSceneByName(sceneName.c_str());
  call->functionName = in.line();
  call->function = getFunctionByName(call->scene, call->functionName.c_str());
  const int count = in.u8();
  // Refusing more than nine parameters here means invoke's clamp never drops one of them.
  if (count > kMaxCallParameters)
    reportError("Too many parameters (%d) for %s.%s in project file %s; at most %d are allowed", count,
                sceneName.c_str(), call->functionName.c_str(), in.fileName(), kMaxCallParameters);
  for (int i = 0; i < count; ++i) call->parameters.push_back(readParameter(in, call->functionName));
  return call;
}

// Reads one part record; false when the part is disabled (read completely, then dropped).
bool readPart(ProjectReader& in, const PartDispatcher& dispatcher, Part& part) {
  part.name = in.line();
  // The ignored number is still consumed so the following fields are read from the right offset.
  in.i32();
  part.start = float(in.time("part start"));
  part.timeOffset = float(in.time("part time offset"));
  part.duration = float(in.time("part duration"));
  part.priority = std::int8_t(in.u8());
  // The first boolean is ignored but must still be 0 or 1. The second must be 1, or loading stops.
  in.boolean();
  if (!in.boolean()) reportError("inactive part found");
  part.speed = float(in.finite("part speed"));
  // The stream carries no lengths to skip by, so a disabled part's calls are read in full, and
  // their names resolved, before the caller drops it.
  const bool enabled = in.boolean();
  const int calls = in.u8();
  for (int i = 0; i < calls; ++i) part.calls.push_back(readCall(in, dispatcher));
  return enabled;
}

void readVersion(ProjectReader& in) {
  // Exact comparison, so any extra character after the version fails. A CR before the line feed
  // has already been dropped by line().
  if (in.line() != kProjectVersion) reportError("Wrong file version. Must be %s\n", kProjectVersion);
}

// Checks the version line on the first bytes of the file alone (as many as a line may hold), so
// that a file which is no project is refused before the rest of it is read; a file shorter than
// its first line is refused as truncated, naming it.
void checkVersionOnDisk(int handle, std::uint64_t size, const char* fileName) {
  // Reads at most 128 bytes, the 127-character cap plus a line feed, so a large file that is no
  // project is refused without being loaded. An empty file, or one shorter than its first line,
  // fails inside line() as truncated.
  std::vector<unsigned char> head(static_cast<std::size_t>(std::min<std::uint64_t>(size, kProjectLineKept + 1)));
  const std::size_t got = head.empty() ? 0 : Pak_fread(head.data(), 1, head.size(), handle);
  ProjectReader in(head.data(), got, fileName);
  readVersion(in);
}

}  // namespace

void PartDispatcher::loadProject(const char* fileName) {
  const int h = Pak_fopen(fileName, "rb");
  if (h < 0) reportError("Project file %s not found!", fileName);
  const std::uint64_t size = Pak_filesize(h);
  // The version is checked before the size limit, so a file that is no project is reported as the
  // wrong version even when it is too large.
  checkVersionOnDisk(h, size, fileName);
  if (size > kMaxProjectBytes)
    reportError("Project file %s holds %llu bytes; at most %llu are read", fileName, (unsigned long long)size,
                (unsigned long long)kMaxProjectBytes);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  // checkVersionOnDisk moved the read position, so it is rewound to read the whole file from byte
  // 0.
  Pak_fseek(h, 0, SEEK_SET);
  const std::size_t got = bytes.empty() ? 0 : Pak_fread(bytes.data(), 1, bytes.size(), h);
  Pak_fclose(h);
  // A short read stops the load here, before any of the bytes are parsed.
  if (got != bytes.size()) reportError("Could not read %s (%zu of %zu bytes)", fileName, got, bytes.size());
  loadProjectBytes(bytes.data(), bytes.size(), fileName);
}

void PartDispatcher::loadProjectBytes(const unsigned char* data, std::size_t size, const char* fileName) {
  ProjectReader in(data, size, fileName);
  readVersion(in);
  in.line();
  startOffset_ = float(in.time("start offset"));
  // The hook receives the offset as soon as it is read, before the rest of the header has been
  // checked.
  if (hooks_.setStartOffset) hooks_.setStartOffset(startOffset_);
  in.line();
  in.f64();
  endTime_ = float(in.time("end time"));
  in.f64();
  const std::string song = in.line();
  // A song name of zero or one character loads nothing.
  if (song.size() > 1 && hooks_.loadSong) hooks_.loadSong(song.c_str());
  const std::int32_t ignoredCount = in.i32();
  // Each ignored value takes 8 bytes, so a count above remaining() / 8 cannot be satisfied. For
  // example, with 40 bytes left a count of 6 is refused before any read, which avoids looping over
  // a huge count.
  if (ignoredCount < 0 || std::size_t(ignoredCount) > in.remaining() / 8)
    reportError("Invalid count %d in the header of project file %s", ignoredCount, fileName);
  for (std::int32_t i = 0; i < ignoredCount; ++i) in.f64();
  in.i32();
  const std::int32_t partCount = in.i32();
  // Together with the next check, this allows part counts from 0 to 999.
  if (partCount >= kMaxProjectParts)
    reportError("pCount exceeds maximum of %d in PartDispatcher!\nin project file %s", kMaxProjectParts, fileName);
  if (partCount < 0) reportError("Invalid part count %d in project file %s", partCount, fileName);

  // Loading replaces any earlier project. Old parts are freed and firstLive_ goes back to 0, since
  // run() only ever advances it.
  parts_.clear();
  firstLive_ = 0;
  for (std::int32_t i = 0; i < partCount; ++i) {
    auto part = std::make_unique<Part>();
    // Parts are kept in file order, because run() walks that order and stops scanning at the first
    // part starting after t. A dropped disabled part is freed at the end of the iteration.
    if (readPart(in, *this, *part)) parts_.push_back(std::move(part));
  }
  // Trailing bytes are fatal, so a part count smaller than the number of parts written is caught
  // here.
  if (!in.atEnd())
    reportError("Project file %s has %zu unexpected bytes after its last part", fileName, in.remaining());
}
