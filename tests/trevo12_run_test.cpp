// Program-level tests of whole runs of trevo12: the program in a
// folder of the test's own with the model's auxiliary files and input file
// written by the fixture writer, one Command file each. The golden
// transcript of the plain run; IRIO4D as written, against the test's own
// loops over FLOW's position codes and through the compare utility; a
// model that gives its file names itself; the runs that the Command file
// or command line vary; the stops of a missing header and of a failed
// range check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "fixture_model.h"
#include "har/v3_arrays.h"
#include "model/engine_counts.h"
#include "model/size_checks.h"
#include "model/subset_statements.h"
#include "run/servant_launch.h"
#include "run/servant_names.h"
#include "run/mslave.h"
#include "setbuild_driver.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/switches.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// FLOW(i, j) = 1000 i + j: each value says where it came from.
fixture::Model coded_model() {
  fixture::Model m = fixture::trevo12();
  std::vector<float>& x = m.data_files[0].arrays[0].values;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) x[static_cast<std::size_t>(i - 1 + 4 * (j - 1))] = static_cast<float>(1000 * i + j);
  return m;
}

// IRIO4D(ind, src, dst, com) over (IND, SRC, DST, COM), the first index
// fastest: FLOW's value at i = src + 2(ind-1) of SRCIND and j = com + 2(dst-1)
// of COMDST, the product sets running their first set fastest.
std::vector<float> coded_irio4d() {
  std::vector<float> v;
  for (int com = 1; com <= 2; ++com)
    for (int dst = 1; dst <= 2; ++dst)
      for (int src = 1; src <= 2; ++src)
        for (int ind = 1; ind <= 2; ++ind) {
          const int i = src + 2 * (ind - 1), j = com + 2 * (dst - 1);
          v.push_back(static_cast<float>(1000 * i + j));
        }
  return v;
}

// The model with sets COM, SRC, IND and DST of `n` elements each, and FLOW
// (n^2 x n^2) all ones: big enough for its formulas to take measurable time.
fixture::Model scaled_model(int n) {
  fixture::Model m = fixture::trevo12();
  const auto names = [n](const char* stem) {
    std::vector<std::string> v;
    for (int k = 1; k <= n; ++k) v.push_back(stem + std::to_string(k));
    return v;
  };
  const auto fix = [](fixture::Set& s, std::vector<std::string> elements) {
    s.szub = static_cast<std::int32_t>(elements.size());
    s.elements = std::move(elements);
  };
  fix(m.sets[0], names("c"));
  fix(m.sets[1], names("s"));
  fix(m.sets[2], names("i"));
  std::vector<std::string> all = names("c");
  for (const std::string& x : names("i")) all.push_back(x);
  fix(m.sets[3], all);
  fix(m.sets[4], names("d"));
  m.sets[5].szub = m.sets[6].szub = n * n;
  const auto product = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> v;
    for (const std::string& y : b)
      for (const std::string& x : a) v.push_back(x + "_" + y);
    return v;
  };
  fixture::DataArray& x = m.data_files[0].arrays[0];
  x.rows = x.cols = n * n;
  x.values.assign(static_cast<std::size_t>(n * n) * static_cast<std::size_t>(n * n), 1.0f);
  x.elements = {product(names("s"), names("i")), product(names("c"), names("d"))};
  return m;
}

class Trevo12Run : public auxtest::AuxFilesTest {
 protected:
  // A folder with the program, the model's files and "run.cmf".
  fs::path folder(const std::string& name, const fixture::Model& mod, const std::string& cmf = "") {
    const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-run" / name;
    auxtest::model_folder(dir, mod);
    std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n"
                                                << fixture::trevo12_file_statements() << cmf;
    return dir;
  }
  static auxtest::ProgramRun run(const fs::path& dir, const std::string& words = "") {
    return auxtest::run_in(dir, "./trevo12 -cmf run.cmf " + words, dir);
  }
};

