// Velocity to volume table, built once.
#include "music/volume_table.h"

#include <cmath>

namespace {
VolumeTable buildVolumeTable() {
  VolumeTable table{};
  for (int v = 0; v < 128; ++v)
    table[std::size_t(v)] = std::int32_t(2060.989990234375 * std::log(double(v + 1)) - 10000.0);
  return table;
}

// Built before main, so the audio thread never runs its initialisation.
const VolumeTable table = buildVolumeTable();
}  // namespace

const VolumeTable& volumeTable() { return table; }
