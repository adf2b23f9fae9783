// Message boxes for errors and warnings, shown only when a real display is there.
#pragma once

namespace platform {
// Installs the box handler of the report functions when a display exists.
void installMessageBoxes();
}  // namespace platform
