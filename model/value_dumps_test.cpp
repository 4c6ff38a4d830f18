// The values-dump file and the scratch files of single coefficients: dump
// header names, which coefficients and variables a dump takes, the values
// read back with the Header Array reader, and a coefficient parked on its
// scratch file and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/har_test_support.h"
#include "har/header_lists.h"
#include "model/coef_tables.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "model/value_dumps.h"
#include "model/var_tables.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;
using FV = std::vector<float>;
using Names = std::vector<std::string>;

// Tables count from 1 and vectors from 0, so number 1 becomes index 0. n must be at least 1,
// because 0 would wrap round to a huge unsigned index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// A map keeps its vectors in place when entries are added, so a data pointer handed out for one
// number stays good while others are looked up. Looking up an absent number with [] creates an
// empty vector.
struct Values {
  std::map<std::int32_t, FV> reals, updated, vars;
  std::map<std::int32_t, IV> ints;
};
// The callbacks set in SetUp capture nothing and reach the arrays through this single instance.
// SetUp replaces it whole, so no test sees values changed by an earlier one.
Values& values() {
  static Values v;
  return v;
}

// Sets 1 S (a,b,c) and 2 U (x,y). Coefficients: 1 X(S,U) real, 2 K(S)
// integer, 3 N(S) real with an update formula and not allocated, 4 W(S)
// real of the VoduRar passes, 5 M(S) real with size check "n". Variables:
// 1 v(S) status "c", 2 w(S) status "B", 3 z(S) status "b".
class ValueDumps : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    model_state::start_switched_run(e_);
    model_state::reset_model_tables();
    reset_run_settings();
    reset_result_units();
    mgrun1() = Mgrun1();
    psimmod1() = Psimmod1();
    mgrun1().fstpas = false;
    // Room comes before content: the tables must have their capacity before sets, coefficients and
    // variables are entered. The counts for coefficients (5) and variables (3) are exact, so
    // adding another needs a larger number here.
    allst("p", 2, e_);
    allss("p", 1, e_);
    allel("p", 10, e_);
    allcs(5, e_);
    allvc(3, e_);
    add_set("S", {"a", "b", "c"});
    add_set("U", {"x", "y"});
    Mqmgcom1& m = mqmgcom1();
    // The five coefficients have 2 + 1 + 1 + 1 + 1 = 6 arguments between them, which fits in these
    // ten places.
    m.csstn.assign(10, 0);
    add_coef("X", 'r', {1, 2});
    add_coef("K", 'i', {1});
    add_coef("N", 'r', {1});
    add_coef("W", 'r', {1});
    add_coef("M", 'r', {1});
    // X and N both have update formulas but only N is unallocated, so the "uc" dump can show that
    // allocation makes no difference there.
    m.csiufm[at(1)] = m.csiufm[at(3)] = 'y';
    m.csisallocated[at(3)] = false;
    m.csvodurar[at(4)] = 'y';
    // add_coef gives each coefficient 'y'. M alone is changed to 'n', and M appears in none of the
    // expected header lists.
    m.cssmch[at(5)] = 'n';
    // All entries name set 1, and each variable's argument pointer is 1, so the three variables
    // share one entry and all range over S.
    m.vcstn.assign(4, 1);
    const char* vnames[] = {"v", "w", "z"};
    const char vstat[] = {'c', 'B', 'b'};
    m.numvc = 3;
    for (std::int32_t n = 1; n <= 3; ++n) {
      m.vcnam[at(n)] = tf_fit(vnames[n - 1], 15);
      m.vcstat[at(n)] = vstat[n - 1];
      m.vcnind[at(n)] = 1;
      m.vcstnp[at(n)] = 1;
      // The extents are kept for seven dimensions: 3 for the single index over S, and 1 for those
      // not used, so that their product is still 3.
      for (std::int32_t k = 1; k <= 7; ++k) m.vcdim[at7(m.mmnvc, n, k)] = k == 1 ? 3 : 1;
    }
    values() = Values();
    // The first index runs fastest: 11, 12, 13 are X(a,x), X(b,x), X(c,x), and 21, 22, 23 are the
    // same elements with y. A transposed dump would therefore show.
    values().reals[1] = {11, 12, 13, 21, 22, 23};
    // These differ from the current values of X, so a "uc" dump that took the wrong array would
    // fail the comparison.
    values().updated[1] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
    values().ints[2] = {7, 8, 9};
    values().updated[3] = {-1, -2, -3};
    values().reals[4] = {4, 5, 6};
    values().reals[5] = {0, 0, 0};
    for (std::int32_t n = 1; n <= 3; ++n) values().vars[n] = {100.0f * n, 100.0f * n + 1, 100.0f * n + 2};
    // The pointer goes in the slot of the coefficient's rank: X with two indices uses slot 1, K
    // with one index uses slot 0 of the integer pointers. Only the data pointer is set here.
    model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers& rp, Tpcsvcdpointers&, Tpcsvcipointers& ip,
                                 std::string&) {
      const auto r = at(mqmgcom1().csnind[at(csno)]);
      if (mqmgcom1().cstp[at(csno)] == 'i') ip.pivalues[r].data = values().ints[csno].data();
      else rp.prvalues[r].data = values().reals[csno].data();
    };
    // Same choice of slot as above, but the data come from the updated values. N has an entry only
    // there.
    model_callbacks().utp = [](std::int32_t csno, Tpcsvcrpointers& rp, Tpcsvcdpointers&, std::string&) {
      rp.prvalues[at(mqmgcom1().csnind[at(csno)])].data = values().updated[csno].data();
    };
    // Slot 0 is enough because every variable here has exactly one index.
    model_callbacks().vtp = [](std::int32_t vcno, Tpcsvcrpointers& rp, Tpcsvcdpointers&, std::string&) {
      rp.prvalues[0].data = values().vars[vcno].data();
    };
  }
  // The callbacks are global, so they are put back to their defaults lest a later test be served
  // this fixture's arrays.
  void TearDown() override {
    model_callbacks() = ModelCallbacks();
    FileTest::TearDown();
  }
  void add_set(const std::string& name, const std::vector<std::string>& elements) {
    model_state::add_named_set(name, elements, next_el_);
  }
  void add_coef(const std::string& name, char tp, const IV& args) {
    const std::int32_t c = model_state::add_allocated_coef(name, tp, args, next_arg_);
    mqmgcom1().cssmch[at(c)] = 'y';
  }
  // Dumps `kind` to a new dump file and lists its headers.
  Names dump(const char* kind) {
    // mgdcuvalls takes no unit, so the open unit is passed to it through the engine's work files.
    // The file is closed before headers_of opens it again under the same name. Each call starts
    // the file afresh, and the expected lists hold the headers of that one dump.
    const std::int32_t u = open_header_file("dump.har", "new");
    engine_work_files().dumpcuvallstepsunit = u;
    mgdcuvalls(kind, e_);
    close_keep(u);
    return headers_of("dump.har");
  }
  Names headers_of(const std::string& name) {
    const std::int32_t u = open_header_file(name, "old");
    std::int32_t n = 0;
    // The first call only counts the headers, and the second fills a list of that length. With no
    // headers the list still gets one blank entry, but the loop below runs to n and returns
    // nothing.
    lsthd2(u, true, true, 0, "MMHEAD", {}, n, e_);
    std::vector<std::string> got(static_cast<std::size_t>(std::max(n, 1)), std::string(40, ' '));
    lsthd2(u, false, true, static_cast<std::int32_t>(got.size()), "MMHEAD", got, n, e_);
    close_keep(u);
    Names out;
    for (std::int32_t k = 1; k <= n; ++k) out.emplace_back(tf_trim(got[at(k)]));
    return out;
  }
  FV reals_of(const std::string& file, const std::string& header, std::int32_t rows, std::int32_t cols) {
    const std::int32_t u = open_header_file(file, "old");
    // The matrix comes back as one flat run with rows fastest, the same order as the arrays in
    // Values, so the two can be compared directly.
    FV v(static_cast<std::size_t>(rows * cols));
    std::string lname(70, ' ');
    getrmc(u, header, v, rows, cols, rows, cols, lname, e_);
    close_keep(u);
    return v;
  }
  std::int32_t next_el_ = 1, next_arg_ = 1;
  std::string e_ = std::string(70, ' ');
};

