// The Equations and Solution files a run opens: their names, the model's
// identity and the headers each new file begins with (their refusals are
// in resultfiles_refusals_test.cpp).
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

TEST(ResultFiles, ExistingEquationsFileGivesTheModel) {
  const fs::path base = fs::path(HV_BINARY_DIR) / "test-resultfiles" / "earlier";
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
    fs::remove_all(base);
    fs::create_directories(base);
    filetest::put((base / "base.eq4").string(), resultfiles::earlier_equations_file());
    filetest::put((base / "base.slc").string(), resultfiles::earlier_equations_file());
  }
  const std::vector<std::string> lines = {"steps = 1 ;", "use equations file ../earlier/base ;", "solution file = out ;"};
  const Outcome r = drive("second", lines, 0);
  EXPECT_NE(r.out.find("Using existing Equations file"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Using existing SLC file"), std::string::npos) << r.out;
  const std::string dump = read_file((r.dir / "result-files.txt").string());
  EXPECT_NE(dump.find("model='torvik' vers=5 modid='x y'"), std::string::npos) << dump;
  EXPECT_NE(dump.find("usoebc=T"), std::string::npos) << dump;
  EXPECT_TRUE(fs::exists(r.dir / "out.sl4"));
  EXPECT_TRUE(fs::exists(base / "base.eq4"));  // an input is never deleted
}

}  // namespace
}  // namespace hv
