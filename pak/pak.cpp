// The Pak archive and its file functions.
#include "pak/pak.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/report.h"
#include "pak/disk_path.h"

namespace {

// Only kPakNameSize - 1 bytes are copied into name, so its last byte stays zero and it always ends
// as a C string.
struct DirectoryRow {
  char name[kPakNameSize] = {};
  std::uint32_t offset = 0;
  std::uint32_t position = 0;  // belongs to the entry, shared by every handle on it
  std::uint32_t size = 0;
};

// One handle. A disk file has stream set and diskSize measured at open; an archive entry has
// stream null and entry indexing the directory. kind is kPakDisk, kPakCommonData or kPakArchive.
struct Slot {
  bool inUse = false;
  int entry = -1;
  std::FILE* stream = nullptr;
  int kind = 0;
  std::uint64_t diskSize = 0;
  std::string name;
};

// The archive keeps its own copy of the image, so directory offsets point into this copy and the
// caller's buffer is not needed after Pak_openImage.
struct Archive {
  std::vector<unsigned char> image;
  std::vector<DirectoryRow> directory;
  Slot slots[kPakMaxHandles];
  std::FILE* usedFiles = nullptr;
};

// The one open archive: null before Pak_openImage and after Pak_close.
std::unique_ptr<Archive> archive;

std::uint32_t readU32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// Every public function that needs the archive reaches it through here, directly or through slotOf
// or findEntry, and gets an error report when none is open.
Archive& pak() {
  if (!archive) reportError("Pak used before it was opened");
  return *archive;
}

// A handle is accepted only in 0..kPakMaxHandles-1 and only while its slot is in use.
Slot& slotOf(int handle) {
  if (handle < 0 || handle >= kPakMaxHandles || !pak().slots[handle].inUse)
    reportError("Invalid Pak file handle %d", handle);
  return archive->slots[handle];
}

// Only for archive slots: disk slots keep entry at -1.
DirectoryRow& rowOf(const Slot& slot) { return archive->directory[slot.entry]; }

// In 64 bits: a disk file may be larger than 4 GB, which 32 bits would wrap.
std::uint64_t measureSize(std::FILE* f) {
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return size < 0 ? 0 : std::uint64_t(size);
}

std::string commonDataBase() { return "../commonData"; }

// A linear scan ignoring case; when two rows share a name, the first row wins.
int findEntry(const char* name) {
  const auto& dir = pak().directory;
  for (std::size_t i = 0; i < dir.size(); ++i)
    if (strcasecmp(dir[i].name, name) == 0) return int(i);
  return -1;
}

// A NUL also ends a line, so Pak_fgets stops at an embedded zero byte.
bool isLineEnd(unsigned char c) { return c == '\r' || c == '\n' || c == '\0'; }

bool endsWithAse(const char* name) {
  const std::size_t n = std::strlen(name);
  return n >= 4 && strcasecmp(name + n - 4, ".ase") == 0;
}

// Logs only while the used-files log is open. Common-data names get a backslash prefix in the same
// style as archive names.
void logDiskOpen(const char* name, int kind) {
  std::FILE* log = archive->usedFiles;
  if (!log || endsWithAse(name)) return;
  std::fprintf(log, kind == kPakCommonData ? "..\\commonData\\%s\n" : "%s\n", name);
}

}  // namespace

