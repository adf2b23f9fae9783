// Mesh materials and texture units.
#include "render/mesh_material.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "core/report.h"
#include "render/gl_capabilities.h"
#include "render/grown_array.h"

namespace {

void applyCulling(const Mesh& mesh) {
  if (mesh.twoSided) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}

// Negative components (and NaN from a script) are stored back as 0.
void applyAmbient(Mesh& mesh) {
  for (float& c : mesh.ambient)
    if (!(c >= 0)) c = 0;
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, mesh.ambient);
}

void setColorControl(GLint control) {
  if (GLCapabilities::separateSpecular()) glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, control);
}

void applySpecular(const Mesh& mesh) {
  const float* s = mesh.specular;
  if (mesh.shininess > 0 && mesh.shinestrength > 0.5f && s[0] + s[1] + s[2] >= 1.0f) {
    setColorControl(GL_SEPARATE_SPECULAR_COLOR);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
    // GL refuses exponents above 128, which would keep the previous mesh's.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, mesh.shininess < 1 ? mesh.shininess * 128 : 128.0f);
    return;
  }
  setColorControl(GL_SINGLE_COLOR);
  const float none[4] = {0, 0, 0, 0};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
}

void applyDrawMode(std::uint8_t drawMode) {
  switch (drawMode) {
    case kDrawAdd:
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDepthMask(GL_FALSE);
      return;
    case kDrawSub:
      glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
      glDepthMask(GL_FALSE);
      return;
    case kDrawMask:
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      return;
    default:  // normal and wire
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_TRUE);
  }
}

// Texture coordinates that stay fixed to the screen: each vertex through modelview and
// projection, x and y mapped from -1..1 to 0..1 without the division by w. Returns them.
const float* computeScreenCoords(const Mesh& mesh, std::vector<float>& screenCoords) {
  float mv[16], pr[16], clip[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  for (int c = 0; c < 4; ++c)  // column-major: clip = pr x mv
    for (int r = 0; r < 4; ++r)
      clip[c * 4 + r] = pr[r] * mv[c * 4] + pr[4 + r] * mv[c * 4 + 1] + pr[8 + r] * mv[c * 4 + 2] + pr[12 + r] * mv[c * 4 + 3];
  const float* p = mesh.vertexArray.data();
  float* const coords = entriesAt(screenCoords, 0, 2 * std::size_t(mesh.vertexCount));
  float* out = coords;
  for (std::uint32_t i = 0; i < mesh.vertexCount; ++i, p += 3, out += 2) {
    const float x = clip[0] * p[0] + clip[4] * p[1] + clip[8] * p[2] + clip[12];
    const float y = clip[1] * p[0] + clip[5] * p[1] + clip[9] * p[2] + clip[13];
    out[0] = (x + 1) * 0.5f;
    out[1] = (y + 1) * 0.5f;
  }
  return coords;
}

// The mapping of the selected unit.
void applyMapping(const Mesh& mesh, std::int32_t mapping, std::vector<float>& screenCoords) {
  if (mapping == kMappingSphere) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    return;
  }
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  if (mapping != kMappingScreen) return;
  glTexCoordPointer(2, GL_FLOAT, 0, computeScreenCoords(mesh, screenCoords));
}

// The texture of the selected unit with the mesh's own coordinates and its texture-matrix
// scale; returns whether the texture matrix was pushed.
bool applyUnitTexture(const Mesh& mesh, std::int32_t texture, const float* uvScale) {
  if (texture == kNoTexture) {
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    return false;
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, GLuint(texture));
  glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoordArray.data());
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glScalef(uvScale[0], uvScale[1], uvScale[2]);
  glMatrixMode(GL_MODELVIEW);
  return true;
}

void setCombine(GLint rgbFunction, GLint rgbSource1, GLint alphaSource) {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, rgbFunction);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, rgbSource1);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, alphaSource);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
}

// Unit 0 takes texture x lit colour with the texture's alpha; unit 1 adds texture2 to that.
// Only "add" can be drawn: decal and modulate have no unit-1 combination, and puddle, dot3,
// emboss and refraction none at all. Returns whether unit 1's texture matrix was pushed.
bool applyEnvironments(const Mesh& mesh, std::vector<float>& screenCoords) {
  const std::int32_t env = mesh.textureEnv;
  if (env == kTextureEnvNone) return false;
  if (env != kTextureEnvAdd) reportError("Unknown textureEnvMode %d", env);
  setCombine(GL_MODULATE, GL_PRIMARY_COLOR_ARB, GL_TEXTURE);

  GLCapabilities::selectTextureUnit(1);
  glDisableClientState(GL_COLOR_ARRAY);
  const bool pushed = applyUnitTexture(mesh, mesh.texture2, mesh.uvScale2);
  applyMapping(mesh, mesh.mapping2, screenCoords);
  setCombine(GL_ADD, GL_PREVIOUS_ARB, GL_PREVIOUS_ARB);
  GLCapabilities::selectTextureUnit(0);
  return pushed;
}

}  // namespace

TextureMatrices applyMaterial(Mesh& mesh, bool lit, float viewerOpacity, float wireLineWidth,
                              std::vector<float>& screenCoords) {
  if (lit)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  applyCulling(mesh);
  applyAmbient(mesh);
  applySpecular(mesh);
  if (mesh.drawMode == kDrawWire) glLineWidth(wireLineWidth);
  applyColor(mesh, lit, viewerOpacity);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);

  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, mesh.vertexArray.data());
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, mesh.normalArray.data());
  GLCapabilities::selectTextureUnit(0);
  glDisableClientState(GL_COLOR_ARRAY);
  applyDrawMode(mesh.drawMode);

  TextureMatrices pushed;
  pushed.unit0 = applyUnitTexture(mesh, mesh.texture, mesh.uvScale);
  applyMapping(mesh, mesh.mapping, screenCoords);
  pushed.unit1 = applyEnvironments(mesh, screenCoords);
  return pushed;
}

// The sub mode darkens by the colour scaled with the opacities; the others blend by alpha.
std::array<float, 4> meshColor(const Mesh& mesh, float viewerOpacity) {
  const float fade = mesh.opacity * viewerOpacity;
  std::array<float, 4> color = {mesh.diffuse[0], mesh.diffuse[1], mesh.diffuse[2], fade};
  if (mesh.drawMode == kDrawSub) {
    for (int i = 0; i < 3; ++i) color[i] *= fade;
    color[3] = 1;
  }
  for (float& c : color)
    if (!(c > 0)) c = 0;
  return color;
}

void applyColor(const Mesh& mesh, bool lit, float viewerOpacity) {
  const std::array<float, 4> color = meshColor(mesh, viewerOpacity);
  if (lit)
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, color.data());
  else
    glColor4fv(color.data());
}
