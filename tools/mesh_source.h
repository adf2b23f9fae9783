// Compiles the readable mesh source to the mesh file (".vx4") the engine reads: meshes built
// from primitives, lights and cameras with their keys.
//
// Source format (one statement per line; "#" or "//" starts a comment; blank lines are ignored;
// numbers are integers unless said otherwise; vectors are written x y z):
//   mesh NAME PRIMITIVE SIZES    starts a mesh; NAME "-" leaves the name empty (the engine then
//                                names the mesh by its ids). Primitives and sizes:
//                                  dummy                          (a joint without geometry)
//                                  box WIDTH HEIGHT DEPTH [N]     (N subdivisions per side, 1)
//                                  cylinder RADIUS HEIGHT SEGMENTS RINGS
//                                  cone RADIUS HEIGHT SEGMENTS RINGS
//                                  sphere DIAMETER SEGMENTS       (segments are also the rings)
//     id N                       the mesh's id (default: the lowest id no other mesh has)
//     parent NAME                hangs the mesh under the mesh NAME (anywhere in the file); its
//                                position is then taken relative to the parent's position.
//                                A dummy without a parent of its own is drawn at the origin
//                                whatever its position, so joints hang under DummySceneRoot
//     texture NAME               texture of the mesh, for example data\stone
//     twist X Y Z AMOUNT         twist about the axis X Y Z; AMOUNT / 18 radians at the mesh's
//                                radius along the axis
//     bend X Y Z DX DY DZ DEGREES  bend about the axis X Y Z growing along DX DY DZ, DEGREES at
//                                the mesh's radius
//     skew A B C                 stored, ignored by the engine (it warns)
//     rows AX AY AZ BX BY BZ CX CY CZ   the three orientation rows exactly as stored, in 1/256
//     turn RX RY RZ              or: degrees about x, then y, then z (counter-clockwise looking
//                                from the positive axis towards the origin), decimals allowed
//     scale SX SY SZ             and a scale applied before the turn (default 1 1 1, decimals
//                                allowed); the rows are computed from turn and scale for the
//                                row arrangement the engine uses for this mesh's name
//     position X Y Z             where the mesh is placed (default 0 0 0)
//   light NAME omni|spot         starts a light (NAME "-": empty)
//     id N, parent N             the two numbers the engine names an unnamed light by (0, 65535)
//     position [FRAME] X Y Z     one key of the light's position track (FRAME default 0)
//     target [FRAME] X Y Z       one key of the spot target's track
//   viewer NAME                  starts a camera (NAME "-": empty)
//     id N, parent N             as for lights
//     eye [FRAME] X Y Z          one key of the eye's track
//     target [FRAME] X Y Z       one key of the target's track
// A record ends where the next one starts. Lights need a mesh named DummySceneRoot, under which
// the engine hangs them; parent chains may not loop or nest deeper than 256; the primitives may
// make at most 131072 vertices in all, modifiers work on at most 262144 vertices in all, a twist
// is at most 113 (one turn) either way and a bend at most 360 degrees. Key frames of a track rise strictly (0 to 65535); a track runs through its keys once
// every 10 seconds and loops. Coordinates, sizes and amounts are 16-bit signed numbers. Meshes
// are written first, then lights, then viewers, each kind as one group in the order of the
// source. Every mesh gets its orientation rows (without rows, turn or scale: no turn, in the
// arrangement the engine uses for its name) and its position key.
#pragma once

#include <string>

#include "tools/error_list.h"

using MeshCompileResult = CompileResult;

MeshCompileResult compileMeshSource(const std::string& source, const std::string& fileName);
