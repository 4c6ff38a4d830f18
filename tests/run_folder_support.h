// A folder in which the built trevo12 runs on the fixture model, and the
// snapshot of what it holds, for program-level tests of the files a run
// reads, writes and leaves.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"

namespace hv::runfolder {

// A folder under `group` with the program and the model (extra statements
// allowed, every coefficient displayable, the data files named by the
// Command file).
inline std::filesystem::path prepare(const std::string& group, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(HV_BINARY_DIR) / group / name;
  fixture::Model m = fixture::trevo12();
  m.head.flags[fixture::ALLEXS] = true;
  for (fixture::Coefficient& c : m.coefficients) c.as = 'a';
  for (fixture::File& f : m.files) f.stat = 'n';
  auxtest::trevo12_folder(dir, m);
  return dir;
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p.string(), std::ios::binary);
  f << bytes;
}

// run.cmf: the auxiliary files, the data files where `cmf` does not name
// them, then `cmf`.
inline void write_command_file(const std::filesystem::path& dir, const std::string& cmf,
                               const std::string& name = "run.cmf") {
  std::string text = "auxiliary files = trevo12 ;\n";
  if (cmf.find("file INFILE =") == std::string::npos) text += "file INFILE = trevo12in.har ;\n";
  if (cmf.find("file OUTFILE =") == std::string::npos) text += "file OUTFILE = trevo12out.har ;\n";
  write_file(dir / name, text + cmf);
}

// What the folder holds, by name: the bytes of a regular file, "->target"
// for a link, "<dir>" or "<other>"; the program and the run's transcript
// left out.
inline std::map<std::string, std::string> contents(const std::filesystem::path& dir) {
  std::map<std::string, std::string> m;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == "trevo12" || name == "run.out" || name == "temp") continue;
    if (e.is_symlink()) {
      m[name] = "->" + std::filesystem::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      m[name] = "<dir>";
    } else if (e.is_regular_file()) {
      m[name] = testing_child::read_file(e.path().string());
    } else {
      m[name] = "<other>";
    }
  }
  return m;
}

// The names of the folder that the run made or changed (not there before,
// or not the same as before) and, marked " gone", those it removed; in name
// order.
inline std::vector<std::string> made_or_changed(const std::map<std::string, std::string>& before,
                                                const std::map<std::string, std::string>& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : after) {
    const auto b = before.find(name);
    if (b == before.end() || b->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : before) {
    if (!after.count(name)) names.push_back(name + " gone");
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace hv::runfolder
