// The player's picture on a display: drawn off screen, in a frame buffer of the picture's own
// size, and shown scaled into the largest 4:3 rectangle of the window, centred between black
// bars. The window may change size at any time; the picture keeps its size and only its place
// on screen follows.
#pragma once

#include "render/gl_window.h"

namespace PictureFrame {

// Creates the picture's frame buffer (colour, depth and stencil) and makes it the one drawn
// into; false when the driver offers none (the picture is then drawn straight into the window).
bool open(int pictureWidth, int pictureHeight, GLWindow::ProcAddressFunction procAddress);
bool isOpen();
void setWindowSize(int width, int height);
// Puts the picture into the window's back buffer, between black bars, and binds the picture's
// frame buffer again for the next frame.
void present();
void close();

}  // namespace PictureFrame
