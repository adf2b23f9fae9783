// The Pak: the production's files carried inside the program as one archive image,
// read through small C-library-like functions. A file of the same relative name in the
// working directory, then under "../commonData/", takes precedence over the archive entry.
//
// Image layout (little-endian): i16 entry count (1..256); per entry a 128-byte NUL-terminated
// name ("data\kuppel.vxs"), u32 data offset from the image start, u32 data size; then the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kPakMaxEntries = 256;
constexpr int kPakMaxHandles = 16;
constexpr int kPakNameSize = 128;
constexpr int kPakDirectoryRowSize = 136;

// Where a name was found (the result of Pak_locate and the kind of an open handle).
constexpr int kPakDisk = 8;
constexpr int kPakCommonData = 4;
constexpr int kPakArchive = 1;

// The development build lists every disk file it opens (except ".ase") in this file, so the
// files a production really uses can be collected; the production build writes nothing.
constexpr bool kPakLogsDiskFiles = GDE_DEVELOPMENT;
constexpr const char* kPakUsedFilesLog = "UsedFiles.log";

// Opens the archive over `image` (copied). Fatal on a bad entry count or a directory
// that does not fit the image.
void Pak_openImage(const unsigned char* image, std::size_t imageSize);
// Opens the archive embedded in the program.
void Pak_open();
void Pak_close();

int Pak_fopen(const char* name, const char* mode);
void Pak_fclose(int handle);
std::size_t Pak_fread(void* buffer, std::size_t itemSize, std::size_t itemCount, int handle);
int Pak_fgetc(int handle);
char* Pak_fgets(char* buffer, int n, int handle);
int Pak_feof(int handle);
int Pak_fseek(int handle, long offset, int origin);
std::uint64_t Pak_filesize(int handle);
bool Pak_isArchived(int handle);
int Pak_locate(const char* name);
// The name the handle was opened with (for messages).
const char* Pak_name(int handle);

// Reads a whole file into `out`; false when the name is found nowhere.
bool Pak_readAll(const char* name, std::vector<unsigned char>& out);
