// Reads mesh files: meshes built from primitives, lights and viewers with their tracks.
#include "model/mesh_file.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/byte_reader.h"
#include "core/report.h"
#include "model/mesh_format.h"
#include "model/mesh_modifiers.h"
#include "model/primitives.h"
#include "model/scene_graph.h"

namespace {

// One primitive byte, 2 bytes for two empty strings, 4 for id and parentId and 2 for the modifier
// and track counts; a dummy adds no primitive data.
constexpr std::size_t kMinMeshRecord = 9;  // primitive, two empty strings, ids, two counts
constexpr std::size_t kMinOtherRecord = 8;  // lights and viewers: kind, empty name, ids, counts
// A u16 frame (2 bytes) and a vec of three i16 (6 bytes); rotation keys carry 2 more.
constexpr std::size_t kMinKey = 8;         // frame and vec
constexpr float kRowUnit = 1.0f / kMeshRowUnit;

// Reads one file front to back through one ByteReader and keeps running totals over every mesh
// group for the vertex limits.
class MeshFileReader {
 public:
  MeshFileReader(ByteReader& in, const char* sceneName, SceneContent& scene, TextureLookup* textures)
      : in_(in), sceneName_(sceneName), scene_(scene), textures_(textures) {}

  // The group count is one byte, so at most 255 groups; the scene graph is linked only after all
  // groups, so a parent id may name a mesh read later.
  void read() {
    const std::uint8_t groups = in_.u8();
    for (int g = 0; g < groups; ++g) readGroup();
    in_.expectEnd("its last group");
    linkSceneGraph(scene_, in_.fileName(), sceneName_);
  }

 private:
  const char* file() const { return in_.fileName().c_str(); }

  // Refuses counts whose smallest records could not fit in the rest of the file, before
  // anything is allocated for them.
  void checkCount(std::size_t count, std::size_t minSize, const char* what) {
    // count is at most 65535 and minSize at most 9, so the product cannot overflow; 100 meshes
    // need at least 900 bytes left.
    if (count * minSize > in_.remaining())
      reportError("%s: %zu %s cannot fit in the %zu bytes left at offset %zu", file(), count, what, in_.remaining(),
                  in_.position());
  }

  void readGroup() {
    // The count comes before the kind; an unknown kind reads no records, so the next bytes are
    // taken as the following group.
    const std::uint16_t count = in_.u16();
    switch (in_.u8()) {
      case kMeshGroupMeshes:
        checkCount(count, kMinMeshRecord, "meshes");
        // A later group of the same kind replaces the earlier one instead of adding to it.
        scene_.meshes.clear();
        for (int i = 0; i < count; ++i) scene_.meshes.push_back(readMesh());
        break;
      case kMeshGroupLights:
        checkCount(count, kMinOtherRecord, "lights");
        scene_.lights.clear();
        for (int i = 0; i < count; ++i) scene_.lights.push_back(readLight());
        break;
      case kMeshGroupViewers:
        checkCount(count, kMinOtherRecord, "viewers");
        scene_.viewers.clear();
        for (int i = 0; i < count; ++i) scene_.viewers.push_back(readViewer());
        break;
      default:
        break;
    }
  }

  std::string readString() { return in_.string(kMeshStringMax); }

  Vector readVec() {
    // The i16 values become floats without scaling.
    const float z = in_.i16(), y = in_.i16(), x = in_.i16();
    return {x, y, z};
  }

  struct Identity {
    std::uint16_t id, parentId;
    std::string name;  // the name read, or the two ids in hexadecimal when it is empty
  };

  Identity readIdentity(const std::string& name) {
    Identity r{in_.u16(), in_.u16(), name};
    if (!name.empty()) return r;
    char fallback[9];
    // Eight hex digits and the zero byte fill the 9-byte buffer: id 0x12 with parent 65535 gives
    // "0012FFFF".
    std::snprintf(fallback, sizeof fallback, "%.4X%.4X", unsigned(r.id), unsigned(r.parentId));
    r.name = fallback;
    return r;
  }

  void setIdentity(Object3D& object, const Identity& identity) {
    object.id = identity.id;
    object.parentId = identity.parentId;
    object.setName(identity.name);
  }

