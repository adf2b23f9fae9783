// tavo: plays the production in real time, full screen, with sound. It reads no options.
#include "app/demo.h"
#include "app/demo_clock.h"
#include "app/gl_window.h"
#include "platform/message_box.h"

int main() {
  platform::installMessageBoxes();
  startDemo(DemoSettings{});
  while (!GLWindow::quit()) {
    GLWindow::handleOneMessage();
    DemoClock::update();
    runDemoFrame();
    GLWindow::swap();
  }
  shutdownDemo();
  return 0;
}
