// Golden hashes of the texture operations: every byte the generator produces is pinned, so a
// faster rewrite of an operation cannot change a picture unnoticed. The hashes were recorded
// from the straightforward implementation; a deliberate change of an operation's result must
// record them again (the failure message prints the new value).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "core/crt_random.h"
#include "tests/support/source_files.h"
#include "textures/texture_generator.h"
#include "textures/texture_operations.h"
#include "tools/texture_source.h"

namespace {

// FNV-1a, 64 bits.
struct Fnv {
  // FNV-1a's 64-bit offset basis; a hash of no bytes stays at this value.
  std::uint64_t h = 14695981039346656037ull;
  void add(const std::uint8_t* bytes, std::size_t n) {
    // XOR first, then multiply by the FNV prime; swapping the two steps would change every
    // recorded hash.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  }
  void add(std::uint32_t v) {
    // Split into bytes low first, so the hash does not depend on the host's byte order.
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                               std::uint8_t(v >> 24)};
    add(b, 4);
  }
};


// Inputs with the features the operations treat specially: noise in every byte, smooth ramps,
// runs of equal pixels from a palette of extremes, grey pixels.
void fillInputs(TextureGenerator& g) {
  // A fixed seed, so the inputs, and with them every hash below, repeat on each run. Every draw
  // below counts: reordering the next() calls changes all inputs and invalidates every recorded
  // hash.
  CrtRandom random(2024);
  const int w = g.width(), h = g.height();
  const std::size_t n = g.pixelCount() * 4;
  for (int b : {0, 4, 5})
    for (std::size_t i = 0; i < n; ++i) g.buffer(b)[i] = std::uint8_t(random.next() >> 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = g.buffer(1) + (std::size_t(y) * w + x) * 4;
      // Coordinate ramps wrap modulo 256 through the uint8_t conversion; for example x = 100, y =
      // 0 gives 300, stored as 44.
      px[0] = std::uint8_t(x * 3 + y), px[1] = std::uint8_t(x ^ y), px[2] = std::uint8_t(y * 5);
      px[3] = std::uint8_t(x);
    }
  const std::uint8_t palette[] = {0, 1, 2, 127, 128, 200, 254, 255};
  std::uint8_t run[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < n; i += 4) {
    // About one pixel in four starts a new run colour, and about a third of those make red, green
    // and blue equal.
    if (random.next() % 4 == 0) {
      for (int c = 0; c < 4; ++c) run[c] = palette[random.next() % 8];
      if (random.next() % 3 == 0) run[1] = run[2] = run[0];
    }
    std::copy(run, run + 4, g.buffer(2) + i);
    // Buffer 3 is grey in RGB, with an alpha from a separate draw.
    const std::uint8_t grey = std::uint8_t(random.next() >> 4);
    std::uint8_t* px = g.buffer(3) + i;
    px[0] = px[1] = px[2] = grey;
    px[3] = std::uint8_t(random.next() >> 7);
  }
}

// Parameters past those an operation reads stay zero; the hash is the expected value across all
// valid sizes.
struct OpCase {
  int code;
  float p[10];
  std::uint64_t hash;
};

// Used to feed an infinite parameter to an operation.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each case runs at every size it is valid for; its hash covers all six buffers and the random
// state after the operation, at every size in turn.
const OpCase kOpCases[] = {
    {0, {0, 16, 7, 256, 1}, 0x3c4e6d8cab0bef49ull},
    {0, {1, 1, 0, 256, 0}, 0xe3d360e79956c1eaull},
    {0, {2, 2, 3, 128, 0}, 0x4fa474745a512ba6ull},
    {0, {5, 256, 9, 256, 1}, 0x38ccd84b65f6d6c8ull},
    {0, {0, 4, -5, 0, 1}, 0x7b28c127bf751dd7ull},
    {0, {3, 8, 0, 100, 1}, 0xb5850b070e49c419ull},
    {0, {4, 32, 5, -7, 0.5f}, 0x5d047a5067ff6ce1ull},
    {2, {0, 64, 7, 256, 119, 8, 1}, 0x80542c9e67231071ull},
    {2, {1, 16, 3, 256, 128, 4, 0}, 0x28a2977b1bcbecd6ull},
    {2, {5, 32, 0, 200, 300, 20, 1}, 0x1f573a293ef62afeull},
    {2, {2, 1, 4, 256, 128, 8, 0}, 0xc7fa05389d229b24ull},
    {2, {3, 8, 2, 256, -5, 3, 1}, 0x5e39c432f8987f61ull},
    {2, {4, 256, 6, 256, 255, 12, 0}, 0xdbd332373872a782ull},
    {3, {0, 1}, 0x787212480f3ce85aull},
    {3, {1, 1.1f}, 0x654a1d34235f323eull},
    {3, {2, -0.5f}, 0x6b58b50840327e80ull},
    {3, {5, 0}, 0x455fd0b495626ab2ull},
    {3, {3, 1e38f}, 0x3069cda5dba078b1ull},
    {4, {0, 10, 20, 30}, 0xa59921b225b534cfull},
    {4, {5, -1, 300, 255.9f}, 0x4a39481bc7bc2cffull},
    {5, {0, 32, 32, 255, 255, 255}, 0xc0f1d9d415c9c447ull},
    {5, {1, 3, 7, 1, 2, 3, 4, 5, 6}, 0x6864f6adcf27300bull},
    {5, {2, -5, 9, 9, 8, 7, 300, -2, 0}, 0x5e7e0578619efbecull},
    {5, {3, 1000, 1, 40, 200, 255, 10, 20, 60}, 0xba2d08bc57526fe9ull},
    {6, {0, 9, 16, 1}, 0x836289229a39da45ull},
    {6, {1, 3, 5, 0}, 0x27ebf5b02eaa3310ull},
    {6, {2, 0, 0, 0}, 0xf95c5f5d0793a79dull},
    {6, {3, -4, -2, 1}, 0x57af1021df6603e3ull},
    {6, {5, 77, 1, 1}, 0xfc8f9ee77b2d6b3dull},
    {10, {0, 1, 2, 1, 1}, 0x5f0b16701b9a91d9ull},
    {10, {0, 0, 0, 3, -1}, 0x8a2d9edda88786f7ull},
    {10, {5, 2, 5, 1, 1}, 0xdd40619ed78b9eb1ull},
    {10, {2, 3, 4, -1, 2}, 0xed060bf4f26a851eull},
    {10, {1, 4, 1, 0.7f, 1.9f}, 0x38b08a8b694e271aull},
    {11, {0, 1, 2, 1, 1}, 0xd8d5573292c7003cull},
    {11, {2, 2, 2, 3, 2}, 0x95c59918b9aa4b24ull},
    {11, {0, 5, 5, -1, 1}, 0xc707c57eec8ef062ull},
    {11, {1, 3, 4, 0.5f, 7}, 0x9099e0443e2de0c2ull},
    {12, {0, 1, 2}, 0xf936c4de5bcb9afcull},
    {12, {5, 0, 5}, 0x63f50025033f6fdcull},
    {12, {2, 2, 2}, 0x167d354d765c3e38ull},
    {20, {0, 1, 2, 2, 2}, 0x636960cf383b42b3ull},
    {20, {1, 1, -1, 3, 0}, 0xc7406f165057c94eull},
    {20, {5, 0, 1, 1, 1}, 0x9b8a4b899b61abfeull},
    {21, {0, 1, 1, 0, 2}, 0xde2eff5e1864d4c6ull},
    {21, {2, 2, 3, 2, 1}, 0xd5f24bbbc0289226ull},
    {21, {2, 5, -1, 1, 1}, 0x20ecee94fce124bull},
    {21, {3, 4, 1, 2, 2}, 0xcc2b10c0034f48e6ull},
    {21, {0, 0, 0, 1, 0}, 0xe42abd00629dc64full},
    {21, {1, 3, 7, 5, 3}, 0x81b32c408cf849d4ull},
    {22, {0, 1, -20, 5, 30}, 0xcce45b23a02507full},
    {22, {1, 1, 300, -300, 0}, 0x4d8395dca5cf86efull},
    {22, {5, 2, 1, 2, 3}, 0xc5e5627bc2ec01feull},
    {23, {0, 1, 40, 0, 20}, 0x663d9a71dd38bdf7ull},
    {23, {2, 3, -400, 1, -10}, 0x9bd608beaa1c5e99ull},
    {23, {2, 2, 720, -1, 300}, 0xe239e0ec3cd95650ull},
    {23, {3, 4, 10, 0, 0}, 0x6d6ecc5344d65f38ull},
    {23, {5, 0, -30, 0, 0}, 0x2a4d56ee3d07816eull},
    {23, {0, 1, 359, 0, 0}, 0x73c8c41141b68a92ull},
    {23, {1, 2, 200, 1, -100}, 0x6ac0d11e426d74a9ull},
    {30, {0, 1}, 0x1db40ff1b7d32e74ull},
    {30, {2, 2}, 0xd42255ed0db2ca37ull},
    {30, {5, 3}, 0x91b449b5328c8ec7ull},
    {31, {0, 1}, 0x36c0db73201609fdull},
    {31, {2, 2}, 0xeca7fe877e0bf27full},
    {31, {5, 5}, 0x9cf3f8ad10f6a848ull},
    {31, {3, 0}, 0x7ed943fce6e1c94cull},
    {33, {0, 1}, 0xf3222570eb811514ull},
    {33, {2, 2}, 0x59c44441e5d51f5dull},
    {33, {5, 4}, 0x449f4f9be3922c2dull},
    {34, {0, 1}, 0x1049e43855efaaa3ull},
    {34, {2, 2}, 0x852b51a3b48688b8ull},
    {34, {5, 4}, 0x878efa7aedb42ce6ull},
    {35, {0, 1}, 0xda7e568485984eb9ull},
    {35, {2, 2}, 0xb84a4632d1747c94ull},
    {35, {5, 4}, 0x299bb158037a6d21ull},
    {36, {0, 1}, 0x7ae4109feb97f0dcull},
    {36, {2, 2}, 0x8549db2cfeab8f8aull},
    {36, {5, 4}, 0x6efe27dab103fe8aull},
    {37, {0, 1, 24}, 0xc97f45c37094073bull},
    {37, {2, 2, 0}, 0xf08e7adb0b83efafull},
    {37, {1, 3, 1}, 0x25264e70264b2766ull},
    {37, {5, 5, 300}, 0xecf7f791b00a9b60ull},
    {37, {0, 0, 2047}, 0xc162bb52ca768428ull},
    {37, {3, 1, 2}, 0x304a0f4e9ab8c974ull},
    {38, {0, 1, 40}, 0x981ea9d54e2d8b12ull},
    {38, {2, 2, 0}, 0x96adbf063a9b26f3ull},
    {38, {1, 3, -20}, 0xb6b030f0163d65e6ull},
    {38, {5, 1, 128}, 0x486405d80228034dull},
    {38, {3, 3, 200}, 0xd9d561ce0f38af75ull},
    {38, {0, 4, 16}, 0x1d67b20611352590ull},
    {42, {0, 1, 2, 0.05f, 0.05f}, 0xe47e007aec974507ull},
    {42, {1, 2, 1, -0.3f, 0.7f}, 0xdb9eb89814a3b549ull},
    {42, {2, 0, 2, 3.5f, -2.25f}, 0x5adfd1ae69ada005ull},
    {42, {5, 1, 5, 0.02f, 0.02f}, 0xbdbbc46cf0690b21ull},
    {42, {0, 5, 1, 1000, 1e-3f}, 0x9aa9f7d307138400ull},
    {42, {3, 0, 4, 1e9f, 0}, 0x3a3975c13e4b4dcdull},
    {42, {0, 1, 2, kInf, 0}, 0x690348708ad7e68cull},
    {44, {0, 1, 3, 4}, 0xf400ca28b6de51fdull},
    {44, {2, 2, 0, 5}, 0xff20347e8e5b86deull},
    {44, {5, 1, 9, 16}, 0x7428b599b09396ull},
    {44, {1, 3, 7, -20}, 0x75be5f5e27801034ull},
    {44, {0, 4, 1, 30}, 0xd03bbfd08335d5a3ull},
    {45, {0, 1, 17, 9}, 0x4f2fcc6dc7c00fc8ull},
    {45, {2, 2, -3, -1000}, 0x98a699667320904bull},
    {45, {5, 5, 3e9f, 0.5f}, 0x2b98c654a3af12cdull},
    {45, {3, 1, 0, 0}, 0x2e21fa49dffba060ull},
    {47, {0, 1, 2000}, 0xf10f09400aa490e9ull},
    {47, {2, 2, 32}, 0x4865df2033a524e5ull},
    {47, {5, 3, -100.5f}, 0xb0426c573fb7afafull},
    {47, {1, 1, 0}, 0xd1056c6e78f377a9ull},
    {47, {0, 4, 1e20f}, 0x926d953f64ad24bbull},
    {50, {0, 1}, 0x96efd944eba6a01full},
    {50, {2, 2}, 0xd1bca4ebea3ec2f8ull},
    {50, {5, 5}, 0xcce5eb9d051a8072ull},
    {51, {0, 1}, 0xf071817a485b422bull},
    {51, {2, 2}, 0x8266e717a1630f9cull},
    {51, {5, 5}, 0x2627b72564c0c25dull},
};

// The sizes include non-square and one-pixel-wide shapes. The hash runs on across sizes in this
// order, so reordering or changing the list invalidates every recorded value.
TEST(TextureGolden, EveryOperationOnFixedInputs) {
  const int sizes[][2] = {{256, 256}, {64, 32}, {8, 16}, {1, 4}, {2, 1}};
  for (const OpCase& c : kOpCases) {
    const TextureOperation* op = findTextureOperation(c.code);
    ASSERT_NE(op, nullptr) << c.code;
    Fnv hash;
    int runs = 0;
    for (const auto& size : sizes) {
      // A size is skipped when checkTextureOperation reports a problem there, such as a step that
      // does not divide it.
      if (!checkTextureOperation(c.code, c.p, size[0], size[1]).empty()) continue;
      // A fresh generator per size: prepare sets the size, then inputs and a fixed random state
      // are set before the operation runs.
      TextureGenerator g;
      g.prepare(size[0], size[1]);
      fillInputs(g);
      g.setRandomState(0x12345u);
      op->run(g, c.p);
      // All buffers are hashed, not only the operation's target, so writes outside it are caught;
      // the random state is hashed too, so a change in the number of draws also shows.
      for (int b = 0; b < kTextureBuffers; ++b) hash.add(g.buffer(b), g.pixelCount() * 4);
      hash.add(g.randomState());
      ++runs;
    }
    // Without this, a case valid at no size would hash nothing and be compared only against the
    // offset basis.
    EXPECT_GT(runs, 0) << op->name;
    // Prints the first seven parameters and the actual hash in hex, ready to be recorded if the
    // change was meant.
    EXPECT_EQ(hash.h, c.hash) << op->name << " {" << c.p[0] << ", " << c.p[1] << ", " << c.p[2]
                              << ", " << c.p[3] << ", " << c.p[4] << ", " << c.p[5] << ", "
                              << c.p[6] << "} actual 0x" << std::hex << hash.h;
  }
}

// The starter library as it stood when the hashes were taken (a frozen copy, so editing the
// production's textures does not touch this test).
TEST(TextureGolden, StarterLibrary) {
  // Each file is compiled from text with compileTextureSource, generated at 256x256, and only the
  // output pixels are hashed.
  const struct {
    const char* file;
    std::uint64_t hash;
  } cases[] = {
      {"clouds.tex.txt", 0x5ef4094ea5b56ffdull},
      {"dome.tex.txt", 0x868f934731b70188ull},
      {"fog.tex.txt", 0x9147cbe00267e0caull},
      {"grabbed.tex.txt", 0xa35aa7a159f82325ull},
      {"hair.tex.txt", 0x794201366dd948a2ull},
      {"hair_mask.tex.txt", 0x8822c1bfd7777373ull},
      {"lamp.tex.txt", 0xb4580bf25070cf2dull},
      {"metal.tex.txt", 0x2c326dbc37f93ce7ull},
      {"sky.tex.txt", 0x6271c944de3bc821ull},
      {"stone.tex.txt", 0x28a43199c54d8924ull},
      {"street.tex.txt", 0xa95e5c4f66c3d89bull},
      {"tunnel.tex.txt", 0x6523c3f9ac67d523ull},
      {"white.tex.txt", 0x9ea8483515962325ull},
  };
  std::vector<std::uint8_t> out(256 * 256 * 4);
  for (const auto& c : cases) {
    // The root comes from GDE_SOURCE_DIR when set, otherwise from the build.
    const std::string path = sourceDir() + "/tests/textures/golden/" + c.file;
    const CompileResult r = compileTextureSource(readFile(path), path);
    // ASSERT ends the whole test at the first file that fails to compile or generate.
    ASSERT_TRUE(r.errors.empty()) << c.file;
    TextureGenerator g;
    ASSERT_EQ(g.generate(r.bytes.data(), r.bytes.size(), 256, 256, out.data()), "") << c.file;
    Fnv hash;
    hash.add(out.data(), out.size());
    EXPECT_EQ(hash.h, c.hash) << c.file << " actual 0x" << std::hex << hash.h;
  }
}

}  // namespace
