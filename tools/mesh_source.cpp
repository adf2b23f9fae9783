// The mesh source compiler.
#include "tools/mesh_source.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <set>

#include "model/mesh_format.h"
#include "tools/byte_writer.h"
#include "tools/source_lexer.h"

namespace {

// One key of a light or viewer track: its frame (0 to 65535, checked in key()) and an i16
// coordinate triple.
struct Key {
  int frame = 0;
  int v[3] = {0, 0, 0};  // x, y, z
};

// The keys are kept in strictly rising frame order by key(); an empty track is not written at all.
struct Track {
  std::vector<Key> keys;
};

// Everything gathered from one mesh statement and the property lines that follow it, up to the
// next mesh, light or viewer statement.
struct MeshRecord {
  int line = 0;
  std::string name;
  int primitive = kPrimitiveDummy;
  std::vector<int> sizes;     // i16 values of the primitive
  std::vector<int> counts;    // u8 values of the primitive
  // A mesh without an id gets the lowest id no other mesh has, in assignIds().
  int id = -1;                // -1: assigned later
  std::string parent;
  int parentLine = 0;
  std::string texture;
  // Each modifier is stored as its kind, then its values in the order given; writeMesh() relies on
  // this layout.
  std::vector<std::vector<int>> modifiers;  // kind, then the i16 values
  bool hasRows = false, hasTurn = false, hasScale = false;
  // The identity, with 256 per unit as the rows statement's usage gives them; writeMesh() replaces
  // the rows with ones computed from turn and scale unless rows was given.
  int rows[9] = {256, 0, 0, 0, 256, 0, 0, 0, 256};
  double turn[3] = {0, 0, 0};
  double scale[3] = {1, 1, 1};
  int position[3] = {0, 0, 0};
};

// `kind` is only set for lights (omni or spot); viewers are written with kind 0.
struct KeyedRecord {  // lights and viewers
  int line = 0;
  std::string name;
  int kind = 0;
  int id = 0, parentId = kMeshNoParent;
  Track first;   // light position or viewer eye
  Track target;
};

// Fed every source line in order, then finish() once. A statement line appends a record and points
// mesh_ or keyed_ at it (clearing the other), so later property lines fill in that record.
class Compiler {
 public:
  explicit Compiler(ErrorList& errors) : errors_(errors) {}

  // The first word picks the statement. Because each statement clears the other pointer, at most
  // one of mesh_ and keyed_ is open at a time.
  void line(const SourceLine& line) {
    line_ = line.number;
    std::vector<std::string> words = line.words;
    const std::string head = words[0];
    words.erase(words.begin());
    if (head == "mesh") return meshStatement(words);
    if (head == "light") return lightStatement(words);
    if (head == "viewer") return viewerStatement(words);
    if (mesh_) return meshProperty(head, words);
    if (keyed_) return keyedProperty(head, words);
    error("'" + head + "' outside a mesh, light or viewer (expected mesh, light or viewer)");
  }

  MeshCompileResult finish() {
    if (meshes_.empty() && lights_.empty() && viewers_.empty() && errors_.empty())
      errorAt(std::max(line_, 1), "no mesh, light or viewer: a mesh file holds at least one");
    // Ids and parents are checked even after earlier errors, so those problems are reported in the
    // same run.
    assignIds();
    MeshCompileResult result;
    // computeRows() can still add an error while writing, so the bytes are dropped whenever any
    // error exists.
    if (errors_.empty()) result.bytes = write();  // computes the rows, which may still fail
    result.errors = errors_.take();
    if (!result.errors.empty()) result.bytes.clear();
    return result;
  }

 private:
  void error(const std::string& message) { errorAt(line_, message); }
  void errorAt(int line, const std::string& message) { errors_.add(line, message); }

