// The Solution file of a simulation as a simulating program leaves it: the
// top written by the simulation set-up after the run configuration created
// the file, then the results; read back header by header, compared by the
// compare utility, in the plain-record form, and in the two closure-analysis
// modes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "har/blocked_1d.h"
#include "har/data_get.h"
#include "har/har_hooks.h"
#include "har/header_lists.h"
#include "har/sequential_headers.h"
#include "sys/close.h"
#include "sys/switches.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "sl4_reader.h"
#include "solution_driver.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using testing_child::read_captured;
using sl4read::Sl4;

const std::vector<std::string> kCmf = {
    "method = gragg ;",
    "steps = 2 4 6 ;",
    "model = tinytr ;",
    "version = 2 ;",
    "identifier = a fixture of every kind of variable ;",
    "verbal description =",
    "Food price shock",
    "with the usual closure ;",
    "cumulatively-retained endogenous q d(SUB) y w ;",
};

// Every cumulatively-retained component gets a result.
const std::vector<float> kCums = {1.5f, -2.0f, 0.25f, 3.0f, 4.0f, 5.0f};

struct Outcome {
  fs::path dir;
  std::string out;
};

fs::path folder(const std::string& name) { return fs::path(HV_BINARY_DIR) / "test-solution-file" / name; }

// Runs the driver in the folder `name` with `cmf` and the files `extra`.
Outcome drive(const std::string& name, soldriver::Spec spec, int status, std::vector<std::string> cmf = kCmf,
          const std::vector<std::pair<std::string, fs::path>>& extra = {}) {
  const fs::path dir = folder(name);
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string text;
    for (const std::string& l : cmf) text += l + "\n";
    filetest::put((dir / "sim.cmf").string(), text);
    for (const auto& [n, from] : extra) fs::copy_file(from, dir / n);
  }
  if (spec.results && spec.res.cums.empty()) spec.res = soldriver::standard_results(kCums);
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(dir);
        soldriver::run(spec);
      },
      status, name);
  const auto cap = read_captured(name);
  return Outcome{dir, cap.out + cap.err};
}


std::int32_t total(const std::vector<std::int32_t>& v) { return std::accumulate(v.begin(), v.end(), 0); }

// The relations between the items that readers of the file rely on.
void expect_consistent(Sl4& f) {
  const std::vector<std::string> vcnm = f.strings("VCNM");
  const std::size_t nvc = vcnm.size();
  for (const std::string& s : vcnm) EXPECT_EQ(s.size(), 15u);
  for (const char* n : {"VCS0", "VCT0", "VCL0", "VPQ0"}) EXPECT_EQ(f.strings(n).size(), nvc) << n;
  for (const char* n : {"VCNI", "VCSP"}) EXPECT_EQ(f.ints(n).size(), nvc) << n;
  EXPECT_EQ(f.ints("VCSN").size(), static_cast<std::size_t>(total(f.ints("VCNI"))));
  std::size_t nbvc = 0;
  for (const std::string& s : f.lines("VCS0")) nbvc += s == "b" || s == "c";
  EXPECT_EQ(f.strings("VARS").size(), nbvc);
  for (const char* n : {"VCLB", "VCST", "VPQT"}) EXPECT_EQ(f.strings(n).size(), nbvc) << n;
  for (const char* n : {"VNCP", "PSHK", "PCUM", "OREX", "ORND", "SHCK", "CMND", "VCNA"})
    EXPECT_EQ(f.ints(n).size(), nbvc) << n;
  EXPECT_EQ(f.ints("VCAR").size(), static_cast<std::size_t>(total(f.ints("VCNA"))));
  const std::vector<std::int32_t> vncp = f.ints("VNCP");
  for (const auto& [counts, list] : {std::pair{"OREX", "OREL"}, {"ORND", "ORNL"}, {"SHCK", "SHCL"}, {"CMND", "CMNL"}}) {
    std::int32_t partly = 0;
    const std::vector<std::int32_t> c = f.ints(counts);
    for (std::size_t j = 0; j < c.size(); ++j)
      if (c[j] < vncp[j]) partly += c[j];
    EXPECT_EQ(f.ints(list).size(), static_cast<std::size_t>(partly)) << list;
  }
  EXPECT_EQ(f.reals("SHOC").size(), static_cast<std::size_t>(total(f.ints("SHCK"))));
  const std::vector<std::string> cina = f.strings("CINA");
  EXPECT_EQ(cina.size(), 2u);
  for (const std::string& s : cina) EXPECT_EQ(s.size(), 1u);
  for (const std::string& s : f.strings("VDSC")) EXPECT_EQ(s.size(), 79u);
  if (f.has("CUMS")) {
    EXPECT_EQ(f.reals("CUMS").size(), static_cast<std::size_t>(total(f.ints("CMND"))));
  }
}

