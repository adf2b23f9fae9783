// Envelopes: reading, scaling to a buffer's duration, and evaluation.
#include "synthesis/envelope.h"

#include "core/byte_reader.h"

Envelope Envelope::makeConstant(float value) {
  Envelope e;
  e.isConstant = true;
  e.constant = value;
  return e;
}

// Each time becomes its share of duration, since perSecond is the total of the shares per second.
// Times 1, 1, 2, 0 over 2 s give a total of 4, perSecond 2, and 0.5, 0.5, 1 and 0 s.
Envelope Envelope::makeSegments(const float (&tl)[8], float duration) {
  const float total = tl[0] + tl[2] + tl[4] + tl[6];
  const float perSecond = total / duration;
  float* times[4];
  float* levels[4];
  Envelope e;
  times[0] = &e.t1, levels[0] = &e.l1;
  times[1] = &e.t2, levels[1] = &e.l2;
  times[2] = &e.t3, levels[2] = &e.l3;
  times[3] = &e.t4, levels[3] = &e.l4;
  for (int i = 0; i < 4; ++i) {
    const float scaled = tl[2 * i] / perSecond;
    // A negative (or undefined, when all times are zero) segment is left out: time and level 0.
    if (!(scaled >= 0)) continue;
    *times[i] = scaled;
    *levels[i] = tl[2 * i + 1];
  }
  return e;
}

float Envelope::value(float t) const {
  if (isConstant) return constant;
  // Outside the span of the segments the value is 0. A segment of length 0 is never reached by the
  // comparisons below, so its zero time is never divided by.
  if (t < 0 || t >= t1 + t2 + t3 + t4) return 0;
  // The first segment ramps from 0 at t = 0 up to l1; each later segment ramps on from the
  // previous level.
  if (t < t1) return t * (l1 / t1);
  if (t < t1 + t2) return l1 + (l2 - l1) / t2 * (t - t1);
  if (t < t1 + t2 + t3) return l2 + (l3 - l2) / t3 * (t - t2 - t1);
  return l3 + (l4 - l3) / t4 * (t - t3 - t2 - t1);
}

Envelope readEnvelope(ByteReader& reader, float duration) {
  const std::size_t at = reader.position();
  const unsigned char form = reader.u8();
  if (form == kEnvelopeConstant) return Envelope::makeConstant(reader.f32());
  if (form != kEnvelopeSegments)
    reportError("%s: unknown envelope form %d at offset %zu", reader.fileName().c_str(), form, at);
  float tl[8];
  for (float& v : tl) v = reader.f32();
  return Envelope::makeSegments(tl, duration);
}

// The duration only scales a result that is thrown away, so any value reads the same bytes and
// raises the same errors.
void skipEnvelope(ByteReader& reader) { readEnvelope(reader, 1.0f); }
