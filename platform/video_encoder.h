// Encodes frames to an H.264/AAC MP4 by feeding raw RGB frames to ffmpeg through a pipe.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class VideoEncoder {
 public:
  VideoEncoder() = default;
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Starts ffmpeg; `audioWav` (may be empty) becomes the audio track. "" or the failure text.
  std::string open(const std::string& path, int width, int height, double fps, const std::string& audioWav);
  // One frame: height rows of width * 3 bytes, top row first.
  bool write(const unsigned char* rgb);
  // Finishes the file; false when ffmpeg failed. After a fatal error it only stops ffmpeg:
  // removing the unfinished file is the caller's, who knows whether it made it.
  bool close();

 private:
  std::FILE* pipe_ = nullptr;
  std::size_t frameBytes_ = 0;
};

}  // namespace platform
