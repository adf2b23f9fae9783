// The scene-script interpreter: block keywords with their values, modes and missing values,
// name patterns, particle-system selection, the whole-script reading ("=" warnings, lower case,
// comments, long lines) and every message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/scenes/scene3d_fixture.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

using ScriptTest = HostedSceneTest;

// Keeps the names in the order given, so the selection order is checked too.
std::vector<std::string> names(const std::vector<Mesh*>& meshes) {
  std::vector<std::string> out;
  for (const Mesh* m : meshes) out.push_back(m->name);
  return out;
}

TEST_F(ScriptTest, NamePatternsSelectByPrefixOrWholeNameIgnoringCase) {
  struct Case {
    const char* header;
    std::vector<std::string> selected;
  } cases[] = {
      {"mesh lampe*", {"lampe1", "lampe2"}},
      {"mesh STRASSE", {"Strasse"}},
      {"mesh lampe", {}},  // without a star the whole name must match
      {"mesh *", {"DummySceneRoot", "Strasse", "lampe1", "lampe2", "Kopf"}},
      {"mesh k*anything", {"Kopf"}},  // after the star nothing counts
  };
  // Matches follow the scene's own mesh order. The one empty case, lampe, is fatal rather than
  // selecting nothing.
  for (const Case& c : cases) {
    if (c.selected.empty()) {
      EXPECT_EXIT(run(c.header), ExitedWithCode(255), HasSubstr("kuppel: No matching meshes for lampe found"));
      continue;
    }
    // Each block is closed with }, so the next pattern starts again at world level.
    run({c.header, "}"});
    EXPECT_EQ(names(scene.script.meshes), c.selected) << c.header;
  }
  // The light block stays open. The next run closes it, then opens a viewer block that matches no
  // viewer.
  run("light *");
  EXPECT_EQ(scene.script.lights.size(), 2u);
  run({"}", "viewer nobody"});  // an empty viewer list is accepted
  EXPECT_TRUE(scene.script.viewers.empty());
  EXPECT_EQ(scene.script.parseState, kParseViewerBlock);
}

TEST_F(ScriptTest, MeshKeywordsSetEveryListedMesh) {
  struct Case {
    const char* line;
    std::function<void(const Mesh&)> check;
  } cases[] = {
      {"  lighted", [](const Mesh& m) { EXPECT_TRUE(m.lighted); }},  // reaches interpretLine trimmed
      {"lighted 2", [](const Mesh& m) { EXPECT_FALSE(m.lighted); }},
      {"shininess 0.5", [](const Mesh& m) { EXPECT_FLOAT_EQ(m.shininess, 0.5f); }},
      {"shinestrength 0.6", [](const Mesh& m) { EXPECT_FLOAT_EQ(m.shinestrength, 0.6f); }},
      {"diffuse 0.5", [](const Mesh& m) { EXPECT_THAT(m.diffuse, ::testing::ElementsAre(0.5f, 1, 1, 1)); }},
      {"ambient 0.2 0.3", [](const Mesh& m) { EXPECT_THAT(m.ambient, ::testing::ElementsAre(0.2f, 0.3f, 1, 1)); }},
      {"specular", [](const Mesh& m) { EXPECT_THAT(m.specular, ::testing::ElementsAre(1, 1, 1, 1)); }},
      {"drawmode add", [](const Mesh& m) { EXPECT_EQ(m.drawMode, kDrawAdd); }},
      {"drawmode WIRE", [](const Mesh& m) { EXPECT_EQ(m.drawMode, kDrawWire); }},
      {"textureenv add", [](const Mesh& m) { EXPECT_EQ(m.textureEnv, kTextureEnvAdd); }},
      {"texture2", [](const Mesh& m) { EXPECT_EQ(m.texture2, kNoTexture); }},
      {"opacity", [](const Mesh& m) { EXPECT_FLOAT_EQ(m.opacity, 1); }},  // no value: unchanged
      {"opacity 0.25", [](const Mesh& m) { EXPECT_FLOAT_EQ(m.opacity, 0.25f); }},
      {"mapping2 screen", [](const Mesh& m) { EXPECT_EQ(m.mapping2, kMappingScreen); }},
      {"mapping sphere", [](const Mesh& m) { EXPECT_EQ(m.mapping, kMappingSphere); }},
      {"twosided", [](const Mesh& m) { EXPECT_TRUE(m.twoSided); }},
      {"furlayerscale 0.02", [](const Mesh& m) { EXPECT_FLOAT_EQ(m.furLayerScale, 0.02f); }},
      {"furlayers 5.9", [](const Mesh& m) { EXPECT_EQ(m.minLayers, 5); EXPECT_EQ(m.maxLayers, 30); }},
      {"furrepeat 2", [](const Mesh& m) { EXPECT_THAT(m.furRepeat, ::testing::ElementsAre(2, 3)); }},
      {"furscale 0", [](const Mesh& m) { EXPECT_FALSE(m.furScale); }},
      {"wind 1 2", [](const Mesh& m) { EXPECT_FLOAT_EQ(m.wind.x, 1); EXPECT_FLOAT_EQ(m.wind.y, 2); EXPECT_FLOAT_EQ(m.wind.z, 0); }},
      {"fur", [](const Mesh& m) { EXPECT_EQ(m.type, kObjectFurMesh); }},
      {"uvscale2 2", [](const Mesh& m) { EXPECT_THAT(m.uvScale2, ::testing::ElementsAre(2, 1, 1)); }},
      {"uvscale 3 4 5", [](const Mesh& m) { EXPECT_THAT(m.uvScale, ::testing::ElementsAre(3, 4, 5)); }},
      {"{", [](const Mesh&) {}},
  };
  // The cases share the two lamps and run in order, so later checks depend on earlier ones.
  // Opacity without a value reads 1 only because opacity 0.25 comes after it. Worked values:
  // diffuse 0.5 sets only the first component, furlayers 5.9 truncates to 5 and leaves 30 as the
  // other bound, furrepeat 2 changes only the first repeat, and wind 1 2 leaves z at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A line written with two leading spaces is passed on without them.
    const char* line = c.line[0] == ' ' ? c.line + 2 : c.line;
    run({"mesh lampe*", line, "}"});
    c.check(mesh("lampe1"));
    c.check(mesh("lampe2"));
  }
  EXPECT_EQ(mesh("Kopf").drawMode, kDrawNormal);  // not listed, not touched
}

