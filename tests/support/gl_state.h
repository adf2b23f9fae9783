// Snapshots of the OpenGL state the engine touches and of the frame buffer, for tests that
// expect some drawing to leave both as it found them.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using GLStateSnapshot = std::map<std::string, std::vector<double>>;

namespace gl_state_detail {

// Reads `count` values of a state through glGetFloatv, so enums, bindings and booleans come back
// as floats too; the buffer has 16 spare zeroed slots so that a state returning more values than
// `count` does not overrun it, and only the first `count` are kept.
inline std::vector<double> floats(GLenum name, int count) {
  std::vector<GLfloat> v(std::size_t(count) + 16, 0.0f);
  glGetFloatv(name, v.data());
  return {v.begin(), v.begin() + count};
}

// One value, 1 when the capability is on and 0 when off.
inline std::vector<double> enabled(GLenum cap) { return {double(glIsEnabled(cap))}; }

// The array's address, stored as a number so that it fits the snapshot's value type; two snapshots
// match only when the same pointer is set.
inline std::vector<double> pointer(GLenum name) {
  void* p = nullptr;
  glGetPointerv(name, &p);
  return {double(reinterpret_cast<std::uintptr_t>(p))};
}

// Switches both the active and the client-active unit to `unit`, because the enables, matrix,
// binding, environment and generation state are read for the active unit and the coordinate array
// for the client-active one. It leaves both switched; glStateSnapshot restores them afterwards.
inline void addUnit(GLStateSnapshot& s, int unit) {
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
  // Keys are prefixed "unit0 " or "unit1 ", so the per-unit entries of both units sit side by side
  // in one map.
  const std::string u = "unit" + std::to_string(unit) + " ";
  s[u + "texture 2D"] = enabled(GL_TEXTURE_2D);
  s[u + "gen s"] = enabled(GL_TEXTURE_GEN_S);
  s[u + "gen t"] = enabled(GL_TEXTURE_GEN_T);
  s[u + "coord array"] = enabled(GL_TEXTURE_COORD_ARRAY);
  s[u + "coord pointer"] = pointer(GL_TEXTURE_COORD_ARRAY_POINTER);
  s[u + "matrix"] = floats(GL_TEXTURE_MATRIX, 16);
  s[u + "binding"] = floats(GL_TEXTURE_BINDING_2D, 1);
  GLint env = 0, gen = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  // Only the S coordinate's generation mode is read.
  glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &gen);
  s[u + "env"] = {double(env)};
  s[u + "gen mode"] = {double(gen)};
}

inline void addLight(GLStateSnapshot& s, int light) {
  // Lights are numbered from GL_LIGHT0, so light 3 reads GL_LIGHT0 + 3 under keys prefixed "light3
  // ".
  const GLenum gl = GLenum(GL_LIGHT0 + light);
  const std::string l = "light" + std::to_string(light) + " ";
  s[l + "enabled"] = enabled(gl);
  const struct {
    const char* name;
    GLenum pname;
    int count;
  } params[] = {{"position", GL_POSITION, 4},   {"diffuse", GL_DIFFUSE, 4},
                {"specular", GL_SPECULAR, 4},   {"spot direction", GL_SPOT_DIRECTION, 3},
                {"cutoff", GL_SPOT_CUTOFF, 1},  {"exponent", GL_SPOT_EXPONENT, 1},
                {"constant", GL_CONSTANT_ATTENUATION, 1}, {"linear", GL_LINEAR_ATTENUATION, 1}};
  for (const auto& p : params) {
    // Four slots hold the largest count in the table; zero-filled, and only the first `count` go
    // into the snapshot.
    GLfloat v[4] = {};
    glGetLightfv(gl, p.pname, v);
    s[l + p.name] = {v, v + p.count};
  }
}

}  // namespace gl_state_detail

