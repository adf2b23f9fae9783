// The texture source compiler.
#include "tools/texture_source.h"

#include <algorithm>

#include "textures/texture_manager.h"
#include "textures/texture_operations.h"
#include "textures/texture_program.h"
#include "tools/source_file.h"
#include "tools/source_lexer.h"

namespace {

// Operations are checked against the size every texture is generated at.
constexpr int kCheckSize = TextureManager::kTextureSize;  // the size every texture is generated at

// Lists the operation's parameter names, comma-separated, for the unknown-parameter message.
std::string paramList(const TextureOperation& op) {
  std::string list;
  for (int i = 0; i < textureParamCount(op); ++i) list += std::string(i ? ", " : "") + op.params[i].name;
  return list;
}

// Gets each non-empty line in source order through line(), then finish() once; page_ is the
// current page (-1 before any "page"), seen_ marks pages already opened and program_ collects the
// accepted operations.
class Compiler {
 public:
  explicit Compiler(ErrorList& errors) : errors_(errors) {}

  void line(const SourceLine& line) {
    line_ = line.number;
    const std::vector<std::string>& w = line.words;
    // w is never empty, since splitSource returns only lines with words.
    if (w[0] == "page") return pageStatement(w);
    operation(w);
  }

  CompileResult finish() {
    if (page_ < 0 && errors_.empty())
      errors_.add(std::max(line_, 1), "no page: a texture source holds at least one 'page' statement");
    CompileResult result;
    if (errors_.empty()) result.bytes = writeTextureProgram(program_);
    result.errors = errors_.take();
    return result;
  }

 private:
  void error(const std::string& message) { errors_.add(line_, message); }

  void pageStatement(const std::vector<std::string>& w) {
    float value = 0;
    // the range is checked before the conversion, which is undefined for NaN and huge values
    if (w.size() < 2 || !parseFloat(w[1], value) || !(value >= 0) || value >= kTexturePages || value != int(value))
      return error("page needs a number from 0 to " + std::to_string(kTexturePages - 1));
    if (w.size() > 2) return error("unexpected '" + w[2] + "' after the page number");
    const std::string& number = w[1];
    page_ = int(value);
    // A repeated page is reported, yet page_ still moves to it, so its operations are checked too.
    if (seen_[page_]) error("page " + number + " is given twice");
    seen_[page_] = true;
  }

  void operation(const std::vector<std::string>& w) {
    const std::string& name = w[0];
    const TextureOperation* op = findTextureOperationByName(name);
    if (!op) return error("unknown operation '" + name + "'");
    if (page_ < 0) return error("operation '" + name + "' before the first page statement");
    TexturePage& page = program_[page_];
    if (page.count >= kTexturePageOps)
      return error("page " + std::to_string(page_) + " holds more than " + std::to_string(kTexturePageOps) +
                   " operations");

    float params[kTextureOpParams] = {};
    bool given[kTextureOpParams] = {};
    // Parameters the operation does not have stay 0.
    for (int i = 0; i < textureParamCount(*op); ++i) params[i] = op->params[i].defaultValue;
    for (std::size_t i = 1; i < w.size(); ++i) {
      const std::string& word = w[i];
      const std::size_t eq = word.find('=');
      // The first bad word rejects the whole statement with a single error.
      if (eq == std::string::npos) return error("expected name=value, found '" + word + "'");
      const std::string key = word.substr(0, eq);
      const int index = textureParamIndex(*op, key);
      if (index < 0) return error(name + " has no parameter '" + key + "' (it has " + paramList(*op) + ")");
      if (given[index]) return error("parameter '" + key + "' is given twice");
      // The value is everything after the first "=", so "a=1=2" fails as "1=2".
      if (!parseFloat(word.substr(eq + 1), params[index]))
        return error("'" + word.substr(eq + 1) + "' is not a number");
      given[index] = true;
    }
    const std::string problem = checkTextureOperation(op->code, params, kCheckSize, kCheckSize);
    if (!problem.empty()) return error(problem);

    // Stored only after every check passed, so page.count counts accepted operations; all
    // kTextureOpParams slots are copied, the unused ones 0.
    page.codes[page.count] = op->code;
    for (int i = 0; i < kTextureOpParams; ++i) page.params[page.count][i] = params[i];
    ++page.count;
  }

  ErrorList& errors_;
  int line_ = 0;
  int page_ = -1;
  bool seen_[kTexturePages] = {};
  TextureProgram program_{};
};

}  // namespace

CompileResult compileTextureSource(const std::string& source, const std::string& fileName) {
  ErrorList errors(fileName);
  Compiler compiler(errors);
  // The default syntax: "#" and "//" comments anywhere, quotes plain.
  for (const SourceLine& line : splitSource(source, errors)) compiler.line(line);
  return compiler.finish();
}

bool loadTextureDescription(const std::string& path, std::vector<unsigned char>& bytes,
                            std::vector<std::string>& errors) {
  std::string data;
  const std::string unread = readSourceFile(path, data);
  if (!unread.empty()) {
    errors.push_back(path + ":0: " + unread);
    return false;
  }
  // Only a lowercase ".txt" ending marks a source; any other file is passed on as bytes without a
  // check.
  const bool isSource = path.size() >= 4 && path.compare(path.size() - 4, 4, ".txt") == 0;
  if (!isSource) {
    bytes.assign(data.begin(), data.end());
    return true;
  }
  CompileResult result = compileTextureSource(data, path);
  // The compiler's errors replace whatever `errors` held before.
  errors = result.errors;
  bytes = std::move(result.bytes);
  return errors.empty();
}
