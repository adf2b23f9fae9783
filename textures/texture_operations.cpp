// The operation table and the limits a description must keep.
#include "textures/texture_operations.h"

#include <array>

#include "textures/texture_ops.h"
#include "textures/texture_pixel_math.h"

namespace {

using K = TextureParamKind;

// These parameter records are shared. kA and kTo default to buffer 0 and kB to buffer 1, so a
// combine with no buffers given reads 0 and 1 and writes 0.
const TextureParam kBuf{"buffer", K::Buffer, 0};
const TextureParam kFrom{"from", K::Buffer, 0};
const TextureParam kTo{"to", K::Buffer, 0};
const TextureParam kA{"a", K::Buffer, 0};
const TextureParam kB{"b", K::Buffer, 1};
const TextureParam kColour{"colour", K::Flag, 0};

// A parameter given only a name takes kind Integer and default 0 from TextureParam's initialisers.
const TextureOperation kOperations[] = {
    {0, "noise", opValueNoise,
     {kBuf, {"step", K::NoiseStep, 32}, {"seed"}, {"amplitude", K::Integer, 256}, kColour}},
    {2, "fractal", opFractalNoise,
     {kBuf, {"step", K::NoiseStep, 64}, {"seed"}, {"amplitude", K::Integer, 256},
      {"persistence", K::Integer, 128}, {"octaves", K::Integer, 8}, kColour}},
    {3, "gradient", opRadialGradient, {kBuf, {"falloff", K::Float, 1}}},
    {4, "fill", opFill, {kBuf, {"r"}, {"g"}, {"b"}}},
    {5, "checker", opCheckerboard,
     {kBuf, {"width", K::CellSize, 32}, {"height", K::CellSize, 32}, {"r1", K::Integer, 255},
      {"g1", K::Integer, 255}, {"b1", K::Integer, 255}, {"r2"}, {"g2"}, {"b2"}}},
    {6, "cells", opSoftCells, {kBuf, {"seed"}, {"count", K::CellCount, 8}, {"colour", K::Flag, 0}}},
    {10, "sum", opWeightedSum, {kA, kB, kTo, {"wa", K::Integer, 1}, {"wb", K::Integer, 1}}},
    {11, "product", opProduct, {kA, kB, kTo, {"fa", K::Integer, 1}, {"fb", K::Integer, 1}}},
    {12, "pick", opRandomPick, {kA, kB, kTo}},
    {20, "scale_rgb", opRgbScale,
     {kFrom, kTo, {"r", K::Integer, 1}, {"g", K::Integer, 1}, {"b", K::Integer, 1}}},
    {21, "scale_hsv", opHsvScale,
     {kFrom, kTo, {"h", K::Integer, 1}, {"s", K::Integer, 1}, {"v", K::Integer, 1}}},
    {22, "offset_rgb", opRgbOffset, {kFrom, kTo, {"r"}, {"g"}, {"b"}}},
    {23, "offset_hsv", opHsvOffset, {kFrom, kTo, {"h"}, {"s"}, {"v"}}},
    {30, "invert", opInvert, {kFrom, kTo}},
    {31, "edges", opEdgeMagnitude, {kFrom, kTo}},
    {33, "blur", opBlur, {kFrom, kTo}},
    {34, "sharpen", opSharpen, {kFrom, kTo}},
    {35, "edges_h", opHorizontalEdges, {kFrom, kTo}},
    {36, "edges_v", opVerticalEdges, {kFrom, kTo}},
    {37, "blur_h", opTriangleBlur, {kFrom, kTo, {"radius", K::Radius, 2}}},
    {38, "mirror", opMirrorBlend, {kFrom, kTo, {"inset", K::Integer, 16}}},
    {42, "displace", opDisplacement,
     {kFrom, {"map", K::Buffer, 1}, kTo, {"x", K::Float, 0}, {"y", K::Float, 0}}},
    {44, "jitter", opJitter, {kFrom, kTo, {"seed"}, {"strength", K::Integer, 4}}},
    {45, "shift", opShift, {kFrom, kTo, {"x"}, {"y"}}},
    {47, "polar", opPolarMapping, {kFrom, kTo, {"scale", K::Float, 32}}},
    {50, "min", opMinimum, {kFrom, kTo}},
    {51, "max", opMaximum, {kFrom, kTo}},
};

// The table is built once, on the first call, from kOperations. Codes with no entry, such as 1 or
// 7, stay null.
const std::array<const TextureOperation*, kTextureOpMaxCode + 1>& byCode() {
  static const auto table = [] {
    std::array<const TextureOperation*, kTextureOpMaxCode + 1> t{};
    for (const TextureOperation& op : kOperations) t[op.code] = &op;
    return t;
  }();
  return table;
}

// step >= 1 is tested before the modulo, so a step of 0 is rejected without dividing by zero. For
// example, 32 divides 256, while 48 leaves 16 and fails.
bool divides(int step, int size) { return step >= 1 && step <= size && size % step == 0; }

std::string checkParam(const TextureParam& param, float value, int width, int height) {
  // Limits are checked on the truncated value, so 31.9 counts as 31.
  const int v = truncToInt(value);
  const std::string name = param.name;
  switch (param.kind) {
    case K::Buffer:
      // The index is taken modulo 256 first, so -1 becomes 255 and fails, while 257.0 becomes 1
      // and passes.
      if (textureBufferIndex(value) >= kTextureBuffers)
        return name + " names buffer " + std::to_string(textureBufferIndex(value)) +
               ", only 0 to 5 exist";
      return "";
    case K::NoiseStep:
      if (!divides(v, width) || !divides(v, height))
        return name + " " + std::to_string(v) + " does not divide " + std::to_string(width) +
               " x " + std::to_string(height);
      return "";
    case K::CellSize:
      return v == 0 ? name + " is 0" : "";
    case K::CellCount:
      // Only the upper limit is checked, so a negative count passes here.
      return v > kTextureMaxCells ? name + " " + std::to_string(v) + " is above 16" : "";
    case K::Radius:
      return v < 0 || v > kTextureMaxRadius
                 ? name + " " + std::to_string(v) + " is outside 0 to 2047"
                 : "";
    default:
      return "";
  }
}

}  // namespace

int textureBufferIndex(float p) { return truncToInt(p) & 255; }

const TextureOperation* findTextureOperation(int code) {
  if (code < 0 || code > kTextureOpMaxCode) return nullptr;
  return byCode()[code];
}

const TextureOperation* findTextureOperationByName(const std::string& name) {
  for (const TextureOperation& op : kOperations)
    if (name == op.name) return &op;
  return nullptr;
}

int textureParamCount(const TextureOperation& op) {
  int n = 0;
  while (n < 10 && op.params[n].name) ++n;
  return n;
}

int textureParamIndex(const TextureOperation& op, const std::string& name) {
  // Names compare exactly, case included.
  for (int i = 0; i < textureParamCount(op); ++i)
    if (name == op.params[i].name) return i;
  return -1;
}

std::string checkTextureOperation(int code, const float* p, int width, int height) {
  const TextureOperation* op = findTextureOperation(code);
  if (!op) return "";
  // Only the parameters the operation names are checked. The first problem ends the check and is
  // returned with the operation name in front, for example "blur_h: radius 3000 is outside 0 to
  // 2047".
  for (int i = 0; i < textureParamCount(*op); ++i) {
    const std::string problem = checkParam(op->params[i], p[i], width, height);
    if (!problem.empty()) return std::string(op->name) + ": " + problem;
  }
  return "";
}
