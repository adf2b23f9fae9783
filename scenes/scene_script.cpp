// The scene-script interpreter.
#include "scenes/scene_script.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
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
  Scene3DStudio& scene;
  const char* text;
  const char* file;
  TextureLookup& textures;
};

bool is(const char* line, const char* keyword) { return strncasecmp(line, keyword, std::strlen(keyword)) == 0; }

struct Mode {
  const char* word;
  std::int32_t value;
};

constexpr Mode kDrawModes[] = {{"normal", kDrawNormal}, {"add", kDrawAdd}, {"sub", kDrawSub},
                               {"mask", kDrawMask},     {"wire", kDrawWire}};
constexpr Mode kTextureEnvs[] = {{"puddle", kTextureEnvPuddle}, {"modulate", kTextureEnvModulate},
                                 {"decal", kTextureEnvDecal},   {"add", kTextureEnvAdd},
                                 {"dot3", kTextureEnvDot3},     {"emboss", kTextureEnvEmboss},
                                 {"refraction", kTextureEnvRefraction}};
constexpr Mode kMappings[] = {{"normal", kMappingNormal}, {"sphere", kMappingSphere}, {"screen", kMappingScreen}};

// The mode the word after `keyword` names (ignoring case); fatal `message` (word, scene) when none.
template <std::size_t N>
std::int32_t modeOf(const Line& l, const char* keyword, const Mode (&modes)[N], const char* message) {
  Word word = "";
  Values(l.text, keyword).word(word);
  for (const Mode& m : modes)
    if (strcasecmp(word, m.word) == 0) return m.value;
  reportError(message, word, l.scene.name());
}

// "keyword NAME REPEAT": the texture NAME (repeat unless REPEAT is given and is not 1), or
// none without a name.
std::int32_t textureOf(const Line& l, const char* keyword) {
  Word name = "";
  int repeat = 1;
  Values(l.text, keyword).word(name).integer(repeat);
  return name[0] ? l.textures.get(name, repeat == 1) : kNoTexture;
}

// "keyword %d": the flag is set by 1 or by no value at all.
bool flagOf(const Line& l, const char* keyword) {
  int v = 1;
  Values(l.text, keyword).integer(v);
  return v == 1;
}

