// Program-level tests of the extra SET and SUBSET statements of a Command
// file: runs of a copy of trevo12 with its model files (written here), its
// input file and a Command file, checking the reports and the exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct SetRun {
  int status = -1;
  std::string out;
};

SetRun run(const std::string& name, const std::string& cmf) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-extra-sets" / name;
  const fs::path temp = dir / "temp";
  fs::remove_all(dir);
  fs::create_directories(temp);
  testing_child::start_run_state();
  filetest::standard_switches();
  filetest::reset_registry();
  std::string e(70, ' ');
  hvseha("off", e);
  hvscmp(e);
  fixture::Model m = fixture::trevo12();
  m.head.flags[fixture::ALLEXS] = true;
  fixture::write_model(dir.string(), m);
  fs::copy_file(fs::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
  std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n" << cmf;
  const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", temp);
  return SetRun{p.status, p.out};
}

// Each text of `present` in order in `out`.
void expect_in_order(const std::string& out, const std::vector<std::string>& present) {
  std::size_t from = 0;
  for (const std::string& line : present) {
    const std::size_t at = out.find(line, from);
    EXPECT_NE(at, std::string::npos) << line << "\n" << out;
    if (at != std::string::npos) from = at;
  }
}

TEST(ExtraSets, OneFaultyStatementIsReportedAndTheRunStops) {
  struct Case {
    const char* name;
    const char* cmf;
    std::vector<std::string> present;
  };
  const Case cases[] = {
      {"duplicate", "xset S (a, b, A) ;\n",
       {"The same name (ignoring case) \"A\" has been used for\n   element numbers 1 and 3 in this set."}},
      {"widths", "xset S (c01 - c100) ;\n", {"Digits before and after the common stem do not match."}},
      {"hint", "xset S (c010 - c20) ;\n",
       {"Digits before and after the common stem do not match.", "   Expected 'c10 - c20'"}},
      {"descending", "xset S (c10 - c1) ;\n", {"After the common stem, expected first integer to be less than"}},
      {"no stem", "xset S (c1 - d2) ;\n", {"Element names before and after this have no common stem."}},
      {"no digit", "xset S (ab - ab1) ;\n", {"Expected at least one digit after common stem"}},
      {"wide number", "xset S (c1 - c99999999999) ;\n",
       {"Numbers after the common stem must be less than 2147483648."}},
      {"range again", "xset S (c1 - c3 - c5) ;\n", {"The same name (ignoring case) \"c2\" has been used for"}},
      {"size zero", "xset S size 0 ;\n", {"At present, size zero is not allowed."}},
      {"ten digits", "xset S size 1234567890 ;\n", {"Set sizes are restricted to 9 characters."}},
      {"decimal", "xset S size 2.5 ;\n", {"Set sizes cannot contain a decimal point."}},
      {"used name", "xset com (x1, x2) ;\n", {"This has already been used as a set."}},
      {"operator name", "xset sum (x1) ;\n", {"SUM is reserved as an operator. It cannot be used as a SET name."}},
      {"name only", "xset S ;\n", {"Looking for information, 'MAXIMUM', 'SIZE' or '('."}},
      {"size then list", "xset S size 3 (a, b, c) ;\n", {"Expecting ';' or 'READ ELEMENTS FROM ...'."}},
      {"maximum alone", "xset S maximum size 10 ;\n", {"Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."}},
      {"stems", "xset (intertemporal) P (p[0] - q[5]) ;\n", {"Intertemporal elements stems are different."}},
      {"time size", "xset (intertemporal) P size 5 (p[2] - p[5]) ;\n",
       {"Number of elements 4 does not agree with set size 5 specified."}},
      {"time read", "xset (intertemporal) P read elements from file INFILE header \"SET1\" ;\n",
       {"\"READ ELEMENTS\" is not allowed for intertemporal sets."}},
      {"unknown file", "xset S read elements from file NOFILE header \"SET1\" ;\n", {"Unknown logical file."}},
      {"terminal", "xset S read elements from terminal ;\n",
       {"Header Array file required here.", "Expecting 'FILE' or 'TERMINAL'."}},
      {"by numbers alone", "xset S (a, b) ;\nxsubset (by_numbers) S is subset of ALL ;\n", {"Expecting 'READ'."}},
      {"not in big set", "xset S (c1, x9) ;\nxsubset S is subset of ALL ;\n",
       {"Element \"x9\" of the first set \"S\" is not in this set \"ALL\"."}},
      {"by elements then read", "xsubset COM is subset of ALL read element numbers ;\n", {"Expecting ';'."}},
      {"condition", "xset S = (all, c, COM : c <> \"c1\") ;\n", {"At present, sets defined by a condition are not"}},
      {"close without open", "xset S = COM + IND) ;\n", {"Is no earlier matching \"(\""}},
      {"not a subset", "xset S = ALL - SRC ;\n", {"Problem forming complement of set \"SRC\" in \"ALL\""}},
      {"open bracket", "xset S = (COM + IND ;\n", {"Bracket mismatch problem in set expression."}},
      {"unknown set", "xsubset NOSET is subset of ALL ;\n", {"Unknown set."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SetRun r = run(c.name, c.cmf);
    EXPECT_EQ(r.status, 1) << r.out;
    expect_in_order(r.out, c.present);
    EXPECT_THAT(r.out, HasSubstr("E-Errors found in \"extra\" statements on Command file"));
  }
}

TEST(ExtraSets, ListsRangesAndSubsetsPassTheCheck) {
  const SetRun r = run("good",
                       "xset L (x1, x2, y) ;\n"
                       "xset C (c1 - c10) ;\n"
                       "xset Z (c01 - c10) ;\n"
                       "xset E ( ) ;\n"
                       "xset (intertemporal) P (p[0] - p[5]) ;\n"
                       "xset (intertemporal) Q (p[1] - p[3]) ;\n"
                       "xsubset Q is subset of P ;\n"
                       "xsubset COM is subset of C ;\n"
                       "xsubset COM is subset of ALL ;\n"
                       "xset U = COM + IND ;\n"
                       "xset X = COM x DST ;\n"
                       "xset K = ALL - COM ;\n"
                       "xset CC = COM ;\n"
                       "xsubset K is subset of U ;\n");
  EXPECT_THAT(r.out, HasSubstr("[Finished checking \"extra\" statements on the Command file.]"));
  EXPECT_THAT(r.out, Not(HasSubstr("Semantic error")));
  EXPECT_THAT(r.out, Not(HasSubstr("Syntax error")));
  EXPECT_THAT(r.out, HasSubstr("Declaration of 'COM' as a SUBSET of 'ALL'.\n %% Information only."));
  EXPECT_THAT(r.out, Not(HasSubstr("E-Errors found in \"extra\" statements")));
}

}  // namespace
}  // namespace hv