// The output with what depends on the machine or the moment masked.
std::string masked(std::string out, const fs::path& dir) {
  for (std::size_t p; (p = out.find(dir.string())) != std::string::npos;) out.replace(p, dir.string().size(), "<dir>");
  out = std::regex_replace(out, std::regex("\n +'<dir>"), " '<dir>");
  out = std::regex_replace(out, std::regex("\n  Compiler = [^\n]*"), "\n  Compiler = <masked>");
  out = std::regex_replace(out, std::regex("\n  OPENMP number of threads: [^\n]*"),
                           "\n  OPENMP number of threads: <masked>");
  out = std::regex_replace(out, std::regex("(Elapsed time[^\n]*|calculation) is: [^\n]*"), "$1 is: <masked>");
  out = std::regex_replace(out, std::regex("(CPU [^\n]*is) [0-9.]+ seconds"), "$1 <cpu> seconds");
  return std::regex_replace(out, std::regex("\n  Total elapsed time is: [^\n]*"), "\n  Total elapsed time is: <masked>");
}

TEST_F(Trevo12Run, GoldenTranscript) {
  const fs::path dir = folder("golden", fixture::trevo12());
  const auxtest::ProgramRun r = run(dir);
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string golden =
      testing_child::read_file((fs::path(HV_SOURCE_DIR) / "tests/golden/trevo12/run.txt").string());
  EXPECT_EQ(masked(r.out, dir), golden);
}

TEST_F(Trevo12Run, WrittenValuesFollowThePositionCodes) {
  const fs::path dir = folder("values", coded_model());
  const auxtest::ProgramRun r = run(dir);
  ASSERT_EQ(r.status, 0) << r.out;
  const trevo12test::HeaderRead h = trevo12test::read_header((dir / "trevo12out.har").string(), "IR4D");
  EXPECT_EQ(h.dims, (std::vector<std::int64_t>{2, 2, 2, 2}));
  EXPECT_EQ(tf_trim(h.se.csname), "IRIO4D");
  EXPECT_EQ(h.values, coded_irio4d());

  // The compare utility against a file of the test's own: only zeros.
  const std::vector<float> want = coded_irio4d();
  {
    const std::int32_t u = trevo12test::open_har((dir / "expected.har").string(), "new", "EXPECTED");
    const std::array<std::int64_t, 15> dims = {2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::array<std::int64_t, 15> ones = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    putv3_args a;
    a.outunit = u;
    a.header = "IR4D";
    a.numdims = 4;
    a.dimarray = dims;
    a.writefromsingle = true;
    a.sizesinglearray = 16;
    a.singlearr = array_view<const float>(want.data(), 16);
    a.stposarray = ones;
    a.hmtowritearray = dims;
    a.lname = "Expected IRIO4D";
    std::string e(70, ' ');
    putv3haenossnc(a, e);
    clseq(u, "keep", e);
  }
  const auxtest::ProgramRun v = auxtest::run_in(
      dir, "'" + (fs::path(HV_BINARY_DIR) / "Vendrix").string() + "' trevo12out.har expected.har diff.har D", dir);
  ASSERT_EQ(v.status, 0) << v.out;
  const trevo12test::HeaderRead d = trevo12test::read_header((dir / "diff.har").string(), "IR4D");
  ASSERT_EQ(d.values.size(), 16u) << v.out;
  EXPECT_EQ(d.values, std::vector<float>(16, 0.0f));
}

// A model that gives its actual file names itself keeps them: the Command
// file's file statements for those files are taken but not followed.
TEST_F(Trevo12Run, AModelThatNamesItsFilesKeepsItsNames) {
  const fs::path dir = folder("fixed-names", fixture::trevo12_fixed_names());
  fixture::Model other = coded_model();
  other.data_files[0].name = "other.har";
  fixture::write_data_files(dir.string(), other);
  std::ofstream((dir / "run.cmf").string())
      << "auxiliary files = trevo12 ;\nfile INFILE = other.har ;\nfile OUTFILE = myresults.har ;\n";
  const auxtest::ProgramRun r = run(dir);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(masked(r.out, dir), HasSubstr("\n (Opened, as header, existing file '<dir>/trevo12in.har'.)\n"));
  EXPECT_EQ(trevo12test::read_header((dir / "trevo12out.har").string(), "IR4D").values,
            trevo12test::irio4d_reference());
  EXPECT_FALSE(fs::exists(dir / "myresults.har"));
}

TEST_F(Trevo12Run, VariantsGiveTheSameValues) {
  struct Case {
    const char* name;
    const char* cmf;
    const char* words;
    const char* folder;  // the run's scratch folder: the user's of that name stays, the run's own goes
    const char* says = "";  // a line of the run's output, or empty
  };
  const Case cases[] = {
      {"low-memory-no", "data job low memory = no ;\n", "", ""},
      {"minimum-memory", "", "-deb=236", "run-xxhvxxx"},
      // The extra pass for updated coefficient values reads and computes
      // it all again.
      {"extra-pass", "", "-deb=161", "", "  [Doing extra pass to get updated coefficient values\n    from this solution.]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = folder(c.name, coded_model(), c.cmf);
    if (*c.folder != '\0') {
      fs::create_directory(dir / c.folder);
      std::ofstream(dir / c.folder / "IRIO4D.har") << "user's file";
    }
    const auxtest::ProgramRun r = run(dir, c.words);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("\n  (The program has completed without error.)\n"));
    const trevo12test::HeaderRead h = trevo12test::read_header((dir / "trevo12out.har").string(), "IR4D");
    EXPECT_EQ(h.values, coded_irio4d());
    if (*c.folder != '\0') {
      EXPECT_EQ(testing_child::read_file((dir / c.folder / "IRIO4D.har").string()), "user's file");
      for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n == c.folder || !n.starts_with("run-xxhv")) << n << " left by the run";
      }
    }
    if (*c.says != '\0') {
      EXPECT_THAT(r.out, HasSubstr(std::string("\n") + c.says)) << r.out;
    }
  }
}

