// Program-level tests of multi-step simulations: the test program
// hv_sim_program (tests/sim_program) runs the fixture model with a known
// answer on a Command file written here, in a folder of its own. The
// change-variable block and Y = X1 + X2 come out exact for every step
// count; the log-linear block's errors fall as 1/N with Euler's method and
// 1/N^2 with Gragg's; the extrapolation over three calculations lands far
// closer than its best calculation. The same holds over two subintervals,
// with scaled equations and with the transpose decomposed. A golden
// transcript shows the pass lines and the reuse of the pivots; an LU file
// saved by one run and used by the next repeats the first pass exactly.
// The run's Solution file holds its results, and the compare utility finds
// it within the method's accuracy of one holding the exact answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "auxfiles_support.h"
#include "compare/harparse.h"
#include "core/testing_child.h"
#include "core/state.h"
#include "fixture_sim_model.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/har_hooks.h"
#include "har/header_lists.h"
#include "har/header_transfer.h"
#include "sim_results.h"
#include "sl4_reader.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Columns of the fixture model.
enum Col { kQ1, kQ2, kS1, kS2, kD1, kD2, kD3, kZ, kX1, kX2, kY, kNewton };

struct SimRun {
  int status = -1;
  std::string out;
  // "calculation <ksint> <N>", "extrapolated <ksint>", "subinterval <ksint>".
  std::map<std::string, std::vector<double>> values;
  fs::path dir;
};

fs::path folder(const std::string& name) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-sim-program" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

SimRun run_in(const fs::path& dir, const std::string& cmf, const std::string& args = "") {
  std::ofstream((dir / "sim.cmf").string()) << cmf;
  const auxtest::ProgramRun r =
      auxtest::run_in(dir, "OMP_WAIT_POLICY=passive '" + (fs::path(HV_BINARY_DIR) / "hv_sim_program").string() + "' " + args, dir);
  SimRun out{r.status, r.out, {}, dir};
  std::ifstream in((dir / "levels.txt").string());
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::istringstream is(line.substr(colon + 1));
    std::vector<double> v;
    for (double x = 0; is >> x;) v.push_back(x);
    out.values[line.substr(0, colon)] = v;
  }
  return out;
}

SimRun run(const std::string& name, const std::string& cmf, const std::string& args = "") {
  return run_in(folder(name), cmf, args);
}

// The answer of the 20 per cent shocks: q's levels; z, d from the change
// of 6 to d("mine").
const simfix::SimModel kModel;
const std::vector<double> kExactQ = kModel.exact_q_levels({20.0, 20.0});

double q_error(const std::vector<double>& v) {
  return std::max(std::fabs(v.at(kQ1) - kExactQ[0]), std::fabs(v.at(kQ2) - kExactQ[1]));
}

// The linear blocks are exact: d and z from the change shock, X = X0 q,
// Y = X1 + X2, the exogenous levels reached.
void expect_linear_blocks_exact(const std::vector<double>& v) {
  ASSERT_EQ(v.size(), 12u);
  EXPECT_NEAR(v[kS1], 1.2, 1e-6);
  EXPECT_NEAR(v[kS2], 1.2, 1e-6);
  EXPECT_NEAR(v[kD2], 6.0, 1e-5);
  EXPECT_NEAR(v[kZ], 3.0, 1e-5);
  EXPECT_NEAR(v[kD1], 3.0, 1e-5);
  EXPECT_NEAR(v[kD3], 9.0, 1e-5);
  EXPECT_NEAR(v[kX1], kModel.x0[0] * v[kQ1], 1e-5);
  EXPECT_NEAR(v[kX2], kModel.x0[1] * v[kQ2], 1e-5);
  EXPECT_NEAR(v[kY], v[kX1] + v[kX2], 1e-5);
}

struct Variant {
  const char* name;
  const char* extra;  // more Command-file statements
  std::int32_t nsint;
  const char* args = "";  // the program's arguments
};

const Variant kVariants[] = {
    {"plain", "", 1},
    {"two_subintervals", "subintervals = 2 ;\n", 2},
    {"scaled", "scale equations = yes ;\n", 1},
    {"transpose", "LU decompose transpose = yes ;\n", 1},
    {"lhrhdn", "", 1, "20 20 6 lhrhdn"},
};

class SimProgramVariant : public ::testing::TestWithParam<Variant> {};

