// Tests of the condensed-system sizes, the variable lists and flags, the
// start values and the last statement that writes a new file.
#include "sim/condensed_sizes.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/testing_child.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"

namespace hv {
namespace {

using V = std::vector<std::int32_t>;
using Letters = std::vector<char>;

// Checks the sizing, listing and start-value routines on small hand-worked tables, mostly by
// passing the tables directly as arguments. The run state and the model records are reset before
// each test, because `mgetsp` also reads shared records and one test's tables would otherwise
// reach the next. Outputs are often filled beforehand with values no correct result contains, so
// an entry left unwritten shows up. Failures end the process, so they are run through the
// child-process helpers and judged by exit code and captured text.
class CondensedSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_mgbas1();
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(CondensedSizes, OffsetsAndTotalsCountOnlyCondensedBlocks) {
  struct Case {
    const char* what;
    Letters vstat;
    V ncp;
    V colbf;
    std::int32_t totcol;
  };
  const std::vector<Case> cases = {
      {"c b c", {'c', 'b', 'c'}, {2, 3, 4}, {0, 2, 2}, 6},
      {"last not c", {'c', 'c', 'b'}, {2, 3, 4}, {0, 2, 5}, 5},
      {"none c", {'b', 'x'}, {2, 3}, {0, 0}, 0},
      {"single c", {'c'}, {7}, {0}, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The -9 fill shows that blocks which are not 'c' get an offset written as well.
    V colbf(k.ncp.size(), -9), rowbf(1, -9);
    std::int32_t totcol = -1, totrow = -1;
    // The equation side stays at one 'c' block of 3 rows, which passes the single-equation check,
    // so only the variable side differs between cases.
    mgrcbf(static_cast<std::int32_t>(k.ncp.size()), k.ncp, k.vstat, 1, V{3}, Letters{'c'}, colbf, rowbf, totcol, totrow,
           e_);
    EXPECT_EQ(colbf, k.colbf);
    EXPECT_EQ(totcol, k.totcol);
    EXPECT_EQ(totrow, 3);
  }
}

TEST_F(CondensedSizes, PreqSizesBlocksFromTheirSets) {
  // Sets of 2 and 3. Variables: v(S1,S2) included, w scalar included,
  // u(S2) excluded; equations: e(S2) and f scalar.
  const V ssz = {2, 3};
  V ncp(3), neq(2), colbf(3), rowbf(2);
  std::int32_t totcol = 0, totrow = 0;
  // The limits 7 and 4 equal the expected totals, which shows that reaching a limit exactly is
  // accepted.
  mgpreq(3, V{2, 0, 1}, Letters{'y', 'y', 'n'}, ncp, Letters{'c', 'c', 'c'}, 3, V{1, 2, 2}, 2, V{1, 0}, Letters{'y', 'y'}, neq,
         Letters{'c', 'c'}, 1, V{2}, 2, ssz, 7, 4, colbf, totcol, rowbf, totrow, e_);
  EXPECT_EQ(ncp, (V{6, 1, 0}));
  // The third variable starts at 7 = 6 + 1 and adds nothing: its status is 'c', but being excluded
  // gives it size 0.
  EXPECT_EQ(colbf, (V{0, 6, 7}));
  EXPECT_EQ(totcol, 7);
  EXPECT_EQ(neq, (V{3, 1}));
  EXPECT_EQ(rowbf, (V{0, 3}));
  EXPECT_EQ(totrow, 4);
}

TEST_F(CondensedSizes, ListsOfCondensedAndBacksolvedVariables) {
  const std::vector<std::string> vcnam = {"p", "xlong_name_here", "z"};
  const V ncp = {2, 5, 1};
  const Letters st = {'c', 'x', 'b'};
  std::vector<std::string> names(2, std::string(12, '*'));
  V counts(2, -1);
  mgcvc("b", 3, vcnam, ncp, st, 2, names, counts, e_);
  // The 'x' variable is passed over, so "z" moves up to entry 2; both names are blank-filled to
  // the 12 characters the entries had.
  EXPECT_EQ(names, (std::vector<std::string>{"p           ", "z           "}));
  EXPECT_EQ(counts, (V{2, 1}));

  std::vector<std::string> one(1, std::string(4, ' '));
  V onec(1);
  // Action "c" leaves out the 'b' variable, so one match meets the expected count of 1, and the
  // name is cut to the entry's 4 characters.
  mgcvc("c", 3, std::vector<std::string>{"abcdefg", "q", "r"}, ncp, Letters{'c', 'b', 'x'}, 1, one, onec, e_);
  EXPECT_EQ(one[0], "abcd");
  EXPECT_EQ(onec[0], 2);

  Letters lev(2, ' ');
  std::int32_t tlval = -1;
  mglevc(3, 3, st, ncp, V{1, 1, 0}, 2, 2, lev, tlval, e_);
  EXPECT_EQ(lev, (Letters{'y', 'n'}));
  // Only the first variable counts, with 2 components. The second is flagged as levels too, but
  // its status 'x' keeps its 5 components out.
  EXPECT_EQ(tlval, 2);
}

TEST_F(CondensedSizes, StartValuesSkipTheBacksolvedOnlyRoom) {
  // c (2 components), B (3), b (1), x (4, skipped): sets of 2, 3 and 1, 4.
  Mqmgcom1& m = mqmgcom1();
  // The sizes are looked up in these records and not taken from the arguments, so they must
  // describe the same four variables as the call below.
  m.numvc = 4;
  m.ssz = {2, 3, 1, 4};
  m.vcnind = {1, 1, 1, 1, 0};
  m.vcstnp = {1, 2, 3, 4};
  m.vcstn = {1, 2, 3, 4};
  m.vcnam = {"a", "b", "c", "d"};
  m.vcstat = {'c', 'B', 'b', 'x'};
  const std::vector<float> endsol = {10, 11, 12, 99};
  std::vector<float> simres(6, -1.0f);
  // The starts 1, 3 and 6 follow from sizes 2, 3 and 1. The 0 belongs to the 'x' variable, which
  // is skipped before its start is compared.
  mgetsp(4, 4, m.vcstat, V{1, 3, 6, 0}, 4, endsol, 6, simres, e_);
  // Values 10 and 11 fill the first variable, the 'B' variable gets three zeros in place of the -1
  // fill, and 12 follows at position 6. The 99 is left unread.
  EXPECT_EQ(simres, (std::vector<float>{10, 11, 0, 0, 0, 12}));
}

TEST_F(CondensedSizes, LastStatementThatWritesANewFile) {
  // Statements: 1 write to file 1 (new), 2 read, 3 write to file 2 (old),
  // 4 write to none; file 3 new, written by a VoduRar statement 5.
  const std::vector<std::string> igtp = {"wr", "rd", "wr", "wr", "wr"};
  const std::vector<std::string> fltyp = {"new", "old", "new"};
  // One entry for each write: statement 5 is the fourth write, so it uses the fourth entry and
  // reaches file 3.
  const V wrfln = {1, 2, -1, 3};
  struct Case {
    const char* what;
    std::int32_t numig, numigo;
    Letters vodurar;
    bool isfnlv;
    std::string shactp;
    std::int32_t shacno, noxssw;
  };
  const std::vector<Case> cases = {
      {"after the first ones", 3, 0, {'n', 'n', 'n', 'n', 'n'}, false, "wr", 1, 0},
      {"only among the first", 4, 2, {'n', 'n', 'n', 'n', 'n'}, false, "wr", 1, 1},
      {"only among the first, final levels", 4, 2, {'n', 'n', 'n', 'n', 'n'}, true, "eu", 5, 1},
      {"VoduRar skipped", 5, 4, {'n', 'n', 'n', 'n', 'y'}, false, "wr", 1, 1},
      {"latest wins", 5, 4, {'n', 'n', 'n', 'n', 'n'}, false, "wr", 5, 0},
      {"none", 2, 1, {'y', 'n', 'n', 'n', 'n'}, false, "1 ", 0, 1},
      {"none, final levels", 2, 1, {'y', 'n', 'n', 'n', 'n'}, true, "eu", 3, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string shactp(2, '?');
    // Neither -7 nor the '?' fill is a possible result, so a path that failed to set an output
    // would be noticed.
    std::int32_t shacno = -7, noxssw = -7;
    // The empty `flfm` does no harm because the routine does not read it.
    mglssw(5, k.numig, igtp, k.vodurar, k.numigo, 4, wrfln, true, 3, fltyp, {}, k.isfnlv, shactp, shacno, noxssw, e_);
    EXPECT_EQ(shactp, k.shactp);
    EXPECT_EQ(shacno, k.shacno);
    EXPECT_EQ(noxssw, k.noxssw);
  }
}

TEST_F(CondensedSizes, StopsNameTheirCause) {
  struct Case {
    const char* tag;
    std::function<void(std::string&)> run;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"rowfirst",
       [](std::string& e) {
         V ncp(1), neq(1), colbf(1), rowbf(1);
         std::int32_t tc = 0, tr = 0;
         // One set of 5 gives 5 rows and 5 columns against limits of 4. Both are too large, and
         // the expected message shows that rows are tested first.
         mgpreq(1, V{1}, Letters{'y'}, ncp, Letters{'c'}, 1, V{1}, 1, V{1}, Letters{'y'}, neq, Letters{'c'}, 1, V{1}, 1, V{5}, 4, 4, colbf,
                tc, rowbf, tr, e);
       },
       {"(Parameter problem with 'MMNROW'.)", "E-Parameter value problem"}},
      {"obinch", [](std::string& e) {
         V sz(1);
         mgobsz(1, 1, V{0}, 0, V{}, Letters{'x'}, 0, V{}, sz, e);
       }, {"E-Unexpected OBINCH"}},
      {"novectors", [](std::string& e) {
         V bf(1);
         std::int32_t tc = 0, tr = 0;
         // One buffer can serve as both offset arrays, since the stop comes before any offset is
         // written.
         mgrcbf(1, V{2}, Letters{'b'}, 1, V{1}, Letters{'c'}, bf, bf, tc, tr, e);
       }, {"E-No vectors in condensed system"}},
      {"noequations", [](std::string& e) {
         V bf(1);
         std::int32_t tc = 0, tr = 0;
         mgrcbf(1, V{2}, Letters{'c'}, 1, V{1}, Letters{'x'}, bf, bf, tc, tr, e);
       }, {"E-No equations in condensed system"}},
      {"cvccount", [](std::string& e) {
         std::vector<std::string> n(1, "    ");
         V c(1);
         // Two variables match where one is expected. The second is counted but not stored, and
         // the count of 2 then stops the run.
         mgcvc("b", 2, std::vector<std::string>{"a", "b"}, V{1, 1}, Letters{'c', 'b'}, 1, n, c, e);
       }, {"E--TYPE: 1  POSITION: 100"}},
      {"action", [](std::string& e) {
         std::vector<std::string> n(1, "    ");
         V c(1);
         mgcvc("x", 1, std::vector<std::string>{"a"}, V{1}, Letters{'c'}, 1, n, c, e);
       }, {"E-Unexpected ACTION"}},
      {"kbvc", [](std::string& e) {
         Letters lev(2);
         std::int32_t t = 0;
         // One match where two are expected, so the loop ends normally and the check after it
         // makes the stop.
         mglevc(2, 2, Letters{'c', 'x'}, V{1, 1}, V{0, 0}, 2, 2, lev, t, e);
       }, {"E-Unexpected KBVC"}},
      {"wkst", [](std::string& e) {
         // The size lookup comes before the start check, so the records must be filled for the run
         // to get as far as the intended stop.
         Mqmgcom1& m = mqmgcom1();
         m.numvc = 1;
         m.ssz = {2};
         m.vcnind = {1, 0};
         m.vcstnp = {1};
         m.vcstn = {1};
         m.vcnam = {"a"};
         m.vcstat = {'c'};
         std::vector<float> s(2);
         // The recorded start is 2, but the first variable has to start at 1.
         mgetsp(1, 1, Letters{'c'}, V{2}, 2, std::vector<float>{1, 2}, 2, s, e);
       }, {"E-VCWKST/SimResStart problem"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    // The exit code must be 4; a routine that wrongly returns reaches the exit with 0 and fails
    // the case. The tag also names the captured output read back below.
    HV_EXPECT_EXIT_CAPTURED(
        {
          std::string e(70, ' ');
          k.run(e);
          std::exit(0);
        },
        4, k.tag);
    const std::string out = testing_child::read_captured(k.tag).out;
    for (const std::string& l : k.lines) EXPECT_NE(out.find(l), std::string::npos) << l << "\n" << out;
  }
}

}  // namespace
}  // namespace hv
