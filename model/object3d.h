// The base of every placeable thing of a 3D scene (meshes with the geometry-less dummies,
// lights, the fog record, particle systems): name, position, parent link, up to three keyframe
// tracks, and the script transform that the timeline's "move" and "orientate" rebuild every
// frame. Its world matrix combines these with the parent's world matrix.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/animation.h"
#include "model/matrix.h"
#include "model/mesh_format.h"

enum ObjectType : std::uint8_t {
  kObjectMesh = 0,
  kObjectLight = 1,
  kObjectFog = 3,
  kObjectParticleSystem = 5,
  kObjectFurMesh = 7,
  kObjectNone = 255,
};

// Object flags.
constexpr std::uint8_t kObjectPivot = 1;          // dummies turn about their own position
constexpr std::uint8_t kObjectDummy = 2;          // no geometry: not drawn, not counted
constexpr std::uint8_t kObjectParticleShape = 8;  // drawn only by the particle system using it
constexpr std::uint8_t kObjectDummyFlags = kObjectPivot | kObjectDummy;

constexpr std::uint32_t kObjectNoParent = kMeshNoParent;
constexpr std::size_t kObjectNameMax = kMeshNameKept;  // characters kept of an object or camera name

// Slots of Object3D::animations.
constexpr int kSlotScale = 0, kSlotRotation = 1, kSlotPosition = 2;

class Object3D {
 public:
  Object3D() = default;
  explicit Object3D(std::uint8_t objectType) : type(objectType) {}
  virtual ~Object3D() = default;
  Object3D(const Object3D&) = delete;
  Object3D& operator=(const Object3D&) = delete;

  std::string name;
  Vector position;     // where the script transform starts from
  Matrix localMatrix;  // identity in this engine, kept in the formulas
  Object3D* parent = nullptr;
  std::uint8_t flags = 0;
  std::uint8_t type = kObjectNone;
  std::uint32_t id = 0;
  std::uint32_t parentId = kObjectNoParent;
  std::array<std::unique_ptr<Animation>, 3> animations;  // scale, rotation, position
  Matrix worldMatrix;         // the last result of getWorldMatrix
  Matrix scriptMatrix;        // built by translate and rotateAbout
  Vector worldPosition;       // currentPosition carried by the world matrix
  Vector currentPosition;     // position plus every translation since the last reset
  float fixedTime = -1;       // when 0 or more, tracks are evaluated at this time; nothing sets it
  bool transformed = false;   // set by translate and rotateAbout, cleared by resetTransform

  // Keeps at most kObjectNameMax characters.
  void setName(const std::string& text) { name = text.substr(0, kObjectNameMax); }
  bool hasAnimations() const { return animations[0] || animations[1] || animations[2]; }

  // Stores a copy of a scale, rotation or position track in its slot (fatal for another type
  // or an occupied slot).
  void addAnimation(const Animation& anim);
  void resetTransform();
  void translate(const Vector& v);
  // Turns the script transform about `axis` through the current position.
  void rotateAbout(const Vector& axis, float angle);
  // W followed by the tracks (scale, rotation, position) at track time t, and by the
  // translation to `position` when there is no position track.
  Matrix applyAnimations(Matrix w, float t) const;
  // Computes, stores and returns the world matrix at `time` (parents evaluated at `time`).
  // Allocates nothing for tracks of up to 32 keys.
  const Matrix& getWorldMatrix(float time);
  // The rotation track (or the local matrix) chained with the parents' rotations.
  Matrix getRotationMatrix(float time) const;

 private:
  float trackTime(float time) const { return fixedTime >= 0 ? fixedTime : time; }
};