// The count is read as signed 16-bit, so bytes FF FF give -1, which the count < 1 check rejects.
// Three entries need 2 + 3 * 136 = 410 bytes of directory, and each entry's offset + size must
// then lie within imageSize.
void Pak_openImage(const unsigned char* image, std::size_t imageSize) {
  auto a = std::make_unique<Archive>();
  if (imageSize < 2) reportError("Invalid file count (%d) in Pak", 0);
  const int count = std::int16_t(image[0] | image[1] << 8);
  if (count > kPakMaxEntries) reportError("Too many files (%d) in Pak, %d allowed", count, kPakMaxEntries);
  if (count < 1) reportError("Invalid file count (%d) in Pak", count);
  if (std::size_t(2) + std::size_t(kPakDirectoryRowSize) * count > imageSize)
    reportError("Pak directory of %d files does not fit the image (%zu bytes)", count, imageSize);

  a->image.assign(image, image + imageSize);
  a->directory.resize(count);
  for (int i = 0; i < count; ++i) {
    const unsigned char* row = a->image.data() + 2 + kPakDirectoryRowSize * i;
    DirectoryRow& r = a->directory[i];
    std::memcpy(r.name, row, kPakNameSize - 1);
    r.offset = readU32(row + kPakNameSize);
    r.size = readU32(row + kPakNameSize + 4);
    if (std::uint64_t(r.offset) + r.size > imageSize)
      reportError("Pak entry %s lies outside the image (offset %u size %u)", r.name, r.offset, r.size);
  }
  // The previous archive, its streams and its log are closed just before the new one takes its
  // place, so every handle from it becomes invalid.
  Pak_close();
  // "w" truncates the log; when fopen fails, usedFiles stays null and nothing is logged.
  if (kPakLogsDiskFiles) a->usedFiles = std::fopen(kPakUsedFilesLog, "w");
  archive = std::move(a);
}

void Pak_close() {
  if (!archive) return;
  for (Slot& s : archive->slots)
    if (s.stream) std::fclose(s.stream);
  if (archive->usedFiles) std::fclose(archive->usedFiles);
  archive.reset();
}

// Takes the lowest free slot and searches the working directory, then common data, then the
// archive. A disk candidate that is not a regular file or that fopen refuses draws a warning, and
// the search goes on. Returns -1 when nothing matches; the slot then stays free.
int Pak_fopen(const char* name, const char* mode) {
  Archive& a = pak();
  int handle = -1;
  for (int i = 0; i < kPakMaxHandles && handle < 0; ++i)
    if (!a.slots[i].inUse) handle = i;
  if (handle < 0) reportError("No more file slots in Pak available. Only %d allowed", kPakMaxHandles);

  Slot& slot = a.slots[handle];
  // Clears whatever an earlier use of this slot left behind.
  slot = Slot{};
  const struct {
    std::string base;
    int kind;
  } places[] = {{"", kPakDisk}, {commonDataBase(), kPakCommonData}};
  for (const auto& place : places) {
    std::string problem;
    const std::string path = findDiskFile(place.base, name, &problem);
    if (!problem.empty()) reportWarning("Disk file skipped: %s (looking further for %s)", problem.c_str(), name);
    if (path.empty()) continue;
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f) {
      reportWarning("Disk file skipped: %s: %s (looking further for %s)", path.c_str(), std::strerror(errno), name);
      continue;
    }
    slot.stream = f;
    slot.kind = place.kind;
    slot.diskSize = measureSize(f);
    slot.inUse = true;
    slot.name = name;
    logDiskOpen(name, place.kind);
    return handle;
  }
  const int entry = findEntry(name);
  if (entry < 0) return -1;
  slot.entry = entry;
  slot.kind = kPakArchive;
  slot.inUse = true;
  slot.name = name;
  // Opening rewinds the entry's shared position, which also moves any other handle open on the
  // same entry.
  a.directory[entry].position = 0;
  return handle;
}

void Pak_fclose(int handle) {
  Slot& slot = slotOf(handle);
  if (slot.stream) std::fclose(slot.stream);
  slot = Slot{};
}

// For archive entries, a read past the end is reported as an error rather than returning a short
// count; otherwise all itemCount items are returned. With position 10 and size 12, two items of 2
// bytes need 14 > 12 bytes, so the read is reported.
std::size_t Pak_fread(void* buffer, std::size_t itemSize, std::size_t itemCount, int handle) {
  Slot& slot = slotOf(handle);
  if (slot.stream) return std::fread(buffer, itemSize, itemCount, slot.stream);
  DirectoryRow& row = rowOf(slot);
  // In 64 bits, so a large itemCount cannot wrap to a small byte count.
  const std::uint64_t bytes = std::uint64_t(itemSize) * itemCount;
  if (row.position + bytes > row.size)
    reportError(
        "Pak_fread couldn't read the correct number of bytes from memory (file %s). Assuming EOF "
        "(pos %ld length %ld block %ld)",
        row.name, long(row.position), long(row.size), long(bytes));
  if (bytes) std::memcpy(buffer, archive->image.data() + row.offset + row.position, bytes);
  row.position += std::uint32_t(bytes);
  return itemCount;
}

