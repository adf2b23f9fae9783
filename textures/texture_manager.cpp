// The texture registry: lookup, loading from description files, masks, grabs and release.
#include "textures/texture_manager.h"

#include <strings.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/float_convert.h"
#include "core/report.h"
#include "pak/pak.h"
#include "textures/screen_grab.h"
#include "textures/texture_generator.h"
#include "textures/texture_pixel_math.h"
#include "textures/texture_upload.h"

namespace {

std::unique_ptr<TextureManager> theManager;

// Each byte is cast to unsigned char before tolower, so characters above 127 never reach tolower
// as a negative argument.
void lowerInPlace(char* name) {
  for (char* c = name; *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
}

std::string withSuffix(const char* name, const char* suffix) { return std::string(name) + suffix; }

// Where a source is, weighted so that location decides first and kind second.
int rankOf(const char* name, const char* extension, int kind) {
  // Pak_locate's -1 for a missing file makes the rank negative for kinds 0 to 2, so any rank below
  // 0 means the file is absent. For example, a ".tex" at location 1 ranks 6 and a ".jpg" at
  // location 0 ranks 1.
  return 4 * Pak_locate(withSuffix(name, extension).c_str()) + kind;
}

// Runs `fn` on a modifiable copy of a constant name; names of timeline texts fit the stack, so
// per-frame calls (bitmaps, grabs) do not allocate.
template <typename Fn>
int withCopy(const char* name, Fn fn) {
  const std::size_t length = std::char_traits<char>::length(name);
  char local[256];
  // The strict test leaves room for the terminator in the 256-byte buffer. Longer names fall back
  // to a heap vector.
  if (length < sizeof local) {
    std::copy(name, name + length + 1, local);
    return fn(local);
  }
  std::vector<char> copy(name, name + length + 1);
  return fn(copy.data());
}

}  // namespace

TextureManager& TextureManager::instance() {
  if (!theManager) theManager = std::make_unique<TextureManager>();
  return *theManager;
}

void TextureManager::destroyInstance() {
  if (!theManager) return;
  // The OpenGL textures are deleted while the records still hold their names.
  theManager->releaseAll();
  theManager.reset();
}

const Texture* TextureManager::texture(int position) const {
  // Any position outside 0 .. count - 1, negatives included, yields null instead of indexing the
  // array.
  return position >= 0 && position < count_ ? textures_[position].get() : nullptr;
}

int TextureManager::find(const char* name, bool repeat) const {
  // This is a linear scan. The same name with the other repeat setting is a separate entry, so
  // both can be registered side by side.
  for (int i = 0; i < count_; ++i) {
    const Texture& t = *textures_[i];
    if (t.repeat() == repeat && strcasecmp(t.name().c_str(), name) == 0) return int(t.glName());
  }
  return -1;
}

int TextureManager::get(char* name, bool repeat) {
  const int found = find(name, repeat);
  return found >= 0 ? found : load(name, repeat);
}

int TextureManager::get(const char* name, bool repeat) {
  const int found = find(name, repeat);
  return found >= 0 ? found : load(name, repeat);
}

int TextureManager::load(char* name, bool repeat) {
  // Lower-casing first gives every source lookup and the stored name one spelling.
  lowerInPlace(name);
  const int bitmap = rankOf(name, ".bmp", 0);
  const int jpeg = rankOf(name, ".jpg", 1);
  const int description = rankOf(name, ".tex", 2);
  if (bitmap < 0 && jpeg < 0 && description < 0) return -1;
  // Only the description is generated below. A BMP or JPG that outranks it is reported as
  // unsupported.
  if (bitmap > jpeg && bitmap > description) reportError("%s: BMP not supported in 64k", name);
  if (jpeg > description) reportError("%s: JPG not supported in 64k", name);

  Texture& texture = registerTexture(name);
  generateDescription(texture, name);
  uploadTexture(texture, repeat);
  texture.setRepeat(repeat);
  // registerTexture gave the record the OpenGL name count_ + 1, so the incremented count equals
  // that name, which find later returns.
  return ++count_;
}

int TextureManager::load(const char* name, bool repeat) {
  // load writes into its name, so a constant name is lowercased on a copy.
  return withCopy(name, [&](char* n) { return load(n, repeat); });
}

Texture& TextureManager::registerTexture(const char* name) {
  if (count_ >= kMaxTextures)
    reportError("Too many textures: %s would be number %d, only %d fit", name, count_ + 1,
                kMaxTextures);
  // count_ is not advanced here. load and grab each increment it themselves once the texture is
  // filled.
  textures_[count_] = std::make_unique<Texture>(unsigned(count_ + 1));
  return *textures_[count_];
}

void TextureManager::generateDescription(Texture& texture, const char* name) {
  texture.setWidth(kTextureSize);
  texture.setHeight(kTextureSize);
  const std::string file = withSuffix(name, ".tex");
  if (Pak_locate(file.c_str()) < 0) reportError("Texture %s not found", file.c_str());
  TextureGenerator& generator = TextureGenerator::instance();
  generator.generate(texture, file.c_str(), kTextureSize, kTextureSize, true);

  const std::string mask = withSuffix(name, "_mask.tex");
  if (Pak_locate(mask.c_str()) > 0) {
    // The colour image is saved before the mask generation overwrites the pixels. alphaFromMask
    // then combines the two over size / 4 pixels, and the swap puts the colour image back into the
    // texture.
    std::vector<std::uint8_t> colour = texture.pixels();
    generator.generate(texture, mask.c_str(), kTextureSize, kTextureSize, true);
    alphaFromMask(colour.data(), texture.pixels().data(), colour.size() / 4);
    texture.pixels().swap(colour);
  }
  texture.setName(name);
}

int TextureManager::grab(char* name, int x, int y, int width, int height, bool reuse, float pixelScale) {
  int position = -1;
  // Searching from the newest record backwards picks the latest record of a name. Unlike find,
  // repeat is not compared here.
  for (int i = count_ - 1; i >= 0 && position < 0; --i)
    if (strcasecmp(textures_[i]->name().c_str(), name) == 0) position = i;
  lowerInPlace(name);

  const bool isNew = position < 0;
  if (isNew) {
    position = count_;
    Texture& fresh = registerTexture(name);
    fresh.setWidth(width);
    fresh.setHeight(height);
    fresh.allocatePixels(fresh.width(), fresh.height());
  }
  Texture& texture = *textures_[position];
  // An existing target keeps its size, because its pixel store was allocated only when it was
  // first registered.
  if (!isNew && (texture.width() != width || texture.height() != height))
    reportError("Attempted to grab %dx%d into %dx%d texture", width, height, texture.width(),
                texture.height());
  texture.setRepeat(true);
  // a new texture has no image to overwrite yet, so its first copy always defines one
  const auto scaled = [pixelScale](int v) { return truncToInt(float(v) * pixelScale); };
  copyFrameBufferToTexture(texture.glName(), scaled(x), scaled(y), scaled(width), scaled(height), reuse && !isNew);
  texture.setName(name);
  if (isNew) ++count_;
  return position;
}

int TextureManager::grab(const char* name, int x, int y, int width, int height, bool reuse, float pixelScale) {
  return withCopy(name, [&](char* n) { return grab(n, x, y, width, height, reuse, pixelScale); });
}

void TextureManager::releaseAll() {
  std::vector<unsigned> names;
  // All names are gathered first, so deleteTextures gets them in one call before the records are
  // reset.
  for (int i = 0; i < count_; ++i) names.push_back(textures_[i]->glName());
  deleteTextures(names);
  for (auto& t : textures_) t.reset();
  count_ = 0;
}
