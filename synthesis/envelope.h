// Envelopes: a constant, or four (time, level) segments evaluated per sample. Segment times
// are stored as proportions and scaled, when read, so they add up to the buffer's duration.
#pragma once

#include <cstddef>

class ByteReader;

// The form byte of an envelope record.
constexpr unsigned char kEnvelopeConstant = 0;
constexpr unsigned char kEnvelopeSegments = 1;

struct Envelope {
  float t1 = 0, l1 = 0, t2 = 0, l2 = 0, t3 = 0, l3 = 0, t4 = 0, l4 = 0;
  bool isConstant = false;
  float constant = 0;

  static Envelope makeConstant(float value);
  // Four segments (times as proportions) scaled to `duration` seconds.
  static Envelope makeSegments(const float (&timesAndLevels)[8], float duration);

  float value(float t) const;
};

// Reads an envelope record (form byte 0: constant, 1: four segments) scaled to `duration`.
// An unknown form byte is fatal with a message naming the reader's file.
Envelope readEnvelope(ByteReader& reader, float duration);
// Steps over an envelope record without building it.
void skipEnvelope(ByteReader& reader);
