// PNG output through libpng.
#include "output/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>

#include "output/output_file.h"

namespace {

// libpng reports through this instead of printing: the reason goes back to the caller.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  // The jump returns to the setjmp in encode with a nonzero value, which sends it to the failure
  // branch.
  png_longjmp(png, 1);
}

// Warnings are dropped.
void pngWarning(png_structp, png_const_charp) {}

bool encode(std::FILE* f, const unsigned char* pixels, int width, int height, int channels, std::string& reason) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, pngError, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  // setjmp returns 0 when first called, and returns again nonzero if libpng fails; pngError has
  // filled `reason` through the error pointer by then.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    // Level 1 is zlib's fastest compression, trading file size for speed.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed with no padding, width x channels bytes apart.
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + std::size_t(y) * width * channels);
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  return ok;
}

// Writes under the temporary name; "" or why not (nothing is left then).
std::string writeUnnamed(const PendingOutput& out, const unsigned char* pixels, int width, int height, int channels) {
  // errno is cleared so lastSystemError reports only what fails in this write.
  errno = 0;
  std::FILE* f = std::fopen(out.writePath().c_str(), "wb");
  if (!f) return lastSystemError();
  std::string reason;
  // The flush makes buffered write errors show up before the file is closed.
  const bool encoded = encode(f, pixels, width, height, channels, reason) && std::fflush(f) == 0;
  // A failed write leaves errno saying why (a full disk), which beats libpng's "Write Error".
  if (!encoded) reason = errno ? lastSystemError() : reason;
  // A close error replaces the reason only when encoding succeeded, so the first cause is kept.
  if (std::fclose(f) != 0 && encoded) reason = lastSystemError();
  if (!reason.empty()) out.discard();
  return reason;
}

}  // namespace

std::string writePng(const std::string& path, const unsigned char* pixels, int width, int height, int channels) {
  PendingOutput out(path);
  std::string reason = writeUnnamed(out, pixels, width, height, channels);
  if (reason.empty()) reason = out.publish();
  // A failed rename also removes the temporary file.
  if (!reason.empty()) out.discard();
  return reason;
}

PngWriterThread::PngWriterThread(int width, int height)
    : width_(width), height_(height), worker_([this] { run(); }) {}

PngWriterThread::~PngWriterThread() { finish(); }

void PngWriterThread::write(std::string path, std::vector<unsigned char> rgb) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The call blocks while kMaxQueued frames are waiting, which bounds the memory held; after a
  // failure, frames are dropped.
  changed_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
  if (!failure_.empty()) return;
  queue_.push_back({std::move(path), std::move(rgb)});
  changed_.notify_all();
}

std::string PngWriterThread::failure() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

std::string PngWriterThread::finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker writes every frame still queued before it returns, so finish waits for all of
    // them.
    done_ = true;
  }
  changed_.notify_all();
  // The joinable check lets finish run twice, from discard and then the destructor; `failure_` is
  // read after the worker is gone.
  if (worker_.joinable()) worker_.join();
  return failure_;
}

std::string PngWriterThread::publish() {
  // `written_` is read without the lock, so this call belongs after finish. It stops at the first
  // frame that fails to be renamed.
  for (PendingOutput& frame : written_) {
    const std::string reason = frame.publish();
    if (!reason.empty()) return frame.path() + ": " + reason;
  }
  return "";
}

void PngWriterThread::discard() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clearing the queue first stops the worker after its current frame. That frame still lands in
    // `written_` and is removed below.
    queue_.clear();
  }
  finish();
  for (const PendingOutput& frame : written_) frame.discard();
}

void PngWriterThread::run() {
  for (;;) {
    Frame frame;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return done_ || !queue_.empty(); });
      // The worker returns only when the queue is empty, so setting `done_` alone never drops
      // frames.
      if (queue_.empty()) return;
      frame = std::move(queue_.front());
      queue_.pop_front();
    }
    // This wakes a writer waiting on the queue limit.
    changed_.notify_all();
    PendingOutput out(frame.path);
    const std::string reason = writeUnnamed(out, frame.rgb.data(), width_, height_, 3);
    std::lock_guard<std::mutex> lock(mutex_);
    if (reason.empty()) {
      // The file stays under its temporary name until publish.
      written_.push_back(out);
      continue;
    }
    failure_ = frame.path + ": " + reason;
    // After the first failure the queue is dropped, and write refuses new frames.
    queue_.clear();
    changed_.notify_all();
  }
}
