// Coefficient values in and out on tables made in code: writes through the
// one writer read back through the reader, copies into caller's arrays,
// check-on-read outcomes, typed text headings, subset transfers and
// updated-value copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/har_test_support.h"
#include "har/metadata.h"
#include "har/subset_transfer.h"
#include "model/array_sizes.h"
#include "model/check_on_read.h"
#include "model/coef_read.h"
#include "model/coef_tables.h"
#include "model/coef_write.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/model_state_test_support.h"
#include "model/render_test_support.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/string_store.h"
#include "model/subset_map_store.h"
#include "model/text_heading.h"
#include "model/updated_copies.h"
#include "model/var_tables.h"
#include "sys/fileio.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;
using FV = std::vector<float>;

// Turns the tables' 1-based numbers into vector indexes: at(1) is 0. A number of 0 would wrap to a
// huge index, so callers pass 1 or more.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Stands in for the engine's value memory, keyed by coefficient number. The callbacks set in SetUp
// hand out pointers into these vectors, so a test changes what the writer sees, or checks what the
// reader left, simply by working on the vectors here.
struct Store {
  std::map<std::int32_t, FV> reals, updated;
  std::map<std::int32_t, std::vector<double>> doubles;
  std::map<std::int32_t, IV> ints;
};
// One instance lives for the whole process, because the callbacks capture nothing and need a place
// they can reach. SetUp empties it, so values do not leak from one test to the next.
Store& store() {
  static Store s;
  return s;
}

// Sets 1 S (a,b,c), 2 U (x,y), 3 T (c,a) a subset of S, 4 LONGSETNAMEA
// (p), 5 LONGSETNAMEB (r); coefficients 1 X(S,U), 2 Y(S,U) real, 3 K(S)
// integer, 4 Q scalar real, 5 W(LONGSETNAMEA,LONGSETNAMEB,LONGSETNAMEA,S)
// real, 6 KW(LONGSETNAMEA,LONGSETNAMEB,S,U) integer, 7 KI(S,U) integer, 8
// KS(S,U) string-valued (5 characters a value, at character 4 of the store).
class CoefValues : public filetest::FileTest {
 protected:
  // Builds the whole model by hand, in dependency order: run state and empty tables, room for the
  // tables, sets, the subset map, coefficients that refer to set numbers, then the values and the
  // callbacks that expose them. Tests refer to sets and coefficients by number, so the order of
  // the add calls below is part of the contract.
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    hvbas1().writehav3char = 'y';
    hvseha("on", e_);
    model_state::reset_model_tables();
    mgdebg() = Mgdebg();
    // The counts here go with the add calls below: five sets with nine elements between them, and
    // eight coefficients. Adding another set or coefficient means raising them too.
    allst("p", 5, e_);
    allss("p", 5, e_);
    allel("p", 20, e_);
    allssm("p", 10, e_);
    allcs(8, e_);
    add_set("S", {"a", "b", "c"});
    add_set("U", {"x", "y"});
    add_set("T", {"c", "a"});
    add_set("LONGSETNAMEA", {"p"});
    add_set("LONGSETNAMEB", {"r"});
    // The one subset is T (set 3) within S (set 1). Its map gives, for each position in T, the
    // position in S: T is (c, a), so the map is 3, 1. The order is deliberately not ascending, so
    // code that ignores the map gives visibly wrong results.
    Mqmgcom1& m = mqmgcom1();
    m.numss = 1;
    m.ssltsn[0] = 3;
    m.ssbgsn[0] = 1;
    m.ssvodurar[0] = 'n';
    m.ssmpst[0] = 1;
    m.ssios[0] = 0;
    dxinc6().ssmp[0] = 3;
    dxinc6().ssmp[1] = 1;
    dxinc6().nssmp = 2;
    // Room for the argument set numbers of all coefficients together. Those below use
    // 2+2+1+0+4+4+2+2 = 17 of the 20.
    m.csstn.assign(20, 0);
    add_coef("X", 'r', {1, 2});
    add_coef("Y", 'r', {1, 2});
    add_coef("K", 'i', {1});
    add_coef("Q", 'r', {});
    add_coef("W", 'r', {4, 5, 4, 1});
    add_coef("KW", 'i', {4, 5, 1, 2});
    add_coef("KI", 'i', {1, 2});
    add_coef("KS", 's', {1, 2});
    reset_string_stores();
    // KS has 3x2 values of 5 characters, so its block is 30 long and, starting at character 4,
    // ends at character 33. That is why the store is sized 3 + 6 * 5, and the three characters in
    // front serve as a guard area.
    m.cschlen[at(8)] = 5;
    m.cschwkst[at(8)] = 4;
    allchcsmem("p", 3 + 6 * 5, e_);
    store() = Store();
    for (std::int32_t i = 1; i <= 3; ++i)
      for (std::int32_t j = 1; j <= 2; ++j) store().reals[1].push_back(static_cast<float>(i + 10 * j));
    store().reals[2].assign(6, 0.0f);
    store().ints[3] = {7, 8, 9};
    store().reals[4] = {2.5f};
    // The three LONGSETNAME arguments of W have one element each, so its size is 1x1x1x3 and three
    // values are enough. KW is 1x1x3x2 and takes six.
    store().reals[5] = {1.5f, -2.25f, 1000.0f};
    store().ints[6] = {1, 2, 3, 4, 5, 6};
    store().ints[7] = {11, 12, 13, 21, 22, 23};
    // X is held first index fastest: X(i,j) at i + 3(j-1).
    FV x(6);
    // The digits of a value tell its position: tens for the U element, units for the S element.
    // X(3,2) is 23 and sits at index 5; the array reads 11, 12, 13, 21, 22, 23.
    for (std::int32_t i = 1; i <= 3; ++i)
      for (std::int32_t j = 1; j <= 2; ++j) x[at(i + 3 * (j - 1))] = static_cast<float>(i + 10 * j);
    store().reals[1] = x;
    // Answers the request for a coefficient's current values by setting one pointer: integer,
    // 8-byte or 4-byte, by the coefficient's type and the run's usedoublec switch. The lookup is
    // done at each call, so a test may replace a vector between calls.
    model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers& rp, Tpcsvcdpointers& dp, Tpcsvcipointers& ip,
                                 std::string&) {
      // The pointer slot goes by number of arguments, with a scalar sharing slot 0 with
      // one-argument coefficients: Q (0 arguments) and K (1) give 0, X (2) gives 1, W (4) gives 3.
      const auto r = static_cast<std::size_t>(std::max(mqmgcom1().csnind[at(csno)], 1) - 1);
      if (mqmgcom1().cstp[at(csno)] == 'i') ip.pivalues[r].data = store().ints[csno].data();
      else if (mgbas1().usedoublec) dp.pdvalues[r].data = store().doubles[csno].data();
      else rp.prvalues[r].data = store().reals[csno].data();
    };
    // The same for updated values, which are held here as 4-byte reals whatever usedoublec says. A
    // test must fill store().updated before asking for them, since a missing entry is created
    // empty.
    model_callbacks().utp = [](std::int32_t csno, Tpcsvcrpointers& rp, Tpcsvcdpointers&, std::string&) {
      const auto r = static_cast<std::size_t>(std::max(mqmgcom1().csnind[at(csno)], 1) - 1);
      rp.prvalues[r].data = store().updated[csno].data();
    };
  }
  // The callbacks and string stores are global, so they are put back before the base class cleans
  // up; otherwise the next test in the process would start with them in place.
  void TearDown() override {
    model_callbacks() = ModelCallbacks();
    reset_string_stores();
    FileTest::TearDown();
  }
  void add_set(const std::string& name, const std::vector<std::string>& elements) {
    model_state::add_named_set(name, elements, next_el_);
  }
  void add_coef(const std::string& name, char tp, const IV& args) {
    model_state::add_allocated_coef(name, tp, args, next_arg_);
  }
  // Writes one coefficient to a new Header Array file through the general writer. With useargs
  // false the lists may be empty and the whole array is written; otherwise they give a set number
  // and a fixed element for each argument, with element 0 meaning the whole set. The writer is
  // given 15 slots, so the lists must not be longer than that.
  void write_har(const std::string& file, std::int32_t csno, const char* header, bool useargs, const IV& sets,
                 const IV& elts) {
    const std::int32_t u = open_header_file(file, "new");
    IV s15(15, 0), e15(15, 0);
    std::copy(sets.begin(), sets.end(), s15.begin());
    std::copy(elts.begin(), elts.end(), e15.begin());
    mgwcvva("cs", csno, false, "har", u, header, " ", false, "row", ",", false, OutArrays{}, useargs, s15, e15, false,
            mqmgcom1().numss, e_);
    close_keep(u);
  }
  // Reads a header back into a coefficient, which need not be the one it was written from. The
  // letters steer check-on-read for, in turn, set names, elements, coefficient name and argument
  // count: f is fatal, w warns, n is off, and y in the last place asks for an exact count. The
  // default warns on sets, stops on elements and ignores the other two.
  void read_har(const std::string& file, std::int32_t csno, const char* header, const IV& sets, const IV& elts,
                const char* letters = "wfnn") {
    const std::int32_t u = open_header_file(file, "old");
    std::string txoo;
    mgrdpcu(u, "h", header, "cs", csno, sets, elts, false, letters, false, txoo, e_);
    close_keep(u);
  }
  static std::string captured(const std::string& tag) { return testing_child::read_captured(tag).out; }
  // Running positions for the add helpers, counted from 1. GoogleTest makes a new fixture object
  // for each test, so they start over together with the tables.
  std::int32_t next_el_ = 1, next_arg_ = 1;
  // The error text is a blank field of 70 characters rather than an empty string, so comparisons
  // trim it first.
  std::string e_ = std::string(70, ' ');
};

