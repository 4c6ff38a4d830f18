// Tests of the engine work files: each group saved, released or left as a
// placeholder, and read back; the file bytes of a save against chains built
// here; the routines whose work file is not in use; the reading of one
// MSTSOL column; and the count stops of a doctored simulation work file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/result_units.h"
#include "core/testing_child.h"
#include "har/har_test_support.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/engine_work_files.h"
#include "sys/fileio.h"

namespace hv {
namespace {

using hartest::i4;
using hartest::r4;
using hartest::rec;
using hartest::slurp;

// The five files are open at the same time, so the unit numbers must differ; they also form the
// file names, such as w81.wk.
constexpr int kMst = 81, kSol1 = 82, kMv = 83, kFga = 84, kSim = 85;

// One chain of a single record: records left 1, the total twice, values.
std::string chain(std::int32_t n, const std::string& values) { return rec(i4(1) + i4(n) + i4(n) + values); }
// Joins the bytes of the reals without any framing; chain adds the counts and the record around
// them.
std::string reals(std::initializer_list<float> v) {
  std::string s;
  for (float x : v) s += r4(x);
  return s;
}
std::string ints(std::initializer_list<std::int32_t> v) {
  std::string s;
  for (std::int32_t x : v) s += i4(x);
  return s;
}

// Copies the backing store as it lies in memory, so expected lists are written in storage order,
// with rows varying fastest.
template <class T>
std::vector<T> values(const EngineArray<T>& a) {
  return std::vector<T>(a.v.begin(), a.v.end());
}

// Gives each test five empty work files, all switched on, and clean engine records. The records
// are static objects shared by the whole process, so without the resets one test would see the
// counts and arrays of the test before it.
class EngineWorkFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_engine_arrays();
    // The reset comes before the flags and units are set, so that it cannot undo them.
    reset_result_units();
    dir_ = hartest::scratch_dir();
    EngineWorkFiles& ew = engine_work_files();
    ew.usemstsolwk = ew.usesol1wk = ew.usemvwk = ew.usefgawk = ew.usesimwk = true;
    ew.mstsolwkun = kMst;
    ew.sol1wkun = kSol1;
    ew.mvwkun = kMv;
    ew.fgawkun = kFga;
    ew.simwkun = kSim;
    for (int u : {kMst, kSol1, kMv, kFga, kSim}) open(u, fio::Status::replace);
  }
  void TearDown() override {
    for (int u : {kMst, kSol1, kMv, kFga, kSim}) hartest::close_unit(u);
  }
  std::string path(int unit) const { return dir_ + "/w" + std::to_string(unit) + ".wk"; }
  // Returns void because a fatal ASSERT can be used only in a function that returns nothing.
  void open(int unit, fio::Status st) {
    fio::OpenSpec s;
    s.unit = unit;
    s.name = path(unit);
    s.status = st;
    s.access = fio::Access::sequential;
    s.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(s), 0);
  }
  // The bytes on file so far (the unit stays open).
  std::string bytes(int unit) {
    // Written data may still be buffered while the unit is open, so it is flushed before the file
    // is read by name.
    fio::flush(unit);
    return slurp(path(unit));
  }
  // Replaces the file on `unit` by `content`.
  void doctor(int unit, const std::string& content) {
    // The unit is closed before its file is rewritten and opened again with status old, since
    // replace would throw the new content away.
    hartest::close_unit(unit);
    hartest::put_file(path(unit), content);
    open(unit, fio::Status::old);
  }
  std::string dir_;
  // Message buffer of 70 blanks, passed to the routines as errmes.
  std::string e_ = std::string(70, ' ');
};