// The fixed-function state the engine's drawing sets, texture units 0 and 1 and the eight
// lights included. Leaves the active and client-active texture units as they were.
inline GLStateSnapshot glStateSnapshot() {
  using namespace gl_state_detail;
  GLStateSnapshot s;
  const struct {
    const char* name;
    GLenum cap;
  } caps[] = {{"alpha test", GL_ALPHA_TEST},     {"blend", GL_BLEND},           {"cull", GL_CULL_FACE},
              {"depth test", GL_DEPTH_TEST},     {"fog", GL_FOG},               {"lighting", GL_LIGHTING},
              {"scissor", GL_SCISSOR_TEST},      {"stencil", GL_STENCIL_TEST},  {"colour material", GL_COLOR_MATERIAL},
              {"normalize", GL_NORMALIZE},       {"vertex array", GL_VERTEX_ARRAY}, {"normal array", GL_NORMAL_ARRAY},
              {"colour array", GL_COLOR_ARRAY}};
  // Each capability becomes one 0 or 1 entry under its readable name, so a failed comparison names
  // what changed.
  for (const auto& c : caps) s[c.name] = enabled(c.cap);
  const struct {
    const char* name;
    GLenum pname;
    int count;
  } values[] = {{"blend src", GL_BLEND_SRC, 1},
                {"blend dst", GL_BLEND_DST, 1},
                {"depth func", GL_DEPTH_FUNC, 1},
                {"depth mask", GL_DEPTH_WRITEMASK, 1},
                {"colour mask", GL_COLOR_WRITEMASK, 4},
                {"alpha func", GL_ALPHA_TEST_FUNC, 1},
                {"alpha ref", GL_ALPHA_TEST_REF, 1},
                {"stencil func", GL_STENCIL_FUNC, 1},
                {"stencil ref", GL_STENCIL_REF, 1},
                {"stencil mask", GL_STENCIL_VALUE_MASK, 1},
                {"stencil fail", GL_STENCIL_FAIL, 1},
                {"stencil pass", GL_STENCIL_PASS_DEPTH_PASS, 1},
                {"stencil writemask", GL_STENCIL_WRITEMASK, 1},
                {"shade model", GL_SHADE_MODEL, 1},
                {"line width", GL_LINE_WIDTH, 1},
                {"point size", GL_POINT_SIZE, 1},
                {"viewport", GL_VIEWPORT, 4},
                {"scissor box", GL_SCISSOR_BOX, 4},
                {"clear colour", GL_COLOR_CLEAR_VALUE, 4},
                {"clear depth", GL_DEPTH_CLEAR_VALUE, 1},
                {"clear stencil", GL_STENCIL_CLEAR_VALUE, 1},
                {"colour", GL_CURRENT_COLOR, 4},
                {"normal", GL_CURRENT_NORMAL, 3},
                {"raster position", GL_CURRENT_RASTER_POSITION, 4},
                {"raster valid", GL_CURRENT_RASTER_POSITION_VALID, 1},
                {"matrix mode", GL_MATRIX_MODE, 1},
                {"modelview", GL_MODELVIEW_MATRIX, 16},
                {"projection", GL_PROJECTION_MATRIX, 16},
                {"modelview depth", GL_MODELVIEW_STACK_DEPTH, 1},
                {"projection depth", GL_PROJECTION_STACK_DEPTH, 1},
                {"fog mode", GL_FOG_MODE, 1},
                {"fog colour", GL_FOG_COLOR, 4},
                {"fog start", GL_FOG_START, 1},
                {"fog end", GL_FOG_END, 1},
                {"light model ambient", GL_LIGHT_MODEL_AMBIENT, 4},
                {"colour control", GL_LIGHT_MODEL_COLOR_CONTROL, 1},
                {"list base", GL_LIST_BASE, 1},
                {"unpack alignment", GL_UNPACK_ALIGNMENT, 1},
                {"pack alignment", GL_PACK_ALIGNMENT, 1},
                {"read buffer", GL_READ_BUFFER, 1},
                {"draw buffer", GL_DRAW_BUFFER, 1},
                {"active texture", GL_ACTIVE_TEXTURE, 1},
                {"client active texture", GL_CLIENT_ACTIVE_TEXTURE, 1}};
  // The active and client-active units are recorded here, before addUnit switches them, so that
  // the two calls at the end can put them back.
  for (const auto& v : values) s[v.name] = floats(v.pname, v.count);
  s["vertex pointer"] = pointer(GL_VERTEX_ARRAY_POINTER);
  s["normal pointer"] = pointer(GL_NORMAL_ARRAY_POINTER);
  s["colour pointer"] = pointer(GL_COLOR_ARRAY_POINTER);
  const struct {
    const char* name;
    GLenum pname;
    int count;
  } material[] = {{"material diffuse", GL_DIFFUSE, 4}, {"material ambient", GL_AMBIENT, 4},
                  {"material specular", GL_SPECULAR, 4}, {"material shininess", GL_SHININESS, 1}};
  for (const auto& m : material) {
    GLfloat v[4] = {};
    // Only the front face's material is recorded.
    glGetMaterialfv(GL_FRONT, m.pname, v);
    s[m.name] = {v, v + m.count};
  }
  // All eight lights are read, then texture units 0 and 1, which leaves unit 1 active until the
  // restore below.
  for (int light = 0; light < 8; ++light) addLight(s, light);
  for (int unit = 0; unit < 2; ++unit) addUnit(s, unit);
  // Restores the units recorded by the loop over `values`; the enum was stored as a float and
  // converts back exactly.
  glActiveTexture(GLenum(s["active texture"][0]));
  glClientActiveTexture(GLenum(s["client active texture"][0]));
  return s;
}

// Every pixel's colour, depth and stencil value, rows from the bottom up.
struct FrameBufferSnapshot {
  // Colour holds 4 bytes (RGBA) per pixel, stencil 1 byte and depth one unsigned int, each in
  // glReadPixels order.
  std::vector<unsigned char> colour, stencil;
  std::vector<GLuint> depth;
  // Compares contents only; snapshots of different sizes differ because their vectors differ in
  // length.
  bool operator==(const FrameBufferSnapshot& o) const {
    return colour == o.colour && stencil == o.stencil && depth == o.depth;
  }
};

inline FrameBufferSnapshot frameBufferSnapshot(int width, int height) {
  const std::size_t n = std::size_t(width) * std::size_t(height);
  // Buffers are sized for tightly packed rows: width × height pixels each.
  FrameBufferSnapshot f{std::vector<unsigned char>(4 * n), std::vector<unsigned char>(n), std::vector<GLuint>(n)};
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // With the default alignment of 4, a row of one-byte stencil values whose width is not a
  // multiple of 4 would be padded, and the read would run past the buffer; alignment 1 makes the
  // rows match the sizes above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, f.colour.data());
  glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, f.stencil.data());
  glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, f.depth.data());
  // Puts the pack alignment back, so that taking this snapshot leaves the "pack alignment" entry
  // of glStateSnapshot unchanged.
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return f;
}