  // WordReader is given errors_ and the current line, so it reports its own failures at this line.
  bool integer(const std::string& word, long lo, long hi, const char* what, int& out) {
    return WordReader(errors_, line_).integer(word, lo, hi, what, out);
  }
  bool i16(const std::string& word, const char* what, int& out) { return WordReader(errors_, line_).i16(word, what, out); }
  // Infinities and NaN are refused as well as words that do not parse.
  bool decimal(const std::string& word, const char* what, double& out) {
    if (parseDouble(word, out) && std::isfinite(out)) return true;
    error(std::string(what) + " must be a number, not '" + word + "'");
    return false;
  }
  bool arity(const std::string& head, const std::vector<std::string>& words, std::size_t n, const char* usage) {
    if (words.size() == n) return true;
    error("'" + head + "' takes " + usage);
    return false;
  }

  // Names and texture names are stored up to a zero byte: only printable characters fit.
  bool printable(const std::string& word) { return WordReader(errors_, line_).printable(word); }

  // "-" stands for no name and is stored as empty; an empty name skips the uniqueness check and
  // cannot be found as a parent.
  bool name(const std::string& word, std::string& out) {
    out = word == "-" ? "" : word;
    return WordReader(errors_, line_).objectName(out, kMeshNameKept);
  }

  // The record is appended before the statement is checked. Its property lines then still attach
  // to it when the statement is wrong, instead of each one failing as outside a mesh.
  void meshStatement(const std::vector<std::string>& w) {
    keyed_ = nullptr;
    meshes_.emplace_back();
    mesh_ = &meshes_.back();
    mesh_->line = line_;
    static const char* const kUsage =
        "a name and a primitive: dummy, box W H D [N], cylinder R H SEGMENTS RINGS, cone R H SEGMENTS RINGS "
        "or sphere D SEGMENTS";
    if (w.size() < 2) return error(std::string("'mesh' takes ") + kUsage);
    name(w[0], mesh_->name);
    if (!mesh_->name.empty()) {
      // Names compare without case. A repeated name overwrites the index, so parent lookups find
      // the last mesh of that name.
      if (meshNames_.count(lower(mesh_->name))) error("a mesh named '" + mesh_->name + "' exists already");
      meshNames_[lower(mesh_->name)] = meshes_.size() - 1;
    }
    // The i16 sizes come first, then the counts (1 to 255), with up to optionalCounts further
    // counts. For example, "box 10 20 30" has given = least = 3, so a count of 1 is added; "box 10
    // 20 30 4" stores counts [4].
    struct Shape {
      const char* word;
      int primitive, sizes, counts, optionalCounts;
    };
    static const Shape kShapes[] = {{"dummy", kPrimitiveDummy, 0, 0, 0},
                                    {"box", kPrimitiveBox, 3, 0, 1},
                                    {"cylinder", kPrimitiveCylinder, 2, 2, 0},
                                    {"cone", kPrimitiveCone, 2, 2, 0},
                                    {"sphere", kPrimitiveSphere, 1, 1, 0}};
    for (const Shape& s : kShapes) {
      if (w[1] != s.word) continue;
      mesh_->primitive = s.primitive;
      const std::size_t given = w.size() - 2, least = std::size_t(s.sizes + s.counts);
      if (given < least || given > least + std::size_t(s.optionalCounts))
        return error(std::string("'mesh' takes ") + kUsage);
      // A value that fails is not pushed, so sizes or counts can be short; an error has then been
      // recorded, and finish() writes nothing.
      for (std::size_t i = 0; i < given; ++i) {
        int v = 0;
        const bool isSize = i < std::size_t(s.sizes);
        if (isSize ? i16(w[2 + i], "a size", v) : integer(w[2 + i], 1, 255, "a subdivision, segment or ring count", v))
          (isSize ? mesh_->sizes : mesh_->counts).push_back(v);
      }
      if (s.primitive == kPrimitiveBox && given == least) mesh_->counts.push_back(1);
      return;
    }
    error("unknown primitive '" + w[1] + "'; " + kUsage);
  }