// "keyword %f %f ...": n values, each missing one `fallback`.
template <std::size_t N>
void numbersOf(const Line& l, const char* keyword, float (&out)[N], float fallback) {
  std::fill(out, out + N, fallback);
  Values v(l.text, keyword);
  for (float& f : out) v.number(f);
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

[[noreturn]] void unknown(const Line& l, const char* what) {
  reportError("Unknown %s command %s in %s::loadScript(%s)", what, l.text, l.scene.name(), l.file);
}

Fog& fogOf(Scene3DStudio& scene) {
  if (!scene.content.fog) scene.content.fog = std::make_unique<Fog>();
  return *scene.content.fog;
}

void loadMeshes(const Line& l) {
  Word name = "";
  Values(l.text, "load3ds").word(name);
  if (std::strchr(l.text, '.')) reportWarning("File extension found at %s::load3ds(%s)", l.scene.name(), name);
  l.scene.clear();
  loadMeshFile(name, l.scene.name(), l.scene.content, &l.textures);
  l.scene.collectActiveLights();
  l.scene.prepare();
}

void createParticles(const Line& l) {
  int count = 0;
  Values(l.text, "createparticles").integer(count);
  if (count < 0 || count > kMaxParticleSystems)
    reportError("createparticles %d in %s::loadScript(%s): a scene holds 0 to %d particle systems", count,
                l.scene.name(), l.file, kMaxParticleSystems);
  auto& systems = l.scene.content.particleSystems;
  systems.clear();
  for (int i = 0; i < count; ++i) systems.push_back(std::make_unique<ParticleSystem>());
  l.scene.script.currentParticleSystem = 0;
}

// The last system of that name, else the last one without a name, is the one a block addresses.
void selectParticleSystem(const Line& l) {
  Scene3DStudio& scene = l.scene;
  scene.script.parseState = kParseParticleBlock;
  const auto& systems = scene.content.particleSystems;
  if (systems.empty())
    reportError("Scene %s: Cannot set particle system parameters w/o particle system ;)", scene.name());
  Word name = "";
  Values(l.text, "particle").word(name);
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

void worldCommand(const Line& l) {
  Scene3DStudio& scene = l.scene;
  ScriptState& s = scene.script;
  Word pattern = "";
  if (is(l.text, "load3ds")) {
    loadMeshes(l);
  } else if (is(l.text, "light")) {
    Values(l.text, "light").word(pattern);
    findMatching(scene.content.lights, pattern, s.lights);
    if (s.lights.empty()) reportError("%s: No matching lights for %s found", scene.name(), pattern);
    s.parseState = kParseLightBlock;
  } else if (is(l.text, "mesh")) {
    Values(l.text, "mesh").word(pattern);
    findMatching(scene.content.meshes, pattern, s.meshes);
    if (s.meshes.empty()) reportError("%s: No matching meshes for %s found", scene.name(), pattern);
    s.parseState = kParseMeshBlock;
  } else if (is(l.text, "viewer")) {
    Values(l.text, "viewer").word(pattern);
    findMatching(scene.content.viewers, pattern, s.viewers);
    s.parseState = kParseViewerBlock;
  } else if (is(l.text, "particle")) {
    selectParticleSystem(l);
  } else if (is(l.text, "createparticles")) {
    createParticles(l);
  } else {
    reportError("Unknown world command %s in %s::loadScript(%s)", l.text, scene.name(), l.file);
  }
}

void lightCommand(const Line& l) {
  const char* t = l.text;
  auto each = [&l](auto set) {
    for (Light* light : l.scene.script.lights) set(*light);
  };
  float v = 0;
  if (is(t, "lum")) {
    if (Values(t, "lum").number(v).ok()) each([v](Light& x) { x.lum = v; });
  } else if (is(t, "size")) {
    if (Values(t, "size").number(v).ok()) each([v](Light& x) { x.size = v; });
  } else if (is(t, "color")) {
    float c[3];
    numbersOf(l, "color", c, 1.0f);
    each([&c](Light& x) { std::copy(c, c + 3, x.color); });
  } else if (is(t, "active")) {
    const bool on = flagOf(l, "active");
    each([on](Light& x) { x.active = on; });
  } else if (is(t, "fostart")) {
    if (Values(t, "fostart").number(v).ok()) each([v](Light& x) { x.fostart = v; });
  } else {
    unknown(l, "light");
  }
}

// Material, texture and mapping keywords; false when the line is none of them.
bool materialCommand(const Line& l) {
  const char* t = l.text;
  auto each = [&l](auto set) {
    for (Mesh* mesh : l.scene.script.meshes) set(*mesh);
  };
  float v = 0;
  float c[4];
  if (is(t, "lighted")) {
    const bool on = flagOf(l, "lighted");
    each([on](Mesh& m) { m.lighted = on; });
  } else if (is(t, "shininess")) {
    if (Values(t, "shininess").number(v).ok()) each([v](Mesh& m) { m.shininess = v; });
  } else if (is(t, "shinestrength")) {
    if (Values(t, "shinestrength").number(v).ok()) each([v](Mesh& m) { m.shinestrength = v; });
  } else if (is(t, "diffuse")) {
    numbersOf(l, "diffuse", c, 1.0f);
    each([&c](Mesh& m) { std::copy(c, c + 4, m.diffuse); });
  } else if (is(t, "ambient")) {
    numbersOf(l, "ambient", c, 1.0f);
    each([&c](Mesh& m) { std::copy(c, c + 4, m.ambient); });
  } else if (is(t, "specular")) {
    numbersOf(l, "specular", c, 1.0f);
    each([&c](Mesh& m) { std::copy(c, c + 4, m.specular); });
  } else if (is(t, "drawmode")) {
    const auto mode = std::uint8_t(modeOf(l, "drawmode", kDrawModes, "Unknown drawMode %s for %s"));
    each([mode](Mesh& m) { m.drawMode = mode; });
  } else if (is(t, "textureenv")) {
    const std::int32_t env = modeOf(l, "textureenv", kTextureEnvs, "Unknown textureenv mode %s for %s");
    each([env](Mesh& m) { m.textureEnv = env; });
  } else if (is(t, "texture2")) {
    const std::int32_t tex = textureOf(l, "texture2");
    each([tex](Mesh& m) { m.texture2 = tex; });
  } else if (is(t, "texture")) {
    const std::int32_t tex = textureOf(l, "texture");
    each([tex](Mesh& m) { m.texture = tex; });
  } else if (is(t, "opacity")) {
    if (Values(t, "opacity").number(v).ok()) each([v](Mesh& m) { m.opacity = v; });
  } else if (is(t, "mapping2")) {
    const std::int32_t mapping = modeOf(l, "mapping2", kMappings, "Unknown mapping2 mode %s for %s");
    each([mapping](Mesh& m) { m.mapping2 = mapping; });
  } else if (is(t, "mapping")) {
    const std::int32_t mapping = modeOf(l, "mapping", kMappings, "Unknown mapping mode %s for %s");
    each([mapping](Mesh& m) { m.mapping = mapping; });
  } else if (is(t, "twosided")) {
    const bool on = flagOf(l, "twosided");
    each([on](Mesh& m) { m.twoSided = on; });
  } else {
    return false;
  }
  return true;
}

// Fur and texture-scale keywords; false when the line is none of them.
bool furCommand(const Line& l) {
  const char* t = l.text;
  auto each = [&l](auto set) {
    for (Mesh* mesh : l.scene.script.meshes) set(*mesh);
  };
  float v = 0;
  float c[3];
  if (is(t, "furtexture")) {
    const std::int32_t tex = textureOf(l, "furtexture");
    each([tex](Mesh& m) { m.furTexture = tex; });
  } else if (is(t, "furlayerscale")) {
    if (Values(t, "furlayerscale").number(v).ok()) each([v](Mesh& m) { m.furLayerScale = v; });
  } else if (is(t, "furlayers")) {
    float layers[2] = {3, 30};
    Values(t, "furlayers").number(layers[0]).number(layers[1]);
    each([&layers](Mesh& m) {
      m.minLayers = truncToInt(layers[0]);
      m.maxLayers = truncToInt(layers[1]);
    });
  } else if (is(t, "furrepeat")) {
    float repeat[2];
    numbersOf(l, "furrepeat", repeat, 3.0f);
    each([&repeat](Mesh& m) { std::copy(repeat, repeat + 2, m.furRepeat); });
  } else if (is(t, "furscale")) {
    const bool on = flagOf(l, "furscale");
    each([on](Mesh& m) { m.furScale = on; });
  } else if (is(t, "wind")) {
    numbersOf(l, "wind", c, 0.0f);
    each([&c](Mesh& m) { m.wind = Vector{c[0], c[1], c[2]}; });
  } else if (is(t, "fur")) {
    each([](Mesh& m) { m.type = kObjectFurMesh; });
  } else if (is(t, "uvscale2")) {
    numbersOf(l, "uvscale2", c, 1.0f);
    each([&c](Mesh& m) { std::copy(c, c + 3, m.uvScale2); });
  } else if (is(t, "uvscale")) {
    numbersOf(l, "uvscale", c, 1.0f);
    each([&c](Mesh& m) { std::copy(c, c + 3, m.uvScale); });
  } else {
    return false;
  }
  return true;
}

void meshCommand(const Line& l) {
  if (!materialCommand(l) && !furCommand(l)) unknown(l, "mesh");
}

// The fog keywords set the scene's fog, whichever viewers the block lists.
void viewerCommand(const Line& l) {
  const char* t = l.text;
  float v = 0;
  if (is(t, "fov")) {
    if (!Values(t, "fov").number(v).ok()) return;
    for (Viewer* viewer : l.scene.script.viewers) {
      viewer->fov = v;
      viewer->animations[kViewerSlotFov].reset();
    }
  } else if (is(t, "zmax")) {
    if (!Values(t, "zmax").number(v).ok()) return;
    for (Viewer* viewer : l.scene.script.viewers) viewer->zmax = v;
  } else if (is(t, "fogcolor")) {
    float c[3];
    numbersOf(l, "fogcolor", c, 1.0f);
    std::copy(c, c + 3, fogOf(l.scene).color);
  } else if (is(t, "fogrange")) {
    float range[2] = {100, 500};
    Values(t, "fogrange").number(range[0]).number(range[1]);
    if (!(range[0] < range[1])) reportError("fogstart must be lower than fogend");
    Fog& fog = fogOf(l.scene);
    fog.start = range[0];
    fog.end = range[1];
  } else {
    unknown(l, "mesh");
  }
}

// "keyword X Y Z": the vector's components that are given.
void vectorOf(const Line& l, const char* keyword, Vector& out) {
  Values(l.text, keyword).number(out.x).number(out.y).number(out.z);
  out.w = 1;
}

void positionVarOf(const Line& l, ParticleSystem& p) {
  Values(l.text, "positionvar").number(p.positionvar[0]).number(p.positionvar[1]).number(p.positionvar[2]);
}

void addShape(const Line& l, ParticleSystem& p) {
  Word name = "";
  Values(l.text, "addshape").word(name);
  p.addShape(l.scene.findObject(name));
}

void particleCommand(const Line& l) {
  const char* t = l.text;
  ParticleSystem& p = *l.scene.content.particleSystems[std::size_t(l.scene.script.currentParticleSystem)];
  if (is(t, "lifetimevar")) Values(t, "lifetimevar").number(p.lifetimevar);
  else if (is(t, "lifetime")) Values(t, "lifetime").number(p.lifetime);
  else if (is(t, "gravity")) vectorOf(l, "gravity", p.gravity);
  else if (is(t, "velocity")) vectorOf(l, "velocity", p.velocity);
  else if (is(t, "positionvar")) positionVarOf(l, p);
  else if (is(t, "maximum")) Values(t, "maximum").integer(p.maximum);
  else if (is(t, "generate")) Values(t, "generate").number(p.generate);
  else if (is(t, "offset")) vectorOf(l, "offset", p.offset);
  else if (is(t, "initfade")) Values(t, "initfade").number(p.initfade);
  else if (is(t, "fadeintime")) Values(t, "fadeintime").number(p.fadeintime);
  else if (is(t, "minrot")) Values(t, "minrot").number(p.minrot);
  else if (is(t, "maxrot")) Values(t, "maxrot").number(p.maxrot);
  else if (is(t, "addshape")) addShape(l, p);
  else unknown(l, "mesh");
}

void blockCommand(const Line& l, void (*command)(const Line&)) {
  if (l.text[0] == '{') return;
  if (l.text[0] == '}') {
    l.scene.script.parseState = kParseWorld;
    return;
  }
  command(l);
}

// Copies a script line into `out` as the interpreter takes it: leading blanks dropped, each "="
// a blank (with a warning), lower case.
void cleanLine(Scene3DStudio& scene, const char* text, std::size_t length, char (&out)[kScriptLineMax + 1]) {
  while (length > 0 && (*text == ' ' || *text == '\t')) ++text, --length;
  std::memcpy(out, text, length);
  out[length] = '\0';
  for (const char* c = std::strchr(out, '='); c; c = std::strchr(c + 1, '='))
    reportWarning("%s: loadScript found = in line '%s'", scene.name(), out);
  std::replace(out, out + length, '=', ' ');
  for (char* c = out; *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
}

}  // namespace

void interpretLine(Scene3DStudio& scene, const char* line, const char* fileName, TextureLookup& textures) {
  const Line l{scene, line, fileName, textures};
  switch (scene.script.parseState) {
    case kParseWorld: return worldCommand(l);
    case kParseLightBlock: return blockCommand(l, lightCommand);
    case kParseMeshBlock: return blockCommand(l, meshCommand);
    case kParseViewerBlock: return blockCommand(l, viewerCommand);
    case kParseParticleBlock: return blockCommand(l, particleCommand);
    default: reportError("Unknown state in %s::loadScript(%s)", scene.name(), fileName);
  }
}

void loadScript(Scene3DStudio& scene, const char* file, TextureLookup& textures) {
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
