// Drawing one mesh: its material and texture units, one glDrawElements of its index array
// (fur meshes: their shells), then the texture clean-up that every draw ends with.
#pragma once

#include <optional>

#include "model/mesh.h"
#include "render/draw_buffers.h"
#include "render/mesh_material.h"

// What the mesh draws of one pass share.
struct MeshDrawContext {
  DrawBuffers& buffers;       // the arrays the draws fill
  bool hasLights = false;     // the scene has lights: "lighted" meshes are lit
  std::optional<Vector> eye;  // the viewer's position, from which fur counts its shells; none:
                              // the fewest shells (fewestFurShells, render/fur.h)
  float wireLineWidth = 2;    // pixels: 2 in a 640 x 480 picture, scaled with larger ones
};

// Draws `mesh` at the current modelview matrix. Dummies, particle shapes and meshes whose
// arrays are not built draw nothing and change no state. `viewerOpacity` scales its opacity.
// Expects: what applyMaterial expects (render/mesh_material.h).
// Leaves: texture unit 0 selected with GL_MODULATE and its texture matrix restored; unit 1
// with GL_TEXTURE_2D and its texture-coordinate array off, GL_MODULATE and its texture matrix
// restored; matrix mode GL_MODELVIEW; the vertex and normal arrays on, pointing at this mesh;
// lighting, culling, blending, depth writes, alpha test, texture generation and unit 0's
// texture as the material set them (the render pass resets them at its end).
void drawMesh(Mesh& mesh, float viewerOpacity, const MeshDrawContext& context);

// Whether copies of `mesh` can share one material set-up: not for fur (its shells depend on
// the viewer's distance) nor for a screen mapping (its coordinates depend on where the copy is).
bool copiesShareMaterial(const Mesh& mesh);

// Copies of one mesh drawn at several places with its material set up once, as drawMesh would
// draw each: set up on construction, one draw per copy at the current modelview matrix, the
// texture clean-up when it goes. Only for meshes whose copies share the material (above).
// Between the draws only the modelview matrix may change.
class MeshCopies {
 public:
  MeshCopies(Mesh& mesh, float viewerOpacity, const MeshDrawContext& context);
  ~MeshCopies();
  MeshCopies(const MeshCopies&) = delete;
  MeshCopies& operator=(const MeshCopies&) = delete;

  // One copy with the mesh's opacity times `viewerOpacity`.
  void draw(float viewerOpacity) const;
  // Whether the copies may instead go to one MeshBatch (render/mesh_batch.h) with the same
  // picture: unlit (lit ones take their colour from the material), drawn as triangles (the wire
  // mode's one line strip would join the copies), without sphere mapping (it reads each copy's
  // normals in eye space) and small enough for a batch.
  bool batchable() const;

 private:
  const Mesh& mesh_;
  const bool drawable_;
  const bool lit_;
  TextureMatrices pushed_;
};