  void meshProperty(const std::string& head, const std::vector<std::string>& w) {
    MeshRecord& m = *mesh_;
    // Mesh ids reach 65534, while light and viewer ids reach 65535.
    if (head == "id") {
      if (arity(head, w, 1, "a number from 0 to 65534")) integer(w[0], 0, 65534, "an id", m.id);
    } else if (head == "parent") {
      if (arity(head, w, 1, "the name of a mesh")) m.parent = w[0], m.parentLine = line_;
    } else if (head == "texture") {
      if (arity(head, w, 1, "a texture name") && printable(w[0])) m.texture = w[0];
    } else if (head == "twist") {
      modifier(head, w, kModifierTwist, 4, "an axis X Y Z and an amount");
    } else if (head == "bend") {
      modifier(head, w, kModifierBend, 7, "an axis X Y Z, a direction X Y Z and an angle in degrees");
    } else if (head == "skew") {
      modifier(head, w, kModifierSkew, 3, "three numbers");
    } else if (head == "rows") {
      if (!arity(head, w, 9, "nine numbers: the rows A, B and C as x y z each, in 1/256")) return;
      for (int i = 0; i < 9; ++i) i16(w[std::size_t(i)], "a row entry", m.rows[i]);
      m.hasRows = true;
    } else if (head == "turn" || head == "scale") {
      if (!arity(head, w, 3, "three numbers x y z")) return;
      double* out = head == "turn" ? m.turn : m.scale;
      for (int i = 0; i < 3; ++i) decimal(w[std::size_t(i)], head == "turn" ? "an angle" : "a scale", out[i]);
      (head == "turn" ? m.hasTurn : m.hasScale) = true;
    } else if (head == "position") {
      if (!arity(head, w, 3, "three numbers x y z")) return;
      for (int i = 0; i < 3; ++i) i16(w[std::size_t(i)], "a coordinate", m.position[i]);
    } else {
      return error("unknown mesh statement '" + head +
                   "' (expected id, parent, texture, twist, bend, skew, rows, turn, scale or position)");
    }
    // The clash is reported on the line that completes it and again on every later rows, turn or
    // scale line of the mesh.
    if (m.hasRows && (m.hasTurn || m.hasScale)) error("give either rows or turn and scale, not both");
  }

  void modifier(const std::string& head, const std::vector<std::string>& w, int kind, std::size_t n, const char* usage) {
    if (!arity(head, w, n, usage)) return;
    // The modifier count is written as a single byte in writeMesh().
    if (mesh_->modifiers.size() == 255) return error("a mesh holds at most 255 modifiers");
    std::vector<int> record{kind};
    for (const std::string& word : w) {
      int v = 0;
      i16(word, "a modifier value", v);
      record.push_back(v);
    }
    // Only the last value (twist amount or bend angle) is range-checked; skew gets 0 here, which
    // skips the check. A value that fails i16 is pushed as 0 with its error recorded.
    const int most = kind == kModifierTwist ? kMeshMaxTwist : kind == kModifierBend ? kMeshMaxBendDegrees : 0;
    if (most && (record.back() < -most || record.back() > most))
      error("the " + head + " " + std::to_string(record.back()) + " lies beyond -" + std::to_string(most) + " to " +
            std::to_string(most));
    mesh_->modifiers.push_back(record);
  }

  // As with meshes, the record is appended before the statement is checked, so its property lines
  // still have a place to go.
  void lightStatement(const std::vector<std::string>& w) {
    mesh_ = nullptr;
    lights_.emplace_back();
    keyed_ = &lights_.back();
    keyedIsLight_ = true;
    keyed_->line = line_;
    if (w.size() != 2 || (w[1] != "omni" && w[1] != "spot")) return error("'light' takes a name and omni or spot");
    name(w[0], keyed_->name);
    keyed_->kind = w[1] == "spot" ? kLightSpot : kLightOmni;
  }

