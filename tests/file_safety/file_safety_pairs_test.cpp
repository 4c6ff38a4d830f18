// Two runs of trevo12 at once in one folder on one Command file, started
// together, a hundred times: neither ends as an internal error, neither
// stops on the other's half-written file, at least one ends without error
// with its output whole, and a run held off by the other's log names the
// log and leaves no temporary log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harparse.h"
#include "safety_support.h"

namespace hv::safety {
namespace {

namespace fs = std::filesystem;

TEST(FileSafetyPairs, HundredPairsInOneFolder) {
  const fs::path dir = run_folder("pairs", "one_folder");
  write_file(dir / "run.cmf",
             "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\nfile OUTFILE = trevo12out.har ;\n"
             "log file = run.log ;\n");
  const std::vector<std::string> args = {"-cmf", "run.cmf"};
  int failed = 0;
  for (int pair = 1; pair <= 100; ++pair) {
    const std::vector<Ended> runs = run_together(dir, {args, args});
    std::vector<std::string> problems;
    std::string shown;
    int completed = 0;
    for (const Ended& r : runs) {
      if (r.status == 0) {
        ++completed;
        continue;
      }
      shown = r.out.substr(0, 6000);
      if (r.status != 1) {
        problems.push_back(r.status == -2 ? "a run waited for ever" : "exit " + std::to_string(r.status));
        continue;
      }
      // The only stop that the other run may cause: its log is held.
      if (stop_context(r.out).find("run.log") == std::string::npos) problems.push_back("a stop not naming the log");
      for (const char* wrong : {"Corrupted data", "not open", "already present", "Not at header"})
        if (r.out.find(wrong) != std::string::npos) problems.push_back(std::string("a stop on \"") + wrong + "\"");
    }
    if (completed == 0) problems.push_back("no run ended without error");
    // A run held off by the other's log showed all on the terminal: it
    // leaves no temporary log (a folder of them would stop later runs).
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("hvx") && name.ends_with(".log")) problems.push_back("temporary log " + name + " left");
    }
    const vxparse::File out = vxparse::ParseFile((dir / "trevo12out.har").string());
    if (!out.ok || out.Find("IR4D") == nullptr) problems.push_back("trevo12out.har not whole: " + out.error);
    if (problems.empty()) continue;
    std::string line = "pair " + std::to_string(pair) + ":";
    for (const std::string& p : problems) line += " " + p + ";";
    // The output of the first failing pair's stopped run shows the kind of fault.
    ADD_FAILURE() << line << (failed++ == 0 ? "\n" + shown : std::string());
  }
  std::cout << "[ PAIRS    ] " << failed << " of 100 pairs failed\n";
}

}  // namespace
}  // namespace hv::safety
