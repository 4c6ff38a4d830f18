// Fuzz target of the Command-file reader: the input is a Command file,
// loaded with the command-line parameters "-p1=" .. "-p3=" put in (one
// value refers to another, one is long enough to make lines too long),
// read into the statement store as the model program reads it (loading,
// counting pass, storing pass), then its debug options taken and its extra
// statements counted as the program does next. A bad file must end with a
// stop message; anything else the sanitizers or the fuzzer catch.
#include <cstdint>
#include <string>

#include "cmf/debug_options.h"
#include "cmf/extra_counts.h"
#include "cmf/hvcm.h"
#include "cmf/load.h"
#include "core/textfield.h"
#include "fuzz/hv_harness.h"
#include "model/mgbas1.h"
#include "sys/switches.h"

namespace {

using namespace hv;

std::string g_path;

void set_param(std::size_t d, const std::string& value) {
  Mgbas1& b1 = mgbas1();
  b1.cmfparam[d] = tf_fit(value, 512);
  b1.cmfparamset[d] = true;
  b1.lencmfparam[d] = static_cast<std::int32_t>(value.size());
}

void read_file() {
  std::string errmes(70, ' ');
  hvscmf(true, errmes);
  read_command_file(g_path, errmes);
  cmdbop(hvcm(), mgdebg(), errmes);
  ExtraCounts counts;
  mgcexs(true, hvcm(), counts, mgdebg(), errmes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_path = fuzz::start_harness(".cmf");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::fresh_run_state();
  reset_mgbas1();
  mgdebg() = Mgdebg();
  set_param(1, "base");
  set_param(2, "<p1>/<p1>.har");
  set_param(3, std::string(300, 'x'));
  fuzz::read_input(g_path, data, size, read_file);
  return 0;
}
