// Program-level tests of the extra SET and SUBSET statements of a Command
// file: runs of trevo12 with its model files (written here), its
// input file and a Command file, checking the reports and the exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"
#include "sys/filetest_support.h"
#include "har/data_put.h"
#include "sys/close.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// A status of -1 stands until a run has filled it in.
struct SetRun {
  int status = -1;
  std::string out;
};

// The folder of a run: the program, the model's files (`adjust` may change
// the model first) and "run.cmf".
fs::path prepare(const std::string& name, const std::string& cmf,
                 const std::function<void(fixture::Model&)>& adjust = nullptr) {
  // The folder depends on `name` alone, so two runs under one name would share it; the names used
  // in these tests all differ.
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-extra-sets" / name;
  fixture::Model m = fixture::trevo12();
  // Set before `adjust` is called, so a test can still turn it off.
  m.head.flags[fixture::ALLEXS] = true;
  // An empty function tests false, which lets callers leave the argument out. Changes must come
  // before trevo12_folder, which receives the finished model.
  if (adjust) adjust(m);
  auxtest::trevo12_folder(dir, m);
  // The text under test goes last, after the model's own file statements, because extra statements
  // may refer to a logical file such as INFILE.
  std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n"
                                              << fixture::trevo12_file_statements() << cmf;
  return dir;
}

// Kept apart from prepare so that a test can put more files into the folder before the program
// starts, as the golden run does with "nums.har".
SetRun run_in(const fs::path& dir) {
  const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
  return SetRun{p.status, p.out};
}

SetRun run(const std::string& name, const std::string& cmf) { return run_in(prepare(name, cmf)); }

// Each text of `present` in order in `out`.
void expect_in_order(const std::string& out, const std::vector<std::string>& present) {
  std::size_t from = 0;
  for (const std::string& line : present) {
    const std::size_t at = out.find(line, from);
    EXPECT_NE(at, std::string::npos) << line << "\n" << out;
    // The search resumes at the start of the match, not past its end, so neighbouring texts may
    // overlap, but the same text listed twice is satisfied by one occurrence. After a miss `from`
    // stays put and the remaining texts are still looked for.
    if (at != std::string::npos) from = at;
  }
}

// One faulty statement in a Command file of its own: its report and the
// stop of the run after the check.
struct Refused {
  // Serves both as the trace label and as the name of the run's folder, so it must be unique
  // across the tests.
  const char* name;
  const char* cmf;
  std::vector<std::string> present;
};

// Each case is a full run of the program. The checks are non-fatal, so one wrong report does not
// hide the cases after it.
void expect_refused(const std::vector<Refused>& cases) {
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    const SetRun r = run(c.name, c.cmf);
    EXPECT_EQ(r.status, 1) << r.out;
    expect_in_order(r.out, c.present);
    EXPECT_THAT(r.out, HasSubstr("E-Errors found in \"extra\" statements on Command file"));
  }
}

// Several cases sit just past a limit. "c01 - c100" pairs two digits with three after a leading
// zero, while "c1 - c10" is accepted further down. 1234567890 would fit a 4-byte integer but has
// ten characters, one more than allowed. "p[2] - p[5]" gives elements 2, 3, 4 and 5, so four
// against the stated size of 5. "com" is refused because names are compared without regard to
// case.
TEST(ExtraSets, AFaultySetStatementIsReportedAndTheRunStops) {
  expect_refused({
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
  });
}

