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

#include "core/state.h"
#include "core/stop.h"
#include "fixture_model.h"
#include "sys/creation.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace {

// The run state the file layer and the Header Array writer consult: the
// switches with terminal echoes, logs and conversions off, a fresh unit
// registry, not stopping on the first problem.
void writer_run_state() {
  hv::RunControl& rc = hv::hvrun();
  rc.reset();
  for (int p : {1, 8, 9, 10, 11, 12, 15, 17, 19, 21, 23, 25}) rc.pos(p) = 'n';
  hv::reset_stop_state();
  hv::hvwrn("st", 0);
  hv::Hvbas1Variables& bas = hv::hvbas1();
  bas.arithmeticproblemfatal = true;
  bas.numberarithmeticproblemsfound = 0;
  bas.intarithproblem = false;
  bas.hvinternalerroroccurred = false;
  std::int32_t u = 0;
  std::string d(6, ' ');
  std::string e(70, ' ');
  hv::hvuni2("begin", u, d, e);
  hv::hvseha("off", e);
  // The build's compiler, as the model program's start-up records it.
  hv::hvscmp(e);
}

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
  writer_run_state();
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
