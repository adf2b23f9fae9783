// The scene-script interpreter.
#include "scenes/scene_script.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#include "core/float_convert.h"
#include "core/report.h"
#include "pak/pak.h"
#include "scenes/scene_files.h"

namespace {

constexpr std::size_t kWordSize = 512;  // longer words are cut; names are far shorter
constexpr int kMaxParticleSystems = 256;

using Word = char[kWordSize];

struct Line {
  Scene3D& scene;
  const char* text;
  const char* keyword;  // the keyword the line begins with, as the table writes it
  const char* file;
  int number;           // the line's number in the file; 0 for a line from the timeline
  TextureLookup& textures;
};

// Where a line stands, for messages: "scene::loadScript(file) line N" (no line number for the
// timeline's lines, whose file is the scene's name).
[[noreturn]] void refuse(const Line& l, const char* why, const char* value) {
  if (l.number > 0)
    reportError("%s::loadScript(%s) line %d: %s: %s%s", l.scene.name(), l.file, l.number, l.text, value, why);
  reportError("%s::loadScript(%s): %s: %s%s", l.scene.name(), l.file, l.text, value, why);
}

// The values a number may take: finite and within [low, high] (an open end excludes itself).
struct Range {
  float low, high;
  bool lowOpen, highOpen;
  const char* says;  // the message when a value lies outside
};

constexpr Range kAnyValue{-kScriptValueMax, kScriptValueMax, false, false, " lies beyond +-1000000"};
constexpr Range kPositive{0, kScriptValueMax, true, false, " must lie above 0 and up to 1000000"};
constexpr Range kNotNegative{0, kScriptValueMax, false, false, " must lie in 0 to 1000000"};
constexpr Range kFieldOfView{0, 180, true, true, " must lie above 0 and below 180 degrees"};
constexpr Range kFarPlane{1, kScriptValueMax, true, false, " must lie above 1 (the near plane) and up to 1000000"};
constexpr Range kFurLayers{0, kMaxFurShells, false, false, " must lie in 0 to 1000"};
constexpr Range kCount{0, kScriptValueMax, false, false, " must be a whole number in 0 to 1000000"};

bool inside(float v, const Range& r) {
  return (r.lowOpen ? v > r.low : v >= r.low) && (r.highOpen ? v < r.high : v <= r.high);
}

// Reads the values after a keyword as a formatted scan of "keyword %f %d %s ..." does: the
// keyword must stand there exactly as written (lower case), then each value is read in turn
// until the line ends; a value that is not there leaves its variable as it was. A value that is
// there must be a whole word that is a number within its range: anything else is fatal, naming
// the file and line, so that no value the renderer cannot use is taken in silence.
class Values {
 public:
  explicit Values(const Line& l) : l_(l) {
    const std::size_t n = std::strlen(l.keyword);
    p_ = std::strncmp(l.text, l.keyword, n) == 0 ? l.text + n : nullptr;
  }
  bool ok() const { return p_ != nullptr; }

  Values& number(float& out, const Range& range = kAnyValue) {
    float v = 0;
    if (read(v, range)) out = v;
    return *this;
  }
  // A whole number; the timeline writes it with decimals ("100.000000").
  Values& integer(int& out, const Range& range = kAnyValue) {
    float v = 0;
    if (!read(v, range)) return *this;
    if (v != std::trunc(v)) refuse(l_, " is not a whole number", word_);
    out = int(v);
    return *this;
  }
  Values& word(Word& out) {
    if (!next()) return *this;
    std::memcpy(out, word_, sizeof word_);
    return *this;
  }

 private:
  // The next word into word_; false at the end of the line.
  bool next() {
    if (!p_) return false;
    while (std::isspace(static_cast<unsigned char>(*p_))) ++p_;
    std::size_t n = 0;
    while (p_[n] && !std::isspace(static_cast<unsigned char>(p_[n]))) ++n;
    if (n == 0) {
      p_ = nullptr;
      return false;
    }
    const std::size_t kept = std::min(n, kWordSize - 1);
    std::memcpy(word_, p_, kept);
    word_[kept] = '\0';
    p_ += n;
    return true;
  }
  bool read(float& v, const Range& range) {
    if (!next()) return false;
    char* end = nullptr;
    v = std::strtof(word_, &end);
    if (end == word_ || *end) refuse(l_, " is not a number", word_);
    if (!std::isfinite(v)) refuse(l_, " is not a finite number", word_);
    if (!inside(v, range)) refuse(l_, range.says, word_);
    return true;
  }

