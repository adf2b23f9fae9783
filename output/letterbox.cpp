// The picture between black bars.
#include "output/letterbox.h"

#include <cstring>

void placeInFrame(const std::vector<unsigned char>& picture, const PictureRect& where, int frameWidth,
                  int frameHeight, std::vector<unsigned char>& frame) {
  const std::size_t frameRow = std::size_t(frameWidth) * 3, pictureRow = std::size_t(where.width) * 3;
  const std::size_t bytes = frameRow * std::size_t(frameHeight);
  // The frame is cleared only when its size changes; later calls overwrite only the picture area,
  // so the bars stay black.
  if (frame.size() != bytes) frame.assign(bytes, 0);
  // `where.y` counts from the bottom: a 1080-row frame with an 800-row picture at y = 140 has 1080
  // - 140 - 800 = 140 rows above it.
  const int top = frameHeight - where.y - where.height;  // rows above the picture
  for (int row = 0; row < where.height; ++row)
    std::memcpy(&frame[std::size_t(top + row) * frameRow + std::size_t(where.x) * 3], &picture[row * pictureRow],
                pictureRow);
}