TEST_F(EngineWorkFilesTest, MstsolSavedAsPlaceholderAndReadBack) {
  Dxinc5& d = dxinc5();
  d.mmsbt = 1;
  d.dmstsl = 2;
  d.tbcol = 3;
  d.nsubto = 1;
  allbnc(3, e_);
  all_mstsol(3, e_);
  // Each value spells out its position: 211 is subtotal 2, calculation 1, row 1. A swapped index
  // or loop order therefore shows in the expected bytes.
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j)
      for (int r = 1; r <= 3; ++r) d.mstsol(r, i, j) = static_cast<float>(100 * i + 10 * j + r);
  // Saving 2 of the 3 rows makes the saved count differ from the allocated size, which the later
  // checks rely on.
  mgwdmstsol(2, false, e_);
  // Subtotal index outer, calculation inner, ntowrite values each.
  EXPECT_EQ(bytes(kMst), chain(2, reals({111, 112})) + chain(2, reals({121, 122})) + chain(2, reals({211, 212})) +
                             chain(2, reals({221, 222})));
  EXPECT_EQ(d.dim1_mstsol, 1);
  EXPECT_EQ(values(d.mstsol), std::vector<float>(4, 0.0f));

  // One column straight from the file: the last subtotal index is accepted.
  std::vector<float> work(3, -1.0f);
  // Column (2,1) is the third chain on the file. The last element stays -1 because the chain holds
  // two values for an array of three.
  readpartmstsol(2, 1, 3, work, e_);
  EXPECT_EQ(work, (std::vector<float>{211, 212, -1}));
  // tbcol was 3; the read has replaced it by the count on the file.
  EXPECT_EQ(d.tbcol, 2);

  std::int32_t ntoread = -1;
  mgarmstsol(true, ntoread, false, e_);
  EXPECT_EQ(ntoread, 2);
  EXPECT_EQ(d.dim1_mstsol, 3);
  // Memory order differs from file order: here 211 comes before 121, because the subtotal index
  // varies faster than the calculation index. The zeros are the third rows, which were not saved.
  EXPECT_EQ(values(d.mstsol), (std::vector<float>{111, 112, 0, 211, 212, 0, 121, 122, 0, 221, 222, 0}));
  // Without reading: full size, zeros.
  mgarmstsol(false, ntoread, false, e_);
  EXPECT_EQ(values(d.mstsol), std::vector<float>(12, 0.0f));

  // From memory when the file is not used.
  engine_work_files().usemstsolwk = false;
  d.mstsol(1, 1, 2) = 7.0f;
  d.mstsol(2, 1, 2) = 8.0f;
  // tbcol is now 2, so two values are copied from memory and the -1 left by the file read remains.
  readpartmstsol(1, 2, 3, work, e_);
  EXPECT_EQ(work, (std::vector<float>{7, 8, -1}));
  HV_EXPECT_EXIT_CAPTURED(readpartmstsol(0, 1, 3, work, e_), 4, "zero");
  EXPECT_NE(testing_child::read_captured("zero").out.find("E-ThisSubto or ThisMSTSL out of expected range"),
            std::string::npos);
  // A work array said to hold 1 value is below tbcol = 2, so the size check stops before the
  // indices are looked at.
  HV_EXPECT_EXIT_CAPTURED(readpartmstsol(1, 1, 1, work, e_), 4, "small");
  EXPECT_NE(testing_child::read_captured("small").out.find("E-DimWorkArray is too small"), std::string::npos);
}

TEST_F(EngineWorkFilesTest, MstsolPrintedWithoutItsFile) {
  Dxinc5& d = dxinc5();
  d.dmstsl = 1;
  d.tbcol = 2;
  all_mstsol(2, e_);
  d.mstsol(1, 1, 1) = 4.25f;
  d.mstsol(2, 1, 1) = -9.5f;
  engine_work_files().usemstsolwk = false;
  // The statement ends with std::exit, so its own check is reported through the status: 3 if
  // MSTSOL was released or resized, 0 if it was left alone.
  HV_EXPECT_EXIT_CAPTURED(
      {
        mgwdmstsol(2, true, e_);
        if (!dxinc5().mstsol.allocated || dxinc5().dim1_mstsol != 2) std::exit(3);
        std::exit(0);
      },
      0, "print");
  const std::string out = testing_child::read_captured("print").out;
  EXPECT_NE(out.find("4.25"), std::string::npos) << out;
  EXPECT_NE(out.find("-9.5"), std::string::npos) << out;
  EXPECT_EQ(bytes(kMst), "");
}

