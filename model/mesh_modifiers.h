// Mesh modifiers: twist (each vertex turns about an axis by an angle growing along that axis)
// and bend (the angle grows along a second direction). They work on the packed arrays, so that
// several modifiers on one mesh add up; the vertex lists are left as generated.
#pragma once

#include "model/mesh.h"

// Turns every packed vertex about `axis` through the mesh's position by
// dot(p - position, direction) / radius x amount radians; normals turn with them. Builds the
// packed arrays first when they are missing. A zero axis changes nothing. Sets `deformed`.
void deformMesh(Mesh& mesh, const Vector& axis, Vector direction, float amount);
