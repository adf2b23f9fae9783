// The scene-script interpreter.
#include "scenes/scene_script.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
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

// Reads the values after a keyword as a formatted scan of "keyword %f %d %s ..." does: the
// keyword must stand there exactly as written (lower case), then each value is read in turn
// until one is not there. A value that is not read leaves its variable as it was.
class Values {
 public:
  Values(const char* line, const char* keyword) {
    const std::size_t n = std::strlen(keyword);
    p_ = std::strncmp(line, keyword, n) == 0 ? line + n : nullptr;
  }
  bool ok() const { return p_ != nullptr; }

  Values& number(float& out) {
    if (!p_) return *this;
    char* end = nullptr;
    const float v = std::strtof(p_, &end);
    if (end == p_) return fail();
    out = v;
    p_ = end;
    return *this;
  }
  Values& integer(int& out) {
    if (!p_) return *this;
    char* end = nullptr;
    const long v = std::strtol(p_, &end, 10);
    if (end == p_) return fail();
    out = int(std::clamp<long>(v, INT_MIN, INT_MAX));
    p_ = end;
    return *this;
  }
  Values& word(Word& out) {
    if (!p_) return *this;
    while (std::isspace(static_cast<unsigned char>(*p_))) ++p_;
    std::size_t n = 0;
    while (p_[n] && !std::isspace(static_cast<unsigned char>(p_[n]))) ++n;
    if (n == 0) return fail();
    const std::size_t kept = std::min(n, kWordSize - 1);
    std::memcpy(out, p_, kept);
    out[kept] = '\0';
    p_ += n;
    return *this;
  }

 private:
  Values& fail() {
    p_ = nullptr;
    return *this;
  }
  const char* p_;
};

struct Line {
  Scene3D& scene;
  const char* text;
  const char* keyword;  // the keyword the line begins with, as the table writes it
  const char* file;
  TextureLookup& textures;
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

// "keyword %f": a missing value leaves the field as it was.
template <typename T, float T::*field>
void setNumber(const Line& l) {
  float v = 0;
  if (Values(l.text, l.keyword).number(v).ok()) forEachTarget<T>(l.scene, [v](T& o) { o.*field = v; });
}

template <typename T, std::int32_t T::*field>
void setInteger(const Line& l) {
  int v = 0;
  if (Values(l.text, l.keyword).integer(v).ok()) forEachTarget<T>(l.scene, [v](T& o) { o.*field = v; });
}

// "keyword %d": the flag is set by 1 or by no value at all.
template <typename T, bool T::*field>
void setFlag(const Line& l) {
  int v = 1;
  Values(l.text, l.keyword).integer(v);
  forEachTarget<T>(l.scene, [on = v == 1](T& o) { o.*field = on; });
}

// "keyword %f %f ...": N values, each missing one kFallback.
template <std::size_t N>
void readNumbers(const Line& l, float (&out)[N], float fallback) {
  std::fill(out, out + N, fallback);
  Values v(l.text, l.keyword);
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
    Values(l.text, l.keyword).number(out.x).number(out.y).number(out.z);
    out.w = 1;
  });
}