TEST_F(EngineWorkFilesTest, Sol1WithAndWithoutTheSubtotalColumns) {
  Dxinc5& d = dxinc5();
  d.mmsbt = 1;
  allbnc(2, e_);
  // The names carry a trailing blank to exercise the trimming. "euler " comes last, so its two
  // chains replace a file that held four; comparing the whole file shows that no old chains remain
  // behind them.
  for (const char* method : {"gragg ", "midpt ", "euler "}) {
    const bool two = std::string(method) != "euler ";
    all_sol1(2, e_);
    // LSTSOL is obtained afresh with 2 rows and 2 subtotal positions, which gives the four values
    // set below. The previous pass may have left it in another state.
    dall_lstsol();
    all_lstsol(2, e_);
    d.fulsol.v = {1, 2};
    d.cpmsol.v = {3, 4};
    d.lstsol.v = {5, 6, 7, 8};
    mgwdsol1(2, method, e_);
    std::string want = chain(2, reals({1, 2})) + chain(2, reals({3, 4}));
    if (two) want += chain(2, reals({5, 6})) + chain(2, reals({7, 8}));
    EXPECT_EQ(bytes(kSol1), want) << method;
    EXPECT_FALSE(d.fulsol.allocated);
    EXPECT_FALSE(d.cpmsol.allocated);
    // After a two-column save the placeholder has one row by two subtotal positions, hence two
    // fill values. For "euler " LSTSOL was neither written nor released and still holds 5 to 8.
    const std::vector<float> kept = two ? std::vector<float>(2, kLstsolFill) : std::vector<float>{5, 6, 7, 8};
    EXPECT_EQ(values(d.lstsol), kept);
    std::int32_t nt = 0;
    mgarsol1(true, nt, method, e_);
    EXPECT_EQ(nt, 2);
    EXPECT_EQ(values(d.fulsol), (std::vector<float>{1, 2}));
    EXPECT_EQ(values(d.cpmsol), (std::vector<float>{3, 4}));
    EXPECT_EQ(values(d.lstsol), (std::vector<float>{5, 6, 7, 8})) << method;
    dall_sol1(e_);
  }
  // Without the file: released, nothing written, and no restore.
  engine_work_files().usesol1wk = false;
  // The file is emptied first, so that finding it empty after the save proves that nothing was
  // written.
  doctor(kSol1, "");
  all_sol1(2, e_);
  mgwdsol1(2, "gragg ", e_);
  EXPECT_FALSE(d.fulsol.allocated);
  EXPECT_EQ(bytes(kSol1), "");
  // The -1 would be overwritten by any read, so it shows that the restore returned early.
  std::int32_t nt = -1;
  mgarsol1(true, nt, "gragg ", e_);
  EXPECT_FALSE(d.fulsol.allocated);
  EXPECT_EQ(nt, -1);
}

