// The capabilities the start-up check detects on the driver the tests run on (Mesa).
#include <GL/gl.h>

#include "render/gl_capabilities.h"
#include "tests/render/render_fixture.h"

namespace {

TEST_F(RenderTest, CapabilitiesGiveTwoTextureUnitsThatCanBeSelected) {
  EXPECT_TRUE(GLCapabilities::multitexture());
  EXPECT_GE(GLCapabilities::textureUnits(), 2);
  EXPECT_TRUE(GLCapabilities::separateSpecular());
  GLCapabilities::selectTextureUnit(1);
  GLint unit = 0, clientUnit = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
  EXPECT_EQ(unit, GL_TEXTURE1);
  EXPECT_EQ(clientUnit, GL_TEXTURE1);
  GLCapabilities::selectTextureUnit(0);
}

}  // namespace