  void viewerStatement(const std::vector<std::string>& w) {
    mesh_ = nullptr;
    viewers_.emplace_back();
    keyed_ = &viewers_.back();
    keyedIsLight_ = false;
    keyed_->line = line_;
    if (w.size() != 1) return error("'viewer' takes a name");
    name(w[0], keyed_->name);
  }

  void keyedProperty(const std::string& head, const std::vector<std::string>& w) {
    KeyedRecord& r = *keyed_;
    // The first track is named position for a light and eye for a viewer; it is written as
    // kTrackPosition either way.
    const char* firstTrack = keyedIsLight_ ? "position" : "eye";
    if (head == "id" || head == "parent") {
      // A parent here is an id number, not a mesh name, and is not looked up.
      if (arity(head, w, 1, "a number from 0 to 65535")) integer(w[0], 0, 65535, "an id", head == "id" ? r.id : r.parentId);
    } else if (head == firstTrack || head == "target") {
      key(head, w, head == "target" ? r.target : r.first);
    } else {
      error("unknown " + std::string(keyedIsLight_ ? "light" : "viewer") + " statement '" + head +
            "' (expected id, parent, " + firstTrack + " or target)");
    }
  }

  // With three words the frame is 0; with four, the first word is the frame. Two keys given
  // without frames are both frame 0, so the second is refused as not rising.
  void key(const std::string& head, const std::vector<std::string>& w, Track& track) {
    if (w.size() != 3 && w.size() != 4) return error("'" + head + "' takes [FRAME] X Y Z");
    Key k;
    const std::size_t first = w.size() - 3;
    if (first == 1 && !integer(w[0], 0, 65535, "a frame", k.frame)) return;
    for (int i = 0; i < 3; ++i)
      if (!i16(w[first + std::size_t(i)], "a coordinate", k.v[i])) return;
    if (!track.keys.empty() && k.frame <= track.keys.back().frame)
      return error("key frames of a track must rise: " + std::to_string(k.frame) + " after " +
                   std::to_string(track.keys.back().frame));
    track.keys.push_back(k);
  }

  static std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  // Explicit ids are collected first so automatic ids avoid them. For example, with ids 0 and 2
  // given, the meshes without ids get 1, 3, 4 and so on, stopping before kMeshNoParent.
  void assignIds() {
    std::set<int> used;
    for (const MeshRecord& m : meshes_) {
      if (m.id < 0) continue;
      if (!used.insert(m.id).second) errorAt(m.line, "the id " + std::to_string(m.id) + " is given to two meshes");
    }
    int next = 0;
    for (MeshRecord& m : meshes_) {
      if (m.id >= 0) continue;
      while (used.count(next)) ++next;
      if (next >= kMeshNoParent) return errorAt(m.line, "more meshes than ids");
      m.id = next;
      used.insert(next);
    }
    for (const MeshRecord& m : meshes_) {
      if (m.parent.empty()) continue;
      if (!meshNames_.count(lower(m.parent))) errorAt(m.parentLine, "no mesh named '" + m.parent + "'");
    }
    if (meshes_.size() > 65535 || lights_.size() > 65535 || viewers_.size() > 65535)
      errorAt(line_, "a file holds at most 65535 records of a kind");
    if (!lights_.empty() && !meshNames_.count("dummysceneroot"))
      errorAt(lights_.front().line, "lights hang under the mesh DummySceneRoot, which this file lacks");
    // checkParentChains() uses meshNames_.at(), which throws on an unknown parent, so it runs only
    // when no parent is missing and no other error exists.
    if (errors_.empty()) checkParentChains();
    checkVertexCount();
  }

