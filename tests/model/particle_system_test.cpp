// Particle systems without OpenGL: the birth carry, the maximum, fading, spin, motion, the order
// of random draws, record reuse, determinism and the fatal errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/light.h"
#include "model/mesh.h"
#include "model/particle_system.h"
#include "tests/model/model_expect.h"

namespace {

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

// A system with one mesh shape that flies straight and lives exactly `lifetime` seconds.
struct Emitter {
  // drop is declared before system, so it is built first and destroyed last, and the shape the
  // system refers to lives as long as the system.
  Mesh drop;
  ParticleSystem system;
  // A fixed seed makes every run draw the same random sequence.
  CrtRandom random{1};

  // A zero lifetime spread and zero velocity spread make each particle live exactly lifetime
  // seconds and fly straight.
  Emitter() {
    system.addShape(drop);
    system.lifetimevar = 0;
    for (float& v : system.velocityVar) v = 0;
  }
  // now is advanced before each update, so update gets the time at the end of the frame together
  // with the frame's length.
  void run(int frames, float dt, float& now) {
    for (int i = 0; i < frames; ++i) system.update(now += dt, dt, random);
  }
};

// 15 per second over 0.05 s frames gives 0.75 births per frame. The carry goes 0.75 (none born),
// then 1.5 (one born, 0.5 left), then 1.25 (a second, 0.25 left), then 1.0 (a third, 0 left), then
// 0.75 again.
TEST(ParticleSystem, BirthsCarryTheirFractionFromFrameToFrame) {
  Emitter e;
  e.system.generate = 15;
  const struct {
    int live;
    float carry;
  } frames[] = {{0, 0.75f}, {1, 0.5f}, {2, 0.25f}, {3, 0.0f}, {3, 0.75f}};
  float now = 0;
  for (const auto& f : frames) {
    e.run(1, 0.05f, now);
    EXPECT_EQ(e.system.liveCount, f.live);
    EXPECT_NEAR(e.system.emitCarry, f.carry, 1e-5f);
  }
}

// Covers a zero, negative or NaN rate and a zero or negative maximum: none may be born, and no
// record may be allocated.
TEST(ParticleSystem, NothingIsBornWithoutARateOrAMaximum) {
  const struct {
    float generate;
    int maximum;
  } cases[] = {{0, 100}, {-20, 100}, {50, 0}, {50, -3}, {NAN, 100}};
  for (const auto& c : cases) {
    Emitter e;
    e.system.generate = c.generate;
    e.system.maximum = c.maximum;
    float now = 0;
    e.run(20, 0.1f, now);
    EXPECT_EQ(e.system.liveCount, 0) << c.generate << " " << c.maximum;
    EXPECT_TRUE(e.system.particles.empty());
  }
}

// With the maximum alive, births wait until particles die; dead records are reused, so the
// records never outnumber the maximum and never move once it is reached.
TEST(ParticleSystem, MaximumHoldsAndDeadRecordsAreReused) {
  // 100 per second over 0.1 s frames wants 10 births a frame, 50 in five frames, but the maximum
  // is 40.
  Emitter e;
  e.system.maximum = 40;
  e.system.generate = 100;
  e.system.lifetime = 1;
  float now = 0;
  e.run(5, 0.1f, now);  // 50 wanted, 40 born
  EXPECT_EQ(e.system.liveCount, 40);
  // The buffer address is kept to prove later that the records were never reallocated.
  const Particle* records = e.system.particles.data();
  // Lifetime is 1 s, so at 0.9 s every particle is still alive and each wanted birth waits.
  e.run(4, 0.1f, now);  // all still alive: none born
  EXPECT_EQ(e.system.liveCount, 40);
  EXPECT_EQ(e.system.particles.size(), 40u);
  // Forty more frames let particles die after their second, and their records take the new births
  // in place.
  e.run(40, 0.1f, now);
  EXPECT_EQ(e.system.liveCount, 40);
  EXPECT_EQ(e.system.particles.size(), 40u);
  EXPECT_EQ(e.system.particles.data(), records);
}

// Record 1 is killed by hand and liveCount is lowered to match. Of the next two births, the first
// refills record 1 and only the second is appended, giving 4 records.
TEST(ParticleSystem, FirstDeadRecordTakesTheNextBirth) {
  Emitter e;
  e.system.generate = 0;
  e.system.emit(3, 0, e.random);
  e.system.particles[1].alive = false;
  e.system.liveCount = 2;
  e.system.emit(2, 0, e.random);
  EXPECT_EQ(e.system.particles.size(), 4u);
  for (const Particle& p : e.system.particles) EXPECT_TRUE(p.alive);
  EXPECT_EQ(e.system.liveCount, 4);
}

// The production's rain: born at 0, in by 2.0 per second for half a second, then out by 1/3.3.
TEST(ParticleSystem, RainFadesInThenOut) {
  Emitter e;
  e.system.lifetime = 4;
  e.system.lifetimevar = 0.2f;
  e.system.initfade = 1;
  e.system.fadeintime = 0.5f;
  e.system.generate = 0;
  e.system.emit(1, 0, e.random);
  Particle& p = e.system.particles[0];
  p.deathTime = 4;  // the spread of the lifetime set aside
  EXPECT_EQ(p.alpha, 0);
  // 0.25 s of fading in at 2.0 per second brings alpha from 0 to 0.5.
  e.system.update(0.25f, 0.25f, e.random);
  EXPECT_NEAR(p.alpha, 0.5f, 1e-6f);
  e.system.update(0.5f, 0.25f, e.random);  // 3.5 left: not more than lifetime - fadeintime
  EXPECT_NEAR(p.alpha, 0.5f - 0.25f / 3.3f, 1e-6f);
  // A further full second of fading out: the total fall since 0.25 s is now 1.25 / 3.3.
  e.system.update(1.5f, 1.0f, e.random);
  EXPECT_NEAR(p.alpha, 0.5f - 1.25f / 3.3f, 1e-6f);
}

// With no fade-in time set, alpha starts at the share of the lifetime still left times initfade.
// With the Emitter's zero spread, death comes at 12 for a birth at 10, so alpha is (12 - 10) / 2 ×
// 0.8 = 0.8.
TEST(ParticleSystem, WithoutFadeInAParticleStartsAtItsShareOfTheLifetime) {
  Emitter e;
  e.system.lifetime = 2;
  e.system.initfade = 0.8f;
  e.system.generate = 0;
  e.system.emit(1, 10, e.random);
  const Particle& p = e.system.particles[0];
  EXPECT_NEAR(p.alpha, (p.deathTime - 10) / 2 * 0.8f, 1e-6f);
}

// Alpha is clamped to 0..1 for drawing, and NaN maps to 0.
TEST(ParticleSystem, AlphaIsClampedForDrawing) {
  EXPECT_EQ(particleAlpha(1.4f), 1.0f);
  EXPECT_EQ(particleAlpha(-0.3f), 0.0f);
  EXPECT_EQ(particleAlpha(0.25f), 0.25f);
  EXPECT_EQ(particleAlpha(NAN), 0.0f);
}

// When minrot equals maxrot, spin takes that value exactly, and a zero spin also leaves the start
// angle at 0. Each update of 0.5 s adds 0.5 × spin to the angle, and the axis stays a unit vector.
TEST(ParticleSystem, SpinRates) {
  const struct {
    float minrot, maxrot;
    bool turns;
  } cases[] = {{0, 0, false}, {1.5f, 1.5f, true}};
  for (const auto& c : cases) {
    Emitter e;
    e.system.minrot = c.minrot;
    e.system.maxrot = c.maxrot;
    e.system.generate = 0;
    e.system.emit(5, 0, e.random);
    for (Particle& p : e.system.particles) {
      const float before = p.angle;
      EXPECT_EQ(p.spin, c.minrot);
      if (!c.turns) {
        EXPECT_EQ(before, 0);
      }
      EXPECT_NEAR(p.axis.length(), 1, 1e-5f);
      e.system.update(0, 0.5f, e.random);
      EXPECT_NEAR(p.angle, before + 0.5f * c.minrot, 1e-5f);
    }
  }
}

// Spin stays within [minrot, maxrot], and the start angle within [-pi, pi).
TEST(ParticleSystem, SpinLiesBetweenTheRates) {
  Emitter e;
  e.system.minrot = -1;
  e.system.maxrot = 2;
  e.system.generate = 0;
  e.system.emit(200, 0, e.random);
  for (const Particle& p : e.system.particles) {
    EXPECT_GE(p.spin, -1.0f);
    EXPECT_LE(p.spin, 2.0f);
    EXPECT_GE(p.angle, -3.1415927f);
    EXPECT_LT(p.angle, 3.1415927f);
  }
}

// Position moves with the velocity from before the step; then gravity changes the velocity.
TEST(ParticleSystem, ParticlesMoveUnderGravity) {
  Emitter e;
  e.system.offset = {10, 20, 30};
  e.system.velocity = {0, 100, -50};
  e.system.gravity = {0, -100, 0};
  e.system.generate = 0;
  e.system.emit(1, 0, e.random);
  // Half a second: y is 20 + 100 × 0.5 = 70 and z is 30 - 50 × 0.5 = 5, while gravity then lowers
  // the y velocity to 100 - 100 × 0.5 = 50.
  e.system.update(0.5f, 0.5f, e.random);
  const Particle& p = e.system.particles[0];
  expectNear(p.position, {10, 70, 5});
  expectNear(p.velocity, {0, 50, -50});
}

// Per particle: lifetime; velocity z, y, x; position z, y, x; the shape; for a mesh the axis
// z, y, x, then angle and spin. Lights take no axis, angle or spin.
TEST(ParticleSystem, RandomValuesAreDrawnInTheFixedOrder) {
  Mesh mesh;
  Light light;
  ParticleSystem system;
  system.addShape(mesh);
  system.addShape(light);
  system.lifetime = 3;
  system.lifetimevar = 0.5f;
  system.velocityVar[0] = 1, system.velocityVar[1] = 2, system.velocityVar[2] = 3;
  system.positionvar[0] = 10, system.positionvar[1] = 20, system.positionvar[2] = 30;
  system.minrot = 0.5f;
  system.maxrot = 2.5f;
  // expected shares random's seed and replays the draws in the documented order; the final next()
  // comparison shows emit drew nothing beyond them.
  CrtRandom random(7), expected(7);
  system.emit(8, 1, random);
  for (const Particle& p : system.particles) {
    // Death time is birth time 1 plus lifetime 3 plus a draw spread by lifetimevar.
    EXPECT_EQ(p.deathTime, 1 + 3 + randomSpread(expected, 0.5f));
    const float vz = randomSpread(expected, 3), vy = randomSpread(expected, 2), vx = randomSpread(expected, 1);
    EXPECT_EQ(p.velocity.x, vx);
    EXPECT_EQ(p.velocity.y, 100 + vy);
    EXPECT_EQ(p.velocity.z, vz);
    const float pz = randomSpread(expected, 30), py = randomSpread(expected, 20), px = randomSpread(expected, 10);
    expectNear(p.position, {px, py, pz}, 0);
    // Shapes are chosen by next() % 2 over the two added shapes; a light ends the draws for its
    // particle.
    EXPECT_EQ(p.shape, system.shapes[std::size_t(expected.next() % 2)]);
    if (p.shape == &light) continue;
    const float az = randomSpread(expected, 1), ay = randomSpread(expected, 1), ax = randomSpread(expected, 1);
    Vector axis{ax, ay, az};
    axis.normalize();
    expectNear(p.axis, axis, 0);
    EXPECT_EQ(p.angle, randomSpread(expected, 3.1415927f));
    // Spin is minrot plus the absolute value of a draw spread by maxrot - minrot (2.5 - 0.5 = 2).
    EXPECT_EQ(p.spin, 0.5f + std::fabs(randomSpread(expected, 2.0f)));
  }
  EXPECT_EQ(random.next(), expected.next());
}

// Over 100000 draws the lowest value reaches exactly -1 while the highest stays below 1, so the
// spread includes -v but never reaches v.
TEST(ParticleSystem, RandomSpreadCoversMinusVToV) {
  CrtRandom random(1);
  float lowest = 1, highest = -1;
  for (int i = 0; i < 100000; ++i) {
    const float v = randomSpread(random, 1);
    lowest = std::fmin(lowest, v), highest = std::fmax(highest, v);
  }
  EXPECT_FLOAT_EQ(lowest, -1.0f);
  EXPECT_FLOAT_EQ(highest, 0.9998f);
}

// Two runs with the same seed and frames; memcmp compares bit patterns, so even a sign of zero or
// a NaN payload that differs would fail.
TEST(ParticleSystem, SameFramesGiveTheSameParticles) {
  auto run = [](std::vector<Particle>& out) {
    Emitter e;
    e.system.lifetimevar = 0.3f;
    for (float& v : e.system.velocityVar) v = 30;
    for (float& v : e.system.positionvar) v = 500;
    float now = 0;
    e.run(120, 1 / 60.0f, now);
    out = e.system.particles;
  };
  std::vector<Particle> a, b;
  run(a);
  run(b);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].alive, b[i].alive);
    EXPECT_EQ(std::memcmp(&a[i].position, &b[i].position, sizeof(Vector)), 0) << i;
    EXPECT_EQ(std::memcmp(&a[i].velocity, &b[i].velocity, sizeof(Vector)), 0) << i;
    EXPECT_EQ(a[i].angle, b[i].angle);
    EXPECT_EQ(a[i].alpha, b[i].alpha);
  }
}

