// Tests of the token readers beyond the round trip: the last readable
// position, references with their arguments, elements and mappings, the
// scope of sum-like operators, and the stops on malformed streams.
#include "model/token_readers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "model/token_test_support.h"

namespace hv {
namespace {

using tokentest::cells;
using tokentest::msg;

// Coefficient 4 has three indices; variable 3 is the zero variable; sets
// COM (known elements), IND (elements not known), REG (known) and FIX
// (fixed elements).
struct Tables {
  // Entry n - 1 belongs to coefficient n: `[C2__]` must be followed by two arguments, and `[C5__]`
  // lies past the four entries and stops.
  std::vector<std::int32_t> csnind = {1, 2, 1, 3};
  // One entry more than `mmnvc` = 2, so that variable 3 is in range and takes no arguments;
  // `[V4__]` is the first number that stops.
  std::vector<std::int32_t> vcnind = {1, 2, 0};
  // The state needed depends on the caller: "mgdx" accepts an element of REG ('k') but stops on
  // IND ('u'), while "merqo" stops on COM ('k') and accepts FIX ('f').
  std::vector<char> stelst = {'k', 'u', 'k', 'f'};
  // Upper limits for element numbers: element 2 of set 3 is the last one accepted there, and
  // element 4 of set 1 (size 3) stops.
  std::vector<std::int32_t> stszub = {3, 2, 2, 2};
  std::vector<std::string> stnam = {"COM         ", "IND         ", "REG         ", "FIX         "};
  // The spans point into this object's vectors, so the `Tables` must outlive the view; `read_ref`
  // holds it in a local for the whole call.
  RefTables view() const {
    RefTables t;
    t.csnind = csnind;
    t.mmnvc = 2;
    t.vcnind = vcnind;
    t.numst = 4;
    t.stelst = stelst;
    t.stszub = stszub;
    t.stnam = stnam;
    return t;
  }
};

// Reads one reference from position 1, with the store size and `maxpos` both equal to the number
// of cells. `folded` picks `mqnxt3` over `mqnxt4`, which lets the same stream be checked as ISUM
// and as RSUM.
RefToken read_ref(const char* caller, const std::vector<std::string>& stream, bool folded, std::int32_t maps = 4) {
  const Tables t;
  const TokenStore st{0, static_cast<std::int32_t>(stream.size()), stream};
  RefToken tk;
  // The size of `stmap` is the capacity the reader works with, so it has to be set before the
  // call. With `maps` = 1 the stream `[m1__][m2__]` stops at the capacity.
  tk.stmap.assign(static_cast<std::size_t>(maps), 0);
  tk.mapos.assign(static_cast<std::size_t>(maps), 0);
  std::string e = msg();
  if (folded) {
    mqnxt3(caller, st, 1, static_cast<std::int32_t>(stream.size()), t.view(), tk, e);
  } else {
    mqnxt4(caller, st, 1, static_cast<std::int32_t>(stream.size()), t.view(), tk, e);
  }
  return tk;
}

// The seven cells give three arguments: I1 is index 1, E2 with S3 is element 2 of set 3, and m5 is
// a mapping applied to J2, whose offset cell gives -1. The mapping is therefore counted in
// `nstmap[2]`, not as an argument, and `nxtpos` is 7 + 1 = 8.
TEST(TokenReaders, ThreeArgumentReference) {
  const RefToken tk = read_ref("mgdx", cells("[C4__][I1__][E2__][S3__][m5__][J2__][o-1_]"), false);
  EXPECT_EQ(tk.tktp, "rv");
  EXPECT_EQ(tk.tkint, 4);
  EXPECT_EQ(tk.tkvnie, 3);
  EXPECT_EQ(std::string(tk.isinel.data(), 3), "iei");
  EXPECT_EQ(tk.ieint[0], 1);
  EXPECT_EQ(tk.ieint[1], 2);
  EXPECT_EQ(tk.ieint[2], 2);
  EXPECT_EQ(tk.ieos[2], -1);
  EXPECT_EQ(tk.elstn[0], 0);
  EXPECT_EQ(tk.elstn[1], 3);
  EXPECT_EQ(tk.elstn[2], 0);
  EXPECT_EQ(tk.nstmap[0], 0);
  EXPECT_EQ(tk.nstmap[1], 0);
  EXPECT_EQ(tk.nstmap[2], 1);
  EXPECT_EQ(tk.tstmap, 1);
  EXPECT_EQ(tk.stmap[0], 5);
  EXPECT_EQ(tk.nxtpos, 8);
}

// The length of `isinel` sets how many argument marks are compared; `ieint1` and `ieos1` describe
// the first argument and are skipped when `isinel` is empty.
struct RefCase {
  const char* name;
  const char* caller;
  const char* stream;
  bool folded;
  const char* tktp;
  const char* tkop;
  std::int32_t tkvnie, nxtpos, tkindn, tksetn;
  bool tkcond;
  const char* isinel;
  std::int32_t ieint1, ieos1;
};

// `nxtpos` shows which cells were consumed. The zero variable leaves I1 unread (2), and a sum
// followed by XBCO sets `tkcond` yet stays in front of that cell (4). A negative number, as in
// `[C-2_]`, gives the argument count itself, and a pointer as sum index comes back negated: i2
// gives -2.
TEST(TokenReaders, ReferencesAndOperatorScopes) {
  const std::vector<RefCase> cases = {
      {"argument count in the token", "mgdx", "[C-2_][I1__][I3__]", false, "rv", "", 2, 4, 0, 0, false, "ii", 1, 0},
      {"zero variable", "mgdx", "[V3__][I1__]", false, "vv", "", 0, 2, 0, 0, false, "", 0, 0},
      {"variable with a pointer", "merqo", "[V1__][i4__]", false, "vv", "", 1, 3, 0, 0, false, "*", 4, 0},
      {"fixed element", "merqo", "[C1__][E2__][S4__]", false, "rv", "", 1, 4, 0, 0, false, "e", 2, 0},
      {"lone index", "mgdx", "[J2__][o1__][O+__]", false, "ie", "", 1, 3, 0, 0, false, "i", 2, 1},
      {"lone mapped index", "mgdx", "[n6__][o-2_][I2__]", false, "ie", "", 1, 4, 0, 0, false, "i", 2, 0},
      {"position", "mgdx", "[p_~~][I1__][S3__]", false, "$p", "", 1, 4, 0, 3, false, "i", 1, 0},
      {"sum with condition", "mgdx", "[XRSU][I2__][S3__][XBCO]", false, "op", "RSUM", 0, 4, 2, 3, true, "", 0, 0},
      {"ISUM folded", "mgdx", "[XISU][i2__][S3__][R1~~]", true, "op", "RSUM", 0, 4, -2, 3, false, "", 0, 0},
      {"ISUM as read", "mgdx", "[XISU][i2__][S3__][R1~~]", false, "op", "ISUM", 0, 4, -2, 3, false, "", 0, 0},
      {"BICE folded", "mgdx", "[XBIC][XBCO]", true, "op", "BCE", 0, 2, 0, 0, true, "", 0, 0},
      {"ALL", "mgdx", "[OALL][J1__][o1__][S2__][O(__]", false, "op", "ALL", 0, 5, 1, 2, false, "", 0, 0},
      {"other operator", "mgdx", "[XBCO][I1__]", false, "op", "BCOND", 0, 2, 0, 0, false, "", 0, 0},
  };
  for (const RefCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RefToken tk = read_ref(c.caller, cells(c.stream), c.folded);
    EXPECT_EQ(tk.tktp, c.tktp);
    // `tkop` is a blank-padded field of 6, so the expected name is padded alike; "" stands for six
    // blanks.
    EXPECT_EQ(tk.tkop, tf_fit(c.tkop, 6));
    EXPECT_EQ(tk.tkvnie, c.tkvnie);
    EXPECT_EQ(tk.nxtpos, c.nxtpos);
    EXPECT_EQ(tk.tkindn, c.tkindn);
    EXPECT_EQ(tk.tksetn, c.tksetn);
    EXPECT_EQ(tk.tkcond, c.tkcond);
    const std::string marks(c.isinel);
    EXPECT_EQ(std::string(tk.isinel.data(), marks.size()), marks);
    if (!marks.empty()) {
      EXPECT_EQ(tk.ieint[0], c.ieint1);
      EXPECT_EQ(tk.ieos[0], c.ieos1);
    }
  }
}

// The limit is tested from both sides: a token may end exactly at `maxpos`, and a continuation
// cell after it is left alone even though the store holds it.
TEST(TokenReaders, LastReadablePosition) {
  const std::vector<std::string> s = cells("[fSQR][*T__][S+5_]");
  // All three cells are in the store, so in the first read `maxpos` = 1 alone keeps `[*T__]` from
  // being joined to "SQR".
  const TokenStore st{0, 3, s};
  std::string e = msg();
  TokenRead tk;
  // A text cell at the last position is not followed up.
  mqnxpt2(st, 1, 1, tk, e);
  EXPECT_EQ(tk.chr.substr(0, 3), "SQR");
  EXPECT_EQ(tk.lchar, 3);
  EXPECT_EQ(tk.nxtpos, 2);
  // Start and limit coincide on the last cell; the integer carries an explicit plus sign and still
  // reads as 5.
  mqnxpt2(st, 3, 3, tk, e);
  EXPECT_EQ(tk.tktp, "st");
  EXPECT_EQ(tk.tkint, 5);
}

// `run` is stored as a callable because the stop must happen inside the exit check, not while the
// table is built. All of `texts` must occur in the output.
struct StopCase {
  const char* name;
  std::function<void()> run;
  std::vector<std::string> texts;
};

// Reads one token through `mqnxpt`. `stpos` and `maxpos` are free so that a case can start past
// the limit or past the store; a negative `dim` means the number of cells.
void read_plain(const char* stream, std::int32_t stpos, std::int32_t maxpos, std::size_t chr = 24,
                std::int32_t dim = -1) {
  testing_child::start_run_state();
  const std::vector<std::string> s = cells(stream);
  const TokenStore st{0, dim < 0 ? static_cast<std::int32_t>(s.size()) : dim, s};
  TokenRead tk;
  // The size of `chr` is the field length the reader sees: for "SQR" plus a continuation cell, 4
  // stops as not long enough and 3 as having no room.
  tk.chr.assign(chr, ' ');
  std::string e = msg();
  mqnxpt(st, stpos, maxpos, tk, e);
}

// Goes through the folding reader `mqnxt3`; a small `maps` provokes the capacity stop.
void read_reference(const char* caller, const char* stream, std::int32_t maps = 4) {
  testing_child::start_run_state();
  read_ref(caller, cells(stream), true, maps);
}

// Integer and text cells mark continuation differently: `[S12*]` announces a second cell by its
// own last character, so `maxpos` = 1 stops there, whereas a text cell ending at the limit is
// complete. For `[C2__][I1__][R1~~]` the first argument is read and the stop reports the second,
// INDREC=2.
TEST(TokenReaders, StopsOnMalformedStreams) {
  const std::vector<StopCase> cases = {
      {"offset missing", [] { read_plain("[J7__][S2__]", 1, 2); }, {"E-Expected offset", "MQNXPT2"}},
      {"offset beyond MAXPOS", [] { read_plain("[J7__][o1__]", 1, 1); }, {"E-MAXPOS too small"}},
      {"long operator", [] { read_plain("[XQQQ]", 1, 1); }, {"E-Unexpected operator:QQQ"}},
      {"offset cell alone", [] { read_plain("[o5__]", 1, 1); }, {"E-Unexpected next token: \"o5  \""}},
      {"unknown letter", [] { read_plain("[Z1__]", 1, 1); }, {"E-Unexpected next token: \"Z1  \""}},
      {"start beyond MAXPOS",
       [] { read_plain("[S1__][S2__]", 2, 1); },
       {"MQNXTI. STPOS=2, MAXPOS=1, CURCON=\"S2\"", "E-MAXPOS too small", "MQNXTI"}},
      {"text start beyond MAXPOS", [] { read_plain("[S1__][R2~~]", 2, 1); }, {"E-MAXPOS too small", "MQNXTC"}},
      {"second cell beyond MAXPOS",
       [] { read_plain("[S12*][3456]", 1, 1); },
       {"MQNXTI. STPOS=2, MAXPOS=1, CURCON=\"S12*\"", "E-MAXPOS too small"}},
      {"MAXPOS beyond the store", [] { read_plain("[S1__]", 2, 5); }, {"E-Position outside the token store"}},
      {"not a digit", [] { read_plain("[S1x_]", 1, 1); }, {"E-Unexpected character in integer"}},
      {"field too short", [] { read_plain("[fSQR][*T__]", 1, 2, 4); }, {"E-CHAR not long enough", "MQNXTC"}},
      {"no room", [] { read_plain("[fSQR][*T__]", 1, 2, 3); }, {"E-No room for continuation"}},
      {"caller", [] { read_reference("mq", "[S1__]"); }, {"E-unexpected caller: mq"}},
      {"pointer", [] { read_reference("mgdx", "[i2__]"); }, {"E-Index pointers not expected here"}},
      {"element without set", [] { read_reference("mgdx", "[C1__][E2__][I3__]"); }, {"E-Expect set following element"}},
      {"set out of range",
       [] { read_reference("mgdx", "[C4__][I1__][E2__][S9__]"); },
       {" ELSTN(2)=9 is out of range.", "E-ELSTN out of range"}},
      {"elements not known",
       [] { read_reference("mgdx", "[C1__][E1__][S2__]"); },
       {"tkint1=2, stelst(tkint1)=u", " Set 'IND' does not have known elements.", "E-STELST not known"}},
      {"elements not fixed",
       [] { read_reference("merqo", "[C1__][E1__][S1__]"); },
       {" Set 'COM' does not have fixed elements.", "E-STELST not fixed"}},
      {"element out of range",
       [] { read_reference("mgdx", "[C1__][E4__][S1__]"); },
       {" Element number 4 is out of range for set 'COM'.", "E-IEINT(INDREC) out of range"}},
      {"argument missing",
       [] { read_reference("mgdx", "[C2__][I1__][R1~~]"); },
       {" Expect at least one more argument of this coeff/var", "   so expect TKTP1=mp,in,i* or el",
        " INDREC=2, TKVNIE=2", "E-Unexpected TKTP1: rc"}},
      {"coefficient beyond the table", [] { read_reference("mgdx", "[C5__]"); }, {"E-TKINT out of range"}},
      {"variable beyond the table", [] { read_reference("mgdx", "[V4__]"); }, {"E-TKINT out of range"}},
      {"eight arguments", [] { read_reference("mgdx", "[C-8_]"); }, {"E-TKVNIE too large"}},
      {"mapping capacity",
       [] { read_reference("mgdx", "[C1__][m1__][m2__][I1__]", 1); },
       {"(Parameter problem with 'DSTMAP'.)"}},
      {"position without set", [] { read_reference("mgdx", "[p_~~][I1__][I2__]"); }, {"E-Expect set for $POS"}},
      {"sum without index", [] { read_reference("mgdx", "[XRSU][S2__]"); }, {"E-Index expected"}},
      {"sum without set", [] { read_reference("mgdx", "[XRSU][I2__][I3__]"); }, {"E-Set expected"}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is also the key under which the output is captured, so the next line must use
    // the same name, and two cases sharing one could be confused.
    HV_EXPECT_EXIT_CAPTURED(c.run(), 4, c.name);
    const std::string out = testing_child::read_captured(c.name).out;
    // The whole output is added to the failure message, since the missing text alone would not
    // show which stop was reached instead.
    for (const std::string& t : c.texts) EXPECT_NE(out.find(t), std::string::npos) << t << "\n" << out;
  }
}

}  // namespace
}  // namespace hv