  // The engine refuses files whose primitives make more than kMeshMaxVertices vertices in all,
  // and whose modifiers work on more than kMeshMaxModifiedVertices vertices in all.
  void checkVertexCount() {
    // With a = counts[0]+1 and b = counts[1]+1 (or a), a box makes 6·a·a vertices and the others
    // a·b+2. For example, box subdivision 1 gives 24, cylinder 8 segments and 2 rings gives 9·3+2
    // = 29, and sphere 8 gives 9·9+2 = 83. Dummies have no counts and add nothing.
    std::size_t total = 0, turned = 0;
    for (const MeshRecord& m : meshes_) {
      if (m.counts.empty()) continue;
      const std::size_t a = std::size_t(m.counts[0]) + 1, b = m.counts.size() > 1 ? std::size_t(m.counts[1]) + 1 : a;
      const std::size_t vertices = m.primitive == kPrimitiveBox ? 6 * a * a : a * b + 2;
      total += vertices;
      // Each modifier counts once for every vertex of its mesh; the first mesh at which a running
      // total passes its limit is reported.
      turned += m.modifiers.size() * vertices;
      if (total > kMeshMaxVertices)
        return errorAt(m.line, "the meshes up to " + m.name + " make more than " + std::to_string(kMeshMaxVertices) +
                                   " vertices");
      if (turned > kMeshMaxModifiedVertices)
        return errorAt(m.line, "the modifiers up to mesh " + m.name + " work on more than " +
                                   std::to_string(kMeshMaxModifiedVertices) + " vertices");
    }
  }

  // The engine refuses parent chains that loop or nest deeper than 256.
  void checkParentChains() {
    for (const MeshRecord& m : meshes_) {
      int depth = 0;
      // A chain that loops never reaches an empty parent, so depth keeps rising until it passes
      // kMaxParentDepth; only the first such mesh is reported.
      for (const MeshRecord* p = &m; !p->parent.empty(); p = &meshes_[meshNames_.at(lower(p->parent))])
        if (++depth > kMaxParentDepth)
          return errorAt(m.line, "the parents of " + m.name + " form a loop or nest deeper than 256");
    }
  }

  // The stored rows for a turn and scale: M = Rz Ry Rx S, stored in the arrangement the mesh's
  // name takes (meshTakesPlainRows), as the engine reads them back.
  void computeRows(MeshRecord& m) {
    const double k = M_PI / 180;
    const double cx = std::cos(m.turn[0] * k), sx = std::sin(m.turn[0] * k);
    const double cy = std::cos(m.turn[1] * k), sy = std::sin(m.turn[1] * k);
    const double cz = std::cos(m.turn[2] * k), sz = std::sin(m.turn[2] * k);
    // r is Rz·Ry·Rx for the turn angles in degrees; scaling column j by scale[j] below gives M =
    // R·S.
    const double r[3][3] = {{cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx},
                            {sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx},
                            {-sy, cy * sx, cy * cx}};
    double a[3][3];  // M, then the stored rows
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a[i][j] = r[i][j] * m.scale[j];
    const bool robotPart = meshTakesPlainRows(m.name.c_str());
    for (int row = 0; row < 3; ++row)
      for (int c = 0; c < 3; ++c) {
        // For other names, stored row `row` is (M[2][row], M[0][row], -M[1][row]), so with no turn
        // or scale row 0 comes out as (0, 1, 0) before scaling by kMeshRowUnit.
        const double v = robotPart ? a[row][c] : (c == 0 ? a[2][row] : c == 1 ? a[0][row] : -a[1][row]);
        const double stored = std::round(v * kMeshRowUnit);
        // Returning here leaves the rows partly overwritten; the recorded error makes finish()
        // drop the bytes.
        if (stored < -32768 || stored > 32767) return errorAt(m.line, "turn and scale give a row entry beyond 16 bits");
        m.rows[row * 3 + c] = int(stored);
      }
  }