TEST_F(ValueDumps, HeaderNames) {
  struct Case {
    bool job, approx;
    std::int32_t ksinta, kmstsl, kstepa;
    char kind;
    std::int32_t n;
    const char* want;
  };
  const std::vector<Case> cases = {
      {false, false, 1, 2, 3, 'C', 5, "I1M2S3C5"},
      {false, true, 1, 2, 3, 'U', 12, "I1M2AP3U12"},
      {true, false, 4, 2, 3, 'C', 5, "PSJS3C5"},
      {true, true, 4, 2, 10, 'V', 7, "PSJAP10V7"},
      {false, false, 2147483647, 2147483647, 2147483647, 'C', 2147483647, "I2147483647M2147483647S2147483647C214748"},
  };
  for (const Case& c : cases) {
    psimmod1().vodurarjob = c.job;
    run_settings().cpdoap = c.approx;
    mgrun1().ksinta = c.ksinta;
    mgrun1().kmstsl = c.kmstsl;
    mgrun1().kstepa = c.kstepa;
    EXPECT_EQ(dump_header_name(c.kind, c.n), c.want);
  }
}

TEST_F(ValueDumps, DumpsTakeTheirCoefficientsAndVariablesAndReadBack) {
  mgrun1().ksinta = 1;
  mgrun1().kmstsl = 2;
  mgrun1().kstepa = 3;
  // Current values of the allocated coefficients that are not VoduRar ones.
  EXPECT_EQ(dump("cs"), (Names{"I1M2S3C1", "I1M2S3C2"}));
  EXPECT_EQ(reals_of("dump.har", "I1M2S3C1", 3, 2), values().reals[1]);
  {
    const std::int32_t u = open_header_file("dump.har", "old");
    IV k(3);
    std::string lname(70, ' ');
    // K is an integer coefficient, so its header is read with the integer reader instead of
    // reals_of.
    getimc(u, "I1M2S3C2", k, 3, 1, 3, 1, lname, e_);
    close_keep(u);
    EXPECT_EQ(k, values().ints[2]);
  }
  // VoduRar pass 3 takes the VoduRar ones only.
  psimmod1().vodurarpass3 = true;
  EXPECT_EQ(dump("cs"), (Names{"I1M2S3C4"}));
  // The flag must be cleared before the dumps that follow, whose expected lists are those for an
  // ordinary pass.
  psimmod1().vodurarpass3 = false;
  // Coefficients with update formulas, allocated or not, carry their
  // updated values.
  EXPECT_EQ(dump("uc"), (Names{"I1M2S3U1", "I1M2S3U3"}));
  EXPECT_EQ(reals_of("dump.har", "I1M2S3U1", 3, 2), values().updated[1]);
  // N has no current values in the fixture, so -1, -2, -3 can only have come through the utp
  // callback.
  EXPECT_EQ(reals_of("dump.har", "I1M2S3U3", 3, 1), values().updated[3]);
  // Variables of status "b" and "c"; "B" is left out.
  EXPECT_EQ(dump("vc"), (Names{"I1M2S3V1", "I1M2S3V3"}));
  EXPECT_EQ(reals_of("dump.har", "I1M2S3V3", 3, 1), values().vars[3]);
  HAR_EXPECT_STOP(mgdcuvalls("xx", e_), 4, "E-Unexpected CSVCTP: xx");
}

