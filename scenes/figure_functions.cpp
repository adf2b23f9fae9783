// The exported figure functions: argument handling around the scene model's moves and poses.
#include "scenes/figure_functions.h"

#include "model/figure_motion.h"
#include "scenes/scene3d_studio.h"

namespace {

Scene3DStudio& hostedScene(Scene& scene, const void* const* args) {
  return static_cast<Scene3DStudio&>(scene).findScene(argText(args, 0));
}

}  // namespace

void move(Scene& scene, float, const void* const* args) {
  Scene3DStudio& s = hostedScene(scene, args);
  moveObject(s.findObject(argText(args, 1)), {argFloat(args, 2), argFloat(args, 3), argFloat(args, 4)});
}

void orientate(Scene& scene, float, const void* const* args) {
  Scene3DStudio& s = hostedScene(scene, args);
  Object3D& limb = s.findObject(argText(args, 1));
  orientateLimb(limb, s.findObject(argText(args, 2)), s.findObject(argText(args, 3)));
}

void animateGlobal(Scene& scene, float, const void* const* args) {
  Scene3DStudio& s = hostedScene(scene, args);
  poseBetweenKeys(s.animationCache, s.content, s.name(), argText(args, 1), argFloat(args, 2), argFloat(args, 3),
                  argFloat(args, 4));
}

void animateSequence(Scene& scene, float, const void* const* args) {
  Scene3DStudio& s = hostedScene(scene, args);
  poseAlongSequence(s.animationCache, s.content, s.name(), argText(args, 1), argText(args, 2), argFloat(args, 3));
}