int Pak_fgetc(int handle) {
  Slot& slot = slotOf(handle);
  int c;
  if (slot.stream) {
    c = std::fgetc(slot.stream);
  } else {
    DirectoryRow& row = rowOf(slot);
    // At the end c is -1, but position still advances.
    c = row.position < row.size ? archive->image[row.offset + row.position] : -1;
    ++row.position;
  }
  if (c == -1)
    reportError(
        "Pak_fgetc (%s) returned -1. Assuming EOF\nThis is most likely to happen, if an invalid VX3 "
        "was written (e.g. when some textures couldn't be found while converting ASE to VX3)",
        slot.name.c_str());
  return c;
}

// For archive entries, reads at most n - 1 characters up to a line end and keeps no newline. It
// returns buffer, holding "" at the end of the entry, rather than null. "ab\r\n\ncd" gives "ab"
// and leaves the position at 'c'.
char* Pak_fgets(char* buffer, int n, int handle) {
  Slot& slot = slotOf(handle);
  if (slot.stream) return std::fgets(buffer, n, slot.stream);
  if (n <= 0) return buffer;
  DirectoryRow& row = rowOf(slot);
  const unsigned char* data = archive->image.data() + row.offset;
  std::uint32_t pos = row.position;
  int copied = 0;
  while (pos < row.size && copied < n - 1 && !isLineEnd(data[pos])) buffer[copied++] = char(data[pos++]);
  buffer[copied] = '\0';
  // Consecutive line ends are swallowed together, so empty lines never reach the caller.
  while (pos < row.size && isLineEnd(data[pos])) ++pos;
  row.position = pos;
  return buffer;
}

// An archive entry reports the end as soon as position reaches size, before any read has failed.
int Pak_feof(int handle) {
  Slot& slot = slotOf(handle);
  if (slot.stream) return std::feof(slot.stream) ? 1 : 0;
  const DirectoryRow& row = rowOf(slot);
  return row.position >= row.size ? 1 : 0;
}

// Archive positions are not checked here; Pak_fread checks them. SEEK_END with -4 on a 100-byte
// entry gives 96.
int Pak_fseek(int handle, long offset, int origin) {
  Slot& slot = slotOf(handle);
  if (slot.stream) {
    std::fseek(slot.stream, offset, origin);
    return 0;
  }
  DirectoryRow& row = rowOf(slot);
  if (origin == SEEK_SET) row.position = std::uint32_t(offset);
  if (origin == SEEK_CUR) row.position = std::uint32_t(long(row.position) + offset);
  if (origin == SEEK_END) row.position = std::uint32_t(long(row.size) + offset);
  return 0;
}

// A disk size is the one measured at open.
std::uint64_t Pak_filesize(int handle) {
  Slot& slot = slotOf(handle);
  return slot.stream ? slot.diskSize : rowOf(slot).size;
}

bool Pak_isArchived(int handle) { return slotOf(handle).stream == nullptr; }

const char* Pak_name(int handle) { return slotOf(handle).name.c_str(); }

// The same search order as Pak_fopen, without opening a file or warning.
int Pak_locate(const char* name) {
  if (!findDiskFile("", name).empty()) return kPakDisk;
  if (!findDiskFile(commonDataBase(), name).empty()) return kPakCommonData;
  return findEntry(name) >= 0 ? kPakArchive : -1;
}

// Sizes the buffer from Pak_filesize. An empty file reads nothing and returns true with out empty;
// a short read is reported.
bool Pak_readAll(const char* name, std::vector<unsigned char>& out) {
  const int h = Pak_fopen(name, "rb");
  if (h < 0) return false;
  out.resize(Pak_filesize(h));
  const std::size_t got = out.empty() ? 0 : Pak_fread(out.data(), 1, out.size(), h);
  Pak_fclose(h);
  if (got != out.size()) reportError("Could not read %s (%zu of %zu bytes)", name, got, out.size());
  return true;
}