TEST_P(SimProgramVariant, ErrorsFallWithTheStepsAndTheLinearBlocksAreExact) {
  const Variant& va = GetParam();
  for (const char* method : {"euler", "gragg"}) {
    SCOPED_TRACE(method);
    const bool gragg = std::string(method) == "gragg";
    const SimRun r = run(std::string(va.name) + "_" + method,
                      std::string("method = ") + method + " ;\nsteps = 4 8 16 ;\n" + va.extra, va.args);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string last = std::to_string(va.nsint);
    const double e4 = q_error(r.values.at("calculation " + last + " 4"));
    const double e8 = q_error(r.values.at("calculation " + last + " 8"));
    const double e16 = q_error(r.values.at("calculation " + last + " 16"));
    for (const char* n : {" 4", " 8", " 16"}) expect_linear_blocks_exact(r.values.at("calculation " + last + n));
    const double lo = gragg ? 3.7 : 1.9, hi = gragg ? 4.3 : 2.1;
    EXPECT_GT(e4 / e8, lo);
    EXPECT_LT(e4 / e8, hi);
    EXPECT_GT(e8 / e16, lo);
    EXPECT_LT(e8 / e16, hi);
  }
}

TEST_P(SimProgramVariant, ExtrapolationIsFarCloserThanItsBestCalculation) {
  const Variant& va = GetParam();
  for (const char* method : {"euler", "gragg"}) {
    SCOPED_TRACE(method);
    const SimRun r = run(std::string(va.name) + "_x_" + method,
                      std::string("method = ") + method + " ;\nsteps = 2 4 6 ;\n" + va.extra, va.args);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string last = std::to_string(va.nsint);
    const std::vector<double>& x = r.values.at("extrapolated " + last);
    expect_linear_blocks_exact(x);
    EXPECT_LT(q_error(x) * 100, q_error(r.values.at("calculation " + last + " 6")));
    if (std::string(method) == "gragg") {
      EXPECT_NEAR(x[kQ1] / kExactQ[0], 1.0, 1e-6);
      EXPECT_NEAR(x[kQ2] / kExactQ[1], 1.0, 1e-6);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, SimProgramVariant, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

bool updating_golden() {
  const char* u = std::getenv("HV_UPDATE_GOLDEN");
  return u != nullptr && std::string(u) == "1";
}

// The transcript with its times and the folder masked.
std::string masked(const std::string& out, const fs::path& dir) {
  std::string t = std::regex_replace(out, std::regex(dir.string()), "<dir>");
  t = std::regex_replace(t, std::regex("[0-9]+\\.[0-9]+ seconds"), "<t> seconds");
  t = std::regex_replace(t, std::regex("(elapsed time is:|CPU time)[^\n]*"), "$1 <t>");
  t = std::regex_replace(t, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "<hh:mm:ss>");
  return t;
}

void expect_golden(const std::string& name, const std::string& text) {
  const fs::path g = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "sim_program" / (name + ".txt");
  if (updating_golden()) {
    fs::create_directories(g.parent_path());
    std::ofstream(g.string(), std::ios::binary) << text;
  }
  EXPECT_EQ(text, testing_child::read_file(g.string())) << "golden " << g;
}

TEST(SimProgram, TranscriptShowsThePassesAndThePivotReuse) {
  const SimRun r = run("golden_euler", "method = euler ;\nsteps = 2 4 ;\n");
  ASSERT_EQ(r.status, 0) << r.out;
  expect_golden("euler_2_4", masked(r.out, r.dir));
}

TEST(SimProgram, SavedLuFileRepeatsTheFirstPassBitForBit) {
  const fs::path dir = folder("lu_file");
  const SimRun first = run_in(dir, "method = euler ;\nsteps = 1 ;\nsave LU file sim.lu ;\n");
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_TRUE(fs::exists(dir / "sim.lu"));
  const SimRun second = run_in(dir, "method = euler ;\nsteps = 1 ;\nuse LU file sim.lu ;\n");
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_THAT(second.out, HasSubstr("\n   (Old LU decomposition read.)\n"));
  EXPECT_EQ(first.values.at("calculation 1 1"), second.values.at("calculation 1 1"));

  // The same file without its "SU24" mark stops the run.
  std::string bytes = testing_child::read_file((dir / "sim.lu").string());
  const std::size_t at = bytes.find("SU24");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 4, "XXXX");
  std::ofstream((dir / "sim.lu").string(), std::ios::binary) << bytes;
  const SimRun third = run_in(dir, "method = euler ;\nsteps = 1 ;\nuse LU file sim.lu ;\n");
  EXPECT_NE(third.status, 0);
  EXPECT_THAT(third.out, HasSubstr("  %% Old LU file is not from SU24. So please adjust\n"
                                   "     \"M28\" flag in from your Command file and rerun this.\n"));
  EXPECT_THAT(third.out, HasSubstr("E-LU not from SU24"));
}

// Without refinement and residual checks no matrix is formed for a pass
// that uses an LU file: the file alone gives the count of entries, and a
// workspace below its need is enlarged and the pass started again.
TEST(SimProgram, LuFileLargerThanTheWorkspaceRedoesThePass) {
  const fs::path dir = folder("lu_file_small");
  const SimRun first = run_in(dir, "method = euler ;\nsteps = 1 ;\nNIR = yes ;\nNWE = yes ;\nsave LU file sim.lu ;\n");
  ASSERT_EQ(first.status, 0) << first.out;
  const SimRun second = run_in(dir,
                               "method = euler ;\nsteps = 1 ;\nNIR = yes ;\nNWE = yes ;\n"
                               "start with MMNZ = 30 ;\nuse LU file sim.lu ;\n");
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_THAT(second.out, HasSubstr("(Redoing simulation with MMNZ allocation number 1.)"));
  EXPECT_THAT(second.out, HasSubstr("\n   (Old LU decomposition read.)\n"));
  const std::string start = "(Beginning a simulation.)";
  const std::size_t at = second.out.find(start);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(second.out.find(start, at + 1), std::string::npos) << "the start lines twice";
  EXPECT_THAT(second.out, HasSubstr(" [Add about 5-10 megabytes for the memory used by the code.]"));
  EXPECT_EQ(first.values.at("calculation 1 1"), second.values.at("calculation 1 1"));

  // The next fresh decomposition (the second step) gives the advice.
  const SimRun third = run_in(dir,
                              "method = euler ;\nsteps = 2 ;\nNIR = yes ;\nNWE = yes ;\n"
                              "start with MMNZ = 30 ;\nuse LU file sim.lu ;\n");
  ASSERT_EQ(third.status, 0) << third.out;
  EXPECT_THAT(third.out, HasSubstr(" [Have been 1 extra reallocations of MMNZ,MMNZ1. This may be"));
  EXPECT_EQ(second.out.find("extra reallocations"), std::string::npos);
}

TEST(SimProgram, RedoneSubintervalReadsThePwkFileAndRepeatsItself) {
  const SimRun r = run("redo", "method = euler ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\n", "20 20 6 redo");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string pwk = testing_child::read_file((r.dir / "sim.pwk").string());
  ASSERT_GE(pwk.size(), 12u);
  EXPECT_EQ(pwk.substr(pwk.size() - 8, 4), "LH2 ");
  EXPECT_THAT(r.out, HasSubstr(" (Read LU decomposition from PWK file.)"));
  // The first subinterval's lines, then the same again from the redo.
  std::vector<std::string> lines;
  std::ifstream in((r.dir / "levels.txt").string());
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 10u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(lines[i], lines[i + 5]);
}

TEST(SimProgram, LuOptimizationRunsBothTestsAndRecommends) {
  const SimRun r = run("hvlu_optimize", "method = euler ;\nsteps = 2 ;\nHVLUOptimize = yes ;\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr(" ================ Starting HVLUSearchDepth test ================\n"));
  EXPECT_THAT(r.out, HasSubstr(" ================ Starting HVLUEpsColFilter test ================\n"));
  EXPECT_THAT(r.out, HasSubstr("  Testing HVLUSearchDepth value of 2048\n"));
  EXPECT_THAT(r.out, HasSubstr("  Testing HVLUEpsColFilter value of 0.1\n"));
  EXPECT_TRUE(std::regex_search(r.out, std::regex("  Recommended input settings are:\n  \n  HVLUSearchDepth  = "
                                                  "[0-9]+;\n  HVLUEpsColFilter = [0-9.]+;\n  start with mmnz  = 32; "
                                                  "! or larger\n")));
  // No simulation follows: no second pass.
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Beginning pass number 2")));
}

// Singular closures end the run with status 1; the lines from the first
// report line on are compared with their goldens.
struct Singular {
  const char* name;
  const char* args;
  const char* extra = "";  // more Command-file statements
};

TEST(SimProgram, SingularClosuresStopWithTheirReports) {
  const Singular cases[] = {
      {"no_equation", "20 20 6 closure=unused"},
      {"zero_column_ready", "20 20 6 closure=zerocol lhrhdn"},
      {"four_columns_three_rows", "20 20 closure=overfull"},
      // y's column equal to x1's: the dependent variables, and the
      // dependent equations of the transpose.
      {"equal_columns", "20 20 6 closure=equal"},
      {"equal_columns_transpose", "20 20 6 closure=equal", "LU decompose transpose = yes ;\n"},
  };
  for (const Singular& c : cases) {
    SCOPED_TRACE(c.name);
    const SimRun r =
        run(std::string("singular_") + c.name, std::string("method = euler ;\nsteps = 2 ;\n") + c.extra, c.args);
    EXPECT_EQ(r.status, 1) << r.out;
    const std::size_t from = r.out.find("--->  Beginning pass number 1");
    ASSERT_NE(from, std::string::npos) << r.out;
    expect_golden(std::string("singular_") + c.name, masked(r.out.substr(from), r.dir));
  }
}

// The records of an unformatted sequential file: a 4-byte little-endian
// length before and after each record's data.
std::vector<std::string> records_of(const std::string& bytes) {
  std::vector<std::string> recs;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    recs.push_back(bytes.substr(at + 4, n));
    at += 8 + n;
  }
  return recs;
}

std::string framed(const std::vector<std::string>& recs) {
  std::string out;
  for (const std::string& r : recs) {
    std::string len(4, '\0');
    for (int i = 0; i < 4; ++i) len[static_cast<std::size_t>(i)] = static_cast<char>((r.size() >> (8 * i)) & 0xffu);
    out += len + r + len;
  }
  return out;
}

void put4(std::string& rec, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) rec[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xffu);
}

std::int32_t get4(const std::string& rec, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(rec[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(u);
}

// A blocked record of one block (4 fill characters, the blocks left, the
// count on file, the count here, the values) with its last value dropped.
void drop_last_value(std::string& rec) {
  ASSERT_EQ(get4(rec, 4), 1);
  put4(rec, 8, get4(rec, 8) - 1);
  put4(rec, 12, get4(rec, 12) - 1);
  rec.resize(rec.size() - 4);
}

// Records of the PWK file of the fixture run (unscaled): the tags, the row
// numbers, the column numbers, the KEEP array and the values.
enum PwkRec { kPiv1, kSu24, kRows, kCols, kIkp1, kKeep, kValues, kLh2 };

struct PwkDoctor {
  const char* name;
  std::function<void(std::vector<std::string>&)> doctor;
  int status;
  const char* stop;  // the routine and text of the stop; empty: none
  bool unit = false;  // the stop names the file
};

// A PWK file left by a run is doctored and read back by the redone
// subinterval of the next: each fault stops before any use, the internal
// inconsistencies with their own texts, a damaged record as a read error
// or end of file with the unit.
TEST(SimProgram, DoctoredPwkFilesStopTheRedo) {
  const fs::path base = folder("pwk_source");
  const char* cmf = "method = euler ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\n";
  const SimRun good = run_in(base, cmf, "20 20 6 redo");
  ASSERT_EQ(good.status, 0) << good.out;
  const std::vector<std::string> recs = records_of(testing_child::read_file((base / "sim.pwk").string()));
  ASSERT_EQ(recs.size(), 8u);
  ASSERT_EQ(recs[kLh2], "LH2 ");
  const PwkDoctor cases[] = {
      {"intact", [](auto&) {}, 0, ""},
      {"no_piv1", [](auto& r) { r[kPiv1] = "PIVX"; }, 1, "POSFIL)\n (E-Header \"PIV1\" not found)", true},
      {"thead", [](auto& r) { r[kSu24] = "SU12"; }, 4, "MGSIM_HV)\n (E-THEAD should be SU24)"},
      {"ikp1", [](auto& r) { r[kIkp1] = "IKP2"; }, 4, "MGSIM_HV)\n (E-Expect IKP1 here)"},
      {"keep_short",
       [](auto& r) {
         put4(r[kKeep], 8, 10);
         put4(r[kKeep], 12, 10);
         r[kKeep].resize(16 + 40);
       },
       4, "MGSIM_HV)\n (E-N1 problem)"},
      {"keep_count", [](auto& r) { drop_last_value(r[kKeep]); }, 4, "MGSIM_HV)\n (E-nkeep1 is not equal n1)"},
      {"values_count", [](auto& r) { drop_last_value(r[kValues]); }, 4, "MGSIM_HV)\n (E-n2 is not equal n3)"},
      {"end_of_file", [](auto& r) { r.resize(kIkp1); }, 1, "MGSIM_HV)\n (E--END OF FILE DURING READ)", true},
      {"row_out_of_range", [](auto& r) { put4(r[kRows], 16, 99); }, 1, "MGSIM_HV)\n (E-Read error)", true},
      {"entry_map_zero", [](auto& r) { put4(r[kCols], 16, 0); }, 1, "MGSIM_HV)\n (E-Read error)", true},
      {"keep_not_a_permutation", [](auto& r) { put4(r[kKeep], 20, get4(r[kKeep], 16)); }, 1,
       "MGSIM_HV)\n (E-Read error)", true},
  };
  for (const PwkDoctor& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = folder(std::string("pwk_") + c.name);
    std::vector<std::string> doctored = recs;
    c.doctor(doctored);
    std::ofstream((dir / "sim.pwk").string(), std::ios::binary) << framed(doctored);
    fs::copy_file(base / "sim.ha", dir / "sim.ha");
    const SimRun r = run_in(dir, cmf, "20 20 6 redo oldpwk");
    EXPECT_EQ(r.status, c.status);
    const std::string redo = r.out.substr(std::min(r.out.rfind("+++>  Beginning subinterval number 1."), r.out.size()));
    if (c.status == 0) {
      EXPECT_THAT(redo, HasSubstr(" (Read LU decomposition from PWK file.)"));
      continue;
    }
    EXPECT_THAT(redo, HasSubstr(std::string(" (ERROR RETURN FROM ROUTINE:") + c.stop + "\n"));
    EXPECT_THAT(redo, ::testing::Not(HasSubstr(" (Read LU decomposition from PWK file.)")));
    if (c.unit) {
      EXPECT_THAT(redo, HasSubstr("File is:  " + (dir / "sim.pwk").string() + "\n"));
    }
  }
}

// ---- the Solution file ---------------------------------------------------

// The file `to`: every header of `f` but the results moved unchanged,
// then `res` by the results writer.
void copy_with(sl4read::Sl4& f, const fs::path& to, const simres::Results& res) {
  std::string e(70, ' ');
  const std::int32_t out = filetest::new_unit("SL4OUT");
  bool opened = false;
  opflpn(out, to.string(), "new", "header", opened, e);
  ASSERT_TRUE(opened);
  for (const std::string& h : f.names())
    if (h != "CUMS" && h != "LVOK" && h != "LEVB" && h != "LEVA") hvtrhd(h, f.unit(), out, e);
  simres::write_results(out, res, e);
  clnwhf(out, "keep", e);
}

// Per column of the fixture: whether the count-and-list pair takes it (a
// count equal to the variable's size takes all its components, a smaller
// one those of the list).
std::vector<bool> members(sl4read::Sl4& f, const std::string& counts, const std::string& list) {
  const std::vector<std::int32_t> n = f.ints(counts), l = f.ints(list);
  std::vector<bool> in;
  std::size_t listed = 0;
  for (std::size_t v = 0; v < kModel.ncp.size(); ++v) {
    std::vector<bool> var(static_cast<std::size_t>(kModel.ncp[v]), n.at(v) == kModel.ncp[v]);
    if (n.at(v) < kModel.ncp[v])
      for (std::int32_t k = 0; k < n.at(v); ++k) var.at(static_cast<std::size_t>(l.at(listed++) - 1)) = true;
    in.insert(in.end(), var.begin(), var.end());
  }
  return in;
}

// The result of every column as the file gives it: the cumulative
// solution for the retained endogenous components, the shock or 0 for the
// exogenous ones.
std::vector<double> file_results(sl4read::Sl4& f) {
  const std::vector<bool> exog = members(f, "OREX", "OREL"), shocked = members(f, "SHCK", "SHCL"),
                          kept = members(f, "CMND", "CMNL");
  const std::vector<double> cums = f.reals("CUMS"), shocks = f.reals("SHOC");
  std::vector<double> r;
  std::size_t c = 0, s = 0;
  for (std::size_t j = 0; j < exog.size(); ++j) {
    if (exog[j])
      r.push_back(shocked[j] ? shocks.at(s++) : 0.0);
    else
      r.push_back(kept[j] ? cums.at(c++) : std::nan(""));
  }
  EXPECT_EQ(c, cums.size());
  EXPECT_EQ(s, shocks.size());
  return r;
}

bool levels_column(std::size_t j) {
  std::size_t col = 0;
  for (std::size_t v = 0; v < kModel.ncp.size(); ++v) {
    col += static_cast<std::size_t>(kModel.ncp[v]);
    if (j < col) return kModel.vclev[v] != 0;
  }
  return false;
}

// Percentage changes of the levels variables' components, changes of the
// others.
std::vector<double> changes(const std::vector<double>& from, const std::vector<double>& to) {
  std::vector<double> r;
  for (std::size_t j = 0; j < from.size(); ++j)
    r.push_back(levels_column(j) ? 100.0 * (to[j] / from[j] - 1.0) : to[j] - from[j]);
  return r;
}

const std::vector<double> kStart = {1, 1, 1, 1, 0, 0, 0, 0, kModel.x0[0], kModel.x0[1], kModel.x0[0] + kModel.x0[1], 0};

// The exact values after the 20 per cent shocks to s and the change of 6
// to d("mine").
std::vector<double> closed_form() {
  const double x1 = kModel.x0[0] * kExactQ[0], x2 = kModel.x0[1] * kExactQ[1];
  return {kExactQ[0], kExactQ[1], 1.2, 1.2, 3, 6, 9, 3, x1, x2, x1 + x2, 0};
}

// A Gragg 2, 4, 6 run writes its Solution file: read back, every
// component's result is the run's change or percentage change, the
// levels before and after those of the run. Against a file with the same
// top and the exact answer, the compare utility's differences stay within
// what the method reaches: levels within 1e-6 relative (a percentage
// change within 1e-4 times the level's ratio to its start), the linear
// change block within 1e-5, each plus the rounding of two stored reals.
TEST(SimProgram, SolutionFileHoldsTheResultsAndComparesWithTheExactAnswer) {
  const SimRun r = run("solution_file",
                       "method = gragg ;\nsteps = 2 4 6 ;\nverbal description =\nThe fixture with its known answer ;\n",
                       "20 20 6 solution=sim.sl4");
  ASSERT_EQ(r.status, 0) << r.out;
  sl4read::Sl4 f(r.dir / "sim.sl4");
  ASSERT_TRUE(f.ok);
  // Every endogenous component is retained.
  EXPECT_EQ(f.ints("CMND"), (std::vector<std::int32_t>{2, 0, 2, 1, 1, 1, 1, 0}));
  EXPECT_EQ(f.ints("CMNL"), f.ints("ORNL"));
  const std::vector<double>& end = r.values.at("subinterval 1");
  const std::vector<double> want = changes(kStart, end), got = file_results(f);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t j = 0; j < want.size(); ++j) EXPECT_FLOAT_EQ(got[j], want[j]) << "column " << j;
  EXPECT_EQ(f.lines("LVOK"), (std::vector<std::string>{"y", "y", "n", "n", "y", "y", "y", "n"}));
  std::vector<double> before, after;
  for (std::size_t j = 0; j < kStart.size(); ++j)
    if (levels_column(j)) {
      before.push_back(static_cast<float>(kStart[j]));
      after.push_back(static_cast<float>(end[j]));
    }
  EXPECT_EQ(f.reals("LEVB"), before);
  EXPECT_EQ(f.reals("LEVA"), after);

  // The exact answer under the same top.
  const std::vector<double> exact = closed_form(), exact_changes = changes(kStart, exact);
  simres::Results res;
  const std::vector<bool> kept = members(f, "CMND", "CMNL");
  for (std::size_t j = 0; j < kept.size(); ++j)
    if (kept[j]) res.cums.push_back(static_cast<float>(exact_changes[j]));
  for (std::size_t v = 0; v < kModel.vclev.size(); ++v) res.lvok.push_back(kModel.vclev[v] ? 'y' : 'n');
  for (std::size_t j = 0; j < kStart.size(); ++j)
    if (levels_column(j)) {
      res.levb.push_back(static_cast<float>(kStart[j]));
      res.leva.push_back(static_cast<float>(exact[j]));
    }
  copy_with(f, r.dir / "exact.sl4", res);
  const auxtest::ProgramRun vx = auxtest::run_in(
      r.dir, "'" + (fs::path(HV_BINARY_DIR) / "Vendrix").string() + "' sim.sl4 exact.sl4 d.har D", r.dir);
  ASSERT_EQ(vx.status, 0) << vx.out;
  EXPECT_THAT(vx.out, HasSubstr("All of these were mutual real arrays that had same dimensions and variable name."));
  const vxparse::File d = vxparse::ParseFile((r.dir / "d.har").string());
  ASSERT_TRUE(d.ok) << d.error;
  std::size_t col = 0;
  for (std::size_t v = 0; v < kModel.vcnam.size(); ++v) {
    SCOPED_TRACE(kModel.vcnam[v]);
    const auto h = std::find_if(d.headers.begin(), d.headers.end(),
                                [&](const vxparse::Header& x) { return x.coeffName == kModel.vcnam[v]; });
    ASSERT_NE(h, d.headers.end()) << vx.out;
    ASSERT_EQ(h->values.size(), static_cast<std::size_t>(kModel.ncp[v]));
    for (double diff : h->values) {
      const double rounding = 2.5e-7 * (std::fabs(want[col]) + std::fabs(exact_changes[col]));
      const double bound = levels_column(col) ? 1e-4 * exact[col] / kStart[col] : 1e-5;
      EXPECT_LE(std::fabs(diff), bound + rounding) << "column " << col;
      EXPECT_NEAR(diff, static_cast<float>(got[col]) - static_cast<float>(exact_changes[col]), rounding)
          << "column " << col;
      ++col;
    }
  }
}

// Automatic accuracy: the runs below keep or redo subintervals by the test
// program's own rule. The final values are those of the last subinterval.
std::vector<double> final_values(const SimRun& r) {
  for (int k = 64; k >= 1; --k)
    if (auto it = r.values.find("subinterval " + std::to_string(k)); it != r.values.end()) return it->second;
  return {};
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

constexpr char kFaces[] = "\n \n  Variable accuracy \"face\" number is ";

// Shocks of 100 per cent are too large for one subinterval at 6 figures:
// it is done again at half and a quarter of the length, each time from the
// PWK file, and the run lands on the closed form.
TEST(SimProgramAutomaticAccuracy, RedoneSubintervalsEndOnTheClosedForm) {
  const SimRun r = run("autacc_redo",
                       "method = gragg ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\nsubintervals = 1 ;\n"
                       "accuracy figures = 6 ;\n",
                       "100 100 6");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<double> v = final_values(r);
  ASSERT_EQ(v.size(), 12u);
  const std::vector<double> exact = kModel.exact_q_levels({100.0, 100.0});
  EXPECT_NEAR(v[kQ1] / exact[0], 1.0, 1e-6);
  EXPECT_NEAR(v[kQ2] / exact[1], 1.0, 1e-6);
  EXPECT_NEAR(v[kX1] / (kModel.x0[0] * exact[0]), 1.0, 1e-6);
  EXPECT_NEAR(v[kX2] / (kModel.x0[1] * exact[1]), 1.0, 1e-6);
  EXPECT_NEAR(v[kY] / (kModel.x0[0] * exact[0] + kModel.x0[1] * exact[1]), 1.0, 1e-6);
  EXPECT_NEAR(v[kS1], 2.0, 1e-6);
  EXPECT_NEAR(v[kD3], 9.0, 1e-5);

  // Rejected twice, redone with half the length from the PWK file, kept;
  // then three more subintervals of that length.
  const std::string redo1 = "\n  %% Redoing subinterval number 1 with length 0.5.\n";
  const std::string redo2 = "\n  %% Redoing subinterval number 1 with length 0.25.\n";
  const std::size_t at1 = r.out.find(redo1), at2 = r.out.find(redo2);
  ASSERT_NE(at1, std::string::npos) << r.out;
  ASSERT_NE(at2, std::string::npos);
  EXPECT_LT(at1, at2);
  EXPECT_EQ(count_of(r.out, "+++>  Beginning subinterval number 1."), 3u);
  EXPECT_EQ(count_of(r.out, " (Read LU decomposition from PWK file.)"), 2u);
  EXPECT_EQ(count_of(r.out.substr(0, at1), " (Read LU decomposition from PWK file.)"), 0u);
  EXPECT_EQ(count_of(r.out.substr(0, at2), "accuracy \"face\""), 0u) << "no faces for a rejected subinterval";
  EXPECT_THAT(r.out.substr(at2), HasSubstr("(Subinterval number 1: 8 of 11 solution values and 2 of 2 data values "
                                           "accurate to 6 figures.)" + std::string(kFaces) + "8 (out of 10).\n"
                                           "  Data accuracy \"face\" number is 10 (out of 10).\n"));
  EXPECT_EQ(r.values.count("subinterval 4"), 1u);
  EXPECT_EQ(r.values.count("subinterval 5"), 0u);
  // The faces after each kept subinterval, then those of the run: the
  // figures of the four kept subintervals together (the first's 8, then
  // three of 10, give 9).
  EXPECT_EQ(count_of(r.out, kFaces), 5u);
  EXPECT_EQ(count_of(r.out, "  Data accuracy \"face\" number is "), 5u);
  EXPECT_THAT(r.out, HasSubstr("accurate to 6 figures.)" + std::string(kFaces) + "10 (out of 10).\n"
                               "  Data accuracy \"face\" number is 10 (out of 10).\n \n  " + std::string(kFaces) +
                               "9 (out of 10).\n  Data accuracy \"face\" number is 10 (out of 10).\n \n  \n \n"
                               "  (The program has completed without error.)\n"));
}

// The end solution of a subinterval as the previous end-solution file
// holds it: the total column (number 0) with its subinterval, then its
// changes from the start in one blocked record.
std::string previous_end_solution(const std::vector<double>& v, std::int32_t ksint) {
  const double from[12] = {1, 1, 1, 1, 0, 0, 0, 0, 2, 3, 5, 0};
  const bool levels[12] = {true, true, true, true, false, false, false, false, true, true, true, false};
  std::string head(12, '\0'), values(16 + 4 * 12, '\0');
  head.replace(0, 4, "    ");
  put4(head, 4, 0);
  put4(head, 8, ksint);
  values.replace(0, 4, "    ");
  put4(values, 4, 1);
  put4(values, 8, 12);
  put4(values, 12, 12);
  for (std::size_t j = 0; j < 12; ++j) {
    const auto f = static_cast<float>(levels[j] ? 100.0 * (v.at(j) / from[j] - 1.0) : v.at(j) - from[j]);
    std::memcpy(values.data() + 16 + 4 * j, &f, 4);
  }
  return framed({head, values});
}

// The values of coefficients 1 and 2 on a Header Array work file.
std::vector<float> x_coefficients(const fs::path& file) {
  const vxparse::File f = vxparse::ParseFile(file.string());
  EXPECT_TRUE(f.ok) << file << " " << f.error;
  std::vector<float> out;
  for (const char* h : {"0001", "0002"}) {
    const vxparse::Header* x = f.Find(h);
    if (x == nullptr || x->values.size() != 1) {
      ADD_FAILURE() << file << " " << h;
      return {};
    }
    out.push_back(static_cast<float>(x->values[0]));
  }
  return out;
}

std::vector<float> x_levels(const std::vector<double>& v) {
  return {static_cast<float>(v.at(kX1)), static_cast<float>(v.at(kX2))};
}

// Three subintervals, the second rejected once ("redo=2"): the previous
// end-solution file keeps its bytes through the rejection, the redo reads
// its first matrix from the Equations work file and its decomposition from
// the PWK file and repeats itself; the coefficient work files hold what
// each moment left.
TEST(SimProgramAutomaticAccuracy, WorkFilesBetweenStepsAndSubintervals) {
  const std::string cmf = "method = gragg ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\nsubintervals = 3 ;\n";
  const SimRun r = run("autacc_files", cmf, "20 20 6 redo=2");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(count_of(r.out, "+++>  Beginning subinterval number "), 4u);
  const std::string redo = "\n  %% Redoing subinterval number 2 with length 0.333333.\n";
  const std::size_t at = r.out.find(redo);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(count_of(r.out, " (Read LU decomposition from PWK file.)"), 1u);
  EXPECT_NE(r.out.find(" (Read LU decomposition from PWK file.)", at), std::string::npos);

  // levels.txt: subinterval 2 and its redo, line for line.
  std::vector<std::string> lines;
  std::ifstream in((r.dir / "levels.txt").string());
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 20u);
  for (std::size_t i = 5; i < 10; ++i) EXPECT_EQ(lines[i], lines[i + 5]);

  // The previous end-solution file after each subinterval begun.
  const auto pns = [&](int n) { return testing_child::read_file((r.dir / ("sim.pn0." + std::to_string(n))).string()); };
  EXPECT_EQ(pns(1), previous_end_solution(r.values.at("subinterval 1"), 1));
  EXPECT_EQ(pns(2), pns(1)) << "a rejected subinterval leaves it";
  EXPECT_EQ(pns(3), previous_end_solution(r.values.at("subinterval 2"), 2));
  EXPECT_EQ(pns(4), previous_end_solution(r.values.at("subinterval 3"), 3));

  // The Interval Work file, new for subintervals 2 and 3: the start of the
  // last one.
  EXPECT_EQ(count_of(r.out, "\n  (Writing the Interval Work file.)\n"), 2u);
  EXPECT_EQ(count_of(r.out, "\n  (Reading the Interval Work file.)\n"), 9u);
  EXPECT_EQ(vxparse::ParseFile((r.dir / "sim.iwk").string()).Names(), std::vector<std::string>({"0001", "0002"}));
  EXPECT_EQ(x_coefficients(r.dir / "sim.iwk"), x_levels(r.values.at("subinterval 2")));
  // The pre-simulation values from the SLC file this run writes, in each
  // calculation of the first subinterval; the file stays whole.
  EXPECT_EQ(count_of(r.out, "\n  (Reading pre-sim values from the current SLC file.)\n"), 3u);
  EXPECT_EQ(x_coefficients(r.dir / "sim.slc"), std::vector<float>({2.0f, 3.0f}));
  // Each UC5/6/7 file: its calculation's updated values.
  for (int k = 1; k <= 3; ++k) {
    for (const auto& [n, suffix] : {std::pair{2, "uc5"}, std::pair{4, "uc6"}, std::pair{6, "uc7"}}) {
      const std::string file = "sim-" + std::to_string(k) + "-" + std::to_string(n / 2) + "." + suffix;
      SCOPED_TRACE(file);
      EXPECT_EQ(x_coefficients(r.dir / file),
                x_levels(r.values.at("calculation " + std::to_string(k) + " " + std::to_string(n))));
    }
  }
  // The Update Work file goes after each read; debug switch 124 keeps it.
  EXPECT_EQ(count_of(r.out, "\n  (Writing the Update Work file.)\n"),
            count_of(r.out, "\n  (Reading the Update Work file.)\n"));
  EXPECT_FALSE(fs::exists(r.dir / "sim.uwk"));
  const SimRun kept = run("autacc_uwk_kept", cmf + "debug options = 124 ;\n");
  ASSERT_EQ(kept.status, 0) << kept.out;
  EXPECT_EQ(vxparse::ParseFile((kept.dir / "sim.uwk").string()).Names(), std::vector<std::string>({"0001", "0002"}));
}

// Half a length below the minimum subinterval length: the run stops, or
// keeps the subinterval when the Command file says "continue".
TEST(SimProgramAutomaticAccuracy, MinimumSubintervalLength) {
  const std::string cmf =
      "method = gragg ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\nsubintervals = 1 ;\n"
      "minimum subinterval length = 0.3 ;\n";
  const std::string limit =
      "\n  %% Subinterval number 1 is not accurate enough, and half its length\n"
      "    would be below the minimum subinterval length of 0.3.\n";
  const SimRun stopped = run("autacc_min_stop", cmf, "300 300 6");
  EXPECT_EQ(stopped.status, 1);
  EXPECT_THAT(stopped.out, HasSubstr(limit + " \n (ERROR RETURN FROM ROUTINE:MG_PROGRAM)\n"
                                             " (E-Minimum subinterval length fails)\n"));
  const SimRun kept = run("autacc_min_continue", cmf + "minimum subinterval fails = continue ;\n", "300 300 6");
  ASSERT_EQ(kept.status, 0) << kept.out;
  EXPECT_THAT(kept.out, HasSubstr(limit + "  (Keeping it, as asked.)" + kFaces));
  EXPECT_EQ(kept.values.count("subinterval 2"), 1u);
  EXPECT_EQ(kept.values.count("subinterval 3"), 0u);
}

}  // namespace
}  // namespace hv