TEST_F(ScriptTest, TexturesAreLookedUpWithTheirRepeatFlag) {
  // texture2 without a flag is asked for with repeat on; a trailing 0 turns repeat off and 1 turns
  // it on. The recording source answers with ids from 11 upward, in the order asked.
  run({"mesh kopf", "texture2 data\\stone", "texture data\\metal 0", "furtexture data\\hair 1", "}"});
  const std::vector<std::pair<std::string, bool>> asked = {
      {"data\\stone", true}, {"data\\metal", false}, {"data\\hair", true}};
  EXPECT_EQ(textures.asked, asked);
  EXPECT_EQ(mesh("Kopf").texture2, 11);
  EXPECT_EQ(mesh("Kopf").texture, 12);
  EXPECT_EQ(mesh("Kopf").furTexture, 13);
}

TEST_F(ScriptTest, LightKeywords) {
  // Only flash is listed. color 0.25 sets red alone, and the other components stay 1.
  run({"light flash", "lum 0.5", "size 2", "color 0.25", "active 0", "fostart 100", "}"});
  EXPECT_FLOAT_EQ(light(0).lum, 0.5f);
  EXPECT_FLOAT_EQ(light(0).size, 2);
  EXPECT_THAT(light(0).color, ::testing::ElementsAre(0.25f, 1, 1));
  EXPECT_FALSE(light(0).active);
  EXPECT_FLOAT_EQ(light(0).fostart, 100);
  EXPECT_FLOAT_EQ(light(1).lum, 1);  // "strasse" was not listed
  // active without a value switches a light on.
  run({"light *", "active", "}"});
  EXPECT_TRUE(light(0).active && light(1).active);
}

