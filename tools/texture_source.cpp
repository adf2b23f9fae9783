// The texture source compiler.
#include "tools/texture_source.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "textures/texture_operations.h"
#include "textures/texture_program.h"

namespace {

constexpr int kCheckSize = 256;  // the size the engine generates every texture at

std::string stripComment(const std::string& line) {
  std::size_t cut = line.find('#');
  const std::size_t slashes = line.find("//");
  if (slashes < cut) cut = slashes;
  return cut == std::string::npos ? line : line.substr(0, cut);
}

bool parseNumber(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return end && *end == '\0';
}

std::string paramList(const TextureOperation& op) {
  std::string list;
  for (int i = 0; i < textureParamCount(op); ++i) list += std::string(i ? ", " : "") + op.params[i].name;
  return list;
}

class Compiler {
 public:
  explicit Compiler(std::string fileName) : fileName_(std::move(fileName)) {}

  void line(int number, const std::string& text) {
    line_ = number;
    std::istringstream words(stripComment(text));
    std::string head;
    if (!(words >> head)) return;
    if (head == "page") return pageStatement(words);
    operation(head, words);
  }

  CompileResult finish() {
    if (result_.errors.empty()) result_.bytes = writeTextureProgram(program_);
    return std::move(result_);
  }

 private:
  void error(const std::string& message) {
    result_.errors.push_back(fileName_ + ":" + std::to_string(line_) + ": " + message);
  }

  void pageStatement(std::istringstream& words) {
    std::string number, extra;
    float value = 0;
    // the range is checked before the conversion, which is undefined for NaN and huge values
    if (!(words >> number) || !parseNumber(number, value) || !(value >= 0) ||
        value >= kTexturePages || value != int(value))
      return error("page needs a number from 0 to 4");
    if (words >> extra) return error("unexpected '" + extra + "' after the page number");
    page_ = int(value);
    if (seen_[page_]) error("page " + number + " is given twice");
    seen_[page_] = true;
  }

  void operation(const std::string& name, std::istringstream& words) {
    const TextureOperation* op = findTextureOperationByName(name);
    if (!op) return error("unknown operation '" + name + "'");
    if (page_ < 0) return error("operation '" + name + "' before the first page statement");
    TexturePage& page = program_[page_];
    if (page.count >= kTexturePageOps) return error("page " + std::to_string(page_) + " holds more than 100 operations");

    float params[kTextureOpParams] = {};
    bool given[kTextureOpParams] = {};
    for (int i = 0; i < textureParamCount(*op); ++i) params[i] = op->params[i].defaultValue;
    std::string word;
    while (words >> word) {
      const std::size_t eq = word.find('=');
      if (eq == std::string::npos) return error("expected name=value, found '" + word + "'");
      const std::string key = word.substr(0, eq);
      const int index = textureParamIndex(*op, key);
      if (index < 0) return error(name + " has no parameter '" + key + "' (it has " + paramList(*op) + ")");
      if (given[index]) return error("parameter '" + key + "' is given twice");
      if (!parseNumber(word.substr(eq + 1), params[index]))
        return error("'" + word.substr(eq + 1) + "' is not a number");
      given[index] = true;
    }
    const std::string problem = checkTextureOperation(op->code, params, kCheckSize, kCheckSize);
    if (!problem.empty()) return error(problem);

    page.codes[page.count] = op->code;
    for (int i = 0; i < kTextureOpParams; ++i) page.params[page.count][i] = params[i];
    ++page.count;
  }

  std::string fileName_;
  int line_ = 0;
  int page_ = -1;
  bool seen_[kTexturePages] = {};
  TextureProgram program_{};
  CompileResult result_;
};

}  // namespace

CompileResult compileTextureSource(const std::string& source, const std::string& fileName) {
  Compiler compiler(fileName);
  std::istringstream lines(source);
  std::string text;
  for (int number = 1; std::getline(lines, text); ++number) compiler.line(number, text);
  return compiler.finish();
}

bool loadTextureDescription(const std::string& path, std::vector<unsigned char>& bytes,
                            std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ":0: cannot open");
    return false;
  }
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool isSource = path.size() >= 4 && path.compare(path.size() - 4, 4, ".txt") == 0;
  if (!isSource) {
    bytes.assign(data.begin(), data.end());
    return true;
  }
  CompileResult result = compileTextureSource(data, path);
  errors = result.errors;
  bytes = std::move(result.bytes);
  return errors.empty();
}
