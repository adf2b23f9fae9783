// The table of texture operations: code, readable name, named parameters with their kind and
// the function that runs it. The generator dispatches through it and the description compiler
// reads names from it, so an operation is named in this one place.
#pragma once

#include <string>

class TextureGenerator;

using TextureOpFunction = void (*)(TextureGenerator& generator, const float* p);

// How a parameter is taken; the kinds beyond Integer and Float carry the limits under which
// an operation stays inside its buffers.
enum class TextureParamKind {
  Integer,    // truncated toward zero
  Float,      // used as is
  Flag,       // on when >= 1
  Buffer,     // truncated, modulo 256; must name buffer 0 to 5
  NoiseStep,  // at least 1 and a divisor of width and height
  CellSize,   // not 0
  CellCount,  // at most 16
  Radius,     // 0 to 2047
};

struct TextureParam {
  const char* name = nullptr;
  TextureParamKind kind = TextureParamKind::Integer;
  float defaultValue = 0.0f;
};

struct TextureOperation {
  int code;
  const char* name;
  TextureOpFunction run;
  TextureParam params[10];
};

constexpr int kTextureOpMaxCode = 51;
constexpr int kTextureBuffers = 6;
constexpr int kTextureMaxCells = 16;
constexpr int kTextureMaxRadius = 2047;

// The operation of `code`, or null for a code without one.
const TextureOperation* findTextureOperation(int code);
const TextureOperation* findTextureOperationByName(const std::string& name);
int textureParamCount(const TextureOperation& op);
// Index of the parameter named `name`, or -1.
int textureParamIndex(const TextureOperation& op, const std::string& name);
// "" when operation `code` with parameters `p` stays inside width x height buffers, otherwise
// what is wrong. Codes without an operation are always fine (they do nothing).
std::string checkTextureOperation(int code, const float* p, int width, int height);
// Buffer number of a parameter: truncated, modulo 256.
int textureBufferIndex(float p);
