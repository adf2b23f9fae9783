// Message boxes through SDL.
#include "platform/message_box.h"

#include <SDL.h>

#include "core/report.h"
#include "platform/window.h"

namespace platform {
namespace {

void showBox(const char* caption, const char* text, bool isError) {
  SDL_ShowSimpleMessageBox(isError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING, caption, text, nullptr);
}

}  // namespace

// Without a display no handler is installed, and the report functions keep their previous handler.
void installMessageBoxes() {
  if (hasDisplay()) setMessageBoxHandler(showBox);
}

}  // namespace platform