TEST_F(ValueDumps, ScratchFileKeepsACoefficientBetweenUses) {
  mgbas1().progscratchdir = tf_fit(dir_.string(), 512);
  // This is a copy, since the array itself is overwritten below.
  const FV before = values().reals[1];
  mgrwcsscr("w", 1, e_);
  ASSERT_TRUE(std::filesystem::exists(dir_ / "X.har"));
  // The file is named after the coefficient, while its one header is the coefficient's number as
  // text.
  EXPECT_EQ(headers_of("X.har"), Names{"1"});
  EXPECT_EQ(reals_of("X.har", "1", 3, 2), before);
  // Clearing the array first proves that the read puts the values back into the model's own
  // storage.
  values().reals[1].assign(6, 0.0f);
  filetest::terminal_of([&] { mgrwcsscr("r", 1, e_); });
  EXPECT_EQ(values().reals[1], before);
  // A second parking replaces the file.
  values().reals[1][0] = 99;
  mgrwcsscr("w", 1, e_);
  EXPECT_EQ(reals_of("X.har", "1", 3, 2)[0], 99.0f);

  // K was never parked, so it has no file to open and the stop code is 1. An unknown action is an
  // internal error with code 4.
  HAR_EXPECT_STOP(mgrwcsscr("r", 2, e_), 1, "E-Did not open scratch file");
  HAR_EXPECT_STOP(mgrwcsscr("x", 1, e_), 4, "E-Unexpected ACTION: x");
}

}  // namespace
}  // namespace hv
