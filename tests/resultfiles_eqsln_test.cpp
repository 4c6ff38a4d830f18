// The Equations and Solution files a run opens: their names, the model's
// identity, the headers each new file begins with, and every refusal of the
// statements that name them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "compare/harparse.h"
#include "resultfiles_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using resultfiles::Outcome;
using resultfiles::RunSpec;
using testing_child::read_file;

Outcome drive(const std::string& name, const std::vector<std::string>& lines, int status, bool sim = true,
              bool pgdms = true, const std::string& cmf = "sim.cmf") {
  RunSpec r(name, lines, status);
  r.m.args.pgdsim = sim;
  r.m.args.pgdms = pgdms;
  r.cmf = cmf;
  return resultfiles::drive(r);
}

TEST(ResultFiles, NewEquationsAndSolutionFiles) {
  const Outcome r = drive("new", {"method = gragg ;", "steps = 2 4 6 ;", "equations file = \"<cmf>\" ;", "model = mymod ;",
                            "version = 3 ;", "identifier = my  model of things ;", "range test initial values = WARN ;"},
                    0);
  EXPECT_NE(r.out.find("(Range test of initial values will produce warnings.)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" (Model is 'mymod'.   Version number is 3.)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(Model identifier is 'my model of things'.)"), std::string::npos) << r.out;
  const std::string dump = read_file((r.dir / "result-files.txt").string());
  EXPECT_NE(dump.find("model='mymod' vers=3 modid='my model of things'\ninrtst=w pgdoeq=T svef=T"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("eqsfil=sim.eq4 leqsf=7\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("ewkfil=sim.ewk uwfil=sim.uwk\n"), std::string::npos) << dump;
  const vxparse::File eq = vxparse::ParseFile((r.dir / "sim.eq4").string());
  ASSERT_TRUE(eq.ok) << eq.error;
  std::vector<std::string> names = eq.Names();
  EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
            (std::vector<std::string>{"XXWT", "XXNB", "XXPG", "XXPR", "XXVN"}));
  EXPECT_NE(std::find(names.begin(), names.end(), "XXHS"), names.end());
  const vxparse::File sl = vxparse::ParseFile((r.dir / "sim.sl4").string());
  ASSERT_TRUE(sl.ok) << sl.error;
  names = sl.Names();
  EXPECT_EQ(std::vector<std::string>(names.end() - 16, names.end()),
            (std::vector<std::string>{"XXHS", "XXTD", "XXWT", "XXNB", "XXPG", "XXPR", "XXVN", "PGNM", "WDIR", "CMDL",
                                      "MQFL", "STFL", "XXTT", "TSFN", "CMDF", "CMFN"}));
  const std::vector<std::string> cmf_lines = testing_child::split_lines(read_file((r.dir / "sim.cmf").string()));
  EXPECT_EQ(sl.Find("CMDF")->Lines(), cmf_lines);
  EXPECT_EQ(sl.Find("CMFN")->Lines(), std::vector<std::string>{std::string("sim.cmf")});
  EXPECT_EQ(sl.Find("TSFN")->Lines(), (std::vector<std::string>{std::string("sim.tab"), std::string("sim.sti")}));
  const vxparse::Header* h = sl.Find("XXHS");
  ASSERT_NE(h, nullptr);
  const auto hist = h->Lines();
  ASSERT_GE(hist.size(), 5u);
  EXPECT_EQ(hist[0], "This Solution file was created");
  EXPECT_EQ(hist[3], "A 2,4,6-step simulation using Gragg's method.");
  EXPECT_EQ(hist[4], "Command file was \"sim.cmf\"");
  // The driver knows neither the program's path nor the current folder.
  EXPECT_EQ(sl.Find("WDIR")->Lines(), std::vector<std::string>{std::string("<not known>")});
  EXPECT_EQ(sl.Find("PGNM")->Lines(), std::vector<std::string>{std::string("<not known>")});
}

// An Equations file of an earlier run as far as the run reads it: its
// write type and the model identification, 3 strings of 60 characters.
std::string earlier_equations_file() {
  using filetest::le32;
  using filetest::rec;
  const std::string main = "    1CFULL" + std::string(70, ' ') + le32(2) + le32(3) + le32(60);
  const std::string data = "    " + le32(1) + le32(3) + le32(3) + tf_fit("gtap", 60) + tf_fit("5", 60) + tf_fit("x y", 60);
  return filetest::char_header("XXWT", "ha") + rec("MODL") + rec(main) + rec(data);
}

TEST(ResultFiles, ExistingEquationsFileGivesTheModel) {
  const fs::path base = fs::path(HV_BINARY_DIR) / "test-resultfiles" / "earlier";
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
    fs::remove_all(base);
    fs::create_directories(base);
    filetest::put((base / "base.eq4").string(), earlier_equations_file());
    filetest::put((base / "base.slc").string(), earlier_equations_file());
  }
  const std::vector<std::string> lines = {"steps = 1 ;", "use equations file ../earlier/base ;", "solution file = out ;"};
  const Outcome r = drive("second", lines, 0);
  EXPECT_NE(r.out.find("Using existing Equations file"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Using existing SLC file"), std::string::npos) << r.out;
  const std::string dump = read_file((r.dir / "result-files.txt").string());
  EXPECT_NE(dump.find("model='gtap' vers=5 modid='x y'"), std::string::npos) << dump;
  EXPECT_NE(dump.find("usoebc=T"), std::string::npos) << dump;
  EXPECT_TRUE(fs::exists(r.dir / "out.sl4"));
  // Refusals that need the existing Equations file.
  const Outcome bcv = drive("bcv_use", {"steps = 1 ;", "use equations file ../earlier/base ;", "use bcv file x ;"}, 1);
  EXPECT_NE(bcv.out.find("E-Use BCV file no longer supported"), std::string::npos) << bcv.out;
  const Outcome slc = drive("slc_missing", {"steps = 1 ;", "use equations file ../earlier/base ;", "use slc file none ;"}, 1);
  EXPECT_NE(slc.out.find("%% UNABLE TO OPEN FILE 'none.slc'."), std::string::npos) << slc.out;
  EXPECT_TRUE(fs::exists(base / "base.eq4"));  // an input is never deleted
}

// Each refusal is one Command-file edit, with its text and status.
TEST(ResultFiles, Refusals) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* text;
    bool pgdms = true;
    std::string cmf = "sim.cmf";
  };
  const std::vector<Case> cases = {
      {"no_sim_eq", {"steps = 1 ;", "use equations file a ;"}, "E-Cannot do sim so cannot use Eq file", false},
      // The opener itself stops on a missing old file outside recovery.
      {"eq_missing", {"steps = 1 ;", "use equations file nothere ;"}, "%% UNABLE TO OPEN FILE 'nothere.eq4'."},
      {"sln_unnamed", {"steps = 1 ;"}, "E-Solution file name not specified", true, "sim.txt"},
  };
  for (const Case& c : cases) {
    const Outcome r = drive(c.name, c.lines, 1, true, c.pgdms, c.cmf);
    EXPECT_NE(r.out.find(c.text), std::string::npos) << c.name << "\n" << r.out;
  }
}

}  // namespace
}  // namespace hv