TEST_F(CoefValues, HeaderArrayRoundTripsWholeAndOverSubsetWithFixedElement) {
  write_har("w.har", 1, "XXXX", false, {}, {});
  // X is read into Y. The names differ, which the default letters let pass because the coefficient
  // name check is off.
  read_har("w.har", 2, "XXXX", {1, 2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(store().reals[2], store().reals[1]);

  // Over T (c, a) with U fixed at y: two values, landing at (c,y) and (a,y).
  write_har("p.har", 1, "PART", true, {3, 2}, {0, 2});
  // Clearing Y first makes a position that was not read show up as 0. With index (i-1) + 3(j-1),
  // (a,y) is 3 and (c,y) is 5, so just those two may be filled, with 21 and 23.
  store().reals[2].assign(6, 0.0f);
  read_har("p.har", 2, "PART", {3, 2, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0});
  const FV& x = store().reals[1];
  EXPECT_EQ(store().reals[2], (FV{0, 0, 0, x[3], 0, x[5]}));

  // Integers and a scalar.
  write_har("k.har", 3, "KKKK", false, {}, {});
  // The header goes back into the same coefficient, so its values must be wiped first or the check
  // would pass without any reading.
  store().ints[3] = {0, 0, 0};
  read_har("k.har", 3, "KKKK", {1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(store().ints[3], (IV{7, 8, 9}));
  write_har("q.har", 4, "QQQQ", false, {}, {});
  store().reals[4] = {0};
  read_har("q.har", 4, "QQQQ", {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(store().reals[4], FV{2.5f});
  {
    // A scalar is a header of one value.
    const std::int32_t u = open_header_file("q.har", "old");
    tphabasicinfo basic;
    tphasetandeltinfo se;
    translate_header_info(u, str("QQQQ"), std::nullopt, &basic, &se);
    close_keep(u);
    EXPECT_EQ(basic.totalarraysizei8, 1);
  }

  // Reals held as 8-byte values keep their digits over a subset.
  mgbas1().usedoublec = true;
  // 0.1 and the thirds have no exact 4-byte form, so a trip through float anywhere on the way
  // would fail the equality below. Element b is not in T, hence the zeros at indexes 1 and 4.
  store().doubles[1] = {0.1, 0.2, 1.0 / 3.0, 0.4, 0.5, 2.0 / 3.0};
  store().doubles[2].assign(6, 0.0);
  write_har("d.har", 1, "DBLE", true, {3, 2}, {0, 0});
  read_har("d.har", 2, "DBLE", {3, 2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0});
  const std::vector<double>& dx = store().doubles[1];
  EXPECT_EQ(store().doubles[2], (std::vector<double>{dx[0], 0, dx[2], dx[3], 0, dx[5]}));
}

// Each value type through the Header Array writer and reader, whole, over
// the subset T, with U fixed at one element, and with S fixed: the
// positions read hold the values written, the others stay cleared.
TEST_F(CoefValues, RoundTripsOfEachTypeOverSubsetsAndFixedElements) {
  struct Part {
    const char* what;
    IV sets, elts;
  };
  // Set 3 at the first argument selects T instead of all of S. A nonzero element fixes that
  // argument, and 0 leaves it running over its set.
  const std::vector<Part> parts = {{"whole", {1, 2}, {0, 0}},
                                   {"over T", {3, 2}, {0, 0}},
                                   {"over T with U at y", {3, 2}, {0, 2}},
                                   {"S at b", {1, 2}, {2, 0}}};
  // Works out independently of the transfer code whether position (i,j) belongs to the part. A
  // fixed element overrides the set; otherwise T lets through i = 3 and i = 1. For T with U at y,
  // (1,2) and (3,2) are in, while (2,2) and (1,1) are out.
  const auto selected = [](const Part& p, std::int32_t i, std::int32_t j) {
    const bool in_s = p.elts[0] != 0 ? i == p.elts[0] : p.sets[0] != 3 || i == 3 || i == 1;
    return in_s && (p.elts[1] == 0 || j == p.elts[1]);
  };
  const FV reals = store().reals[1];
  const IV ints = store().ints[7];
  // 1e-300 is below the range of a 4-byte real and would turn into 0 there, so it catches
  // narrowing even where rounding might be overlooked.
  const std::vector<double> dbls = {1.0 / 3.0, 0.1, 2.0 / 7.0, 1e-300, -5.5e12, 0.7};
  // KS(i,j): five characters each, the last value filling its room.
  const std::vector<std::string> strs = {"ax", "b y", "", "dd", "e", "fffff"};
  // Looks the block up anew on each use. The code below pairs begin and end from two separate
  // calls and writes through the result, so it relies on getting the stored characters themselves
  // and not a copy.
  const auto string_block = [this] { return chcsblock(8, "TEST", e_); };
  // Counted in characters, the block's length.
  EXPECT_EQ(mgcvsizi8("cs", 8, e_), 30);
  // The store's characters either side of the block stay untouched.
  std::fill(string_stores().main.mem.begin(), string_stores().main.mem.end(), '#');
  for (const char* type : {"real", "double", "integer", "string"}) {
    for (const Part& p : parts) {
      SCOPED_TRACE(std::string(type) + " " + p.what);
      const std::string t(type);
      mgbas1().usedoublec = t == "double";
      // Real and double both use coefficient 1; the usedoublec switch alone decides which of its
      // two arrays takes part.
      const std::int32_t c = t == "integer" ? 7 : t == "string" ? 8 : 1;
      // The previous round cleared these arrays before reading, perhaps filling just a part again,
      // so every round restores the full values before it writes.
      store().reals[1] = reals;
      store().doubles[1] = dbls;
      store().ints[7] = ints;
      // Value k occupies characters 5k to 5k+4 of the block. tf_fit pads with blanks to the fixed
      // width, so the empty string is stored as five blanks.
      for (std::size_t k = 0; k < strs.size(); ++k)
        std::copy_n(tf_fit(strs[k], 5).begin(), 5, string_block().begin() + static_cast<std::ptrdiff_t>(5 * k));
      write_har("rt.har", c, "RTRT", true, p.sets, p.elts);
      store().reals[1].assign(6, 0.0f);
      store().doubles[1].assign(6, 0.0);
      store().ints[7].assign(6, 0);
      // Dots and not blanks mark what was not read, because five blanks are a legitimate value
      // here (the third string).
      std::fill(string_block().begin(), string_block().end(), '.');
      IV sets(7, 0), elts(7, 0);
      std::copy(p.sets.begin(), p.sets.end(), sets.begin());
      std::copy(p.elts.begin(), p.elts.end(), elts.begin());
      read_har("rt.har", c, "RTRT", sets, elts);
      for (std::int32_t i = 1; i <= 3; ++i)
        for (std::int32_t j = 1; j <= 2; ++j) {
          const auto k = static_cast<std::size_t>(i - 1 + 3 * (j - 1));
          const bool in = selected(p, i, j);
          SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
          if (t == "real") {
            EXPECT_EQ(store().reals[1][k], in ? reals[k] : 0.0f);
          } else if (t == "double") {
            EXPECT_EQ(store().doubles[1][k], in ? dbls[k] : 0.0);
          } else if (t == "integer") {
            EXPECT_EQ(store().ints[7][k], in ? ints[k] : 0);
          } else {
            EXPECT_EQ(std::string(string_block().data() + 5 * k, 5), in ? tf_fit(strs[k], 5) : ".....");
          }
        }
      const std::vector<char>& mem = string_stores().main.mem;
      // The block covers indexes 3 to 32, so what is compared is the guard in front plus whatever
      // lies from index 33 on. Together they must still be the three marks put there at the start,
      // which shows that neither writing nor reading ran over the edge.
      EXPECT_EQ(std::string(mem.begin(), mem.begin() + 3) + std::string(mem.begin() + 33, mem.end()), "###");
    }
  }
}

// The run's echo switch has the writer report each header it writes.
TEST_F(CoefValues, EchoSwitchReportsTheHeaderWritten) {
  // Performs the write anew at each call and returns what reached the terminal, so the same write
  // can be compared with the switch off and on.
  const auto written = [this] { return filetest::terminal_of([&] { write_har("e.har", 1, "ECHO", true, {3, 2}, {0, 0}); }); };
  EXPECT_EQ(written(), "");
  dxinc1().echo1 = true;
  const std::string out = written();
  // Switched off before the comparison, so the setting is back whether or not the expectation
  // holds. The size reported is that of the part written: T by U is 2x2, not the 3x2 of X.
  dxinc1().echo1 = false;
  EXPECT_EQ(out, " (Written real array, size 2x2, header \"ECHO\".)\n");
}

// Covers the two array destinations: arr-gaps puts each value at its place in the full array and
// leaves the rest alone, while arr-nogaps packs the selected values together.
TEST_F(CoefValues, CopiesIntoCallersArraysWithAndWithoutGaps) {
  IV sets(15, 0), elts(15, 0);
  sets[0] = 3;
  sets[1] = 2;
  elts[1] = 2;
  // Two places longer than the 6 values of X and filled with -1, so both skipped positions and a
  // write past the end would be seen.
  FV out(8, -1.0f);
  OutArrays o;
  o.real = out;
  mgwcvva("cs", 1, false, "arr-gaps", 0, " ", " ", false, " ", " ", false, o, true, sets, elts, false, 1, e_);
  const FV& x = store().reals[1];
  EXPECT_EQ(out, (FV{-1, -1, -1, x[3], -1, x[5], -1, -1}));
  FV packed(3, -1.0f);
  o.real = packed;
  // Packed values follow the subset's own order, c before a, so the result is 23 then 21, the
  // reverse of their order in the full array. The third place is spare and must stay -1.
  mgwcvva("cs", 1, false, "arr-nogaps", 0, " ", " ", false, " ", " ", false, o, true, sets, elts, false, 1, e_);
  EXPECT_EQ(packed, (FV{x[5], x[3], -1}));

  // Integers go into reals only when asked for.
  FV kr(3, 0.0f);
  o.real = kr;
  IV ks(15, 0);
  ks[0] = 1;
  // The flag just before the output arrays permits integers to be converted into the real array.
  // The next call is the same with the flag off and must stop.
  mgwcvva("cs", 3, false, "arr-gaps", 0, " ", " ", false, " ", " ", true, o, true, ks, IV(15, 0), false, 1, e_);
  EXPECT_EQ(kr, (FV{7, 8, 9}));
  HAR_EXPECT_STOP(
      mgwcvva("cs", 3, false, "arr-gaps", 0, " ", " ", false, " ", " ", false, o, true, ks, IV(15, 0), false, 1, e_), 4,
      "E-Cannot copy to out array in integer case here");
  // Packing has a meaning for a given selection, so arr-nogaps insists on the argument lists being
  // in use, whereas arr-gaps also accepts a whole array.
  HAR_EXPECT_STOP(
      mgwcvva("cs", 1, false, "arr-nogaps", 0, " ", " ", false, " ", " ", false, o, false, ks, ks, false, 1, e_), 4,
      "E-Expect UseArgInfo true in arr-nogaps case");
  HAR_EXPECT_STOP(
      mgwcvva("cs", 1, false, "xyz", 0, " ", " ", false, " ", " ", false, o, false, ks, ks, false, 1, e_), 1,
      "E-Invalid WriteTo value:xyz");
}

TEST_F(CoefValues, CheckOnReadOutcomes) {
  // Holds the model's own description of X, playing the part of what a file says. Each case
  // damages a copy of it in one respect and compares that with the model.
  tphasetandeltinfo good;
  const IV none(15, 0);
  mghasecv("cs", 1, false, none, none, good, e_);
  struct Case {
    const char* what;
    const char* letters;
    std::function<void(tphasetandeltinfo&)> spoil;
    IV rdelts;
    int outcome;  // 0 nothing, 1 warning, 2 fatal
    const char* text;
  };
  // Changes the first element name in the pool, a of S, to z.
  const auto pool_first = [](tphasetandeltinfo& i) { (*i.stel)[0] = 'z'; };
  // Pairs of cases show that the letters, not the kind of mismatch, decide the outcome: the same
  // wrong coefficient name warns with w and stops with f. A dropped argument is accepted if the
  // model side is fixed at one element and the last letter is n, but an exact count (y) rejects 1
  // against 2. Messages are compared as fragments, so wording around them may vary.
  const std::vector<Case> cases = {
      {"clean", "fffy", [](tphasetandeltinfo&) {}, {0, 0}, 0, ""},
      {"set name in other case", "fffy", [](tphasetandeltinfo& i) { i.setnames[1] = tf_fit("u", 40); }, {0, 0}, 0, ""},
      {"all off", "nnnn", [&](tphasetandeltinfo& i) { pool_first(i); i.csname = tf_fit("OTHER", 40); }, {0, 0}, 0, ""},
      {"wrong element", "wfnn", pool_first, {0, 0}, 2,
       "%% Element number 1 in set at argument 1 on file\n   is 'z' but\n   expected 'a'.\n (Set is 'S'.)\n"
       " (Element information mismatch reading from header 'XXXX')"},
      {"unknown set", "wfnn", [](tphasetandeltinfo& i) { i.setnames[1] = tf_fit("V", 40); }, {0, 0}, 1,
       "(%%WARNING. Set info mismatch reading from header 'XXXX')"},
      {"other set", "fwnn", [](tphasetandeltinfo& i) { i.setnames[1] = tf_fit("T", 40); }, {0, 0}, 2,
       "%% Set at argument 2 on file is 'T' but expected 'U'."},
      {"coefficient name warned", "wwwn", [](tphasetandeltinfo& i) { i.csname = tf_fit("OTHER", 40); }, {0, 0}, 1,
       "(%%WARNING. Coefficient info mismatch"},
      {"coefficient name fatal", "wwfn", [](tphasetandeltinfo& i) { i.csname = tf_fit("OTHER", 40); }, {0, 0}, 2,
       "%% Coefficient name on file is 'OTHER' but expected 'X'."},
      {"argument count exact", "fwny", [](tphasetandeltinfo& i) { i.coeffdim = 1; }, {0, 0}, 2,
       "%% Number of arguments on file is 1, expected 2."},
      {"set where an element is expected", "fwny", [](tphasetandeltinfo&) {}, {0, 2}, 2,
       "%% Found set 'U' at argument 2 on file but\n   expected element 'y'."},
      {"set where an element is expected, warned", "wwny", [](tphasetandeltinfo&) {}, {0, 2}, 1,
       "(%%WARNING. Set/Element info mismatch reading from header 'XXXX')"},
      {"one-element argument dropped", "fffn", [](tphasetandeltinfo& i) { i.coeffdim = 1; }, {0, 2}, 0, ""},
      {"more arguments than slots", "fwnn", [](tphasetandeltinfo& i) { i.coeffdim = 9; }, {0, 0}, 2,
       "(Number of arguments information mismatch"},
      {"element where a set is expected", "fwny",
       [](tphasetandeltinfo& i) {
         // Describes argument 2 as the single element y: the second of its set, and the fifth name
         // in the pool, which runs a, b, c, x, y.
         i.argstatus[1] = 'e';
         i.argelno[1] = 2;
         i.argelad[1] = 5;
       },
       {0, 0}, 2, "%% Found element 'y' at argument 2 on file but"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tphasetandeltinfo info;
    // The copy must not share its element pool with the original. If it did, the z put in by an
    // early case would still be there for the later fffn case, which checks elements fatally and
    // expects silence.
    copyhasetandeltinfo(good, true, info, e_);
    c.spoil(info);
    tphabasicinfo basic;
    const IV sets = {1, 2, 0, 0, 0, 0, 0};
    IV elts = {0, 0, 0, 0, 0, 0, 0};
    // Sizes of the part being read, 3x2 with 1 for unused arguments. An argument fixed at an
    // element counts as size 1, so the second size drops from 2 to 1 in those cases.
    std::vector<std::int64_t> rssz = {3, 2, 1, 1, 1, 1, 1};
    elts[1] = c.rdelts[1];
    if (elts[1] != 0) rssz[1] = 1;
    bool ok = true;
    std::string e(70, ' ');
    // A fatal outcome ends the process, so the check runs in a child and its output is picked up
    // by tag. Numbering the tags keeps the cases apart. Changes to ok and e are lost with the
    // child, hence the early continue.
    if (c.outcome == 2) {
      const std::string tag = "cor" + std::to_string(++n);
      HV_EXPECT_EXIT_CAPTURED(mgcse(c.letters, "XXXX", 1, sets, elts, rssz, info, basic, ok, e), 1, tag);
      const std::string out = captured(tag);
      EXPECT_NE(out.find(c.text), std::string::npos) << out;
      // The advice on turning the check off has to be there, with the reference to the manual
      // after it; searching from the advice onward tests that order.
      const std::size_t advice = out.find(" You can turn off check-on-read.");
      EXPECT_NE(advice, std::string::npos) << out;
      EXPECT_NE(out.find("hvd3.4.4", advice), std::string::npos) << out;
      EXPECT_NE(out.find("E:Check-on-read fatal error"), std::string::npos) << out;
      EXPECT_EQ(out.find("E-E:"), std::string::npos) << out;
      continue;
    }
    const std::string out = filetest::terminal_of([&] { mgcse(c.letters, "XXXX", 1, sets, elts, rssz, info, basic, ok, e); });
    // ok starts as true and must be cleared by a warning, so the caller can tell a silent pass
    // from a tolerated mismatch.
    EXPECT_EQ(ok, c.outcome == 0) << out;
    if (c.outcome == 1) {
      EXPECT_NE(out.find(c.text), std::string::npos) << out;
      // A set mismatch that merely warns gives the summary line without the detail that a fatal
      // one prints.
      EXPECT_EQ(out.find("%% Set at argument"), std::string::npos) << out;
      EXPECT_EQ(tf_trim(e), "W-Check-on-read warning");
    }
  }
}

// Through the reader with the default letters: a set the model no longer
// has is one warning, and the values read stay.
TEST_F(CoefValues, SetWarningOnReadKeepsTheValues) {
  write_har("w.har", 1, "XXXX", false, {}, {});
  // Renames U in the model after the file was written, so the file's U is no longer a known set.
  mqmgcom1().stnam[1] = tf_fit("V", 12);
  hvwrn("st", 0);
  const std::string out =
      filetest::terminal_of([&] { read_har("w.har", 2, "XXXX", {1, 2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}); });
  const std::size_t warning = out.find(" (%%WARNING. Set info mismatch reading from header 'XXXX')\n");
  EXPECT_NE(warning, std::string::npos) << out;
  EXPECT_NE(out.find("hvd3.4.4", warning), std::string::npos) << out;
  EXPECT_EQ(out.find("%% Set at argument"), std::string::npos) << out;
  EXPECT_EQ(tf_trim(e_), "W-Check-on-read warning");
  // The mismatch counts as exactly one general warning. The values are compared afterwards because
  // a warning must not keep them from being stored.
  EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("general")), 1);
  EXPECT_EQ(store().reals[2], store().reals[1]);
}

TEST_F(CoefValues, TypedHeadingsOfTextArrays) {
  const IV num = {3, 2}, sets = {1, 2}, elts = {0, 0};
  // The underline is one dash longer than the title: "Values of X(S,U)" has 16 characters and gets
  // 17 dashes. The size phrase after the title is not underlined.
  std::string out = filetest::terminal_of([&] { mghwct2(0, "X", "r", 2, num, ",", "L", sets, elts, e_); });
  // Terminal lines begin with one blank of their own.
  EXPECT_NE(out.find("  ! Values of X(S,U) - a real array of size 3x2\n  !-----------------\n  !\n  ! [L]\n  !"),
            std::string::npos)
      << out;
  // With zero arguments the sizes and sets passed along do not show in the heading, and the scalar
  // wording is used. "Values of K" is 11 characters, so there are 12 dashes.
  out = filetest::terminal_of([&] { mghwct2(0, "K", "i", 0, num, ",", " ", sets, elts, e_); });
  EXPECT_NE(out.find("  ! Values of K  (a single integer)\n  !" + std::string(12, '-') + "\n  !\n"),
            std::string::npos)
      << out;
  // The 78-column test counts 20 for the phrase: 53 + 3 + 20 = 76 fits,
  // though the line with its words runs to 84 columns.
  const std::string name(35, 'N');
  out = filetest::terminal_of([&] { mghwct2(0, name, "i", 2, num, ",", " ", sets, elts, e_); });
  EXPECT_NE(out.find(name + "(S,U) - an integer array of size 3x2"), std::string::npos) << out;
  // Ten characters more than the name above: 63 + 3 + 20 = 86 is past 78, so the size moves to a
  // line of its own. The title is 60 characters long, giving 61 dashes.
  const std::string longer(45, 'N');
  out = filetest::terminal_of([&] { mghwct2(0, longer, "i", 2, num, ",", " ", sets, elts, e_); });
  EXPECT_NE(out.find("(S,U)\n  !" + std::string(61, '-') + "\n  !\n  ! This integer array is of size 3x2\n  !"), std::string::npos) << out;
  HAR_EXPECT_STOP(mghwct2(0, "X", "d", 2, num, ",", " ", sets, elts, e_), 4, "E-Unexpected type: d");
  // A name and arguments beyond the 128-column field are cut there, and
  // so is the underline.
  const std::string huge(120, 'H');
  // The comment mark and "Values of " take 13 of the 128 columns, which leaves 115 for the name,
  // so the last five letters and the arguments are lost. The title is then 125 long and the
  // underline 126.
  out = filetest::terminal_of([&] { mghwct2(0, huge, "r", 2, num, ",", " ", sets, elts, e_); });
  EXPECT_EQ(out.find('\0'), std::string::npos);
  EXPECT_NE(out.find("\n  ! Values of " + huge.substr(0, 115) + "\n  !" + std::string(126, '-') + "\n  !\n"),
            std::string::npos)
      << out;

  // The untyped heading of up to 7 arguments.
  out = filetest::terminal_of([&] { mghwct(0, "M", 2, num, ",", " ", sets, elts, e_); });
  EXPECT_NE(out.find("  ! Values of M(S,U) - an array of size 3x2\n  !-----------------\n  !"), std::string::npos) << out;
  out = filetest::terminal_of([&] { mghwct(0, "M", 0, num, ",", " ", sets, elts, e_); });
  EXPECT_NE(out.find("  ! Values of M  (a single number)\n  !------------\n  !"), std::string::npos) << out;
  out = filetest::terminal_of([&] { mghwct(0, longer, 2, num, ",", " ", sets, elts, e_); });
  EXPECT_NE(out.find("\n  ! This array is of size 3x2\n  !"), std::string::npos) << out;
  // One argument more than the untyped heading takes; it must refuse and name the routine to use
  // instead.
  const IV eight(8, 1);
  HAR_EXPECT_STOP(mghwct(0, "M", 8, eight, ",", " ", eight, eight, e_), 4,
                  "E-Cannot handle NIND>7. Use MGHWCT2 instead?");
}

TEST_F(CoefValues, SubsetTransferStopsAMappedPositionOutsideItsDimension) {
  // Small side: 2 positions of dimension 1 through a map to 4 (dimension of 3).
  std::vector<std::int64_t> ssmp = {4, 1};
  std::vector<std::int64_t> small(15, 1), big(15, 1), st(15, 1), sk(60, 0), ios(1, 0);
  // The big side is 3x2, six positions in all. Mapped position 4 is outside the first dimension,
  // yet as a plain offset it would still fall inside the six, onto the first element of the second
  // column. A check on total size alone would miss it, so the limit has to be tested per
  // dimension.
  small[0] = 2;
  big[0] = 3;
  big[1] = 2;
  std::vector<std::int32_t> ns(15, 0);
  ns[0] = 1;
  std::vector<double> vec = {1, 2};
  std::vector<double> arr(6, 0);
  // One-element dummies for the value types that take no part; the values moved are the 8-byte
  // ones.
  float f = 0;
  std::int32_t i = 0;
  char ch = ' ';
  HAR_EXPECT_STOP(mgtricss("t", 2, 1, "?", std::span<float>(&f, 1), true, 2, "D", vec, 1, "?",
                           std::span<std::int32_t>(&i, 1), 1, "?", std::span<char>(&ch, 1), small, false, 0, {}, true,
                           6, arr, false, 0, {}, false, 0, {}, 1, 1, 1, big, st, 2, ssmp, ns, 60, sk, 1, ios, e_),
                  4, "E-Subset map position problem");
}

TEST_F(CoefValues, UpdatedValuesCopiedOverCurrentOnes) {
  Mqmgcom1& m = mqmgcom1();
  // Marks X as a coefficient with updated values. K, used further down, has no such mark and is
  // refused as an invalid number.
  m.csiufm[0] = 'y';
  store().updated[1] = {1, 2, 3, 4, 5, 6};
  IV sets(15, 0), elts(15, 0);
  sets[0] = 3;
  sets[1] = 2;
  const FV before = store().reals[1];
  mgutca(1, true, sets, elts, true, 1, e_);
  FV want = before;
  // T by U covers a and c in both columns, indexes 0, 2, 3 and 5, and the updated value at index p
  // is p + 1. The b values, 12 and 22 at indexes 1 and 4, must survive.
  for (int p : {0, 2, 3, 5}) want[static_cast<std::size_t>(p)] = static_cast<float>(p + 1);
  EXPECT_EQ(store().reals[1], want);
  const std::string out = filetest::terminal_of([&] { mgutcall(e_); });
  EXPECT_NE(out.find(" [Copying all updated values for use in this pass.]"), std::string::npos);
  // The call without a selection replaces the whole array, b included.
  EXPECT_EQ(store().reals[1], store().updated[1]);
  HAR_EXPECT_STOP(mgutca(3, false, sets, elts, true, 1, e_), 4, "E-Invalid CSNO");

  // While VoduRar pass 2 runs, "updated" values come from the current ones.
  store().updated[1].assign(6, 9.0f);
  // The updated values are now all 9 while the current ones are 1 to 6, so the copy reveals its
  // source. The request below asks for updated values and gets the current ones while this flag is
  // on.
  psimmod1().vodurarpass2 = true;
  FV copy(6, 0.0f);
  OutArrays o;
  o.real = copy;
  const IV none(15, 0);
  mgwcvva("cs", 1, true, "arr-gaps", 0, " ", " ", false, " ", " ", false, o, false, none, none, false, 1, e_);
  // The flag is cleared before the comparison and the identical call is repeated, which must now
  // deliver the nines.
  psimmod1().vodurarpass2 = false;
  EXPECT_EQ(copy, store().reals[1]);
  mgwcvva("cs", 1, true, "arr-gaps", 0, " ", " ", false, " ", " ", false, o, false, none, none, false, 1, e_);
  EXPECT_EQ(copy, FV(6, 9.0f));
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

// Closes the unit first, so a test can write a file and reopen it for reading under the same
// number. The ASSERT leaves this helper alone on failure; the calling test goes on.
void open_unit(std::int32_t unit, const std::string& path, fio::Status status, fio::Action action) {
  fio::close(unit, fio::Disposal::keep);
  fio::OpenSpec s;
  s.unit = unit;
  s.name = path;
  s.status = status;
  s.action = action;
  ASSERT_EQ(fio::open(s), 0) << path;
}

TEST_F(CoefValues, TextRoundTripVariablesDisplayAndPlainHeaders) {
  // Text with its heading, read back through the text reader.
  const IV none(15, 0);
  open_unit(78, path("x.txt"), fio::Status::replace, fio::Action::readwrite);
  mgwcvva("cs", 1, false, "txt", 78, " ", " ", true, "row", ",", false, OutArrays{}, false, none, none, false, 1, e_);
  fio::close(78, fio::Disposal::keep);
  const std::string text = filetest::slurp(path("x.txt"));
  // rfind with position 0 tests that the file begins with this text. In a file the heading lines
  // start with one blank, against two on the terminal.
  EXPECT_EQ(text.rfind("\n !\n ! Values of X(S,U) - a real array of size 3x2\n !-----------------\n !\n", 0), 0u) << text;
  open_unit(78, path("x.txt"), fio::Status::old, fio::Action::read);
  std::string txoo;
  // Text carries no header to compare, so the header name is blank and all checks are off. The
  // heading lines written above must be skipped as comments for the values to match.
  mgrdpcu(78, "t", " ", "cs", 2, IV{1, 2, 0, 0, 0, 0, 0}, IV(7, 0), false, "nnnn", false, txoo, e_);
  fio::close(78, fio::Disposal::keep);
  EXPECT_EQ(store().reals[2], store().reals[1]);

  // A variable: its default long name and its values; a substituted-out
  // one stops after its line.
  allvc(2, e_);
  Mqmgcom1& m = mqmgcom1();
  // Sets up two variables by hand: v over S with status c and a size of 3, the unused dimensions
  // being 1, and w with status s, which the writer must refuse.
  m.numvc = 2;
  m.vcnam[0] = tf_fit("v", 15);
  m.vclb[0] = tf_fit("Output of industry", 80);
  m.vcstat[0] = 'c';
  m.vcnind[0] = 1;
  m.vcstnp[0] = 1;
  m.vcstn.assign(4, 1);
  for (std::int32_t k = 1; k <= 7; ++k) m.vcdim[at7(m.mmnvc, 1, k)] = k == 1 ? 3 : 1;
  m.vcnam[1] = tf_fit("w", 15);
  m.vcstat[1] = 's';
  // Static because the callback captures nothing and the pointer it hands out has to outlive the
  // lambda.
  static FV v = {0.5f, 1.5f, 2.5f};
  model_callbacks().vtp = [](std::int32_t, Tpcsvcrpointers& rp, Tpcsvcdpointers&, std::string&) {
    rp.prvalues[0].data = v.data();
  };
  const std::int32_t u = open_header_file("v.har", "new");
  // The long name is passed blank, so the writer composes one from the variable's name and its
  // label between hash signs.
  mgwcuvv("vc", 1, "har", u, "VVVV", " ", false, false, e_);
  close_keep(u);
  const std::int32_t r = open_header_file("v.har", "old");
  tphabasicinfo basic;
  tphasetandeltinfo se;
  translate_header_info(r, str("VVVV"), std::nullopt, &basic, &se);
  close_keep(r);
  EXPECT_EQ(tf_trim(basic.longname), "v #Output of industry#");
  EXPECT_EQ(tf_trim(se.csname), "v");
  // Refusing w ends the run, so it happens in a child process, which must exit with status 1.
  HV_EXPECT_EXIT_CAPTURED(mgwcuvv("vc", 2, "har", u, "WWWW", " ", false, false, e_), 1, "subbed");
  const std::string out = captured("subbed");
  EXPECT_NE(out.find(" Variable w number 2 has been subbed out or omitted\n     so cannot write its values."),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("E-Cannot write subbed out variable"), std::string::npos);

  // Switch 233: no set and element information.
  mgdebg().at(233) = 1;
  write_har("n.har", 1, "NOSE", false, {}, {});
  const std::int32_t n = open_header_file("n.har", "old");
  tphasetandeltinfo plain;
  translate_header_info(n, str("NOSE"), std::nullopt, &basic, &plain);
  close_keep(n);
  EXPECT_FALSE(plain.setinfoknown);
  // ... and text goes without element labels; the run's switch keeps the
  // last write's value.
  EXPECT_TRUE(mgrun1().neltx);
  const std::string bare = filetest::terminal_of([&] {
    mgwcvva("cs", 3, false, "ter", 0, " ", " ", false, "row", ",", false, OutArrays{}, false, none, none, false, 1, e_);
  });
  EXPECT_EQ(bare.find("!   a"), std::string::npos) << bare;
  EXPECT_NE(bare.find("7  8  9"), std::string::npos) << bare;
  // Turning the switch back to 0 must bring the labels back, and neltx must follow at the next
  // write. The earlier "no labels" result would otherwise prove little, since the search text
  // might simply be wrong.
  mgdebg().at(233) = 0;
  const std::string labelled = filetest::terminal_of([&] {
    mgwcvva("cs", 3, false, "ter", 0, " ", " ", false, "row", ",", false, OutArrays{}, false, none, none, false, 1, e_);
  });
  EXPECT_NE(labelled.find("!   a"), std::string::npos) << labelled;
  EXPECT_FALSE(mgrun1().neltx);

  // A Display over a subset reaches the Display writer (here on the
  // terminal) as a part.
  IV sets(15, 0);
  sets[0] = 3;
  sets[1] = 2;
  const std::string shown = filetest::terminal_of([&] {
    mgwcvva("cs", 1, false, "dsp", 0, " ", " ", false, " ", " ", false, OutArrays{}, true, sets, none, false, 1, e_);
  });
  EXPECT_NE(shown.find("Display of the "), std::string::npos) << shown;
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

namespace fs = std::filesystem;

// Builds the path from the source directory given at compile time, so the test does not depend on
// the directory it is run from.
fs::path golden(const char* name) { return fs::path(HV_SOURCE_DIR) / "model" / "golden" / "coef_text" / name; }

// Text files with the typed heading: a scalar, a heading whose size goes
// on a line of its own, one whose first line passes column 78 (the test
// counts 20 for the size phrase), and labels with and without brackets;
// read back through the text reader. The terminal gets the same heading.
TEST_F(CoefValues, TextHeadingsMatchGoldenFilesAndReadBack) {
  const IV none(15, 0);
  open_unit(78, path("h.txt"), fio::Status::replace, fio::Action::readwrite);
  for (std::int32_t c : {4, 5, 6})
    mgwcvva("cs", c, false, "txt", 78, " ", " ", true, "row", ",", false, OutArrays{}, false, none, none, false, 1, e_);
  const IV num = {3, 2}, sets = {1, 2}, elts = {0, 0};
  // Besides a short label, two long ones that differ by one character; the golden file records how
  // each is laid out.
  for (const std::string& label : {std::string("L"), std::string(74, 'm'), std::string(75, 'n')})
    mghwct2(78, "X", "r", 2, num, ",", label, sets, elts, e_);
  fio::close(78, fio::Disposal::keep);
  rendertest::check_golden(golden("headings.txt"), filetest::slurp(path("h.txt")));

  // A full copy taken before clearing, because store() returns a reference to the very arrays the
  // reader is about to fill.
  const Store written = store();
  store().reals[4] = {0};
  store().reals[5].assign(3, 0.0f);
  store().ints[6].assign(6, 0);
  open_unit(78, path("h.txt"), fio::Status::old, fio::Action::read);
  std::string txoo;
  // The three reads share one open unit and continue where the last one ended, so they must follow
  // the order of writing: Q, W, KW. The label headings at the end of the file are left unread.
  mgrdpcu(78, "t", " ", "cs", 4, IV(7, 0), IV(7, 0), false, "nnnn", false, txoo, e_);
  mgrdpcu(78, "t", " ", "cs", 5, IV{4, 5, 4, 1, 0, 0, 0}, IV(7, 0), false, "nnnn", false, txoo, e_);
  mgrdpcu(78, "t", " ", "cs", 6, IV{4, 5, 1, 2, 0, 0, 0}, IV(7, 0), false, "nnnn", false, txoo, e_);
  fio::close(78, fio::Disposal::keep);
  // The copy is const, so at() is needed; the map's operator[] could insert and is not available
  // on it.
  EXPECT_EQ(store().reals[4], written.reals.at(4));
  EXPECT_EQ(store().reals[5], written.reals.at(5));
  EXPECT_EQ(store().ints[6], written.ints.at(6));

  // X over T (c, a) with U fixed at y, on the terminal whatever the unit.
  IV xs(15, 0), xe(15, 0);
  xs[0] = 3;
  xs[1] = 2;
  xe[1] = 2;
  // Unit 78 is closed by now, and the ter destination must still put heading and values on the
  // terminal.
  const std::string out = filetest::terminal_of([&] {
    mgwcvva("cs", 1, false, "ter", 78, " ", " ", true, "row", ",", false, OutArrays{}, true, xs, xe, false, 1, e_);
  });
  rendertest::check_golden(golden("terminal.txt"), out);
}

}  // namespace
}  // namespace hv
