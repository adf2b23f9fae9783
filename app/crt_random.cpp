// The process-wide random instance.
#include "app/crt_random.h"

CrtRandom& sharedRandom() {
  static CrtRandom instance;
  return instance;
}
