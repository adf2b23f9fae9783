// The pose source compiler.
#include "tools/pose_source.h"

#include <strings.h>

#include <array>

#include "model/mesh_format.h"
#include "model/pose_format.h"
#include "tools/byte_writer.h"
#include "tools/source_lexer.h"

namespace {

struct Key {
  int line = 0;
  int id = 0;
  std::vector<std::array<int, 3>> positions;  // x y z per joint
  std::vector<bool> given;
};

class PoseCompiler {
 public:
  explicit PoseCompiler(ErrorList& errors) : errors_(errors) {}

  void line(const SourceLine& line) {
    line_ = line.number;
    const std::vector<std::string>& w = line.words;
    if (w[0] == "joint") return jointStatement(w);
    if (w[0] == "key") return keyStatement(w);
    if (keys_.empty()) return errors_.add(line_, "unknown statement '" + w[0] + "' (expected joint or key)");
    positionStatement(w);
  }

  CompileResult finish() {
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
    for (std::size_t i = 0; i < joints_.size(); ++i)
      if (strcasecmp(joints_[i].c_str(), name.c_str()) == 0) return int(i);
    return -1;
  }

  void jointStatement(const std::vector<std::string>& w) {
    if (w.size() != 2) return errors_.add(line_, "'joint' takes a name");
    if (!keys_.empty()) return errors_.add(line_, "joints are named before the first key");
    const std::string& name = w[1];
    if (!WordReader(errors_, line_).objectName(name, kMeshNameKept)) return;
    if (strcasecmp(name.c_str(), "joint") == 0 || strcasecmp(name.c_str(), "key") == 0)
      return errors_.add(line_, "a joint cannot be named '" + name + "'");
    if (jointIndex(name) >= 0) return errors_.add(line_, "the joint '" + name + "' is named twice");
    if (joints_.size() == kPoseMaxCount) return errors_.add(line_, "a pose file names at most " + std::to_string(kPoseMaxCount) + " joints");
    joints_.push_back(name);
  }

  void keyStatement(const std::vector<std::string>& w) {
    finishKey();
    Key key;
    key.line = line_;
    if (w.size() != 2)
      errors_.add(line_, "'key' takes a number");
    else if (WordReader(errors_, line_).i16(w[1], "a key", key.id))
      for (const Key& k : keys_)
        if (k.id == key.id)
          errors_.add(line_, "key " + w[1] + " is given twice (first at line " + std::to_string(k.line) + ")");
    if (keys_.size() == kPoseMaxCount) errors_.add(line_, "a pose file holds at most " + std::to_string(kPoseMaxCount) + " keys");
    key.positions.resize(joints_.size());
    key.given.resize(joints_.size());
    keys_.push_back(std::move(key));
  }

  void positionStatement(const std::vector<std::string>& w) {
    const int joint = jointIndex(w[0]);
    if (joint < 0) return errors_.add(line_, "no joint named '" + w[0] + "' (name joints before the first key)");
    if (w.size() != 4) return errors_.add(line_, "a position takes the joint's name and X Y Z");
    Key& key = keys_.back();
    if (key.given[std::size_t(joint)])
      return errors_.add(line_, "the joint '" + w[0] + "' is placed twice in key " + std::to_string(key.id));
    std::array<int, 3>& p = key.positions[std::size_t(joint)];
    for (int i = 0; i < 3; ++i)
      if (!WordReader(errors_, line_).i16(w[std::size_t(i) + 1], "a coordinate", p[std::size_t(i)])) return;
    key.given[std::size_t(joint)] = true;
  }

  // Every key places every joint.
  void finishKey() {
    if (keys_.empty() || checked_ == keys_.size()) return;
    const Key& key = keys_.back();
    checked_ = keys_.size();
    for (std::size_t i = 0; i < joints_.size(); ++i)
      if (!key.given[i])
        errors_.add(key.line, "key " + std::to_string(key.id) + " does not place the joint '" + joints_[i] + "'");
  }

  std::vector<unsigned char> write() const {
    ByteWriter out;
    out.i16(int(joints_.size()));
    out.i16(int(keys_.size()));
    for (const std::string& name : joints_) out.string(name);
    for (const Key& key : keys_) {
      out.i16(key.id);
      for (const std::array<int, 3>& p : key.positions) out.zyx(p.data());
    }
    return std::move(out.bytes);
  }

  ErrorList& errors_;
  int line_ = 1;
  std::vector<std::string> joints_;
  std::vector<Key> keys_;
  std::size_t checked_ = 0;  // keys checked by finishKey
};

}  // namespace

CompileResult compilePoseSource(const std::string& source, const std::string& fileName) {
  ErrorList errors(fileName);
  PoseCompiler compiler(errors);
  for (const SourceLine& line : splitSource(source, errors)) compiler.line(line);
  return compiler.finish();
}