TEST_F(ScriptTest, ViewerKeywordsAndTheScenesFog) {
  Viewer& second = *scene.content.viewers[1];
  // camera02 comes with a position animation. After fov is set, its fov slot holds no animation.
  ASSERT_TRUE(second.animations[kViewerSlotPosition]);
  run({"viewer camera02", "fov 40", "zmax 5000", "}"});
  EXPECT_FLOAT_EQ(second.fov, 40);
  EXPECT_FALSE(second.animations[kViewerSlotFov]);
  EXPECT_FLOAT_EQ(second.zmax, 5000);
  // camera01 was not listed and keeps fov 90, and no fog exists yet.
  EXPECT_FLOAT_EQ(scene.content.viewers[0]->fov, 90);
  EXPECT_FALSE(scene.content.fog);
  // Fog belongs to the scene: a block that lists no viewer still sets it.
  run({"viewer nobody", "fov 10", "fogcolor 0.1 0.2", "fogrange 200", "}"});
  ASSERT_TRUE(scene.content.fog);
  EXPECT_THAT(scene.content.fog->color, ::testing::ElementsAre(0.1f, 0.2f, 1));
  EXPECT_FLOAT_EQ(scene.content.fog->start, 200);
  EXPECT_FLOAT_EQ(scene.content.fog->end, 500);  // a missing end is 500
}

TEST_F(ScriptTest, ParticleBlocksTakeNamedOrFreeSlotsAndSetTheirFields) {
  // With two slots made, the first named block takes slot 1, the last one, and the second block
  // takes slot 0. gravity 0 -50 sets only x and y.
  run({"createparticles 2", "particle raining", "generate 30", "gravity 0 -50", "maximum 500", "}"});
  run({"particle objects", "velocity 1 2 3", "positionvar 4 5 6", "addshape kopf", "lifetimevar 0.1", "lifetime 3",
       "}"});
  const auto& systems = scene.content.particleSystems;
  ASSERT_EQ(systems.size(), 2u);
  EXPECT_EQ(systems[1]->name, "raining");
  EXPECT_FLOAT_EQ(systems[1]->generate, 30);
  EXPECT_FLOAT_EQ(systems[1]->gravity.y, -50);
  EXPECT_FLOAT_EQ(systems[1]->gravity.z, 0);  // left as it was
  EXPECT_EQ(systems[1]->maximum, 500);
  EXPECT_EQ(systems[0]->name, "objects");
  EXPECT_FLOAT_EQ(systems[0]->velocity.z, 3);
  EXPECT_FLOAT_EQ(systems[0]->positionvar[2], 6);
  // addshape stores the found object itself, looked up without regard to case.
  EXPECT_EQ(systems[0]->shapes[0], &scene.findObject("Kopf"));
  EXPECT_FLOAT_EQ(systems[0]->lifetimevar, 0.1f);
  EXPECT_FLOAT_EQ(systems[0]->lifetime, 3);
  // A block naming an existing system, in any case, reopens that slot rather than taking a new
  // one.
  run({"particle RAINING", "offset 7 8 9", "initfade 0.5", "fadeintime 1", "minrot -1", "maxrot 1", "}"});
  EXPECT_EQ(scene.script.currentParticleSystem, 1);
  EXPECT_FLOAT_EQ(systems[1]->offset.x, 7);
  EXPECT_FLOAT_EQ(systems[1]->maxrot, 1);
}