TEST_F(EngineWorkFilesTest, MvAndFgaGroups) {
  Dxinc5& d = dxinc5();
  allmv(3, e_);
  // Two of three entries are in use, so the chains must leave out the third.
  d.tnummv = 2;
  d.mvmaxp.v = {1, 2, 0};
  d.mvmaxc.v = {3, 4, 0};
  d.mvmeap.v = {5, 6, 0};
  d.mvmeac.v = {7, 8, 0};
  d.mvsint.v = {9, 10, 0};
  d.mvxtpc.v = {'a', 'b', ' '};
  mgwdmv(e_);
  EXPECT_EQ(bytes(kMv), chain(2, reals({1, 2})) + chain(2, reals({3, 4})) + chain(2, reals({5, 6})) +
                            chain(2, reals({7, 8})) + chain(2, ints({9, 10})) + chain(2, "ab"));
  EXPECT_FALSE(d.mvmaxp.allocated);
  EXPECT_FALSE(d.mvxtpc.allocated);
  mgarmv(true, e_);
  // The arrays had room for 3 before the save; the restore sizes them from tnummv = 2, and the
  // values read back have no spare element.
  EXPECT_EQ(d.dimmv, 2);
  EXPECT_EQ(values(d.mvmeac), (std::vector<float>{7, 8}));
  EXPECT_EQ(values(d.mvsint), (std::vector<std::int32_t>{9, 10}));
  EXPECT_EQ(values(d.mvxtpc), (std::vector<char>{'a', 'b'}));
  // No figures in use: one element, 0 and blank.
  d.tnummv = 0;
  mgarmv(false, e_);
  EXPECT_EQ(values(d.mvmaxp), std::vector<float>{0});
  EXPECT_EQ(values(d.mvxtpc), std::vector<char>{' '});

  allfga(3, e_);
  d.tvnfga = 2;
  // Three names of 6 characters, the last one blank. With tvnfga = 2 the saved chain holds the
  // first 12 characters.
  const std::string names = "abcdefghijkl      ";
  d.vnfga.v.assign(names.begin(), names.end());
  mgwfga(e_);
  EXPECT_EQ(bytes(kFga), chain(2, "abcdefghijkl"));
  // Cleared so that the 2 found afterwards can only have come from the file. mgarfga then has the
  // right count to size its array.
  d.tvnfga = 0;
  mgrfga(e_);
  EXPECT_EQ(d.tvnfga, 2);
  mgarfga(true, e_);
  EXPECT_EQ(d.dvnfga, 2);
  EXPECT_EQ(std::string(d.vnfga.v.begin(), d.vnfga.v.end()), "abcdefghijkl");
  alldatnfga(5, e_);
  // A count of 0 is raised to one entry, and one entry of width 4 makes the 4 characters checked
  // below.
  d.tdatnfga = 0;
  mgardatnfga(e_);
  EXPECT_EQ(d.dimdatnfga, 1);
  EXPECT_EQ(d.datnfga.v.size(), 4u);
}

class SimulationWork : public EngineWorkFilesTest {
 protected:
  // TLVAL levels in arrays of 3, TBCOL = 2 of MBNCOL = 3, MMNCOL = 3.
  void fill(std::int32_t tlval) {
    // The third element of every array is a filler outside the counts in use; it must not reach
    // the file. Values differ between arrays, so a chain read into the wrong one is noticed.
    Dxinc5& d = dxinc5();
    d.tlval = tlval;
    d.tbcol = 2;
    alllva(3, true, e_);
    allbnc(3, e_);
    allmnc(3, e_);
    d.prelev.v = {1, 2, 0};
    d.pstlev.v = {3, 4, 0};
    d.prelvi.v = {5, 6, 0};
    d.pstlvi.v = {7, 8, 0};
    d.endsol.v = {11, 12, 0};
    d.pndsol.v = {13, 14, 0};
    d.lhsmap.v = {21, 22, 0};
    d.cpfsol.v = {23, 24, 0};
    d.cpxnap.v = {'x', 'y', ' '};
    d.cpshap.v = {'s', 't', ' '};
  }
  // The part of a save that does not depend on tlval: two end solutions, then the four column
  // arrays. Tests put the level chains in front when there are any.
  static std::string tail() {
    return chain(2, reals({11, 12})) + chain(2, reals({13, 14})) + chain(2, ints({21, 22})) +
           chain(2, reals({23, 24})) + chain(2, "xy") + chain(2, "st");
  }
};

TEST_F(SimulationWork, SavedReleasedAndReadBack) {
  Dxinc5& d = dxinc5();
  fill(2);
  mgwdsimwk(2, true, e_);
  EXPECT_EQ(bytes(kSim), chain(2, reals({1, 2})) + chain(2, reals({3, 4})) + chain(2, reals({5, 6})) +
                             chain(2, reals({7, 8})) + tail());
  // The level arrays are not released like the others but cut to one element.
  EXPECT_EQ(d.mmlval, 1);
  EXPECT_EQ(d.pstlvi.v.size(), 1u);
  for (bool held : {d.endsol.allocated, d.pndsol.allocated, d.env.allocated, d.bgset1.allocated, d.sbset1.allocated,
                    d.xshock.allocated, d.xshoc2.allocated, d.xshoc3.allocated, d.lhsmap.allocated,
                    d.cpxnap.allocated, d.cpshap.allocated, d.cpfsol.allocated}) {
    EXPECT_FALSE(held);
  }
  // These two column arrays are not in the group that the save releases.
  EXPECT_TRUE(d.colptr.allocated);
  EXPECT_TRUE(d.shenv.allocated);

  mgarsimwk(2, e_);
  // The levels come back at tlval = 2 elements, while PNDSOL below has mbncol = 3 and so ends in a
  // zero.
  EXPECT_EQ(values(d.prelev), (std::vector<float>{1, 2}));
  EXPECT_EQ(values(d.pstlvi), (std::vector<float>{7, 8}));
  EXPECT_EQ(values(d.pndsol), (std::vector<float>{13, 14, 0}));
  EXPECT_EQ(values(d.lhsmap), (std::vector<std::int32_t>{21, 22, 0}));
  EXPECT_EQ(values(d.cpfsol), (std::vector<float>{23, 24, 0}));
  EXPECT_EQ(values(d.cpshap), (std::vector<char>{'s', 't', ' '}));
  // XSHOC3 is not on the file; its size alone shows that the restore allocated it again.
  EXPECT_EQ(d.xshoc3.v.size(), 3u);
}