void setPositionVar(const Line& l) {
  forEachTarget<ParticleSystem>(l.scene, [&l](ParticleSystem& p) {
    Values(l.text, l.keyword).number(p.positionvar[0]).number(p.positionvar[1]).number(p.positionvar[2]);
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
  Values(l.text, l.keyword).word(word);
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
  Values(l.text, l.keyword).word(name).integer(repeat);
  const std::int32_t texture = name[0] ? l.textures.get(name, repeat == 1) : kNoTexture;
  forEachTarget<Mesh>(l.scene, [texture](Mesh& m) { m.*field = texture; });
}

void setFurLayers(const Line& l) {
  float layers[2] = {3, 30};
  Values(l.text, l.keyword).number(layers[0]).number(layers[1]);
  forEachTarget<Mesh>(l.scene, [&layers](Mesh& m) {
    m.minLayers = truncToInt(layers[0]);
    m.maxLayers = truncToInt(layers[1]);
  });
}

void setWind(const Line& l) {
  float c[3];
  readNumbers(l, c, 0.0f);
  forEachTarget<Mesh>(l.scene, [&c](Mesh& m) { m.wind = Vector{c[0], c[1], c[2]}; });
}

void setFur(const Line& l) {
  forEachTarget<Mesh>(l.scene, [](Mesh& m) { m.type = kObjectFurMesh; });
}

// A fixed field of view replaces the camera's animated one.
void setFov(const Line& l) {
  float v = 0;
  if (!Values(l.text, l.keyword).number(v).ok()) return;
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
  Values(l.text, l.keyword).number(range[0]).number(range[1]);
  if (!(range[0] < range[1])) reportError("fogstart must be lower than fogend");
  Fog& fog = fogOf(l.scene);
  fog.start = range[0];
  fog.end = range[1];
}

void addShape(const Line& l) {
  Word name = "";
  Values(l.text, l.keyword).word(name);
  Object3D& shape = l.scene.findObject(name);
  forEachTarget<ParticleSystem>(l.scene, [&shape](ParticleSystem& p) { p.addShape(shape); });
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
  Values(l.text, l.keyword).word(name);
  if (std::strchr(l.text, '.')) reportWarning("File extension found at %s::load3ds(%s)", l.scene.name(), name);
  l.scene.clear();
  loadMeshFile(name, l.scene.name(), l.scene.content, &l.textures);
  l.scene.collectActiveLights();
  l.scene.prepare();
}

void openLightBlock(const Line& l) {
  Word pattern = "";
  Values(l.text, l.keyword).word(pattern);
  findMatching(l.scene.content.lights, pattern, l.scene.script.lights);
  if (l.scene.script.lights.empty()) reportError("%s: No matching lights for %s found", l.scene.name(), pattern);
  l.scene.script.parseState = kParseLightBlock;
}

void openMeshBlock(const Line& l) {
  Word pattern = "";
  Values(l.text, l.keyword).word(pattern);
  findMatching(l.scene.content.meshes, pattern, l.scene.script.meshes);
  if (l.scene.script.meshes.empty()) reportError("%s: No matching meshes for %s found", l.scene.name(), pattern);
  l.scene.script.parseState = kParseMeshBlock;
}

// A viewer pattern that matches none is accepted: the fog keywords still apply.
void openViewerBlock(const Line& l) {
  Word pattern = "";
  Values(l.text, l.keyword).word(pattern);
  findMatching(l.scene.content.viewers, pattern, l.scene.script.viewers);
  l.scene.script.parseState = kParseViewerBlock;
}

void createParticles(const Line& l) {
  int count = 0;
  Values(l.text, l.keyword).integer(count);
  if (count < 0 || count > kMaxParticleSystems)
    reportError("createparticles %d in %s::loadScript(%s): a scene holds 0 to %d particle systems", count,
                l.scene.name(), l.file, kMaxParticleSystems);
  auto& systems = l.scene.content.particleSystems;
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
  Values(l.text, l.keyword).word(name);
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
struct Keyword {
  std::int32_t block;
  const char* word;
  void (*set)(const Line& l);
};

constexpr std::int32_t W = kParseWorld, L = kParseLightBlock, M = kParseMeshBlock, V = kParseViewerBlock,
                       P = kParseParticleBlock;

constexpr Keyword kKeywords[] = {
    {W, "load3ds", loadMeshes},
    {W, "light", openLightBlock},
    {W, "mesh", openMeshBlock},
    {W, "viewer", openViewerBlock},
    {W, "particle", openParticleBlock},
    {W, "createparticles", createParticles},

    {L, "lum", setNumber<Light, &Light::lum>},
    {L, "size", setNumber<Light, &Light::size>},
    {L, "color", setNumbers<Light, 3, &Light::color, 1>},
    {L, "active", setFlag<Light, &Light::active>},
    {L, "fostart", setNumber<Light, &Light::fostart>},

    {M, "lighted", setFlag<Mesh, &Mesh::lighted>},
    {M, "shininess", setNumber<Mesh, &Mesh::shininess>},
    {M, "shinestrength", setNumber<Mesh, &Mesh::shinestrength>},
    {M, "diffuse", setNumbers<Mesh, 4, &Mesh::diffuse, 1>},
    {M, "ambient", setNumbers<Mesh, 4, &Mesh::ambient, 1>},
    {M, "specular", setNumbers<Mesh, 4, &Mesh::specular, 1>},
    {M, "drawmode", setMode<std::uint8_t, &Mesh::drawMode, kDrawModeWords>},
    {M, "textureenv", setTextureEnv},
    {M, "texture2", setTexture<&Mesh::texture2>},
    {M, "texture", setTexture<&Mesh::texture>},
    {M, "opacity", setNumber<Mesh, &Mesh::opacity>},
    {M, "mapping2", setMode<std::int32_t, &Mesh::mapping2, kMapping2Words>},
    {M, "mapping", setMode<std::int32_t, &Mesh::mapping, kMappingWords>},
    {M, "twosided", setFlag<Mesh, &Mesh::twoSided>},
    {M, "furtexture", setTexture<&Mesh::furTexture>},
    {M, "furlayerscale", setNumber<Mesh, &Mesh::furLayerScale>},
    {M, "furlayers", setFurLayers},
    {M, "furrepeat", setNumbers<Mesh, 2, &Mesh::furRepeat, 3>},
    {M, "furscale", setFlag<Mesh, &Mesh::furScale>},
    {M, "wind", setWind},
    {M, "fur", setFur},
    {M, "uvscale2", setNumbers<Mesh, 3, &Mesh::uvScale2, 1>},
    {M, "uvscale", setNumbers<Mesh, 3, &Mesh::uvScale, 1>},

    {V, "fov", setFov},
    {V, "zmax", setNumber<Viewer, &Viewer::zmax>},
    {V, "fogcolor", setFogColor},
    {V, "fogrange", setFogRange},

    {P, "lifetimevar", setNumber<ParticleSystem, &ParticleSystem::lifetimevar>},
    {P, "lifetime", setNumber<ParticleSystem, &ParticleSystem::lifetime>},
    {P, "gravity", setVector<&ParticleSystem::gravity>},
    {P, "velocity", setVector<&ParticleSystem::velocity>},
    {P, "positionvar", setPositionVar},
    {P, "maximum", setInteger<ParticleSystem, &ParticleSystem::maximum>},
    {P, "generate", setNumber<ParticleSystem, &ParticleSystem::generate>},
    {P, "offset", setVector<&ParticleSystem::offset>},
    {P, "initfade", setNumber<ParticleSystem, &ParticleSystem::initfade>},
    {P, "fadeintime", setNumber<ParticleSystem, &ParticleSystem::fadeintime>},
    {P, "minrot", setNumber<ParticleSystem, &ParticleSystem::minrot>},
    {P, "maxrot", setNumber<ParticleSystem, &ParticleSystem::maxrot>},
    {P, "addshape", addShape},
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

}  // namespace

void interpretLine(Scene3D& scene, const char* line, const char* fileName, TextureLookup& textures) {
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
  keyword->set(Line{scene, line, keyword->word, fileName, textures});
}

void loadScript(Scene3D& scene, const char* file, TextureLookup& textures) {
  if (scene.scriptName == file) return;
  std::vector<unsigned char> bytes;
  if (!Pak_readAll(file, bytes)) reportError("%s::loadScript(%s) file not found", scene.name(), file);
  scene.script.parseState = kParseWorld;
  // Lines end at a carriage return or a line feed; line numbers count the line feeds.
  const char* text = reinterpret_cast<const char*>(bytes.data());
  const std::size_t size = bytes.size();
  int lineNumber = 1;
  for (std::size_t start = 0; start < size;) {
    std::size_t end = start;
    while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
    if (end - start > std::size_t(kScriptLineMax))
      reportError("%s::loadScript(%s): line %d is longer than %d characters", scene.name(), file, lineNumber,
                  kScriptLineMax);
    char line[kScriptLineMax + 1];
    cleanLine(scene, text + start, end - start, line);
    if (line[0] && std::strncmp(line, "//", 2) != 0) interpretLine(scene, line, file, textures);
    if (end < size && text[end] == '\n') ++lineNumber;
    start = end + 1;
  }
  scene.scriptName = file;
}
