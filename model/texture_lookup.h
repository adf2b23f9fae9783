// How the scene model asks for a texture without knowing OpenGL: the caller (the scene host)
// passes an implementation backed by the texture manager.
#pragma once

class TextureLookup {
 public:
  virtual ~TextureLookup() = default;
  // OpenGL texture name of (name, repeat), loading it when needed; -1 when it does not exist.
  virtual int get(const char* name, bool repeat) = 0;
};
