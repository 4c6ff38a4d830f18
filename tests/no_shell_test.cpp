// The model program's library starts other programs only with an argument
// vector: no source file calls system() or popen(), or names a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The source text without its comments and string literals other than those
// naming a program.
std::string code_of(const fs::path& file) {
  std::ifstream in(file);
  std::string out, line;
  while (std::getline(in, line)) {
    const std::size_t c = line.find("//");
    out += (c == std::string::npos ? line : line.substr(0, c)) + "\n";
  }
  return out;
}

TEST(NoShell, LibrarySourcesStartNoCommandInterpreter) {
  const std::regex call(R"((^|[^A-Za-z0-9_])(std::|::)?(system|popen|execl|execlp|execle|wordexp)\s*\()");
  const std::regex shell(R"re("/bin/(ba|da|z|c|k)?sh"|"sh"\s*,\s*"-c")re");
  std::vector<std::string> found;
  std::size_t files = 0;
  for (const char* dir : {"core", "sys", "har", "cmf", "model", "run", "extra", "sim", "help"}) {
    const fs::path root = fs::path(HV_SOURCE_DIR) / dir;
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string name = e.path().filename().string();
      if (name.size() > 9 && name.substr(name.size() - 9) == "_test.cpp") continue;
      ++files;
      const std::string code = code_of(e.path());
      if (std::regex_search(code, call) || std::regex_search(code, shell)) found.push_back(e.path().string());
    }
  }
  EXPECT_GT(files, 0u);
  EXPECT_TRUE(found.empty()) << "calls a command interpreter: " << ::testing::PrintToString(found);
}

}  // namespace
