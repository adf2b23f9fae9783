// The exported 3D functions that move a figure. Argument 0 of each is the name of a hosted
// scene; objects are found with the scene's findObject (an unknown name is fatal).
//   move             scene, name, x, y, z: displaces the object by (x, y, z) from its position
//   orientate        scene, name, parent1, parent2: stretches the limb `name` between the two
//                    joints, pointing from their midpoint towards parent1
//   animateGlobal    scene, animation file, first key, second key, blend: poses the objects of a
//                    pose file between two of its keys
//   animateSequence  scene, timefile, animfile, blend: poses the objects of `animfile` at
//                    `blend` (0 to 1) along the sequence file `timefile`
// Pose and sequence files are read once per hosted scene and kept in its animation cache.
#pragma once

#include "timeline/scene.h"

void move(Scene& scene, const SceneCall& call);
void orientate(Scene& scene, const SceneCall& call);
void animateGlobal(Scene& scene, const SceneCall& call);
void animateSequence(Scene& scene, const SceneCall& call);