  const Line& l_;
  const char* p_;
  Word word_ = "";
};

// Every object of the open block: the listed meshes, lights or viewers, or the selected
// particle system.
template <typename T, typename Fn>
void forEachTarget(Scene3D& scene, Fn&& fn) {
  if constexpr (std::is_same_v<T, ParticleSystem>)
    fn(*scene.content.particleSystems[std::size_t(scene.script.currentParticleSystem)]);
  else if constexpr (std::is_same_v<T, Mesh>)
    for (Mesh* m : scene.script.meshes) fn(*m);
  else if constexpr (std::is_same_v<T, Light>)
    for (Light* light : scene.script.lights) fn(*light);
  else
    for (Viewer* v : scene.script.viewers) fn(*v);
}

// "keyword %f": a missing value leaves the field as it was (the keyword table refuses the line
// of a script that gives none).
template <typename T, float T::*field, const Range& range = kAnyValue>
void setNumber(const Line& l) {
  float v = 0;
  if (Values(l).number(v, range).ok()) forEachTarget<T>(l.scene, [v](T& o) { o.*field = v; });
}

template <typename T, std::int32_t T::*field, const Range& range>
void setInteger(const Line& l) {
  int v = 0;
  if (Values(l).integer(v, range).ok()) forEachTarget<T>(l.scene, [v](T& o) { o.*field = v; });
}

// "keyword %d": the flag is set by 1 or by no value at all.
template <typename T, bool T::*field>
void setFlag(const Line& l) {
  int v = 1;
  Values(l).integer(v);
  forEachTarget<T>(l.scene, [on = v == 1](T& o) { o.*field = on; });
}

// "keyword %f %f ...": N values, each missing one kFallback.
template <std::size_t N>
void readNumbers(const Line& l, float (&out)[N], float fallback) {
  std::fill(out, out + N, fallback);
  Values v(l);
  for (float& f : out) v.number(f);
}

template <typename T, std::size_t N, float (T::*field)[N], int kFallback>
void setNumbers(const Line& l) {
  float values[N];
  readNumbers(l, values, float(kFallback));
  forEachTarget<T>(l.scene, [&values](T& o) { std::copy(values, values + N, o.*field); });
}

// "keyword X Y Z" of a particle system: the components that are given, w = 1.
template <Vector ParticleSystem::*field>
void setVector(const Line& l) {
  forEachTarget<ParticleSystem>(l.scene, [&l](ParticleSystem& p) {
    Vector& out = p.*field;
    Values(l).number(out.x).number(out.y).number(out.z);
    out.w = 1;
  });
}

void setPositionVar(const Line& l) {
  forEachTarget<ParticleSystem>(l.scene, [&l](ParticleSystem& p) {
    Values(l).number(p.positionvar[0]).number(p.positionvar[1]).number(p.positionvar[2]);
  });
}

struct Mode {
  const char* word;
  std::int32_t value;
};

struct ModeWords {
  const Mode* modes;
  std::size_t count;
  const char* message;  // (word, scene) when the word is none of them
};

constexpr Mode kDrawModes[] = {{"normal", kDrawNormal}, {"add", kDrawAdd}, {"sub", kDrawSub},
                               {"mask", kDrawMask},     {"wire", kDrawWire}};
constexpr Mode kTextureEnvs[] = {{"puddle", kTextureEnvPuddle}, {"modulate", kTextureEnvModulate},
                                 {"decal", kTextureEnvDecal},   {"add", kTextureEnvAdd},
                                 {"dot3", kTextureEnvDot3},     {"emboss", kTextureEnvEmboss},
                                 {"refraction", kTextureEnvRefraction}};
constexpr Mode kMappings[] = {{"normal", kMappingNormal}, {"sphere", kMappingSphere}, {"screen", kMappingScreen}};

constexpr ModeWords kDrawModeWords{kDrawModes, std::size(kDrawModes), "Unknown drawMode %s for %s"};
constexpr ModeWords kTextureEnvWords{kTextureEnvs, std::size(kTextureEnvs), "Unknown textureenv mode %s for %s"};
constexpr ModeWords kMappingWords{kMappings, std::size(kMappings), "Unknown mapping mode %s for %s"};
constexpr ModeWords kMapping2Words{kMappings, std::size(kMappings), "Unknown mapping2 mode %s for %s"};

// The mode the word after the keyword names (ignoring case); fatal when none.
std::int32_t modeOf(const Line& l, const ModeWords& words) {
  Word word = "";
  Values(l).word(word);
  for (std::size_t i = 0; i < words.count; ++i)
    if (strcasecmp(word, words.modes[i].word) == 0) return words.modes[i].value;
  reportError(words.message, word, l.scene.name());
}

template <typename V, V Mesh::*field, const ModeWords& words>
void setMode(const Line& l) {
  const V mode = V(modeOf(l, words));
  forEachTarget<Mesh>(l.scene, [mode](Mesh& m) { m.*field = mode; });
}

// The renderer draws only the "add" environment; the others are refused here rather than at
// the mesh's first draw.
void setTextureEnv(const Line& l) {
  const std::int32_t env = modeOf(l, kTextureEnvWords);
  if (env != kTextureEnvAdd) reportError("Unknown textureEnvMode %d", env);
  forEachTarget<Mesh>(l.scene, [env](Mesh& m) { m.textureEnv = env; });
}

// "keyword NAME REPEAT": the texture NAME (repeat unless REPEAT is given and is not 1), or
// none without a name.
template <std::int32_t Mesh::*field>
void setTexture(const Line& l) {
  Word name = "";
  int repeat = 1;
  Values(l).word(name).integer(repeat);
  const std::int32_t texture = name[0] ? l.textures.get(name, repeat == 1) : kNoTexture;
  forEachTarget<Mesh>(l.scene, [texture](Mesh& m) { m.*field = texture; });
}

// Every frame draws each fur mesh's vertices once per shell: the scene's fur may ask for at most
// kScriptMaxFurVertices of them.
void checkFurWork(const Line& l) {
  std::size_t work = 0;
  for (const auto& m : l.scene.content.meshes)
    if (m->type == kObjectFurMesh)
      work += std::size_t(std::max({m->minLayers, m->maxLayers, 0})) * m->vertices.size();
  if (work <= kScriptMaxFurVertices) return;
  char value[64];
  std::snprintf(value, sizeof value, "%zu", work);
  refuse(l, " fur shell vertices: a scene's fur draws at most 262144 per frame", value);
}

void setFurLayers(const Line& l) {
  float layers[2] = {3, 30};
  Values(l).number(layers[0], kFurLayers).number(layers[1], kFurLayers);
  forEachTarget<Mesh>(l.scene, [&layers](Mesh& m) {
    m.minLayers = truncToInt(layers[0]);
    m.maxLayers = truncToInt(layers[1]);
  });
  checkFurWork(l);
}

void setWind(const Line& l) {
  float c[3];
  readNumbers(l, c, 0.0f);
  forEachTarget<Mesh>(l.scene, [&c](Mesh& m) { m.wind = Vector{c[0], c[1], c[2]}; });
}

void setFur(const Line& l) {
  forEachTarget<Mesh>(l.scene, [](Mesh& m) { m.type = kObjectFurMesh; });
  checkFurWork(l);
}

// A fixed field of view replaces the camera's animated one.
void setFov(const Line& l) {
  float v = 0;
  if (!Values(l).number(v, kFieldOfView).ok()) return;
  forEachTarget<Viewer>(l.scene, [v](Viewer& viewer) {
    viewer.fov = v;
    viewer.animations[kViewerSlotFov].reset();
  });
}

// The fog keywords set the scene's fog, whichever viewers the block lists.
Fog& fogOf(Scene3D& scene) {
  if (!scene.content.fog) scene.content.fog = std::make_unique<Fog>();
  return *scene.content.fog;
}

void setFogColor(const Line& l) {
  float c[3];
  readNumbers(l, c, 1.0f);
  std::copy(c, c + 3, fogOf(l.scene).color);
}

void setFogRange(const Line& l) {
  float range[2] = {100, 500};
  Values(l).number(range[0]).number(range[1]);
  if (range[0] >= range[1]) reportError("fogstart must be lower than fogend");
  Fog& fog = fogOf(l.scene);
  fog.start = range[0];
  fog.end = range[1];
}

// Every frame moves and draws each particle, a copy of one of its system's shapes: the maxima of
// all systems may come to at most ParticleSystem::kMaxRecords particles, and times the vertices
// of each system's largest shape (a light counts one) to at most kScriptMaxParticleVertices.
void checkParticleWork(const Line& l) {
  std::size_t particles = 0, vertices = 0;
  for (const auto& p : l.scene.content.particleSystems) {
    std::size_t largest = 1;
    for (int i = 0; i < p->shapeCount; ++i)
      if (const auto* mesh = dynamic_cast<const Mesh*>(p->shapes[std::size_t(i)]))
        largest = std::max(largest, mesh->vertices.size());
    if (p->shapeCount == 0) continue;  // makes no particles
    particles += std::size_t(p->maximum);
    vertices += std::size_t(p->maximum) * largest;
  }
  char value[64];
  std::snprintf(value, sizeof value, "%zu", particles);
  if (particles > std::size_t(ParticleSystem::kMaxRecords))
    refuse(l, " particles in all systems: a scene keeps at most 20000", value);
  std::snprintf(value, sizeof value, "%zu", vertices);
  if (vertices > kScriptMaxParticleVertices)
    refuse(l, " particle vertices (maximum times the largest shape): a scene draws at most 262144 per frame", value);
}

void addShape(const Line& l) {
  Word name = "";
  Values(l).word(name);
  Object3D& shape = l.scene.findObject(name);
  forEachTarget<ParticleSystem>(l.scene, [&shape](ParticleSystem& p) { p.addShape(shape); });
  checkParticleWork(l);
}

void setMaximum(const Line& l) {
  setInteger<ParticleSystem, &ParticleSystem::maximum, kCount>(l);
  checkParticleWork(l);
}

// "pattern" selects the name ignoring case; "prefix*" every name starting with prefix.
bool matchesPattern(const std::string& name, const char* pattern) {
  const char* star = std::strchr(pattern, '*');
  if (!star) return strcasecmp(name.c_str(), pattern) == 0;
  return strncasecmp(name.c_str(), pattern, std::size_t(star - pattern)) == 0;
}

template <typename T>
void findMatching(const std::vector<std::unique_ptr<T>>& objects, const char* pattern, std::vector<T*>& list) {
  list.clear();
  for (const auto& o : objects)
    if (matchesPattern(o->name, pattern)) list.push_back(o.get());
}

void loadMeshes(const Line& l) {
  Word name = "";
  Values(l).word(name);
  if (std::strchr(l.text, '.')) reportWarning("File extension found at %s::load3ds(%s)", l.scene.name(), name);
  if (l.scene.script.hasMeshFile)
    reportWarning("%s::loadScript(%s): load3ds given again: %s replaces every object read and set before",
                  l.scene.name(), l.file, name);
  l.scene.clear();
  l.scene.script.hasMeshFile = true;
  l.scene.script.hasParticleArray = false;  // clear dropped the systems
  loadMeshFile(name, l.scene.name(), l.scene.content, &l.textures);
  l.scene.collectActiveLights();
  l.scene.prepare();
}

// Opens a light or mesh block over the objects the line's pattern matches; none is fatal.
template <typename T>
void openMatchingBlock(const Line& l, const std::vector<std::unique_ptr<T>>& objects, std::vector<T*>& matched,
                       const char* kind, int state) {
  Word pattern = "";
  Values(l).word(pattern);
  findMatching(objects, pattern, matched);
  if (matched.empty()) reportError("%s: No matching %s for %s found", l.scene.name(), kind, pattern);
  l.scene.script.parseState = state;
}

void openLightBlock(const Line& l) {
  openMatchingBlock(l, l.scene.content.lights, l.scene.script.lights, "lights", kParseLightBlock);
}

void openMeshBlock(const Line& l) {
  openMatchingBlock(l, l.scene.content.meshes, l.scene.script.meshes, "meshes", kParseMeshBlock);
}

// A viewer pattern that matches none is accepted: the fog keywords still apply.
void openViewerBlock(const Line& l) {
  Word pattern = "";
  Values(l).word(pattern);
  findMatching(l.scene.content.viewers, pattern, l.scene.script.viewers);
  l.scene.script.parseState = kParseViewerBlock;
}

void createParticles(const Line& l) {
  int count = 0;
  Values(l).integer(count, kCount);
  if (count > kMaxParticleSystems)
    reportError("createparticles %d in %s::loadScript(%s): a scene holds 0 to %d particle systems", count,
                l.scene.name(), l.file, kMaxParticleSystems);
  auto& systems = l.scene.content.particleSystems;
  if (l.scene.script.hasParticleArray)
    reportWarning("%s::loadScript(%s): createparticles given again: %d new particle systems replace the %zu made "
                  "before", l.scene.name(), l.file, count, systems.size());
  for (const auto& p : systems) p->markShapes(false);  // their shapes are drawn as meshes again
  systems.clear();
  for (int i = 0; i < count; ++i) systems.push_back(std::make_unique<ParticleSystem>());
  l.scene.script.hasParticleArray = true;
  l.scene.script.currentParticleSystem = 0;
}

// The last system of that name, else the last one without a name, is the one a block addresses.
// "createparticles 0" makes an array without a free slot.
void openParticleBlock(const Line& l) {
  Scene3D& scene = l.scene;
  scene.script.parseState = kParseParticleBlock;
  const auto& systems = scene.content.particleSystems;
  if (!scene.script.hasParticleArray)
    reportError("Scene %s: Cannot set particle system parameters w/o particle system ;)", scene.name());
  Word name = "";
  Values(l).word(name);
  int selected = -1;
  for (std::size_t i = 0; i < systems.size(); ++i)
    if (strcasecmp(systems[i]->name.c_str(), name) == 0) selected = int(i);
  for (std::size_t i = 0; selected < 0 && i < systems.size(); ++i)
    if (systems[systems.size() - 1 - i]->name.empty()) selected = int(systems.size() - 1 - i);
  if (selected < 0) reportError("Scene %s: No more particle systems available. Please register more", scene.name());
  scene.script.currentParticleSystem = selected;
  if (!name[0]) reportError("Scene %s: You must give the particle system a name", scene.name());
  systems[std::size_t(selected)]->setName(name);
}

// Every keyword of every block: the block it belongs to, the keyword and what it sets. A line
// takes the longest keyword of its block that it begins with (ignoring case), so no keyword
// hides a longer one ("texture" and "texture2").
// A script's line gives the keyword at most `most` words (more are refused); keywords of one
// number need it (`least` 1), the others give missing values their defaults. The timeline's
// lines carry five numbers whatever the keyword takes, so only script lines are counted.
struct Keyword {
  std::int32_t block;
  const char* word;
  void (*set)(const Line& l);
  int least, most;
};

constexpr std::int32_t W = kParseWorld, L = kParseLightBlock, M = kParseMeshBlock, V = kParseViewerBlock,
                       P = kParseParticleBlock;

constexpr Keyword kKeywords[] = {
    {W, "load3ds", loadMeshes, 0, 1},
    {W, "light", openLightBlock, 0, 1},
    {W, "mesh", openMeshBlock, 0, 1},
    {W, "viewer", openViewerBlock, 0, 1},
    {W, "particle", openParticleBlock, 0, 1},
    {W, "createparticles", createParticles, 1, 1},

    {L, "lum", setNumber<Light, &Light::lum>, 1, 1},
    {L, "size", setNumber<Light, &Light::size>, 1, 1},
    {L, "color", setNumbers<Light, 3, &Light::color, 1>, 0, 3},
    {L, "active", setFlag<Light, &Light::active>, 0, 1},
    {L, "fostart", setNumber<Light, &Light::fostart>, 1, 1},

    {M, "lighted", setFlag<Mesh, &Mesh::lighted>, 0, 1},
    {M, "shininess", setNumber<Mesh, &Mesh::shininess>, 1, 1},
    {M, "shinestrength", setNumber<Mesh, &Mesh::shinestrength>, 1, 1},
    {M, "diffuse", setNumbers<Mesh, 4, &Mesh::diffuse, 1>, 0, 4},
    {M, "ambient", setNumbers<Mesh, 4, &Mesh::ambient, 1>, 0, 4},
    {M, "specular", setNumbers<Mesh, 4, &Mesh::specular, 1>, 0, 4},
    {M, "drawmode", setMode<std::uint8_t, &Mesh::drawMode, kDrawModeWords>, 0, 1},
    {M, "textureenv", setTextureEnv, 0, 1},
    {M, "texture2", setTexture<&Mesh::texture2>, 0, 2},
    {M, "texture", setTexture<&Mesh::texture>, 0, 2},
    {M, "opacity", setNumber<Mesh, &Mesh::opacity>, 1, 1},
    {M, "mapping2", setMode<std::int32_t, &Mesh::mapping2, kMapping2Words>, 0, 1},
    {M, "mapping", setMode<std::int32_t, &Mesh::mapping, kMappingWords>, 0, 1},
    {M, "twosided", setFlag<Mesh, &Mesh::twoSided>, 0, 1},
    {M, "furtexture", setTexture<&Mesh::furTexture>, 0, 2},
    {M, "furlayerscale", setNumber<Mesh, &Mesh::furLayerScale>, 1, 1},
    {M, "furlayers", setFurLayers, 0, 2},
    {M, "furrepeat", setNumbers<Mesh, 2, &Mesh::furRepeat, 3>, 0, 2},
    {M, "furscale", setFlag<Mesh, &Mesh::furScale>, 0, 1},
    {M, "wind", setWind, 0, 3},
    {M, "fur", setFur, 0, 0},
    {M, "uvscale2", setNumbers<Mesh, 3, &Mesh::uvScale2, 1>, 0, 3},
    {M, "uvscale", setNumbers<Mesh, 3, &Mesh::uvScale, 1>, 0, 3},

    {V, "fov", setFov, 1, 1},
    {V, "zmax", setNumber<Viewer, &Viewer::zmax, kFarPlane>, 1, 1},
    {V, "fogcolor", setFogColor, 0, 3},
    {V, "fogrange", setFogRange, 0, 2},

    {P, "lifetimevar", setNumber<ParticleSystem, &ParticleSystem::lifetimevar, kNotNegative>, 1, 1},
    {P, "lifetime", setNumber<ParticleSystem, &ParticleSystem::lifetime, kPositive>, 1, 1},
    {P, "gravity", setVector<&ParticleSystem::gravity>, 0, 3},
    {P, "velocity", setVector<&ParticleSystem::velocity>, 0, 3},
    {P, "positionvar", setPositionVar, 0, 3},
    {P, "maximum", setMaximum, 1, 1},
    {P, "generate", setNumber<ParticleSystem, &ParticleSystem::generate>, 1, 1},
    {P, "offset", setVector<&ParticleSystem::offset>, 0, 3},
    {P, "initfade", setNumber<ParticleSystem, &ParticleSystem::initfade>, 1, 1},
    {P, "fadeintime", setNumber<ParticleSystem, &ParticleSystem::fadeintime, kNotNegative>, 1, 1},
    {P, "minrot", setNumber<ParticleSystem, &ParticleSystem::minrot>, 1, 1},
    {P, "maxrot", setNumber<ParticleSystem, &ParticleSystem::maxrot>, 1, 1},
    {P, "addshape", addShape, 1, 1},
};

const Keyword* findKeyword(std::int32_t block, const char* line) {
  const Keyword* found = nullptr;
  std::size_t foundLength = 0;
  for (const Keyword& k : kKeywords) {
    const std::size_t n = std::strlen(k.word);
    if (k.block == block && n > foundLength && strncasecmp(line, k.word, n) == 0) found = &k, foundLength = n;
  }
  return found;
}

// Viewer and particle blocks report an unknown line as a mesh block does.
const char* blockWord(std::int32_t block) {
  return block == kParseWorld ? "world" : block == kParseLightBlock ? "light" : "mesh";
}

// Copies a script line into `out` as the interpreter takes it: leading blanks dropped, each "="
// a blank (with a warning), lower case.
void cleanLine(Scene3D& scene, const char* text, std::size_t length, char (&out)[kScriptLineMax + 1]) {
  while (length > 0 && (*text == ' ' || *text == '\t')) ++text, --length;
  std::memcpy(out, text, length);
  out[length] = '\0';
  for (const char* c = std::strchr(out, '='); c; c = std::strchr(c + 1, '='))
    reportWarning("%s: loadScript found = in line '%s'", scene.name(), out);
  std::replace(out, out + length, '=', ' ');
  for (char* c = out; *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
}

// The words after the keyword, counted against what it takes.
void countValues(const Line& l, const Keyword& k) {
  int words = 0;
  for (const char* p = l.text + std::strlen(k.word); *p;) {
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (!*p) break;
    ++words;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
  }
  if (words < k.least) refuse(l, "a value is missing", "");
  if (words <= k.most) return;
  char count[16], why[64];
  std::snprintf(count, sizeof count, "%d", words);
  std::snprintf(why, sizeof why, " values given, it takes at most %d", k.most);
  refuse(l, why, count);
}

void interpret(Scene3D& scene, const char* line, const char* fileName, int lineNumber, TextureLookup& textures) {
  const std::int32_t block = scene.script.parseState;
  if (block < kParseWorld || block > kParseParticleBlock)
    reportError("Unknown state in %s::loadScript(%s)", scene.name(), fileName);
  if (block != kParseWorld && line[0] == '{') return;
  if (block != kParseWorld && line[0] == '}') {
    scene.script.parseState = kParseWorld;
    return;
  }
  const Keyword* keyword = findKeyword(block, line);
  if (!keyword)
    reportError("Unknown %s command %s in %s::loadScript(%s)", blockWord(block), line, scene.name(), fileName);
  const Line l{scene, line, keyword->word, fileName, lineNumber, textures};
  if (lineNumber > 0) countValues(l, *keyword);
  keyword->set(l);
}

}  // namespace

void interpretLine(Scene3D& scene, const char* line, const char* fileName, TextureLookup& textures) {
  interpret(scene, line, fileName, 0, textures);
}

void loadScript(Scene3D& scene, const char* file, TextureLookup& textures) {
  if (scene.scriptName == file) return;
  std::vector<unsigned char> bytes;
  if (!Pak_readAll(file, bytes)) reportError("%s::loadScript(%s) file not found", scene.name(), file);
  scene.script.parseState = kParseWorld;
  // Lines end at a carriage return or a line feed; line numbers count the line feeds.
  const char* text = reinterpret_cast<const char*>(bytes.data());
  const std::size_t size = bytes.size();
  int lineNumber = 1, blockLine = 0;
  for (std::size_t start = 0; start < size;) {
    std::size_t end = start;
    while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
    if (end - start > std::size_t(kScriptLineMax))
      reportError("%s::loadScript(%s): line %d is longer than %d characters", scene.name(), file, lineNumber,
                  kScriptLineMax);
    char line[kScriptLineMax + 1];
    cleanLine(scene, text + start, end - start, line);
    const bool inBlock = scene.script.parseState != kParseWorld;
    if (line[0] && std::strncmp(line, "//", 2) != 0) interpret(scene, line, file, lineNumber, textures);
    if (!inBlock && scene.script.parseState != kParseWorld) blockLine = lineNumber;
    if (end < size && text[end] == '\n') ++lineNumber;
    start = end + 1;
  }
  // Otherwise the timeline's first command for the scene would fail, naming neither file nor block.
  if (scene.script.parseState != kParseWorld)
    reportError("%s::loadScript(%s): the block opened at line %d is not closed with }", scene.name(), file, blockLine);
  scene.scriptName = file;
}
