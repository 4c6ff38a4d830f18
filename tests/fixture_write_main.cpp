// Writes a model's auxiliary files and data files to a folder:
//   hv_fixture_write <model> <folder>
// Known models: trevo12.
#include <cstdio>
#include <string>

#include "core/testing_child.h"
#include "fixture_model.h"
#include "sys/creation.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hv_fixture_write <model> <folder>\n");
    return 2;
  }
  const std::string model = argv[1];
  if (model != "trevo12") {
    std::fprintf(stderr, "hv_fixture_write: unknown model %s\n", model.c_str());
    return 2;
  }
  hv::testing_child::start_run_state();
  hv::filetest::standard_switches();
  hv::filetest::reset_registry();
  {
    std::string e(70, ' ');
    hv::hvseha("off", e);
    // The build's compiler, as the model program's start-up records it.
    hv::hvscmp(e);
  }
  hv::fixture::write_model(argv[2], hv::fixture::trevo12());
  return 0;
}
