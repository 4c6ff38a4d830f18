// Fuzz target of the auxiliary files: the input is a model's Statement and
// Table files, as a 4-byte little-endian length L, L bytes of the Statement
// file and the rest for the Table file. Both are written beside a program
// path of the target's own and taken through trevo12's set-up as far as the
// first statement pass begins (`mgsetup_model`: the files opened and the
// loops split, the Statement head read, the model tables sized, read and
// checked against their rules, the generated module checked against them,
// the element table made, what the run does). A damaged file must stop the
// run as a user error (status 1); an internal error (status 4) is a
// finding, except the stops the program keeps for files beyond its own
// limits (more loop marks or table-write entries than its fixed tables
// hold); so is a crash, a sanitizer report or a huge allocation.
// Besides libFuzzer's byte mutations, half the mutations set one whole
// 4-byte value of the files (a place that holds a small number, as the
// tables' entries do) to a value at the edge of what a table takes: 0, -1,
// 1, 2, 255, 65535, 65536, 65537, 2^28, 2^31-1, -2^31 or its old value plus
// or minus one. The kept corpus holds the fixture models' pairs and pairs of
// generated models (fuzz/seeds_aux.cpp).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/random.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "fuzz/hv_harness.h"
#include "model/action_times.h"
#include "model/axs_splitting.h"
#include "model/code_arrays.h"
#include "model/coef_alloc.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/expr_stacks.h"
#include "model/map_checks.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"
#include "model/set_tables.h"
#include "model/size_checks.h"
#include "model/string_store.h"
#include "model/subset_map_cache.h"
#include "model/subset_map_store.h"
#include "model/symbol_entries.h"
#include "run/main_program.h"
#include "run/setup_sequence.h"
#include "run/verbal_description.h"

namespace {

using namespace hv;

std::string g_base;  // the program's path without suffix: <base>.axs, <base>.axt
std::string g_temp;  // TEMP folder of the split and scratch files

void fresh_model_state() {
  reset_mqmgcom1();
  reset_engine_counts();
  reset_engine_arrays();
  reset_axs_splitting();
  reset_mgbas1();
  reset_parser_state();
  reset_ss_info();
  reset_mqunits();
  reset_subset_map_store();
  reset_set_neighbours();
  reset_coef_alloc();
  reset_code_arrays();
  reset_table_lists();
  reset_string_stores();
  reset_coef_element_totals();
  reset_mqstack();
  reset_map_checks();
  reset_action_times();
  reset_run_settings();
  reset_result_units();
  reset_hvcm();
  reset_verbal_description();
  reset_main_program();
  set_main_defaults();
  MainProgram& mp = main_program();
  tf_assign(mp.prognv, mgprog::kProgNv);
  tf_assign(mp.datepg, mgprog::kGenerationDate);
  setup_state() = SetupState();
  destroy_file_termination_type();
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  fuzz::write_input(path, data, size);
}

// The internal-error stops that a file may rightly reach: the program's own
// limits on the loop marks and the table writes' entries.
bool allowed_internal_stop(std::string_view why) {
  return why.find("more than 600 loop marks") != std::string_view::npos ||
         why.find("more than 10000 entries") != std::string_view::npos;
}

std::int32_t word_at(const std::uint8_t* p) {
  std::uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(p[k]) << (8 * k);
  return static_cast<std::int32_t>(u);
}

void put_word(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(u >> (8 * k));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string scratch = fuzz::start_harness(".aux");
  g_base = scratch + "/trevo12";
  g_temp = scratch + "/temp";
  std::filesystem::create_directories(g_temp);
  seed_random();  // the split files' names
  std::atexit([] { std::filesystem::remove_all(std::filesystem::path(g_base).parent_path()); });
  return 0;
}

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  std::minstd_rand r(seed);
  if (size < 12 || r() % 2 == 0) return LLVMFuzzerMutate(data, size, max_size);
  // From a place after the length word, the first 4 bytes on that holds a
  // number of at most 2^20 either way: an entry of a table, a count, a
  // record length.
  const std::size_t last = size - 4;
  std::size_t at = 4 + r() % (last - 3);
  for (std::size_t n = 0; n <= last - 4; ++n, at = at == last ? 4 : at + 1) {
    const std::int32_t v = word_at(data + at);
    if (v >= -(1 << 20) && v <= (1 << 20)) break;
  }
  const std::int32_t old = word_at(data + at);
  constexpr std::int32_t kEdges[] = {0, -1, 1, 2, 255, 65535, 65536, 65537, 1 << 28, 0x7fffffff, INT32_MIN};
  const std::uint32_t pick = r() % (std::size(kEdges) + 2);
  std::int32_t v = pick < std::size(kEdges) ? kEdges[pick] : pick == std::size(kEdges) ? old + 1 : old - 1;
  put_word(data + at, v);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t len = 0;
  for (int k = 0; k < 4; ++k) len |= static_cast<std::uint32_t>(data[k]) << (8 * k);
  const std::size_t axs = std::min<std::size_t>(len, size - 4);
  fuzz::fresh_run_state();
  fresh_model_state();
  {
    // Header echoes off and the build's compiler recorded, as a run has
    // them after its start-up.
    std::string e(70, ' ');
    hvseha("off", e);
    hvscmp(e);
  }
  Mgbas1& b = mgbas1();
  b.ismgprog = true;
  b.isdorpax = false;
  tf_assign(b.axsfil, mgprog::kModelName);
  b.axtfil = b.axsfil;
  Hvbas1Variables& bas = hvbas1();
  bas.programfullpathname = tf_fit(g_base, 512);
  bas.programfullpathnameknown = true;
  bas.envvaluetempknown = true;
  bas.envvaluetempasstring = tf_fit(g_temp, 512);
  // As the set-up leaves them before the auxiliary files (no Command file).
  Dxinc1& d1 = dxinc1();
  d1.dopre = d1.runtcs = d1.runtel = d1.runtss = d1.runtsz = true;
  d1.prelim = d1.didpre = false;
  write_file(g_base + ".axs", data + 4, axs);
  write_file(g_base + ".axt", data + 4 + axs, size - 4 - axs);
  try {
    std::string errmes(70, ' ');
    mgsetup_model(errmes);
  } catch (const fuzz::RunStopped& s) {
    const std::string& why = stop_state().stop_message;
    if (s.status != kExitError && !(s.status == kExitInternalError && allowed_internal_stop(why))) {
      std::fprintf(stderr, "stop %d: %s\n", s.status, why.c_str());
      std::abort();
    }
  }
  close_axs_split_files();  // a loop's file each, maybe more than the units closed below
  fuzz::close_all_units();
  for (const auto& e : std::filesystem::directory_iterator(g_temp)) std::filesystem::remove_all(e.path());
  return 0;
}
