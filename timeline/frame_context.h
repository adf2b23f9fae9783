// What the scene functions of one frame need of the program around them: the demo time, the
// time since the previous frame and the window's viewport. The program fills it each frame and
// the dispatcher hands it to every call it runs, so that no scene reaches up for it.
#pragma once

struct FrameContext {
  float demoTime = 0;    // seconds
  float frameDelta = 0;  // seconds since the previous frame
  int viewportWidth = 640, viewportHeight = 480;  // the window's size in pixels
};
