// What the scene functions of one frame need of the program around them: the demo time, the
// time since the previous frame and the window's viewport. The program fills it each frame and
// the dispatcher hands it to every call it runs, so that no scene reaches up for it.
#pragma once

struct FrameContext {
  float demoTime = 0;    // seconds
  float frameDelta = 0;  // seconds since the previous frame
  int viewportWidth = 640, viewportHeight = 480;  // the window's size in pixels
  // False while the show is brought to a time without drawing the frames before it: the
  // functions change everything they change in a drawn frame (particles, random draws, scene
  // scripts, poses, textures, OpenGL state other than pixels) but draw nothing.
  bool draw = true;
};