std::vector<std::string> names_after(Sl4& f, const std::string& first) {
  const std::vector<std::string> all = f.names();
  const auto it = std::find(all.begin(), all.end(), first);
  return std::vector<std::string>(it, all.end());
}

TEST(SolutionFile, TopAndResults) {
  const Outcome r = drive("all", soldriver::Spec{}, 0);
  Sl4 f(r.dir / "sim.sl4");
  ASSERT_TRUE(f.ok) << r.out;
  EXPECT_EQ(names_after(f, "CMFN"),
            (std::vector<std::string>{"CMFN", "VCNM", "VCNI", "VCSP", "VCSN", "VCS0", "VCT0", "VCL0", "VPQ0", "MODL",
                                      "VDSC", "VARS", "VNCP", "OREX", "OREL", "ORND", "ORNL", "UVAL", "SHCK", "SHCL",
                                      "PSHK", "SHOC", "CINA", "CMND", "CMNL", "PCUM", "STNM", "SSZ ", "STLB", "SIST",
                                      "STIM", "ELST", "STEL", "ELAD", "STTP", "SSLS", "SSBS", "SSIO", "SSMS", "SSMP",
                                      "VCNA", "VCAR", "VCLB", "VCST", "VPQT", "CUMS", "LVOK", "LEVB", "LEVA", "STLS",
                                      "STDS", "NS1A", "STNL", "001S", "001C", "001L", "002S", "002C", "002L"}));
  expect_consistent(f);
  // Every status; the internal "B" as "s".
  EXPECT_EQ(f.lines("VCS0"), (std::vector<std::string>{"c", "c", "c", "c", "b", "b", "o", "s", "s", "c"}));
  EXPECT_EQ(f.lines("VARS"), (std::vector<std::string>{"q", "s", "d", "z", "y", "w", "v"}));
  // The closure: backsolved variables all endogenous, none exogenous.
  EXPECT_EQ(f.ints("OREX"), (std::vector<std::int32_t>{1, 2, 1, 1, 0, 0, 0}));
  EXPECT_EQ(f.ints("OREL"), (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(f.ints("ORND"), (std::vector<std::int32_t>{1, 0, 2, 0, 1, 2, 2}));
  EXPECT_EQ(f.ints("ORNL"), (std::vector<std::int32_t>{2, 2, 3}));
  EXPECT_EQ(f.ints("SHCK"), (std::vector<std::int32_t>{1, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f.ints("PSHK"), (std::vector<std::int32_t>{1, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f.reals("SHOC"), (std::vector<double>{5.0, 1.0, 2.0}));
  // Two subtotals of the run: "b".
  EXPECT_EQ(f.lines("CINA"), (std::vector<std::string>{"b", "n"}));
  // q's second component, d over SUB, y, both of w.
  EXPECT_EQ(f.ints("CMND"), (std::vector<std::int32_t>{1, 0, 2, 0, 1, 2, 0}));
  EXPECT_EQ(f.ints("CMNL"), (std::vector<std::int32_t>{2, 2, 3}));
  EXPECT_EQ(f.ints("PCUM"), (std::vector<std::int32_t>{1, 0, 2, 0, 4, 5, 0}));
  EXPECT_EQ(f.long_name("CMNL"),
            "LIST for Cumulatively-retained endogenous components (condensed+backso");
  EXPECT_EQ(f.lines("MODL"), (std::vector<std::string>{"tinytr", "2", "a fixture of every kind of variable"}));
  EXPECT_EQ(f.lines("VDSC"), (std::vector<std::string>{"Food price shock", "with the usual closure",
                                                                 "[Solution method is gragg. Steps = 2,4,6.]",
                                                                 "[CMF file: sim.cmf]"}));
  EXPECT_EQ(f.lines("STNM"), (std::vector<std::string>{"COM", "IND", "SUB", "TOP", "VDR"}));
  EXPECT_EQ(f.lines("VCST"), (std::vector<std::string>{"c", "c", "c", "c", "b", "b", "c"}));
  // The CND work file: the two retained lists (three calculations).
  const std::string cnd = filetest::slurp((r.dir / "cnd-copy.cdk").string());
  EXPECT_NE(cnd.find("CMND"), std::string::npos);
  EXPECT_NE(cnd.find("SLXR"), std::string::npos);
  EXPECT_NE(r.out.find("VERBAL DESCRIPTION IS AS FOLLOWS:"), std::string::npos) << r.out;
}


// The list entries that the counts of a component list require: those of
// the variables that are only partly in the list.
std::int32_t required_list(const std::vector<std::int32_t>& counts, const std::vector<std::int32_t>& vncp) {
  std::int32_t n = 0;
  for (std::size_t j = 0; j < counts.size(); ++j)
    if (counts[j] < vncp[j]) n += counts[j];
  return n;
}

// Three subtotals kept two to a group: group 1 holds a matrix of two
// columns, group 2 the third subtotal alone as a vector and a component
// list.
TEST(SolutionFile, SubtotalsInGroups) {
  soldriver::Spec spec;
  spec.res = soldriver::standard_results(kCums);
  simres::Subtotal half = spec.res.subtotals[0];
  half.description = "Half the food shock";
  half.counts = {1, 1, 0, 0, 0, 0, 0};
  half.list = {1, 2};
  for (float& v : half.values) v *= 0.5f;
  spec.res.subtotals.push_back(half);
  spec.res.per_group = 2;
  const Outcome r = drive("subtotal-groups", spec, 0);
  {
    Sl4 f(r.dir / "sim.sl4");
    ASSERT_TRUE(f.ok) << r.out;
    EXPECT_EQ(names_after(f, "STLS"), (std::vector<std::string>{"STLS", "STDS", "NS1A", "STNL", "001S", "001C",
                                                                "001L", "002S", "002C", "002L"}));
    EXPECT_EQ(f.ints("STLS"), (std::vector<std::int32_t>{3, 6}));
    EXPECT_EQ(f.ints("NS1A"), std::vector<std::int32_t>{2});
    const std::vector<std::int32_t> stnl = f.ints("STNL");
    EXPECT_EQ(stnl, (std::vector<std::int32_t>{1, 0, 2}));
    EXPECT_EQ(f.lines("STDS"), (std::vector<std::string>{"Shock to food", "Shocks to prices", "Half the food shock"}));
    // Group 1: one column of values and one of counts per subtotal, the
    // two lists one after the other.
    std::vector<double> want;
    for (float c : kCums) want.push_back(c * 0.25f);
    for (float c : kCums) want.push_back(c * 0.75f);
    EXPECT_EQ(f.matrix("001S", 6, 2), want);
    const std::vector<std::int32_t> food = {1, 0, 0, 0, 0, 0, 0}, prices = {0, 2, 0, 0, 0, 0, 0};
    std::vector<std::int32_t> counts = food;
    counts.insert(counts.end(), prices.begin(), prices.end());
    EXPECT_EQ(f.imatrix("001C", 7, 2), counts);
    EXPECT_EQ(f.ints("001L"), std::vector<std::int32_t>{1});
    // Group 2: the third subtotal alone.
    std::vector<double> third;
    for (float c : kCums) third.push_back(c * 0.125f);
    EXPECT_EQ(f.reals("002S"), third);
    EXPECT_EQ(f.ints("002C"), half.counts);
    EXPECT_EQ(f.ints("002L"), (std::vector<std::int32_t>{1, 2}));
    // Each subtotal's list length is what its counts require.
    const std::vector<std::int32_t> vncp = f.ints("VNCP");
    EXPECT_EQ(required_list(food, vncp), stnl[0]);
    EXPECT_EQ(required_list(prices, vncp), stnl[1]);
    EXPECT_EQ(required_list(half.counts, vncp), stnl[2]);
  }
  // The header types on the file: a name record, then the descriptor
  // record opening with four blanks, the type and the storage.
  const std::string bytes = filetest::slurp((r.dir / "sim.sl4").string());
  const auto type_of = [&](const std::string& h) {
    const std::size_t at = bytes.find(h);
    return at == std::string::npos ? std::string() : bytes.substr(at + 4 + 8, 10);
  };
  EXPECT_EQ(type_of("001S"), "    REFULL");
  EXPECT_EQ(type_of("001C"), "    2IFULL");
  EXPECT_EQ(type_of("002S"), "    2RFULL");
}

// Runs the compare utility in `dir` (a child replaced by the program).
std::string vendrix(const fs::path& dir, const std::vector<std::string>& args, int status, const std::string& tag) {
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(dir);
        std::vector<char*> argv;
        const std::string exe = std::string(HV_BINARY_DIR) + "/Vendrix";
        argv.push_back(const_cast<char*>("Vendrix"));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        std::abort();
      },
      status, tag);
  const auto cap = read_captured(tag);
  return cap.out + cap.err;
}

TEST(SolutionFile, ComparedByVendrix) {
  const Outcome one = drive("cmp1", soldriver::Spec{}, 0);
  soldriver::Spec changed;
  std::vector<float> cums = kCums;
  cums[3] = 3.5f;  // y
  changed.res = soldriver::standard_results(cums);
  const Outcome two = drive("cmp2", changed, 0);
  const fs::path dir = folder("cmp2");
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) fs::copy_file(one.dir / "sim.sl4", dir / "sim1.sl4");
  const std::string diff = vendrix(dir, {"sim1.sl4", "sim.sl4", "d.har", "D"}, 0, "vx-diff");
  EXPECT_NE(diff.find("Diffs for var y"), std::string::npos) << diff;
  for (const char* same : {"SAME for var q", "SAME for var d", "SAME for var w"})
    EXPECT_NE(diff.find(same), std::string::npos) << same << "\n" << diff;
  const std::string self = vendrix(dir, {"sim.sl4", "sim.sl4", "self.har", "D"}, 0, "vx-self");
  EXPECT_EQ(self.find("Diffs for var"), std::string::npos) << self;
  EXPECT_NE(self.find("SAME for var y"), std::string::npos) << self;
}

TEST(SolutionFile, AnalyseClosure) {
  soldriver::Spec spec;
  spec.analyse_closure = true;
  spec.results = false;
  const Outcome r = drive("analyse", spec, 1);
  EXPECT_NE(r.out.find("%% Have now completed the \"simulation = analyse-closure ;\" case."), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("E-Solution contains closure and zero endogenous values"), std::string::npos) << r.out;
  Sl4 f(r.dir / "sim.sl4");
  ASSERT_TRUE(f.ok);
  expect_consistent(f);
  EXPECT_EQ(f.reals("CUMS"), std::vector<double>(6, 0.0));
  EXPECT_EQ(f.names().back(), "ANCL");
  EXPECT_EQ(f.lines("ANCL"), std::vector<std::string>{"y"});
  EXPECT_FALSE(fs::exists(r.dir / "cnd-copy.cdk"));
  const std::string vx = vendrix(r.dir, {"sim.sl4", "sim.sl4", "d.har", "D"}, 0, "vx-ancl");
  EXPECT_NE(vx.find("SAME for var q"), std::string::npos) << vx;
}

// This run's closure against the base's, component by component:
//   q: food  shocked -> endogenous (none),  manu endogenous -> shocked (222)
//   s: food  shocked -> shocked (333),      manu shocked -> exogenous (base 2)
//   d: agr   exogenous -> exogenous (none), mine endogenous -> exogenous (111),
//      serv  endogenous -> endogenous (none)
//   z:       exogenous -> shocked (this run's 9)
simfix::SolutionModel policy_closure() {
  simfix::SolutionModel m;
  m.excmp = {1, 2, 2, 1, 0};
  m.exlst = {2, 1, 2};
  m.endcmp = {1, 0, 1, 0, 2};
  m.endlst = {1, 3};
  m.shcomp = {1, 1, 0, 1, 0};
  m.shlst = {2, 1};
  m.shock = {7.0f, 4.0f, 9.0f};
  return m;
}

TEST(SolutionFile, PolicyClosureAnalysis) {
  const Outcome base = drive("policy-base", soldriver::Spec{}, 0);
  // All endogenous components retained (the default).
  std::vector<std::string> plain = kCmf;
  plain.pop_back();
  std::vector<std::string> cmf = plain;
  cmf.push_back("base analyse-closure file = \"base.sl4\" ;");
  soldriver::Spec spec;
  spec.policy_closure = true;
  spec.results = false;
  spec.model = policy_closure();
  const Outcome r = drive("policy", spec, 1, cmf, {{"base.sl4", base.dir / "sim.sl4"}});
  EXPECT_NE(r.out.find("\"simulation = policy-closure-analyse ;\" case."), std::string::npos) << r.out;
  Sl4 f(r.dir / "sim.sl4");
  ASSERT_TRUE(f.ok);
  expect_consistent(f);
  EXPECT_EQ(f.ints("SHCK"), (std::vector<std::int32_t>{1, 2, 1, 1, 0, 0, 0}));
  EXPECT_EQ(f.ints("SHCL"), (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(f.reals("SHOC"), (std::vector<double>{222.0, 333.0, 2.0, 111.0, 9.0}));

  // Five new shocks in room for four.
  spec.mmshk = 4;
  const Outcome full = drive("policy-full", spec, 1, cmf, {{"base.sl4", base.dir / "sim.sl4"}});
  EXPECT_NE(full.out.find("E-Too many new shocks for policy-closure analysis"), std::string::npos) << full.out;
  // No base file named.
  const Outcome unnamed = drive("policy-unnamed", spec, 1, plain);
  EXPECT_NE(unnamed.out.find("E-Base analyse-closure file not specified"), std::string::npos) << unnamed.out;
}

// A closure whose new shocked list outgrows its room while the lists of
// both runs fit: the base shocks q's food and both s, with d's agr
// exogenous; this run makes q, s and d wholly exogenous, shocking both s.
// New shocks: q food (the base's 5), s both (333), d mine and serv (111):
// the new shocked list is q's 1 and d's 2 and 3.
simfix::SolutionModel list_base() {
  simfix::SolutionModel m;
  m.excmp = {2, 2, 1, 1, 0};
  m.exlst = {1};
  m.endcmp = {0, 0, 2, 0, 2};
  m.endlst = {2, 3};
  m.shcomp = {1, 2, 0, 0, 0};
  m.shlst = {1};
  m.shock = {5.0f, 1.0f, 2.0f};
  return m;
}

simfix::SolutionModel list_now() {
  simfix::SolutionModel m;
  m.excmp = {2, 2, 3, 1, 0};
  m.exlst = {};
  m.endcmp = {0, 0, 0, 0, 2};
  m.endlst = {};
  m.shcomp = {0, 2, 0, 0, 0};
  m.shlst = {};
  m.shock = {1.0f, 2.0f};
  return m;
}

TEST(SolutionFile, PolicyClosureRoom) {
  std::vector<std::string> plain = kCmf;
  plain.pop_back();
  soldriver::Spec base;
  base.model = list_base();
  base.results = false;
  const Outcome b = drive("room-base", base, 0, plain);
  std::vector<std::string> cmf = plain;
  cmf.push_back("base analyse-closure file = base ;");
  struct Case {
    const char* name;
    std::int32_t mmshk, mmlist;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"room-fits", 5, 3, true},
      {"room-list", 20, 2, false},   // three list entries in room for two
      {"room-shocks", 4, 20, false}, // five shocks in room for four
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    soldriver::Spec spec;
    spec.policy_closure = true;
    spec.results = false;
    spec.model = list_now();
    spec.mmshk = c.mmshk;
    spec.mmlist = c.mmlist;
    const Outcome r = drive(c.name, spec, 1, cmf, {{"base.sl4", b.dir / "sim.sl4"}});
    if (c.fits) {
      EXPECT_NE(r.out.find("E-Solution contains closure and zero endogenous values"), std::string::npos) << r.out;
      Sl4 f(r.dir / "sim.sl4");
      ASSERT_TRUE(f.ok);
      EXPECT_EQ(f.ints("SHCK"), (std::vector<std::int32_t>{1, 2, 2, 0, 0, 0, 0}));
      EXPECT_EQ(f.ints("SHCL"), (std::vector<std::int32_t>{1, 2, 3}));
      EXPECT_EQ(f.reals("SHOC"), (std::vector<double>{5.0, 333.0, 333.0, 111.0, 111.0}));
    } else {
      // The stop comes before the top of the file is written.
      EXPECT_NE(r.out.find("E-Too many new shocks for policy-closure analysis"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("%% Have now completed"), std::string::npos) << r.out;
      Sl4 f(r.dir / "sim.sl4");
      if (f.ok) {
        EXPECT_FALSE(f.has("VCNM"));
      }
    }
  }
}

// The set-up of a run without a Command file: the retained components
// chosen in the selection dialogue and the verbal description typed up to
// "**end" (answers from the Stored-input file); the shocks read back from
// the shock work file.
TEST(SolutionFile, TypedChoicesAndShockWorkFile) {
  const std::string kSol = "[Solution method is gragg. Steps = 2,4,6.]";
  struct Case {
    const char* name;
    std::string typed;
    bool svslx;
    std::vector<float> work_shocks;
    std::vector<std::int32_t> cmnd;
    std::vector<std::string> vdsc;
    std::vector<double> shoc;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      // All the endogenous components; the XAC-retained are the
      // endogenous ones, no dialogue.
      {"typed-all",
       "a\nTyped line one\n  and two\n**end\n",
       false,
       {},
       {1, 0, 2, 0, 1, 2, 2},
       {"Typed line one", "  and two", kSol},
       {5.0, 1.0, 2.0},
       {"be cumulatively-retained endogenous is 8.", "Total number (of components) chosen to\n    be XAC-retained is 8.",
        "**end               (followed by RETURN)"}},
      // A few variables; "**END" in capitals first; the XAC-retained
      // chosen in a dialogue too; the shocks from the shock work file.
      {"typed-few",
       "f\n2\ny\nw\n**END\na\n",
       true,
       {6.0f, 7.0f, 8.0f},
       {0, 0, 0, 0, 1, 2, 0},
       {kSol},
       {6.0, 7.0, 8.0},
       {"be cumulatively-retained endogenous is 3.", "be XAC-retained is 13."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    soldriver::Spec spec;
    spec.typed = c.typed;
    spec.svslx = c.svslx;
    spec.work_shocks = c.work_shocks;
    spec.results = false;
    const Outcome r = drive(c.name, spec, 0);
    Sl4 f(r.dir / "sim.sl4");
    ASSERT_TRUE(f.ok && f.has("VCNM")) << r.out;
    expect_consistent(f);
    EXPECT_EQ(f.ints("CMND"), c.cmnd);
    EXPECT_EQ(f.lines("VDSC"), c.vdsc);
    EXPECT_EQ(f.reals("SHOC"), c.shoc);
    for (const std::string& t : c.texts) EXPECT_NE(r.out.find(t), std::string::npos) << t << "\n" << r.out;
    EXPECT_EQ(r.out.find("VERBAL DESCRIPTION IS AS FOLLOWS"), std::string::npos);
    EXPECT_EQ(r.out.find("CHOICE OF WHICH all VARIABLES") != std::string::npos, c.svslx);
    const std::string cnd = filetest::slurp((r.dir / "cnd-copy.cdk").string());
    EXPECT_NE(cnd.find("SLXR"), std::string::npos);
  }
}

TEST(SolutionFile, SetsLaterAndTopTwice) {
  soldriver::Spec spec;
  spec.actions = {"notstss", "juststss"};
  spec.results = false;
  const Outcome r = drive("later-sets", spec, 0);
  Sl4 f(r.dir / "sim.sl4");
  ASSERT_TRUE(f.ok);
  EXPECT_EQ(names_after(f, "PCUM"),
            (std::vector<std::string>{"PCUM", "VCNA", "VCAR", "VCLB", "VCST", "VPQT", "STNM", "SSZ ", "STLB", "SIST",
                                      "STIM", "ELST", "STEL", "ELAD", "STTP", "SSLS", "SSBS", "SSIO", "SSMS",
                                      "SSMP"}));
  expect_consistent(f);

  spec.actions = {"all", "all"};
  const Outcome twice = drive("twice", spec, 4);
  EXPECT_NE(twice.out.find("E-Top of Solution file written twice"), std::string::npos) << twice.out;
}


// The plain-record form (debug option 184): our record readers find each
// item by its name record, the shock values right after the "SHCK" list;
// the compare utility refuses the file.
TEST(SolutionFile, PlainRecordForm) {
  soldriver::Spec spec;
  spec.debug = {184};
  spec.results = false;
  const Outcome r = drive("form-4b", spec, 0);
  testing_child::start_run_state();
  filetest::standard_switches();
  filetest::reset_registry();
  std::string e(70, ' ');
  const std::int32_t u = filetest::new_unit("SL4SEQ");
  bool ok = false;
  opflpn(u, (r.dir / "sim.sl4").string(), "old", "unformatted", ok, e);
  ASSERT_TRUE(ok) << r.out;
  std::string name(4, ' '), fill(4, ' ');
  for (const char* item : {"STSZ", "E001", "SHCK"}) {
    bool found = false;
    psfils(u, item, name, found, e);
    EXPECT_TRUE(found) << item;
  }
  // After "SHCK": its counts, its list, then the shock values.
  std::vector<std::int32_t> counts(7, -1), list(5, -1);
  std::vector<float> shocks(5, 0.0f);
  std::int32_t n = 0;
  rd1i1b(u, 7, counts, 1, n, "    ", fill, e);
  EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2, 0, 0, 0, 0, 0}));
  rd1i1b(u, 5, list, 1, n, "    ", fill, e);
  EXPECT_EQ(n, 1);
  r1r1bd(u, 5, "SHOC", shocks, 1, n, "    ", fill, e);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::vector<float>(shocks.begin(), shocks.begin() + 3), (std::vector<float>{5.0f, 1.0f, 2.0f}));
  clseq(u, "keep", e);
  const std::string vx = vendrix(r.dir, {"sim.sl4", "sim.sl4", "d.har", "D"}, 1, "vx-4b");
  EXPECT_NE(vx.find("not a HAR SL4 file"), std::string::npos) << vx;
}


TEST(SolutionFile, SetUpCases) {
  struct Case {
    const char* name;
    char ssl;
    std::int32_t nsubtoac;
    bool cpdoac;
    std::vector<std::string> actions;
    const char* steps;
    std::vector<std::string> cina;  // empty: no top written
    bool slxr;                      // the CND work file holds the XAC-retained list
    bool sets;                      // set headers written
  };
  const std::vector<Case> cases = {
      {"cum-only", 'n', 0, false, {"all"}, "steps = 2 4 6 ;", {"y", "n"}, true, true},
      {"ssl-all", 'a', 0, false, {"all"}, "steps = 2 4 6 ;", {"b", "n"}, true, true},
      {"one-calculation", 'n', 2, false, {"all"}, "steps = 4 ;", {"b", "n"}, false, true},
      {"accurate-run", 'n', 2, true, {"all"}, "steps = 2 4 6 ;", {}, false, false},
      {"accurate-run-sets", 'n', 2, true, {"juststss"}, "steps = 2 4 6 ;", {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    soldriver::Spec spec;
    spec.ssl = c.ssl;
    spec.nsubtoac = c.nsubtoac;
    spec.cpdoac = c.cpdoac;
    spec.actions = c.actions;
    spec.results = false;
    std::vector<std::string> cmf = kCmf;
    cmf[1] = c.steps;
    const Outcome r = drive(c.name, spec, 0, cmf);
    Sl4 f(r.dir / "sim.sl4");
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.has("CINA"), !c.cina.empty());
    if (!c.cina.empty()) {
      EXPECT_EQ(f.lines("CINA"), c.cina);
    }
    EXPECT_EQ(f.has("STNM"), c.sets);
    EXPECT_EQ(f.names().back(), !c.cina.empty() ? "VPQT" : (c.sets ? "SSMP" : "CMFN"));
    const std::string cnd = filetest::slurp((r.dir / "cnd-copy.cdk").string());
    EXPECT_EQ(cnd.find("CMND") != std::string::npos, !c.cina.empty());
    EXPECT_EQ(cnd.find("SLXR") != std::string::npos, c.slxr);
  }
}

}  // namespace
}  // namespace hv
