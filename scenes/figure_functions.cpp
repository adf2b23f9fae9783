// The exported figure functions: argument handling around the scene model's moves and poses.
#include "scenes/figure_functions.h"

#include "core/report.h"
#include "model/figure_motion.h"
#include "scenes/scene3d_studio.h"

// Displaces the object that the called scene's findObject returns for "name". An unknown name
// stops at findObject's error before anything moves.
void move(Scene& scene, const SceneCall& call) {
  const Arguments& a = call.args;
  Scene3D& s = calledScene(scene, a);
  moveObject(s.findObject(a.text("name")), pointArgument(a, "move", "x", "y", "z"));
}

void orientate(Scene& scene, const SceneCall& call) {
  const Arguments& a = call.args;
  Scene3D& s = calledScene(scene, a);
  // The lookups run limb, then parent1, then parent2, so an unknown limb name is reported before
  // either joint's.
  Object3D& limb = s.findObject(a.text("name"));
  const Object3D& joint1 = s.findObject(a.text("parent1"));
  // The check below compares objects, not names. findObject ignores case, so parent1 "Hip" and
  // parent2 "hip" resolve to one object and are refused too.
  const Object3D& joint2 = s.findObject(a.text("parent2"));
  // Between one joint and itself a limb has no direction to take.
  if (&joint1 == &joint2)
    reportError("Scene3DStudio.orientate: %s is stretched from %s to itself", limb.name.c_str(), joint1.name.c_str());
  orientateLimb(limb, joint1, joint2);
}

void animateGlobal(Scene& scene, const SceneCall& call) {
  const Arguments& a = call.args;
  Scene3D& s = calledScene(scene, a);
  // The two keys and the blend are passed on as plain numbers. The file is read through the
  // scene's animation cache, which the scene's clear empties.
  poseBetweenKeys(s.animationCache, s.content, s.name(), a.text("animation file"), a.number("first key"),
                  a.number("second key"), a.number("blend"));
}

void animateSequence(Scene& scene, const SceneCall& call) {
  const Arguments& a = call.args;
  Scene3D& s = calledScene(scene, a);
  poseAlongSequence(s.animationCache, s.content, s.name(), a.text("timefile"), a.text("animfile"), a.number("blend"));
}