// Each case runs in a child process from the fixture's state, so one case's lines never reach the
// next. Viewer and particle blocks report unknown keywords with the mesh message. Equal fog start
// and end are refused, and createparticles 0 leaves no slot for a particle block.
TEST_F(ScriptTest, EveryMessage) {
  struct Case {
    std::vector<const char*> lines;
    const char* message;
  } cases[] = {
      {{"mesh cone*"}, "kuppel: No matching meshes for cone* found"},
      {{"light lampe1"}, "kuppel: No matching lights for lampe1 found"},
      {{"{"}, "Unknown world command { in kuppel::loadScript(test.vxs)"},
      {{"mesh *", "glow 1"}, "Unknown mesh command glow 1 in kuppel::loadScript(test.vxs)"},
      {{"light *", "glow 1"}, "Unknown light command glow 1 in kuppel::loadScript(test.vxs)"},
      {{"viewer *", "lum 1"}, "Unknown mesh command lum 1 in kuppel::loadScript(test.vxs)"},
      {{"createparticles 1", "particle a", "lum 1"}, "Unknown mesh command lum 1 in kuppel::loadScript(test.vxs)"},
      {{"mesh *", "drawmode glow"}, "Unknown drawMode glow for kuppel"},
      {{"mesh *", "drawmode"}, "Unknown drawMode  for kuppel"},
      {{"mesh *", "textureenv glow"}, "Unknown textureenv mode glow for kuppel"},
      // Known environments the renderer cannot draw are refused as it would refuse them.
      {{"mesh *", "textureenv refraction"}, "Error: Unknown textureEnvMode 6\n"},
      {{"mesh *", "textureenv decal"}, "Error: Unknown textureEnvMode 0\n"},
      {{"mesh *", "mapping2 glow"}, "Unknown mapping2 mode glow for kuppel"},
      {{"mesh *", "mapping glow"}, "Unknown mapping mode glow for kuppel"},
      {{"viewer *", "fogrange 10 10"}, "fogstart must be lower than fogend"},
      {{"viewer *", "fogrange nan 10"}, "fogrange nan 10: nan is not a finite number"},
      {{"particle a"}, "Scene kuppel: Cannot set particle system parameters w/o particle system ;)"},
      {{"createparticles 1", "particle a", "}", "particle b"},
       "Scene kuppel: No more particle systems available. Please register more"},
      {{"createparticles 0", "particle a"}, "Scene kuppel: No more particle systems available. Please register more"},
      {{"createparticles 2", "particle"}, "Scene kuppel: You must give the particle system a name"},
      {{"createparticles 1", "particle a", "addshape nope"}, "nope not found in kuppel"},
      {{"createparticles 100000"}, "createparticles 100000 in kuppel::loadScript(test.vxs): a scene holds 0 to 256"},
      {{"load3ds data\\nope"}, "Own3DSReader: data\\nope.vx4 not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    EXPECT_EXIT(
        {
          for (const char* l : c.lines) run(l);
        },
        ExitedWithCode(255), HasSubstr(c.message));
  }
  // A parse state outside the known blocks is set directly, so the closing brace reaches the
  // unknown-state message.
  scene.script.parseState = 7;
  EXPECT_EXIT(run("}"), ExitedWithCode(255), HasSubstr("Unknown state in kuppel::loadScript(test.vxs)"));
}

TEST_F(ScriptTest, ExecutedLinesAreNotLowerCasedSoCapitalKeywordsReadNoValue) {
  // The keyword is recognised in any case, but its value is read after the keyword in lower case.
  run({"mesh kopf", "OPACITY 0.5", "Diffuse 0.5 0.5 0.5 0.5", "}"});
  // The capitalised keyword is accepted but reads no value, so opacity and diffuse stay at their
  // defaults of 1.
  EXPECT_FLOAT_EQ(mesh("Kopf").opacity, 1);
  EXPECT_THAT(mesh("Kopf").diffuse, ::testing::ElementsAre(1, 1, 1, 1));
}

// Whole scripts from the archive.
class ScriptFileTest : public ::testing::Test {
 protected:
  // Each test gets a fresh scene named kuppel and a recording texture source.
  Scene3D scene{"kuppel"};
  RecordingTextures textures;
};

TEST_F(ScriptFileTest, LinesAreTrimmedLowerCasedAndStrippedOfEquals) {
  openSceneArchive({{"data\\kuppel.vxs",
                     "// a comment\r\n\r\n  LOAD3DS data\\TEST\r\n\tmesh = LAMPE*\r\n  DrawMode = = Add\r\n"
                     "}\r\nviewer *\nfov 40\n}"}});  // the last line, "}", has no line end: unread, the block would stay open
  ::testing::internal::CaptureStderr();
  // Each line is trimmed, lower-cased and stripped of =. So mesh = LAMPE* selects both lamps, and
  // DrawMode = = Add sets add.
  loadScript(scene, "data\\kuppel.vxs", textures);
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(warnings, HasSubstr("Warning: kuppel: loadScript found = in line 'mesh = LAMPE*'"));
  const std::string twice = "Warning: kuppel: loadScript found = in line 'DrawMode = = Add'\n";
  EXPECT_THAT(warnings, HasSubstr(twice + twice));
  // One warning is printed per = found: one for the mesh line and two for the DrawMode line, three
  // lines in all.
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 3);
  EXPECT_EQ(static_cast<Mesh&>(scene.findObject("lampe1")).drawMode, kDrawAdd);
  EXPECT_EQ(static_cast<Mesh&>(scene.findObject("lampe2")).drawMode, kDrawAdd);
  EXPECT_FLOAT_EQ(scene.content.viewers[1]->fov, 40);
  // The script's name is kept as given.
  EXPECT_EQ(scene.scriptName, "data\\kuppel.vxs");
  // The same script again is not read again.
  scene.content.viewers[1]->fov = 10;
  loadScript(scene, "data\\kuppel.vxs", textures);
  EXPECT_FLOAT_EQ(scene.content.viewers[1]->fov, 10);
}

