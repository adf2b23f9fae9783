// PNG output through libpng.
#include "capture/png_writer.h"

#include <png.h>

#include <cstdio>

// Writes one frame as 8-bit RGB PNG.
bool writePng(const std::string& path, const unsigned char* rgb, int width, int height) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  // If libpng fails, it jumps back here with a nonzero value, which takes the else branch and
  // clears ok.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    // Level 1 trades file size for speed.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgb + std::size_t(y) * width * 3);
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  // The fclose result matters because buffered bytes are flushed there, and that flush can fail.
  return std::fclose(f) == 0 && ok;
}

PngWriterThread::PngWriterThread(int width, int height)
    : width_(width), height_(height), worker_([this] { run(); }) {}

PngWriterThread::~PngWriterThread() { finish(); }

// Blocks while kMaxQueued (4) frames wait, which bounds memory when rendering outruns compression.
void PngWriterThread::write(std::string path, std::vector<unsigned char> rgb) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
  queue_.push_back({std::move(path), std::move(rgb)});
  changed_.notify_all();
}

// After done_ is set, the worker still drains the queue. failedPath_ is read only after the join,
// once the worker has stopped writing it.
std::string PngWriterThread::finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
  return failedPath_;
}

void PngWriterThread::run() {
  for (;;) {
    Frame frame;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The worker returns only when done_ is set and the queue is empty, so every queued frame is
      // written before it stops.
      changed_.wait(lock, [this] { return done_ || !queue_.empty(); });
      if (queue_.empty()) return;
      frame = std::move(queue_.front());
      queue_.pop_front();
    }
    // This wakes a write call that is waiting for room in the queue.
    changed_.notify_all();
    // Only the first failing path is kept.
    if (!writePng(frame.path, frame.rgb.data(), width_, height_) && failedPath_.empty()) failedPath_ = frame.path;
  }
}