// Settings no script should give still run: the records stay bounded and every count agrees.
TEST(ParticleSystem, HostileSettingsStayBounded) {
  // The cases are huge or infinite rates, zero, NaN or negative lifetimes, an infinite lifetime
  // spread, and the extreme int maximums. After 30 frames, the counted live records must equal
  // liveCount, the records stay within kMaxRecords, and each clamped alpha lies in 0..1, a check
  // that NaN also fails.
  const float inf = INFINITY;
  const struct {
    float generate, lifetime, lifetimevar, fadeintime;
    int maximum;
  } cases[] = {
      {1e30f, 2, 0.5f, 0, 2147483647}, {inf, 2, 0.5f, 0, 1000}, {50, 0, 0, 0, 100},       {50, NAN, 0.5f, 1, 100},
      {50, 2, inf, 0.5f, 100},         {50, 1, 1, 0, 100},      {50, -5, 0.5f, 0, 100},   {1e9f, 2, 0, 0, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    Emitter e;
    e.system.generate = c.generate;
    e.system.lifetime = c.lifetime;
    e.system.lifetimevar = c.lifetimevar;
    e.system.fadeintime = c.fadeintime;
    e.system.maximum = c.maximum;
    float now = 0;
    e.run(30, 0.1f, now);
    int alive = 0;
    for (const Particle& p : e.system.particles) alive += p.alive;
    EXPECT_EQ(alive, e.system.liveCount) << c.generate << " " << c.lifetime;
    EXPECT_LE(e.system.particles.size(), std::size_t(ParticleSystem::kMaxRecords));
    for (const Particle& p : e.system.particles) {
      const float a = particleAlpha(p.alpha);
      EXPECT_TRUE(a >= 0 && a <= 1);
    }
  }
}

// An update without shapes and a 21st shape both end the process with exit code 255.
TEST(ParticleSystem, FatalErrors) {
  ParticleSystem empty;
  CrtRandom random;
  EXPECT_EXIT(empty.update(0, 1, random), ExitedWithCode(255), HasSubstr("cannot generate particles w/o shapes!"));
  ParticleSystem full;
  Mesh shapes[21];
  for (int i = 0; i < 20; ++i) full.addShape(shapes[i]);
  EXPECT_EXIT(full.addShape(shapes[20]), ExitedWithCode(255), HasSubstr("no more than 20 shapes allowed!"));
}

// addShape sets kObjectParticleShape on the shape, and markShapes clears or sets it again on every
// added shape.
TEST(ParticleSystem, ShapesAreMarkedAndUnmarked) {
  Mesh mesh;
  ParticleSystem system;
  system.addShape(mesh);
  EXPECT_TRUE(mesh.flags & kObjectParticleShape);
  system.markShapes(false);
  EXPECT_FALSE(mesh.flags & kObjectParticleShape);
  system.markShapes(true);
  EXPECT_TRUE(mesh.flags & kObjectParticleShape);
}

}  // namespace