// A subset has to be declared, not merely true: V holds only "c1", an element of ALL, yet "ALL -
// V" is refused without an xsubset statement. A set given only a size has no element names to
// compare, so it fails as a subset by elements. TS leaves out "t1" between "t0" and "t2", which is
// the gap reported.
TEST(ExtraSets, AFaultySubsetOrExpressionIsReportedAndTheRunStops) {
  expect_refused({
      {"by numbers alone", "xset S (a, b) ;\nxsubset (by_numbers) S is subset of ALL ;\n", {"Expecting 'READ'."}},
      {"not in big set", "xset S (c1, x9) ;\nxsubset S is subset of ALL ;\n",
       {"Element \"x9\" of the first set \"S\" is not in this set \"ALL\"."}},
      {"by elements then read", "xsubset COM is subset of ALL read element numbers ;\n", {"Expecting ';'."}},
      {"condition", "xset S = (all, c, COM : c <> \"c1\") ;\n", {"At present, sets defined by a condition are not"}},
      {"close without open", "xset S = COM + IND) ;\n", {"Is no earlier matching \"(\""}},
      {"not a subset", "xset S = ALL - SRC ;\n", {"Problem forming complement of set \"SRC\" in \"ALL\""}},
      {"undeclared subset", "xset V (c1) ;\nxset S = ALL - V ;\n", {"Set 'V' is not a subset of set 'ALL'."}},
      {"no elements", "xset S size 3 ;\nxsubset S is subset of ALL ;\n",
       {"Cannot be a subset (BY_ELEMENTS) as no elements of it have been specified."}},
      {"time gap",
       "xset (intertemporal) TB (t0, t1, t2) ;\nxset (intertemporal) TS (t0, t2) ;\nxsubset TS is subset of TB ;\n",
       {"This intertemporal set \"TS\" has a gap in its elements."}},
      {"open bracket", "xset S = (COM + IND ;\n", {"Bracket mismatch problem in set expression."}},
      {"unknown set", "xsubset NOSET is subset of ALL ;\n", {"Unknown set."}},
  });
}

TEST(ExtraSets, ListsRangesAndSubsetsPassTheCheck) {
  // The statements build on one another, so their order matters: Q needs P, COM fits in C because
  // C runs from c1 to c10, and K can be checked against U only once both exist.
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
  // Declaring COM a subset of ALL draws a remark only; it must not count towards the errors that
  // stop a run.
  EXPECT_THAT(r.out, HasSubstr("Declaration of 'COM' as a SUBSET of 'ALL'.\n %% Information only."));
  EXPECT_THAT(r.out, Not(HasSubstr("E-Errors found in \"extra\" statements")));
}

// ---- a whole run with extra sets and subsets --------------------------------

// The Command file of the golden run: every kind of extra set, a subset by
// elements, one by numbers and one that earlier ones imply.
constexpr char kGoldenCmf[] =
    "debug options = 81 ;\n"
    "xfile XNUM \"nums.har\" ;\n"
    "xset L (x1, x2, y) ;\n"
    "xset C (c1 - c10) ;\n"
    "xset Z (c01 - c10) ;\n"
    "xset RD read elements from file INFILE header \"CSET\" ;\n"
    "xset RM maximum size 10 read elements from file INFILE header \"CSET\" ;\n"
    "xset UN = COM union RD ;\n"
    "xset IC = ALL intersect C ;\n"
    "xset CP = ALL - COM ;\n"
    "xset PR = COM x DST ;\n"
    "xset CY = COM ;\n"
    "xset (intertemporal) p (p[0] - p[5]) ;\n"
    "xsubset COM is subset of C ;\n"
    "xset RN size 2 ;\n"
    "xsubset (by_numbers) RN is subset of ALL read element numbers from file XNUM header \"NUMS\" ;\n"
    "xsubset CP is subset of ALL ;\n";

// A Header Array file holding the integer vector "NUMS".
void write_numbers(const fs::path& file, const std::vector<std::int32_t>& numbers) {
  // The unit is obtained first, used to open, write and close the file, and given back last.
  // Closing with "keep" leaves the file on disk for the program to read.
  std::string e(70, ' ');
  std::int32_t u = 0;
  std::string desc = "NUMS";
  hvuni2("new", u, desc, e);
  bool ok = false;
  opflpn(u, file.string(), "new", "header", ok, e);
  // A failed assertion leaves only this helper; the calling test carries on.
  ASSERT_TRUE(ok) << file;
  const auto n = static_cast<std::int32_t>(numbers.size());
  putiv(u, "NUMS", numbers, n, 1, n, 1, "Element numbers", e);
  clseq(u, "keep", e);
  hvunit("end", u, e);
}

