// Tests of the token writer and readers together: every kind written to
// memory and to a direct-access file, the cells compared with the bytes of
// the bracket notation and read back by the four readers; then the
// writer's stores, growth and stops.
#include "model/token_cells.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/testing_child.h"
#include "model/expr_stacks.h"
#include "model/token_readers.h"
#include "model/token_test_support.h"

namespace hv {
namespace {

using tokentest::cells;
using tokentest::CellFile;
using tokentest::joined;
using tokentest::msg;

// The input of one write: text kinds use `text` and integer kinds use `tkint`.
struct Tok {
  const char* tktp;
  std::int32_t tkint;
  std::string text;
};

// One case of the round trip. A case may hold two tokens because an offset kind is read together
// with the "os" token after it, and the expected values describe that joint result.
struct RoundTrip {
  const char* name;
  std::vector<Tok> tokens;  // written one after another
  const char* cells;
  // The first token as read: kind, integer, offset, text of `lchar`
  // characters, operator by mqnxpt2 and by mqnxpt (blank unless "op").
  const char* tktp;
  // For "np" 5 followed by "os" 1000 these are 5 and 1000.
  std::int32_t tkint, tkos;
  std::string text;
  // Counts whole cells when the text has continuations, so "SQRT" is expected back as 6 characters
  // with two blanks. A one-cell text such as "12" keeps its true length of 2, because its NUL
  // padding is removed.
  std::int32_t lchar;
  const char* op2;
  const char* op;
  bool plain4;  // mqnxt4 returns it as read
};

// The running alphabet makes neighbouring cells differ, so a lost or swapped cell shows up in the
// comparison.
std::string long_text(std::size_t n) {
  std::string s;
  for (std::size_t k = 0; k < n; ++k) s += static_cast<char>('a' + k % 26);
  return s;
}

// Writes each case to both stores, compares the raw cells, then reads the first token back from
// both stores through the plain and the folding readers.
TEST(TokenCells, RoundTripThroughMemoryAndFile) {
  testing_child::start_run_state();
  const std::string t253 = long_text(253);
  std::string cells253 = "[R" + t253.substr(0, 3) + "]";
  // After the first three characters, 250 remain, which fill 83 continuation cells and leave one
  // character for an 84th. The replacement below adds the two blanks that pad that last cell.
  for (std::size_t k = 3; k < 253; k += 3) cells253 += "[*" + t253.substr(k, 3) + "]";
  cells253.replace(cells253.size() - 1, 1, "__]");
  const std::vector<RoundTrip> cases = {
      {"st 7", {{"st", 7, ""}}, "[S7__]", "st", 7, 0, "", 1, "", "", true},
      {"st 0", {{"st", 0, ""}}, "[S0__]", "st", 0, 0, "", 1, "", "", true},
      {"st -12", {{"st", -12, ""}}, "[S-12]", "st", -12, 0, "", 1, "", "", true},
      {"st 999", {{"st", 999, ""}}, "[S999]", "st", 999, 0, "", 1, "", "", true},
      {"st 1000", {{"st", 1000, ""}}, "[S10*][00__]", "st", 1000, 0, "", 1, "", "", true},
      {"st 1234", {{"st", 1234, ""}}, "[S12*][34__]", "st", 1234, 0, "", 1, "", "", true},
      {"st 123456", {{"st", 123456, ""}}, "[S12*][3456]", "st", 123456, 0, "", 1, "", "", true},
      {"st -99999", {{"st", -99999, ""}}, "[S-9*][9999]", "st", -99999, 0, "", 1, "", "", true},
      {"ar", {{"ar", 5, ""}}, "[A5__]", "ar", 5, 0, "", 1, "", "", true},
      {"ln", {{"ln", 44, ""}}, "[F44_]", "ln", 44, 0, "", 1, "", "", true},
      {"ex", {{"ex", 1, ""}}, "[e1__]", "ex", 1, 0, "", 1, "", "", true},
      {"df", {{"df", 8, ""}}, "[d8__]", "df", 8, 0, "", 1, "", "", true},
      {"in", {{"in", 7, ""}}, "[I7__]", "in", 7, 0, "", 1, "", "", false},
      {"el", {{"el", 2, ""}}, "[E2__]", "el", 2, 0, "", 1, "", "", false},
      {"mp", {{"mp", 5, ""}}, "[m5__]", "mp", 5, 0, "", 1, "", "", false},
      {"i*", {{"i*", 9, ""}}, "[i9__]", "i*", 9, 0, "", 1, "", "", false},
      {"jn os", {{"jn", 7, ""}, {"os", -1, ""}}, "[J7__][o-1_]", "in", 7, -1, "", 1, "", "", false},
      {"j* os", {{"j*", 3, ""}, {"os", 2, ""}}, "[j3__][o2__]", "i*", 3, 2, "", 1, "", "", false},
      {"np os", {{"np", 5, ""}, {"os", 1000, ""}}, "[n5__][o10*][00__]", "mp", 5, 1000, "", 1, "", "", false},
      {"rc 12", {{"rc", 0, "12"}}, "[R12~]", "rc", 0, 0, "12", 2, "", "", true},
      {"rc 0.0", {{"rc", 0, "0.0"}}, "[R0.0]", "rc", 0, 0, "0.0", 3, "", "", true},
      {"fn SQRT", {{"fn", 0, "SQRT"}}, "[fSQR][*T__]", "fn", 0, 0, "SQRT  ", 6, "", "", true},
      {"fn LOG", {{"fn", 0, "LOG"}}, "[fLOG]", "fn", 0, 0, "LOG", 3, "", "", true},
      {"hd", {{"hd", 0, "AB"}}, "[HAB~]", "hd", 0, 0, "AB", 2, "", "", true},
      {"lg", {{"lg", 0, "xyzwv"}}, "[Lxyz][*wv_]", "lg", 0, 0, "xyzwv ", 6, "", "", true},
      {"$p", {{"$p", 0, "ignored"}}, "[p_~~]", "$p", 0, 0, " ", 1, "", "", false},
      {"op *", {{"op", 0, "*"}}, "[O*__]", "op", 0, 0, "*  ", 3, "*", "*", true},
      {"op :=", {{"op", 0, ":="}}, "[O:=_]", "op", 0, 0, ":= ", 3, ":=", ":=", true},
      {"op RSUM", {{"op", 0, "RSUM"}}, "[XRSU]", "op", 0, 0, "RSU", 3, "RSUM", "RSUM", false},
      {"op ISUM", {{"op", 0, "ISUM"}}, "[XISU]", "op", 0, 0, "ISU", 3, "ISUM", "RSUM", false},
      {"op BICE", {{"op", 0, "BICE"}}, "[XBIC]", "op", 0, 0, "BIC", 3, "BICE", "BCE", false},
      {"op EREAD", {{"op", 0, "EREAD "}}, "[XERE]", "op", 0, 0, "ERE", 3, "EREAD", "EREAD", true},
      {"253 characters", {{"rc", 0, t253}}, cells253.c_str(), "rc", 0, 0, t253 + "  ", 255, "", "", true},
  };
  // Empty tables are enough, since no case passed to mqnxt4 or mqnxt3 is a kind that looks up an
  // argument count.
  const RefTables tables;
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> want = cells(c.cells);
    const auto n = static_cast<std::int32_t>(want.size());
    // Must hold the longest case, whose 85 cells occupy positions 2 to 86, and the blank cell
    // checked after it.
    const std::int32_t dim = 90;
    std::vector<std::string> mem(static_cast<std::size_t>(dim), "    ");
    CellFile file(74);
    std::string e = msg();
    // Starting at 2 leaves cell 1 as a guard that must still be blank afterwards.
    std::int32_t pos = 2, fpos = 2;
    for (const Tok& t : c.tokens) {
      std::int32_t nrec = 0;
      mqttk(0, dim, "MMREC", mem, pos, t.tktp, t.tkint, t.text, nrec, e);
      pos += nrec;
      // With a file unit the array and its size are not used, so an empty span and 0 will do.
      mqttk(file.unit(), 0, "UNIT", {}, fpos, t.tktp, t.tkint, t.text, nrec, e);
      fpos += nrec;
    }
    EXPECT_EQ(pos, 2 + n);
    EXPECT_EQ(fpos, 2 + n);
    EXPECT_EQ(std::vector<std::string>(mem.begin() + 1, mem.begin() + 1 + n), want);
    EXPECT_EQ(mem[0], "    ");
    // Index n + 1 is position n + 2, the first cell after the token, which must be untouched.
    EXPECT_EQ(mem[static_cast<std::size_t>(n + 1)], "    ");
    EXPECT_EQ(file.bytes(2, n), joined(want));

    const TokenStore stores[] = {{0, dim, mem}, {file.unit(), 0, {}}};
    for (const TokenStore& st : stores) {
      SCOPED_TRACE(st.unit == 0 ? "memory" : "file");
      // Pass 0 uses mqnxpt2 and mqnxt4, which keep operator names, and pass 1 uses mqnxpt and
      // mqnxt3, which fold them, so ISUM is expected back as RSUM.
      for (int folded = 0; folded < 2; ++folded) {
        TokenRead tk;
        // The 253-character text comes back as 255 characters, so the buffer must have at least
        // that much room.
        tk.chr.assign(256, ' ');
        if (folded) {
          mqnxpt(st, 2, 1 + n, tk, e);
        } else {
          mqnxpt2(st, 2, 1 + n, tk, e);
        }
        EXPECT_EQ(tk.tktp, c.tktp);
        EXPECT_EQ(tk.tkint, c.tkint);
        EXPECT_EQ(tk.tkos, c.tkos);
        EXPECT_EQ(tk.lchar, c.lchar);
        // Integer kinds leave the text buffer alone, so there is nothing to compare for them.
        if (!c.text.empty()) {
          EXPECT_EQ(tk.chr.substr(0, static_cast<std::size_t>(tk.lchar)), c.text);
        }
        EXPECT_EQ(tk.tkop, tf_fit(folded ? c.op : c.op2, 6));
        // For an index with an offset this also shows that the offset's cells were consumed with
        // it.
        EXPECT_EQ(tk.nxtpos, 2 + n);
        // Skips kinds for which mqnxt4 would read on or answer differently: "in", "el" and "mp"
        // turn into "ie", and RSUM wants an index and a set after it.
        if (!c.plain4) continue;
        RefToken rt;
        rt.chr.assign(256, ' ');
        if (folded) {
          mqnxt3("mgdx", st, 2, 1 + n, tables, rt, e);
        } else {
          mqnxt4("mgdx", st, 2, 1 + n, tables, rt, e);
        }
        EXPECT_EQ(rt.tktp, tk.tktp);
        EXPECT_EQ(rt.tkint, tk.tkint);
        EXPECT_EQ(rt.tkop, tk.tkop);
        EXPECT_EQ(rt.nxtpos, tk.nxtpos);
        EXPECT_EQ(rt.tkvnie, 0);
      }
    }
  }
}

// Checks that counting leaves both stores alone, then how a cell fits elements of different
// lengths.
TEST(TokenCells, CountingAndElementLengths) {
  testing_child::start_run_state();
  std::string e = msg();
  std::vector<std::string> mem = {"xxxxxx", "yy", ""};
  std::int32_t nrec = -1;
  mqttk0(0, 3, "MMREC", mem, 1, "fn", 0, "SQRTX", nrec, true, e);
  // Five characters need (5 - 1) / 3 + 1 = 2 cells.
  EXPECT_EQ(nrec, 2);
  EXPECT_EQ(mem[0], "xxxxxx");  // counting writes nothing
  CellFile file(75);
  mqttk0(file.unit(), 0, "UNIT", {}, 1, "fn", 0, "SQRTX", nrec, true, e);
  // In file mode counting yields 0, and no record has been written.
  EXPECT_EQ(nrec, 0);
  EXPECT_EQ(file.bytes(1, 1), "");
  // Longer elements are blank-padded, shorter ones cut, empty ones filled.
  mqttk1(0, 3, "MMREC", mem, 1, "st", 7, "", nrec, e);
  mqttk1(0, 3, "MMREC", mem, 2, "fn", 0, "SQRT", nrec, e);
  // The cell "fSQR" is cut to "fS" by the two-character element, while the empty third element
  // takes "*T  " whole.
  EXPECT_EQ(mem, (std::vector<std::string>{"S7    ", "fS", std::string("*T  ")}));
}

// Follows both stacks through growth, including a token that fits exactly and one that starts just
// past the end.
TEST(TokenCells, ValueStackGrowsToTwiceTheNeed) {
  testing_child::start_run_state();
  reset_mqstack();
  std::string e = msg();
  Mqstack& s = mqstack();
  mqavek("p", 4, 4, e);
  s.vesk = {"A   ", "B   ", "C   ", "D   "};
  std::int32_t nrec = 0;
  mqttk(kVesun, s.mmvesk, "MMVESK", s.vesk, 4, "fn", 0, "SQRT", nrec, e);
  EXPECT_EQ(nrec, 2);
  // The token starts at 4 and takes two cells, so 5 are needed and the stack grows to 10.
  EXPECT_EQ(s.mmvesk, 10);
  // Cells before the start survive the growth, the old cell 4 is overwritten and the new cells are
  // blank.
  EXPECT_EQ(s.vesk, (std::vector<std::string>{"A   ", "B   ", "C   ", "fSQR", "*T  ", "    ", "    ", "    ", "    ",
                                              "    "}));
  mqaoek("p", 1, 1, e);
  mqttk(kOesun, s.mmoesk, "MMOESK", s.oesk, 1, "op", 0, "+", nrec, e);
  // The token fits the capacity of 1 exactly, so nothing grows.
  EXPECT_EQ(s.mmoesk, 1);
  // Position 2 is one past the capacity, the highest start mqttk0 accepts. The need of 2 doubles
  // to 4.
  mqttk(kOesun, s.mmoesk, "MMOESK", s.oesk, 2, "op", 0, "RSUM", nrec, e);
  EXPECT_EQ(s.mmoesk, 4);
  EXPECT_EQ(s.oesk, (std::vector<std::string>{"O+  ", "XRSU", "    ", "    "}));
  // The stacks are shared state, so they are reset for the tests that follow.
  reset_mqstack();
}

// One failing call with the exit code it must end with and the texts its output must contain.
struct StopCase {
  const char* name;
  std::function<void()> run;
  int code;
  std::vector<std::string> texts;
};

TEST(TokenCells, WriterStops) {
  std::vector<std::string> mem(4, "    ");
  auto write = [&mem](const char* dname, std::int32_t dim, std::int32_t stpos, const char* tktp, std::int32_t v,
                      const std::string& text) {
    testing_child::start_run_state();
    std::string e = msg();
    std::int32_t nrec = 0;
    mqttk(0, dim, dname, mem, stpos, tktp, v, text, nrec, e);
  };
  // Both seven-character integers count as three cells and pass the room test for four, so it is
  // the length test in the writing call that stops them.
  const std::vector<StopCase> cases = {
      {"1000000", [&] { write("MMREC", 4, 1, "st", 1000000, ""); }, 4, {"E-TKINT too large", "MQTTK0"}},
      {"-100000", [&] { write("MMREC", 4, 1, "st", -100000, ""); }, 4, {"E-TKINT too large"}},
      {"254 characters", [&] { write("MMREC", 4, 1, "rc", 0, long_text(254)); }, 4, {"E-TKCHA2 too short"}},
      {"kind", [&] { write("MMREC", 4, 1, "zz", 0, ""); }, 4, {"E-Unexpected TKTP"}},
      {"position 0", [&] { write("MMREC", 4, 0, "st", 1, ""); }, 4, {"E-Impossible starting position"}},
      {"no room",
       [&] { write("MMREC", 4, 4, "fn", 0, "SQRT"); },
       4,
       {" MQTTK. STPOS=4, NREC0=2, DNAME=MMREC", " But DIM=4", "E-Not enough room in REC [declared in MGPE3T?]"}},
      {"capacity of mqttk0",
       [&] {
         testing_child::start_run_state();
         std::string e = msg();
         std::int32_t nrec = 0;
         // Position 5 is dim + 1 and passes the starting test, so the stop comes from the later
         // check of the last position, which names the store.
         mqttk1(0, 4, "MYCELLS", mem, 5, "st", 1, "", nrec, e);
       },
       4,
       {"(Parameter problem with 'MYCELLS'.)", "E-Parameter value problem"}},
      {"other store",
       [&] {
         testing_child::start_run_state();
         std::string e = msg();
         std::int32_t nrec = 0;
         mqttk(0, 4, "MMOTHER", mem, 1, "st", 1, "", nrec, e);
         EXPECT_EQ(mem[0], "    ");
         EXPECT_TRUE(e.starts_with("E-Routine should not be called"));
         // mqttk9 returns instead of stopping, so the case ends itself: 3 when the error is set
         // and the cell untouched, otherwise 0. Neither equals the 4 of the ordinary stops.
         std::exit(e.starts_with("E-Routine should not be called") && mem[0] == "    " ? 3 : 0);
       },
       3,
       {"Subroutine 'MQTTK9' should not be called in this setting."}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    HV_EXPECT_EXIT_CAPTURED(c.run(), c.code, c.name);
    // The output is found by the case's name, so names must differ from one another.
    const std::string out = testing_child::read_captured(c.name).out;
    for (const std::string& t : c.texts) EXPECT_NE(out.find(t), std::string::npos) << t << "\n" << out;
  }
}

}  // namespace
}  // namespace hv
