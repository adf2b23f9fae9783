// tavo: plays the production in real time, full screen, with sound. It reads no options;
// TAVO_FRAME_TIMES=FILE has it write its frame times for measuring (core/frame_time_log.h).
#include "app/demo.h"
#include "app/gl_window.h"
#include "core/frame_time_log.h"
#include "platform/message_box.h"
#include "timeline/demo_clock.h"

int main() {
  FrameTimeLog::open();
  platform::installMessageBoxes();
  startDemo(DemoSettings{});
  while (!GLWindow::quit()) {
    GLWindow::handleOneMessage();
    DemoClock::update();
    runDemoFrame();
    GLWindow::swap();
    FrameTimeLog::frameShown(DemoClock::demoTime());
  }
  FrameTimeLog::close();
  shutdownDemo();
  return 0;
}