// The transcript with what depends on the machine or the moment masked.
std::string masked(std::string out, const fs::path& dir) {
  // The folder goes first, since the next pattern looks for '<dir>. A long path makes the program
  // break the line before the name, so joining the lines keeps the transcript independent of where
  // the build lies.
  for (std::size_t p; (p = out.find(dir.string())) != std::string::npos;) out.replace(p, dir.string().size(), "<dir>");
  out = std::regex_replace(out, std::regex("\n +'<dir>"), " '<dir>");
  out = std::regex_replace(out, std::regex("\n  Compiler = [^\n]*"), "\n  Compiler = <masked>");
  out = std::regex_replace(out, std::regex("\n  OPENMP number of threads: [^\n]*"),
                           "\n  OPENMP number of threads: <masked>");
  // The label is kept through $1 and only the time is masked. Matching is case-sensitive, so
  // "Total elapsed time" needs the pattern of its own at the end.
  out = std::regex_replace(out, std::regex("(Elapsed time[^\n]*|calculation) is: [^\n]*"), "$1 is: <masked>");
  out = std::regex_replace(out, std::regex("(CPU [^\n]*is) [0-9.]+ seconds"), "$1 <cpu> seconds");
  return std::regex_replace(out, std::regex("\n  Total elapsed time is: [^\n]*"),
                            "\n  Total elapsed time is: <masked>");
}

bool updating_golden() {
  // getenv gives null when the variable is unset, which must be ruled out before a string is made
  // from it. Any value other than "1" leaves the golden file alone.
  const char* u = std::getenv("HV_UPDATE_GOLDEN");
  return u != nullptr && std::string(u) == "1";
}

TEST(ExtraSets, ARunBuildsEachSetAndChecksEachSubset) {
  const fs::path dir = prepare("golden", kGoldenCmf, [](fixture::Model& m) {
    // The sets RD and RM read this header. "c2" is also in COM, so the union UN has an overlap to
    // remove.
    m.data_files[0].strings.push_back(fixture::DataStrings{"CSET", 12, {"c2", "x9", "z3"}, "Names read"});
  });
  // Written after prepare, into the folder it returns, because the Command file names "nums.har"
  // without a path. Two numbers match the declared size 2 of RN.
  write_numbers(dir / "nums.har", {2, 4});
  const SetRun r = run_in(dir);
  EXPECT_EQ(r.status, 0) << r.out;
  // Twelve sets and ten subsets added (seven implied, three declared).
  EXPECT_THAT(r.out, HasSubstr("[NUMST=19, "));
  // The model brings 7 sets and 2 subsets of its own: 7 + 12 = 19 and 2 + 10 = 12.
  EXPECT_THAT(r.out, HasSubstr("[NUMSS=12, "));
  // RD has the three names read. UN joins them to COM's c1 and c2, and since c2 occurs in both,
  // its size is 2 + 3 - 1 = 4. The range p[0] to p[5] includes both ends, hence 6.
  expect_in_order(r.out, {"Set 'RD'", "[Set has size 3.]", "Set 'UN'", "[Set has size 4.]", "'RD' as a subset of 'UN'",
                          "Set 'p'", "[Set has size 6.]", "'RN' as a subset of 'ALL'", "Header 'NUMS'",
                          "'CP' as a subset of 'ALL'", "(The program has completed without error.)"});
  const std::string actual = masked(r.out, dir);
  const fs::path golden = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "extra_sets" / "run.txt";
  // When updating, the transcript is written first and then read back by the comparison below, so
  // that check passes; the status, count and order checks above still have to hold by themselves.
  if (updating_golden()) {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << actual;
  }
  EXPECT_EQ(actual, testing_child::read_file(golden.string()));
}

}  // namespace
}  // namespace hv
