// Writes a model's auxiliary files and data files to a folder:
//   hv_fixture_write <model> <folder> [--example] [--size N]
// Known models: trevo12. --example adds the Command file of the bundled
// example; --size N gives COM, SRC, IND and DST N elements each, so that
// the input array and the table the model forms hold N^4 values (the
// benchmark's scaled-up input). The build runs it to put trevo12's files
// beside the program, with or without the tests, so it links no test
// framework.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

#include "fixture_model.h"
#include "writer_state_support.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: hv_fixture_write <model> <folder> [--example] [--size N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string model = argv[1];
  const std::string folder = argv[2];
  bool example = false;
  std::int32_t size = 0;
  for (int k = 3; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--example") {
      example = true;
    } else if (a == "--size" && k + 1 < argc) {
      const std::string v = argv[++k];
      const auto r = std::from_chars(v.data(), v.data() + v.size(), size);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || size < 1 || size > 999) {
        std::fprintf(stderr, "hv_fixture_write: --size takes a whole number from 1 to 999\n");
        return 2;
      }
    } else {
      return usage();
    }
  }
  if (model != "trevo12") {
    std::fprintf(stderr, "hv_fixture_write: unknown model %s\n", model.c_str());
    return 2;
  }
  hv::writer_state::writer_run_state();
  hv::fixture::write_model(folder, size > 0 ? hv::fixture::trevo12_scaled(size) : hv::fixture::trevo12());
  if (example) {
    std::ofstream cmf(folder + "/" + model + ".cmf", std::ios::binary);
    cmf << hv::fixture::trevo12_command_file();
    if (!cmf.flush()) {
      std::fprintf(stderr, "hv_fixture_write: cannot write %s/%s.cmf\n", folder.c_str(), model.c_str());
      return 1;
    }
  }
  return 0;
}
