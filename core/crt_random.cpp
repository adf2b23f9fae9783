// The process-wide random instance.
#include "core/crt_random.h"

CrtRandom& sharedRandom() {
  static CrtRandom instance;
  return instance;
}
