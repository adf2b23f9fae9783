// The registry of every OpenGL texture: turns a name such as "data\hair" into a generated,
// mipmapped texture, shares it by (name, repeat), and hands out OpenGL names that follow the
// registration order (1, 2, 3, ...), which the manager binds itself. Holds at most 256.
#pragma once

#include <array>
#include <memory>

#include "textures/texture.h"

class TextureManager {
 public:
  static constexpr int kMaxTextures = 256;
  static constexpr int kTextureSize = 256;
  static_assert((kTextureSize & (kTextureSize - 1)) == 0, "textures wrap by bit masks");

  // The one manager, created empty on the first call.
  static TextureManager& instance();
  // Releases every texture and destroys the manager (shutdown); a later instance() starts anew.
  static void destroyInstance();

  // OpenGL name of the texture (name, repeat), loading it when it is not registered yet;
  // -1 when no source file exists. Lower-cases `name` in place when it loads.
  int get(char* name, bool repeat);
  int get(const char* name, bool repeat);
  // Always registers a new texture from the sources of `name` (lower-cased in place) and
  // returns its OpenGL name, or -1 when no ".bmp", ".jpg" or ".tex" file of it exists.
  int load(char* name, bool repeat);
  int load(const char* name, bool repeat);
  // Copies the frame-buffer rectangle (x, y from the lower left) into the named texture,
  // registering it when new; returns its table position. Lower-cases `name` in place. The
  // rectangle is in design pixels: the frame buffer's is it times `pixelScale` (a picture larger
  // than 640 x 480), and the texture keeps width x height as its size while its image takes
  // every pixel of the scaled rectangle.
  int grab(char* name, int x, int y, int width, int height, bool reuse, float pixelScale = 1);
  int grab(const char* name, int x, int y, int width, int height, bool reuse, float pixelScale = 1);
  // Deletes every OpenGL texture and record.
  void releaseAll();

  int count() const { return count_; }
  // The texture at table position `position` (0 .. count - 1), or null.
  const Texture* texture(int position) const;

 private:
  // OpenGL name of the registered texture (name ignoring case, repeat), or -1.
  int find(const char* name, bool repeat) const;
  // Puts a new record with OpenGL name count + 1 at the end of the table (fatal when full).
  Texture& registerTexture(const char* name);
  void generateDescription(Texture& texture, const char* name);

  std::array<std::unique_ptr<Texture>, kMaxTextures> textures_;
  int count_ = 0;
};