  // A byte counting the non-empty groups, then each non-empty group in the order meshes, lights,
  // viewers: a u16 record count, a group tag byte and the records.
  std::vector<unsigned char> write() {
    ByteWriter out;
    const int groups = int(!meshes_.empty()) + int(!lights_.empty()) + int(!viewers_.empty());
    out.u8(groups);
    if (!meshes_.empty()) {
      out.u16(int(meshes_.size()));
      out.u8(kMeshGroupMeshes);
      for (MeshRecord& m : meshes_) writeMesh(out, m);
    }
    if (!lights_.empty()) {
      out.u16(int(lights_.size()));
      out.u8(kMeshGroupLights);
      for (const KeyedRecord& l : lights_) writeKeyed(out, l, l.kind);
    }
    if (!viewers_.empty()) {
      out.u16(int(viewers_.size()));
      out.u8(kMeshGroupViewers);
      for (const KeyedRecord& v : viewers_) writeKeyed(out, v, 0);
    }
    return std::move(out.bytes);
  }

  void writeMesh(ByteWriter& out, MeshRecord& m) {
    if (!m.hasRows) computeRows(m);  // from turn and scale, by default none
    out.u8(m.primitive);
    out.string(m.name);
    out.string(m.texture);
    out.u16(m.id);
    // The parent is resolved through the lower-cased name to the id that assignIds() settled.
    out.u16(m.parent.empty() ? kMeshNoParent : meshes_[meshNames_.at(lower(m.parent))].id);
    for (int s : m.sizes) out.u16(s);
    for (int c : m.counts) out.u8(c);
    out.u8(int(m.modifiers.size()));
    for (const std::vector<int>& mod : m.modifiers) {
      out.u8(mod[0]);
      if (mod[0] == kModifierSkew) {  // three plain numbers
        for (std::size_t i = 1; i < mod.size(); ++i) out.u16(mod[i]);
        continue;
      }
      // Twist's four values give one triple then the amount; bend's seven give two triples then
      // the angle.
      for (std::size_t i = 1; i + 2 < mod.size(); i += 3) out.zyx(&mod[i]);  // axis (and direction)
      out.u16(mod.back());  // amount or angle
    }
    // The position track always has one key: a count of 1 and frame 0.
    out.u8(2);  // tracks: orientation, then the position key
    out.u8(kTrackOrientation);
    for (int row = 0; row < 3; ++row) out.zyx(&m.rows[row * 3]);
    out.u8(kTrackPosition);
    out.u16(1);
    out.u16(0);
    out.zyx(m.position);
  }

  void writeKeyed(ByteWriter& out, const KeyedRecord& r, int kind) {
    out.u8(kind);
    out.string(r.name);
    out.u16(r.id);
    out.u16(r.parentId);
    out.u8(0);
    // Empty tracks are not counted, matching writeTrack(), which skips them.
    out.u8(int(!r.first.keys.empty()) + int(!r.target.keys.empty()));
    writeTrack(out, r.first, kTrackPosition);
    writeTrack(out, r.target, kTrackPosition2);
  }

  static void writeTrack(ByteWriter& out, const Track& track, int kind) {
    if (track.keys.empty()) return;
    out.u8(kind);
    out.u16(int(track.keys.size()));
    for (const Key& k : track.keys) {
      out.u16(k.frame);
      out.zyx(k.v);
    }
  }

  ErrorList& errors_;
  int line_ = 0;
  // Statement methods hold pointers to the last record; deque::emplace_back does not move the
  // existing elements.
  std::deque<MeshRecord> meshes_;  // a deque keeps the record pointers below valid
  std::deque<KeyedRecord> lights_, viewers_;
  std::map<std::string, std::size_t> meshNames_;  // lower-cased name -> index
  MeshRecord* mesh_ = nullptr;
  KeyedRecord* keyed_ = nullptr;
  bool keyedIsLight_ = false;
};

}  // namespace

// One ErrorList collects the errors of both splitSource() and the compiler, in the order they are
// found.
MeshCompileResult compileMeshSource(const std::string& source, const std::string& fileName) {
  ErrorList errors(fileName);
  Compiler compiler(errors);
  for (const SourceLine& line : splitSource(source, errors)) compiler.line(line);
  return compiler.finish();
}
