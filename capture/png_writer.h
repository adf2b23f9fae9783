// Writes RGB frames as PNG files, on a thread of its own so that compressing one frame overlaps
// rendering the next.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// `rgb` holds height rows of width * 3 bytes, top row first. Returns false on failure.
bool writePng(const std::string& path, const unsigned char* rgb, int width, int height);

class PngWriterThread {
 public:
  PngWriterThread(int width, int height);
  ~PngWriterThread();
  PngWriterThread(const PngWriterThread&) = delete;
  PngWriterThread& operator=(const PngWriterThread&) = delete;

  // Queues a frame (waits while a few frames are already waiting).
  void write(std::string path, std::vector<unsigned char> rgb);
  // Writes what is queued and stops; returns the first path that could not be written, or "".
  std::string finish();

 private:
  struct Frame {
    std::string path;
    std::vector<unsigned char> rgb;
  };
  void run();

  static constexpr std::size_t kMaxQueued = 4;
  const int width_, height_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Frame> queue_;
  bool done_ = false;
  std::string failedPath_;
  std::thread worker_;
};
