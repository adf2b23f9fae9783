// Writes PNG files: one at once, or RGB frames on a thread of its own so that compressing one
// frame overlaps rendering the next. The frames keep their temporary names (output/output_file.h)
// until publish() names them all, so a run that fails leaves no frame that looks finished;
// after the first frame that cannot be written the thread writes nothing more.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "output/output_file.h"

// `pixels` holds height rows of width * channels bytes (3: RGB, 4: RGBA), top row first. "" or
// why it could not be written.
std::string writePng(const std::string& path, const unsigned char* pixels, int width, int height, int channels = 3);

class PngWriterThread {
 public:
  PngWriterThread(int width, int height);
  ~PngWriterThread();
  PngWriterThread(const PngWriterThread&) = delete;
  PngWriterThread& operator=(const PngWriterThread&) = delete;

  // Queues a frame (waits while a few frames are already waiting).
  void write(std::string path, std::vector<unsigned char> rgb);
  // "" while every frame so far has been written, else "PATH: reason" of the first that was not.
  std::string failure();
  // Writes what is queued and stops; returns failure().
  std::string finish();
  // After finish(): gives every frame written its name; "" or "PATH: reason" of the first that
  // could not be named.
  std::string publish();
  // Stops at once and removes every frame not yet named (after a fatal error or a signal).
  void discard();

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
  std::string failure_;
  std::vector<PendingOutput> written_;  // frames under their temporary names
  std::thread worker_;
};