TEST_F(Trevo12Run, StopsOfARun) {
  fixture::Model missing = fixture::trevo12();
  missing.data_files[0].arrays[0].header = "FLOX";
  // FLOW, the modeller's own coefficient, must be at least 0; one value is
  // not.
  fixture::Model ranged = coded_model();
  ranged.coefficients[4].owner = 'n';
  ranged.coefficients[4].vrp = 1;
  ranged.facts.csvrst = {'G', 'E', '0'};
  ranged.facts.tpcsvr = 3;
  ranged.data_files[0].arrays[0].values[5] = -1.0f;
  struct Case {
    const char* name;
    fixture::Model mod;
    const char* cmf;
    std::vector<const char*> lines;  // whole lines, in order
  };
  const Case cases[] = {
      {"missing-header", missing, "", {"  There is no header \"FLOW\" on the file.", " (E-HEADER NOT FOUND)"}},
      {"range-check",
       ranged,
       "range test initial values = yes ;\n",
       {" Writing IRIO4D(IND,SRC,DST,COM)", "  Values of at least one coefficient are not in the required range.",
        "  (See the earlier message.)", " (ERROR RETURN FROM ROUTINE:MGPROG)", " (E-Coeff out of range)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = folder(c.name, c.mod, c.cmf);
    const auxtest::ProgramRun r = run(dir);
    EXPECT_EQ(r.status, 1) << r.out;
    std::size_t at = 0;
    for (const char* line : c.lines) {
      const std::size_t p = r.out.find(std::string("\n") + line + "\n", at);
      ASSERT_NE(p, std::string::npos) << line << "\n" << r.out;
      at = p + 1;
    }
    EXPECT_THAT(r.out, HasSubstr("\n  (The program terminated with an error.)\n"));
  }
}

TEST_F(Trevo12Run, CpuTimesOfEachFormula) {
  const fs::path dir = folder("cpu-each-action", scaled_model(36), "CPU = each-action ;\n");
  const auxtest::ProgramRun r = run(dir);
  ASSERT_EQ(r.status, 0) << r.out;
  // One line after each formula, then the longest times.
  std::size_t at = 0;
  for (const char* line : {"  Formula for 'IRIO4D'", "  [CPU ", "  Formula for 'IRIO4D'", "  [CPU ",
                           " Longest 2 Formula CPU times follow.", "  [CPU ", "  [CPU ",
                           " End of report of longest 2 CPU times.", "  (The program has completed without error.)"}) {
    const std::size_t p = r.out.find(std::string("\n") + line, at);
    ASSERT_NE(p, std::string::npos) << line << "\n" << r.out;
    at = p + 1;
  }
  EXPECT_THAT(r.out, HasSubstr("Formula for \"IRIO4D\" at line number 22"));
}

// Debug switch 141 lists the sets and subset maps once, in the first pass,
// when the preliminary pass has built them.
TEST_F(Trevo12Run, DebugListingOfTheBuiltSets) {
  const fs::path dir = folder("list-sets", fixture::trevo12());
  const auxtest::ProgramRun r = run(dir, "-deb=141");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::size_t first = r.out.find("\n  NUMST=");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\n  NUMST=", first + 1), std::string::npos) << r.out;
  EXPECT_GT(first, r.out.find("\n  --->  Beginning the reads, formulas (etc).\n")) << r.out;
  EXPECT_THAT(r.out.substr(first), HasSubstr("\n I=6, STNM(I)=\"SRCIND\", ELAD(I)=13\n"));
  EXPECT_THAT(r.out.substr(first), HasSubstr("\n This is subset mapping 1. SSMPST=1\n"));
}

// A servant of calculation 2 in a folder prepared as a master's launcher
// prepares it: the program does no simulation, so the servant does its
// preliminary pass from the set file, skips calculation 1 and finishes.
TEST_F(Trevo12Run, AServantOfACalculationThisProgramDoesNotMake) {
  const fs::path dir = folder("servant", fixture::trevo12());
  const std::string d = dir.string();
  setbuild::Run sb;
  sb.after_sets = [d] {
    std::string e(70, ' ');
    // The master's subset maps, as its preliminary pass makes them.
    dxinc1().prelim = dxinc1().dopre = true;
    for (std::int32_t g : {8, 9}) mgniss(g, e);
    mgapr1(true, dxinc1().didpre, e);  // closes the last subset map
    fs::current_path(d);
    masterslavefilenames("MGPROG", tf_fit("sim.sl4", 512), e);
    fs::create_directories("sim-ms2");
    write_servant_job_file(2, ServantJob{}, e);
    write_servant_set_file(2, e);
    fs::copy_file("run.cmf", "sim-ms2/servant-cmf.cmf");
    fs::copy_file("trevo12.axs", "sim-ms2/servant-xs.axs");
    fs::copy_file("trevo12.axt", "sim-ms2/servant-xt.axt");
    // The SLC information file, empty here.
    clseq(trevo12test::open_har("sim-ms2/servant-slc.ms0", "new", "SLVSLC"), "keep", e);
    hv::end_process(0);
  };
  HV_EXPECT_EXIT_CAPTURED(setbuild::run((dir / "setbuild").string(), fixture::trevo12(), sb), 0, "launcher");
  const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -servant2=sim-ms2", dir);
  EXPECT_EQ(r.status, 0) << r.out;
  std::size_t at = 0;
  for (const char* line : {"  --->  Beginning the preliminary pass (aimed at sets and subsets).",
                           "  (The program has completed without error.)"}) {
    const std::size_t p = r.out.find(std::string("\n") + line + "\n", at);
    ASSERT_NE(p, std::string::npos) << line << "\n" << r.out;
    at = p + 1;
  }
  EXPECT_THAT(r.out, Not(HasSubstr("Beginning the reads, formulas")));
  EXPECT_TRUE(fs::exists(dir / "sim-ms2" / "servant-finished.ms0"));
}

}  // namespace
}  // namespace hv