TEST_F(ScriptFileTest, FileMessages) {
  const std::string longLine = "// " + std::string(197, 'x');  // 200 characters
  openSceneArchive({{"long.vxs", "load3ds data\\test\n\n" + longLine + "\n"},
                    {"fits.vxs", "load3ds data\\test\n" + longLine.substr(0, 199) + "\r\n"},
                    {"ext.vxs", "load3ds data\\test.vx4\n"}});
  EXPECT_EXIT(loadScript(scene, "long.vxs", textures), ExitedWithCode(255),
              HasSubstr("kuppel::loadScript(long.vxs): line 3 is longer than 199 characters"));
  EXPECT_EXIT(loadScript(scene, "nope.vxs", textures), ExitedWithCode(255),
              HasSubstr("kuppel::loadScript(nope.vxs) file not found"));
  // Giving the extension only warns. .vx4 is still appended, so the doubled name is not found.
  EXPECT_EXIT(loadScript(scene, "ext.vxs", textures), ExitedWithCode(255),
              ::testing::AllOf(HasSubstr("Warning: File extension found at kuppel::load3ds(data\\test.vx4)"),
                               HasSubstr("Own3DSReader: data\\test.vx4.vx4 not found")));
  loadScript(scene, "fits.vxs", textures);
  // The 199-character line is accepted, and the scene loads its five meshes.
  EXPECT_EQ(scene.content.meshes.size(), 5u);
}

}  // namespace