  std::unique_ptr<Mesh> readMesh() {
    auto mesh = std::make_unique<Mesh>();
    const std::uint8_t primitive = in_.u8();
    const std::string name = readString();
    const std::string texture = readString();
    if (!texture.empty()) resolveTexture(*mesh, texture);
    setIdentity(*mesh, readIdentity(name));
    readPrimitive(*mesh, primitive);
    // Counts across every mesh group, so the limit holds for the file as a whole.
    vertices_ += mesh->vertices.size();
    if (vertices_ > kMeshMaxVertices)
      reportError("%s: the meshes up to %s make more than %zu vertices", file(), mesh->name.c_str(), kMeshMaxVertices);
    // Normals must exist before the modifiers, since deformMesh copies them into the packed arrays
    // before turning them; dummies have no faces.
    if (!mesh->isDummy()) mesh->computeNormals(true);
    const int modifiers = in_.u8();
    // Each modifier works on every vertex of its mesh: 3 modifiers on a 500-vertex mesh add 1500.
    modified_ += std::size_t(modifiers) * mesh->vertices.size();
    if (modified_ > kMeshMaxModifiedVertices)
      reportError("%s: the modifiers up to mesh %s work on more than %zu vertices", file(), mesh->name.c_str(),
                  kMeshMaxModifiedVertices);
    for (int i = modifiers; i > 0; --i) readModifier(*mesh);
    // Tracks follow the modifiers, so an orientation track turns the deformed packed arrays as
    // well as the vertex list.
    for (int i = in_.u8(); i > 0; --i) readMeshTrack(*mesh);
    return mesh;
  }

  void resolveTexture(Mesh& mesh, const std::string& texture) {
    mesh.textureName = texture;
    // Without a lookup, texture stays kNoTexture.
    if (!textures_) return;
    mesh.texture = textures_->get(texture.c_str(), true);
    if (mesh.texture == kNoTexture) reportError("Texture '%s' not found!", texture.c_str());
  }

  void readPrimitive(Mesh& mesh, std::uint8_t primitive) {
    switch (primitive) {
      case kPrimitiveDummy:
        mesh.flags = kObjectDummyFlags;
        break;
      case kPrimitiveBox: {
        const float w = in_.i16(), h = in_.i16(), d = in_.i16();
        buildBox(mesh, w, h, d, readSegments(mesh, "box", "subdivisions"));
        break;
      }
      case kPrimitiveCylinder:
      case kPrimitiveCone: {
        const char* what = primitive == kPrimitiveCone ? "cone" : "cylinder";
        const float r = in_.i16(), h = in_.i16();
        const int segments = readSegments(mesh, what, "segments");
        const int rings = readSegments(mesh, what, "rings");
        if (primitive == kPrimitiveCone)
          buildCone(mesh, r, h, segments, rings);
        else
          buildCylinder(mesh, r, h, segments, rings);
        break;
      }
      case kPrimitiveSphere: {
        const std::int16_t d = in_.i16();
        buildSphere(mesh, d, readSegments(mesh, "sphere", "segments"));
        break;
      }
      // An unknown primitive reads no data, so the next byte is taken as the modifier count.
      default:
        break;  // kept without geometry
    }
  }

  int readSegments(const Mesh& mesh, const char* primitive, const char* what) {
    const int n = in_.u8();
    // The count is a u8, so accepted values run from 1 to 255.
    if (n == 0) reportError("%s: %s %s with 0 %s", file(), primitive, mesh.name.c_str(), what);
    return n;
  }

  void readModifier(Mesh& mesh) {
    switch (in_.u8()) {
      case kModifierTwist: {
        const Vector axis = readVec();
        const int amount = modifierAmount(mesh, "twist", kMeshMaxTwist);
        // With axis also as direction the angle grows along the axis; 113 units give 113 / 18,
        // about 6.28 radians, one full turn at the mesh's radius.
        deformMesh(mesh, axis, axis, float(amount) / float(kTwistUnitsPerRadian));
        break;
      }
      case kModifierBend: {
        const Vector axis = readVec(), direction = readVec();
        const int degrees = modifierAmount(mesh, "bend", kMeshMaxBendDegrees);
        // At a vertex one radius along direction the turn equals the bend: 90 degrees gives pi /
        // 2.
        deformMesh(mesh, axis, direction, float(degrees) * float(M_PI) / 180.0f);
        break;
      }
      case kModifierSkew:
        reportWarning("skew doesn't work right now\n");
        // Skips the three i16 of a skew so the next modifier starts at its own byte.
        in_.skip(6);
        break;
      default:
        break;
    }
    // Cleared after every modifier, whether or not deformMesh ran.
    mesh.deformed = false;
  }

  int modifierAmount(const Mesh& mesh, const char* kind, int most) {
    const int amount = in_.i16();
    // Both bounds are inclusive: a twist of 113 passes, 114 is fatal.
    if (amount < -most || amount > most)
      reportError("%s: %s %d of mesh %s lies beyond -%d to %d", file(), kind, amount, mesh.name.c_str(), most, most);
    return amount;
  }

  // A keyframe track; the caller has read the kind, which is not an orientation.
  std::unique_ptr<Animation> readTrack(std::uint8_t kind) {
    auto track = std::make_unique<Animation>();
    // Both position kinds make a position track; another kind keeps the type a new Animation
    // starts with.
    if (kind == kTrackPosition || kind == kTrackPosition2) track->type = kAnimationPosition;
    if (kind == kTrackRotation) track->type = kAnimationRotation;
    if (kind == kTrackScale) track->type = kAnimationScale;
    const std::uint16_t keys = in_.u16();
    if (keys == 0) reportError("%s: track without keys at offset %zu", file(), in_.position());
    // Checked before allocKeys so an oversized count allocates nothing; the bound takes 8 bytes
    // even for rotation keys, which take 10.
    checkCount(keys, kMinKey, "keys");
    track->allocKeys(keys);
    float frame = 0;
    for (int i = 0; i < keys; ++i) {
      frame = in_.u16();
      const Vector v = readVec();
      const float angle = kind == kTrackRotation ? float(in_.i16()) : 0.0f;
      track->insertKey(frame, v, angle);
    }
    track->timeScale = kMeshTrackSeconds;
    track->loop = true;
    // The frame of the last key read: keys at 0, 50 and 100 give 100.
    track->length = frame;
    return track;
  }

