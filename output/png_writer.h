// Writes RGB frames as PNG files, on a thread of its own so that compressing one frame overlaps
// rendering the next. Each frame appears under its name only when complete; after the first
// frame that cannot be written the thread writes nothing more.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
  std::thread worker_;
};