namespace {

// A value the renderer cannot use, or work beyond what a frame may do, is refused naming the
// script, the line and the value; the timeline's lines meet the same checks.
TEST_F(ScriptFileTest, RefusedValuesNameTheFileLineAndValue) {
  struct Case {
    const char* block;  // the block's header and lines; the script loads data\test first
    const char* message;
  } cases[] = {
      {"viewer *\nfov nan", "line 3: fov nan: nan is not a finite number"},
      {"viewer *\nfov 0", "fov 0: 0 must lie above 0 and below 180 degrees"},
      {"viewer *\nfov abc", "fov abc: abc is not a number"},
      {"viewer *\nzmax 0", "zmax 0: 0 must lie above 1"},
      {"viewer *\nfogrange nan inf", "fogrange nan inf: nan is not a finite number"},
      {"mesh *\nopacity nan", "opacity nan: nan is not a finite number"},
      {"mesh *\nopacity 0.2.5x", "opacity 0.2.5x: 0.2.5x is not a number"},
      {"mesh *\nopacity", "opacity: a value is missing"},
      {"mesh *\nopacity 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
       "50 values given, it takes at most 1"},
      {"mesh *\ndiffuse inf 1 1 1", "inf is not a finite number"},
      {"mesh *\nuvscale2 nan", "uvscale2 nan: nan is not a finite number"},
      {"mesh *\nshininess -1e30", "-1e30 lies beyond +-1000000"},
      {"mesh *\nambient nan", "ambient nan: nan is not a finite number"},
      {"mesh *\nfurlayers 1e300", "1e300 is not a finite number"},
      {"mesh *\nfurlayers -5", "-5 must lie in 0 to 1000"},
      {"mesh *\nfurlayerscale nan", "nan is not a finite number"},
      {"mesh *\nwind 1e30", "1e30 lies beyond +-1000000"},
      {"mesh *\nfur 1", "1 values given, it takes at most 0"},
      {"light *\nlum 1e30", "line 3: lum 1e30: 1e30 lies beyond +-1000000"},
      {"light *\nfostart nan", "fostart nan: nan is not a finite number"},
      {"createparticles 1\nparticle rain\nlifetime nan", "line 4: lifetime nan: nan is not a finite number"},
      {"createparticles 1\nparticle rain\nlifetime -5", "-5 must lie above 0"},
      {"createparticles 1\nparticle rain\nmaximum -1", "-1 must be a whole number in 0 to 1000000"},
      {"createparticles 1\nparticle rain\nmaximum 2.5", "2.5 is not a whole number"},
      {"createparticles 1\nparticle rain\nmaximum 1e8", "1e8 must be a whole number in 0 to 1000000"},
      {"createparticles 1\nparticle rain\nvelocity inf", "inf is not a finite number"},
      {"createparticles 1\nparticle rain\naddshape flash\nmaximum 20001",
       "20001 particles in all systems: a scene keeps at most 20000"},
      // Each particle draws its shape: 10000 copies of an 83-vertex sphere are too many a frame.
      {"createparticles 1\nparticle rain\naddshape kopf\nmaximum 10000", "830000 particle vertices"},
      {"light flash\nlum 2", "kuppel::loadScript(test.vxs): the block opened at line 2 is not closed with }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    openSceneArchive({{"test.vxs", std::string("load3ds data\\test\n") + c.block + "\n}\n"}});
    if (std::string(c.message).find("not closed") != std::string::npos)
      openSceneArchive({{"test.vxs", std::string("load3ds data\\test\n") + c.block + "\n"}});
    EXPECT_EXIT(loadScript(scene, "test.vxs", textures), ExitedWithCode(255), HasSubstr(c.message));
  }
}

// run hands lines straight to the interpreter, as the timeline does, so the same value checks
// apply.
TEST_F(ScriptTest, TimelineLinesMeetTheScriptsChecks) {
  // executeScript writes five numbers after every command; only their values are checked.
  run({"mesh kopf", "opacity 0.500000 0.000000 0.000000 0.000000 0.000000", "}"});
  // Only the first of the five numbers sets the opacity.
  EXPECT_FLOAT_EQ(mesh("Kopf").opacity, 0.5f);
  run("viewer *");
  EXPECT_EXIT(run("fov nan 0.000000 0.000000 0.000000 0.000000"), ExitedWithCode(255),
              HasSubstr("kuppel::loadScript(test.vxs): fov nan 0.000000 0.000000 0.000000 0.000000: nan is not a finite"));
  // A fov of 0 is refused even when followed by the five numbers.
  EXPECT_EXIT(run("fov 0.000000 0.000000 0.000000 0.000000 0.000000"), ExitedWithCode(255),
              HasSubstr("must lie above 0 and below 180 degrees"));
}

// The fur's shells times its meshes' vertices are the work of every frame: the line that turns a
// mesh into fur (with its 30 shells by default) or gives it more shells is refused.
TEST_F(ScriptFileTest, FurBeyondAFramesWorkIsRefused) {
  struct Case {
    const char* lines;
    const char* message;
  } cases[] = {
      {"fur", "line 3: fur: 306090 fur shell vertices: a scene's fur draws at most 262144"},
      {"furlayers 3 20\nfur\nfurlayers 3 30", "line 5: furlayers 3 30: 306090 fur shell vertices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // The second argument replaces the objects that data\test supplies with a dummy root and a
    // sphere.
    openSceneArchive({{"test.vxs", std::string("load3ds data\\test\nmesh *\n") + c.lines + "\n}\n"}},
                     "mesh DummySceneRoot dummy\nmesh ball sphere 100 100\n");
    EXPECT_EXIT(loadScript(scene, "test.vxs", textures), ExitedWithCode(255), HasSubstr(c.message));
  }
}

// A second createparticles replaces the earlier systems with a warning, and kopf, the dropped
// system's shape, loses its particle-shape flag. A second load3ds of the same file warns that it
// replaces everything read before.
TEST_F(ScriptFileTest, RepeatedLoadsAndParticleArraysAreWarnedOf) {
  openSceneArchive({{"test.vxs", "load3ds data\\test\ncreateparticles 1\nparticle rain\naddshape kopf\n}\n"
                                 "createparticles 2\n"},
                    {"again.vxs", "load3ds data\\test\nload3ds data\\test\n"}});
  ::testing::internal::CaptureStderr();
  loadScript(scene, "test.vxs", textures);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("createparticles given again: 2 new particle systems replace the 1 made before"));
  // The dropped system's shape is drawn as a mesh again.
  EXPECT_FALSE(scene.findObject("kopf").flags & kObjectParticleShape);
  ::testing::internal::CaptureStderr();
  loadScript(scene, "again.vxs", textures);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("load3ds given again: data\\test replaces every object read and set before"));
}

}  // namespace
