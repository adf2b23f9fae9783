// The program's main body: start-up in its fixed order, the frame, and shutdown. The player
// and the capture program share it; they differ only in the window they ask for and in the
// clock that drives each frame.
#pragma once

class PartDispatcher;

struct DemoSettings {
  bool capture = false;  // hidden window of the given size, no sound device
  int width = 640, height = 480;
};

// Start-up steps: archive, window, dispatcher and scenes, loading screen, scene list, project,
// textures, the song alongside the driver's warm-up, dispatcher start, music timer, clock reset.
void startDemo(const DemoSettings& settings);
PartDispatcher& demoDispatcher();
// The demo time at which the song starts (song time = demo time - this).
float demoSongStartTime();
// One frame at the clock's current demo time: dispatcher run (the swap is the caller's). With
// draw false the frame changes the show as ever but draws nothing (app/show_seek.h).
void runDemoFrame(bool draw = true);
void shutdownDemo();