TEST_F(SimulationWork, NoLevelsAndNoWriting) {
  Dxinc5& d = dxinc5();
  // With no levels the file starts directly at the end solutions, and the restore still leaves one
  // zero element in PRELEV.
  fill(0);
  mgwdsimwk(2, true, e_);
  EXPECT_EQ(bytes(kSim), tail());
  mgarsimwk(2, e_);
  EXPECT_EQ(values(d.prelev), std::vector<float>{0});
  EXPECT_EQ(values(d.endsol), (std::vector<float>{11, 12, 0}));

  // Released without being saved: the file keeps the last save.
  mgwdsimwk(2, false, e_);
  EXPECT_FALSE(d.endsol.allocated);
  EXPECT_FALSE(d.cpfsol.allocated);
  EXPECT_EQ(bytes(kSim), tail());

  // A file not in use: nothing is released.
  engine_work_files().usesimwk = false;
  // The arrays are cleared before the second fill allocates them again.
  reset_engine_arrays();
  fill(1);
  mgwdsimwk(2, true, e_);
  EXPECT_TRUE(d.endsol.allocated);
}

TEST_F(SimulationWork, CountsThatDisagreeWithTheFileStop) {
  struct Case {
    const char* tag;
    std::int32_t tlval;
    std::string file;
    const char* text;
  };
  const std::string levels2 = chain(2, reals({1, 2}));
  // Each case spoils one count. In the first, the third level chain holds 1 value where tlval is
  // 2. In the second, PNDSOL has 3 values, which fit its 3 rows but differ from tbcol = 2; the
  // substr drops two chains of 8 framing, 12 count and 8 value bytes, 56 in all. In the last,
  // CPFSOL has 1 value where totcol is 2.
  const Case cases[] = {
      {"tlval", 2, levels2 + levels2 + chain(1, reals({5})) + levels2 + tail(), "E-NHERE,TLVAL problem"},
      {"tbcol", 0, chain(2, reals({11, 12})) + chain(3, reals({13, 14, 15})) + tail().substr(2 * (8 + 12 + 8)),
       "E-NHERE,TBCOL problem"},
      {"totcol", 0,
       chain(2, reals({11, 12})) + chain(2, reals({13, 14})) + chain(2, ints({21, 22})) + chain(1, reals({23})) +
           chain(2, "xy") + chain(2, "st"),
       "E-NHERE,TOTCOL problem"},
  };
  for (const Case& c : cases) {
    fill(c.tlval);
    // Releases the arrays without writing, which puts memory in the state the restore expects; the
    // file content comes from doctor.
    mgwdsimwk(2, false, e_);
    doctor(kSim, c.file);
    HV_EXPECT_EXIT_CAPTURED(mgarsimwk(2, e_), 4, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_NE(out.find(c.text), std::string::npos) << c.tag << "\n" << out;
    EXPECT_NE(out.find("MGARSIMWK"), std::string::npos) << c.tag;
    // The next fill allocates the same arrays again, so what this case still holds is cleared
    // first.
    reset_engine_arrays();
  }
}

}  // namespace
}  // namespace hv
