// The OpenGL driver's warm-up for the whole show, run once at start-up after everything is
// loaded and before the first frame (render/warm_up.h says why): every hosted 3D scene, then the
// 2D scene functions' state combinations: drawBitmap over every texture a bitmap can show in each
// blend mode, fadeScreen in each mode, the font with and without its karaoke highlight, and both
// kinds of screen grab, each shown as a bitmap afterwards. What it draws follows from what is
// loaded, never from the production's names; the picture, the OpenGL state and everything the
// show computes stay as they were.
#pragma once

class Scene3DStudio;
class SceneHelper;

void warmUpDriver(Scene3DStudio& studio, SceneHelper& helper);