  void readMeshTrack(Mesh& mesh) {
    const std::uint8_t kind = in_.u8();
    if (kind == kTrackOrientation) {
      // The rows are baked into the geometry and kept nowhere else.
      mesh.transformGeometry(orientation(mesh));
      return;
    }
    // Only the translation of the track's matrix at time 0 survives, as a move of the mesh; the
    // track is freed at the end of this statement.
    mesh.translate(readTrack(kind)->getMatrix(0).translationPart());
  }

  // Orientation and scale rows in 1/256, in the arrangement the mesh's name takes.
  Matrix orientation(const Mesh& mesh) {
    // An entry of 256 becomes 1.0.
    const Vector a = readVec() * kRowUnit, b = readVec() * kRowUnit, c = readVec() * kRowUnit;
    Matrix m;
    const bool robotPart = meshTakesPlainRows(mesh.name.c_str());
    // For a non-robot mesh, stored rows (1, 0, 0), (0, 1, 0), (0, 0, 1) give engine rows (0, 1,
    // 0), (0, 0, -1), (1, 0, 0).
    const Vector rows[3] = {robotPart ? a : Vector{a.y, b.y, c.y}, robotPart ? b : Vector{-a.z, -b.z, -c.z},
                            robotPart ? c : Vector{a.x, b.x, c.x}};
    // Only the 3 x 3 part is filled; the translation stays 0 and the bottom row (0, 0, 0, 1).
    for (int r = 0; r < 3; ++r) {
      m.m[r * 4] = rows[r].x;
      m.m[r * 4 + 1] = rows[r].y;
      m.m[r * 4 + 2] = rows[r].z;
    }
    return m;
  }

  std::unique_ptr<Light> readLight() {
    auto light = std::make_unique<Light>();
    const std::uint8_t kind = in_.u8();
    setIdentity(*light, readIdentity(readString()));
    if (in_.u8() != 0) reportError("Lights can't have modifiers in the moment");
    light->lum = 1;
    light->size = 0;
    light->active = true;
    // Checked after the identity so the message can name the light.
    if (kind != kLightOmni && kind != kLightSpot)
      reportError("%s: light %s is of kind %d (0 omni, 1 spot)", file(), light->name.c_str(), int(kind));
    light->spot = kind == kLightSpot;
    if (light->spot) light->spotAngle = 90;
    for (int i = in_.u8(); i > 0; --i) {
      const std::uint8_t trackKind = in_.u8();
      if (trackKind == kTrackOrientation) reportError("Lights support only position keys");
      const std::unique_ptr<Animation> track = readTrack(trackKind);
      // Rotation, scale and the second position kind all become the target track.
      if (trackKind != kTrackPosition) {
        light->setTargetAnimation(*track);
        continue;
      }
      light->addAnimation(*track);
      // Both the current and the base position start at the track's translation at time 0.
      light->position = light->basePosition = track->getMatrix(0).translationPart();
    }
    return light;
  }

  std::unique_ptr<Viewer> readViewer() {
    auto viewer = std::make_unique<Viewer>();
    in_.u8();  // the viewer kind carries nothing
    // The ids are read to stay in step with the record, but only the name is stored.
    viewer->setName(readIdentity(readString()).name);
    if (in_.u8() != 0) reportError("Viewers can't have modifiers in the moment");
    for (int i = in_.u8(); i > 0; --i) {
      const std::uint8_t trackKind = in_.u8();
      if (trackKind == kTrackOrientation) reportError("Viewer target supports only position keys");
      const std::unique_ptr<Animation> track = readTrack(trackKind);
      if (trackKind == kTrackPosition)
        viewer->addAnimation(*track);
      else
        viewer->addTargetAnimation(*track);
    }
    return viewer;
  }

  ByteReader& in_;
  const char* sceneName_;
  SceneContent& scene_;
  TextureLookup* textures_;
  // Running totals over all mesh groups, checked against kMeshMaxVertices and
  // kMeshMaxModifiedVertices.
  std::size_t vertices_ = 0;
  std::size_t modified_ = 0;
};

}  // namespace

void readMeshFile(const unsigned char* data, std::size_t size, const std::string& fileName, const char* sceneName,
                  SceneContent& scene, TextureLookup* textures) {
  ByteReader in(data, size, fileName);
  MeshFileReader(in, sceneName, scene, textures).read();
}
