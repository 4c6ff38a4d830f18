// Writes the seed corpus of the data-file sets-and-elements fuzz target:
// the data files of the example model and of the fixture models (arrays
// with their set and element information, headers of element names), made
// by the fixture writer in the version-1 and version-3 layouts, one file
// each, into <corpus root>/data_sets/.
// Usage: seeds_data_sets <corpus root>.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fixture_model.h"
#include "fuzz/hv_harness.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_data_sets <corpus root>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = fs::path(argv[1]) / "data_sets";
  const fs::path scratch = fs::temp_directory_path() / ("seeds_data_sets_" + std::to_string(::getpid()));
  fs::create_directories(out);
  std::vector<std::pair<std::string, hv::fixture::Model>> models = {
      {"trevo12", hv::fixture::trevo12()},
      {"sets", hv::fixture::sets_model()},
  };
  // The example's input with its sets' element names beside it, as a model
  // that reads a set's elements from the data file would find them.
  {
    hv::fixture::Model m = hv::fixture::trevo12();
    hv::fixture::DataFile& df = m.data_files[0];
    hv::fixture::DataStrings names;
    names.header = "SRC";
    names.values = {"dom", "imp"};
    names.lname = "Set SRC sources";
    df.strings.push_back(names);
    names.header = "LONG";
    names.width = 40;
    names.values = {"c1 : the first commodity", "c2 : the second commodity"};
    df.strings.push_back(names);
    models.emplace_back("trevo12_names", m);
  }
  hv::fuzz::fresh_run_state();
  hv::hvrun().pos(13) = 'n';  // no header echo
  // Each in the version-1 layout (as the fixtures are) and in version 3.
  for (const char v3 : {'n', 'a'}) {
    hv::hvbas1().writehav3char = v3;
    for (const auto& [tag, model] : models) {
      const std::string name = tag + (v3 == 'a' ? "_v3" : "_v1");
      const fs::path dir = scratch / name;
      fs::create_directories(dir);
      hv::fixture::write_data_files(dir.string(), model);
      for (const hv::fixture::DataFile& df : model.data_files) {
        fs::copy_file(dir / df.name, out / (name + "_" + fs::path(df.name).filename().string()),
                      fs::copy_options::overwrite_existing);
      }
    }
  }
  fs::remove_all(scratch);
  return 0;
}
