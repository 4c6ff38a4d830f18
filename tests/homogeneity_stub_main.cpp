// A stand-in for the suite's three companion programs of the automated
// homogeneity check, for the tests. Linked (or copied) into a folder under
// the names dunave2b, prunax and kelmor, it acts by the name it is started
// under: it appends its name and arguments (tab-separated, one call a line)
// to "calls.txt" in its own folder, then writes the file the real program
// would leave:
//   dunave2b -sti F   the name on line 9 of stored-input file F + ".sl4"
//   prunax N -homo    N + ".sol"
//   kelmor A B -sol   A without ".sl4" + "-sl4-sol.klr", a short comparison
// When "silent-<name>" exists in its folder it writes nothing, and when
// "silent-<name>-<k>" exists it writes nothing on its k-th call.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const fs::path self(argv[0]);
  const fs::path folder = self.parent_path();
  const std::string name = self.filename().string();
  std::vector<std::string> args(argv + 1, argv + argc);
  int nth = 1;
  {
    std::ifstream before(folder / "calls.txt");
    std::string line;
    while (std::getline(before, line)) nth += line.compare(0, name.size() + 1, name + "\t") == 0 ? 1 : 0;
  }
  {
    std::ofstream calls(folder / "calls.txt", std::ios::app);
    calls << name;
    for (const std::string& a : args) calls << '\t' << a;
    calls << '\n';
  }
  if (fs::exists(folder / ("silent-" + name))) return 0;
  if (fs::exists(folder / ("silent-" + name + "-" + std::to_string(nth)))) return 0;

  if (name == "dunave2b" && args.size() == 2 && args[0] == "-sti") {
    std::ifstream sti(args[1]);
    std::string line;
    for (int k = 1; k <= 9 && std::getline(sti, line); ++k) {
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::ofstream(line + ".sl4") << "expected solution\n";
  } else if (name == "prunax" && args.size() == 2 && args[1] == "-homo") {
    std::ofstream(args[0] + ".sol") << "converted " << args[0] << '\n';
  } else if (name == "kelmor" && args.size() == 3 && args[2] == "-sol") {
    std::string a = args[0];
    if (a.size() >= 4 && a.compare(a.size() - 4, 4, ".sl4") == 0) a.resize(a.size() - 4);
    std::ofstream out(a + "-sl4-sol.klr");
    out << "KELMOR comparison of two Solution files   \n";
    out << "\n";
    out << "  Largest difference 0.000000     \n";
    out << std::string(300, 'x') << '\n';
  } else {
    return 2;
  }
  return 0;
}
