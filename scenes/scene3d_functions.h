// The functions the registered Scene3DStudio exports to the timeline. Argument 0 of each is the
// name of a hosted scene.
//   animate        scene, whichCamera, opacity, positionX/Y/Z, targetX/Y/Z: renders the scene
//                  through a camera (0: a free camera at the given position and target;
//                  1 and up: the scene's cameras; below 0: the camera chosen last)
//   executeScript  scene, environment, command, parameter 1 to 5: runs one script command
//                  ("command p1 p2 p3 p4 p5") on the objects the environment header selects
//                  ("mesh NAME", "light NAME", "viewer NAME", "particle NAME"; empty: the
//                  current camera)
// These are the edge of the 3D scenes: the frame's viewport and times and the texture manager
// are handed inward from here.
#pragma once

#include "timeline/scene.h"

void animate(Scene& scene, const SceneCall& call);
void executeScript(Scene& scene, const SceneCall& call);
