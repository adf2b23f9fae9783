// The pose source compiler.
#include "tools/pose_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <unordered_map>

#include "model/mesh_format.h"
#include "model/pose_format.h"
#include "tools/byte_writer.h"
#include "tools/source_lexer.h"

namespace {

// One position given under a key: joint indexes joints_, the order finishKey sorts into and write
// stores, and position holds the three coordinates, each read by WordReader::i16.
struct Placed {
  std::size_t joint;
  std::array<int, 3> position;  // x y z
};

// Only the positions given are kept, so that a key costs what its lines cost whatever the number
// of joints; finishKey sorts them into the joints' order.
struct Key {
  // The line of the key statement, so a joint left out is reported there rather than at the next
  // key or at the end, where finishKey runs.
  int line = 0;
  int id = 0;
  std::vector<Placed> placed;
};

std::string lower(std::string name) {
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

class PoseCompiler {
 public:
  explicit PoseCompiler(ErrorList& errors) : errors_(errors) {}

  // The first word picks the statement; any other first word is read as a joint's name only once a
  // key has begun, since a position goes into keys_.back().
  void line(const SourceLine& line) {
    line_ = line.number;
    const std::vector<std::string>& w = line.words;
    if (w[0] == "joint") return jointStatement(w);
    if (w[0] == "key") return keyStatement(w);
    if (keys_.empty()) return errors_.add(line_, "unknown statement '" + w[0] + "' (expected joint or key)");
    positionStatement(w);
  }

  CompileResult finish() {
    // The last key has no following key statement to check it, so it is sorted and checked here.
    finishKey();
    if (joints_.empty()) errors_.add(line_, "no joint: a pose file names at least one");
    if (keys_.empty()) errors_.add(line_, "no key: a pose file holds at least one");
    CompileResult result;
    if (errors_.empty()) result.bytes = write();
    result.errors = errors_.take();
    return result;
  }

 private:
  int jointIndex(const std::string& name) const {
    const auto it = jointIndices_.find(lower(name));
    return it == jointIndices_.end() ? -1 : int(it->second);
  }

  void jointStatement(const std::vector<std::string>& w) {
    if (w.size() != 2) return errors_.add(line_, "'joint' takes a name");
    if (!keys_.empty()) return errors_.add(line_, "joints are named before the first key");
    const std::string& name = w[1];
    if (!WordReader(errors_, line_).objectName(name, kMeshNameKept)) return;
    // These two words are taken as statements by line, so a position for such a joint could never
    // be read.
    if (lower(name) == "joint" || lower(name) == "key")
      return errors_.add(line_, "a joint cannot be named '" + name + "'");
    if (jointIndex(name) >= 0) return errors_.add(line_, "the joint '" + name + "' is named twice");
    // Only the first joint beyond the limit is reported; tooManyJoints_ keeps the rest silent.
    if (joints_.size() == kPoseMaxCount) {
      if (!tooManyJoints_) errors_.add(line_, "a pose file names at most " + std::to_string(kPoseMaxCount) + " joints");
      tooManyJoints_ = true;
      return;
    }
    jointIndices_.emplace(lower(name), joints_.size());
    joints_.push_back(name);
    placedIn_.push_back(0);
  }

  void keyStatement(const std::vector<std::string>& w) {
    finishKey();
    Key key;
    key.line = line_;
    // The key is pushed even when its number is missing, bad or repeated, so the positions under
    // it are still read and checked instead of each failing as an unknown statement.
    if (w.size() != 2)
      errors_.add(line_, "'key' takes a number");
    else if (WordReader(errors_, line_).i16(w[1], "a key", key.id) && !keyLines_.emplace(key.id, line_).second)
      errors_.add(line_, "key " + w[1] + " is given twice (first at line " + std::to_string(keyLines_[key.id]) + ")");
    if (keys_.size() == kPoseMaxCount && !tooManyKeys_)
      errors_.add(line_, "a pose file holds at most " + std::to_string(kPoseMaxCount) + " keys");
    // Set after the check above, so the message is added only at the first key beyond the limit.
    tooManyKeys_ = tooManyKeys_ || keys_.size() == kPoseMaxCount;
    keys_.push_back(std::move(key));
  }

  void positionStatement(const std::vector<std::string>& w) {
    const int joint = jointIndex(w[0]);
    if (joint < 0) return errors_.add(line_, "no joint named '" + w[0] + "' (name joints before the first key)");
    if (w.size() != 4) return errors_.add(line_, "a position takes the joint's name and X Y Z");
    Key& key = keys_.back();
    // placedIn_ holds, per joint, the number of the last key (counted from 1) that placed it.
    std::size_t& last = placedIn_[std::size_t(joint)];
    // Equal means this key already placed the joint. Example: under the second key keys_.size() is
    // 2, so a joint last placed in key 1 passes and is marked 2.
    if (last == keys_.size())
      return errors_.add(line_, "the joint '" + w[0] + "' is placed twice in key " + std::to_string(key.id));
    Placed placed{std::size_t(joint), {}};
    for (std::size_t i = 0; i < 3; ++i)
      if (!WordReader(errors_, line_).i16(w[i + 1], "a coordinate", placed.position[i])) return;
    last = keys_.size();
    key.placed.push_back(placed);
  }

  // Every key places every joint: the positions in the joints' order, and the joints left out.
  void finishKey() {
    if (keys_.empty() || checked_ == keys_.size()) return;
    Key& key = keys_.back();
    checked_ = keys_.size();
    // No joint appears twice in a key, so a complete key sorts to placed[i].joint == i throughout,
    // and the first index that differs is the first joint left out. Example: three joints with 2
    // and 0 placed sort to 0, 2; i = 1 differs, so joint 1 is reported.
    std::sort(key.placed.begin(), key.placed.end(), [](const Placed& a, const Placed& b) { return a.joint < b.joint; });
    for (std::size_t i = 0; i < joints_.size(); ++i)
      if (i >= key.placed.size() || key.placed[i].joint != i) {
        // Joints not placed, less the one named: with five joints and two placed, 5 - 2 - 1 = 2
        // others.
        const std::size_t others = joints_.size() - key.placed.size() - 1;
        const std::string more = others ? " (nor " + std::to_string(others) + " other joints)" : "";
        return errors_.add(key.line,
                           "key " + std::to_string(key.id) + " does not place the joint '" + joints_[i] + "'" + more);
      }
  }

  // Runs only when no error was added, so every key holds one position per joint in the joints'
  // order; no joint index is stored per position.
  std::vector<unsigned char> write() const {
    ByteWriter out;
    out.i16(int(joints_.size()));
    out.i16(int(keys_.size()));
    for (const std::string& name : joints_) out.string(name);
    for (const Key& key : keys_) {
      out.i16(key.id);
      for (const Placed& p : key.placed) out.zyx(p.position.data());
    }
    return std::move(out.bytes);
  }

  ErrorList& errors_;
  int line_ = 1;
  std::vector<std::string> joints_;
  std::unordered_map<std::string, std::size_t> jointIndices_;  // by the name in lower case
  std::vector<std::size_t> placedIn_;
  std::vector<Key> keys_;
  std::map<int, int> keyLines_;  // the line of each key id
  std::size_t checked_ = 0;      // keys checked by finishKey
  bool tooManyJoints_ = false, tooManyKeys_ = false;
};

}  // namespace

CompileResult compilePoseSource(const std::string& source, const std::string& fileName) {
  ErrorList errors(fileName);
  PoseCompiler compiler(errors);
  for (const SourceLine& line : splitSource(source, errors)) compiler.line(line);
  return compiler.finish();
}
