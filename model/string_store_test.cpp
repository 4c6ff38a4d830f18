// The stores of string-valued coefficients: element offsets, values stored
// and read back (padding, cutting, room at both ends), the allocators and
// the allocation flags they set, the block `mgctp` hands out, and the
// memory totals.
#include <gtest/gtest.h>

#include "core/testing_child.h"
#include "model/model_callbacks.h"
#include "model/string_store.h"
#include "model/value_tables_test_support.h"

namespace hv {
namespace {

using value_tables::IV;

// Writes and reads values of small string coefficients over two sets of 3 and 4 elements, and
// checks where the characters land, how the stores are re-created and what the memory totals come
// to. Each test adds its coefficients before it touches a store, because block starts and store
// sizes follow from them. Cases that must stop the run are passed as lambdas that have to exit
// with a given code; the output captured under their tag is then searched for the message.
class StringStore : public value_tables::ValueTables {
 protected:
  void SetUp() override {
    ValueTables::SetUp();
    a_ = add_set("A", {"a1", "a2", "a3"});
    b_ = add_set("B", {"b1", "b2", "b3", "b4"});
  }
  std::string get(std::int32_t csno, const IV& args, std::int64_t room = 64) {
    // Padded to 15 positions, so a scalar's empty argument list still gives a full array; the
    // entries beyond the coefficient's own indices are not read.
    IV a(15, 1);
    std::copy(args.begin(), args.end(), a.begin());
    // The '#' filling shows up in a comparison if the routine leaves a place unwritten, so the
    // trailing blanks expected below must come from the store.
    std::string out(static_cast<std::size_t>(room), '#');
    std::int64_t end = 0;
    get1vchcs(csno, a, room, 1, out, end, e_);
    return out.substr(0, static_cast<std::size_t>(end));
  }
  std::int32_t a_ = 0, b_ = 0;
};

TEST_F(StringStore, ValuesInTheirPlacesPaddedCutAndCheckedAtBothEnds) {
  const std::int32_t scalar = add_coef("HEAD", 's', {}, 4);
  const std::int32_t grid = add_coef("GRID", 's', {a_, b_}, 5);
  make_string_store();
  // HEAD's single value takes characters 1 to 4, so GRID's block starts at 5.
  EXPECT_EQ(mqmgcom1().cschwkst[1], 5);
  std::int64_t off = -1;
  getoffset1vchcs(grid, IV{2, 3}, off, e_);
  // The first index runs fastest: ((3 - 1) * 3 + (2 - 1)) * 5 = 35 characters precede element
  // (2,3).
  EXPECT_EQ(off, 35);
  getoffset1vchcs(scalar, IV{}, off, e_);
  EXPECT_EQ(off, 0);

  put_string(grid, {2, 3}, "abc");
  put_string(grid, {3, 3}, "abcdefg");
  put_string(scalar, {}, "hd");
  EXPECT_EQ(get(grid, {2, 3}), "abc  ");
  EXPECT_EQ(get(grid, {3, 3}), "abcde");
  EXPECT_EQ(get(scalar, {}), "hd  ");
  const std::string mem(string_stores().main.mem.begin(), string_stores().main.mem.end());
  EXPECT_EQ(mem.substr(0, 4), "hd  ");
  // HEAD's 4 characters come first, then GRID's offset 35. Elements (2,3) and (3,3) are
  // neighbours, so the padded and the cut value stand side by side.
  EXPECT_EQ(mem.substr(4 + 35, 10), "abc  abcde");
  // An area of exactly start + L - 1 characters takes the value.
  EXPECT_EQ(get(grid, {2, 3}, 5), "abc  ");

  struct Stop {
    const char* tag;
    std::function<void()> run;
    const char* text;
  };
  // The first two cases miss by one character: 5 are needed where 4 are free, and 3 are read from
  // an area of 2.
  const Stop stops[] = {
      {"outroom", [&] { get(grid, {2, 3}, 4); }, "E-Not room in output array"},
      {"inroom",
       [&] {
         IV a(15, 1);
         put1vchcs(grid, a, 2, std::string("abc"), 1, 3, e_);
       },
       "E-Not room in input array"},
      {"notstring",
       [&] {
         const std::int32_t r = add_coef("R", 'r', {a_});
         std::int64_t o = 0;
         getoffset1vchcs(r, IV{1}, o, e_);
       },
       "E-Expect string-valued Coeff here"},
  };
  for (const Stop& s : stops) {
    HV_EXPECT_EXIT_CAPTURED(s.run(), 4, s.tag);
    EXPECT_NE(captured(s.tag).find(s.text), std::string::npos) << s.tag;
  }
}

TEST_F(StringStore, BlocksBeyondTheStoreStopTheRun) {
  const std::int32_t main = add_coef("MAIN", 's', {a_}, 4);
  const std::int32_t late = add_coef("LATE", 's', {a_}, 4);
  mqmgcom1().csvodurar[static_cast<std::size_t>(late - 1)] = 'y';
  make_string_store();
  // Both stores shrink to 4 characters while each coefficient needs 3 * 4 = 12. "d" wants a store
  // already held, so make_string_store has to run first.
  allchcsmem("d", 4, e_);
  allchcsmemps("d", 4, e_);
  // Element 3 covers characters 9 to 12, hence the top of 12 reported against a dimension of 4.
  HV_EXPECT_EXIT_CAPTURED(put_string(main, {3}, "x"), 4, "mainput");
  const std::string out = captured("mainput");
  EXPECT_NE(out.find("NewTop=12, DimCHCSMem=4"), std::string::npos) << out;
  EXPECT_NE(out.find("E-DimCHCSMem error"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(get(late, {2}), 4, "psget");
  EXPECT_NE(captured("psget").find("E-DimCHCSMemPS error"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(put_string(late, {2}, "x"), 4, "psput");
  // The second store's stop comes without the NewTop line that the first one prints.
  EXPECT_EQ(captured("psput").find("NewTop="), std::string::npos);
}

TEST_F(StringStore, AllocatorsAndTheFlagsTheySet) {
  const std::int32_t main = add_coef("MAIN", 's', {a_}, 2);
  const std::int32_t late = add_coef("LATE", 's', {}, 2);
  mqmgcom1().csvodurar[static_cast<std::size_t>(late - 1)] = 'y';
  const auto allocated = [](std::int32_t c) { return static_cast<bool>(mqmgcom1().csisallocated[static_cast<std::size_t>(c - 1)]); };
  // "p" leaves the allocated flag alone, and so does "?" below, since the store already has the
  // one character asked for. Flags change when "d" or a growing "?" re-allocates, and just for
  // that store's coefficients.
  allchcsmem("p", 1, e_);
  allchcsmemps("p", 1, e_);
  EXPECT_EQ(string_stores().main.mem.size(), 1u);
  EXPECT_FALSE(allocated(main));
  allchcsmem("?", 1, e_);
  EXPECT_FALSE(allocated(main));
  allchcsmem("d", 6, e_);
  EXPECT_TRUE(allocated(main));
  EXPECT_FALSE(allocated(late));
  EXPECT_EQ(string_stores().main.dim, 6);
  allchcsmemps("?", 10, e_);
  EXPECT_TRUE(allocated(late));
  EXPECT_EQ(string_stores().ps.dim, 10);

  // `mgctp` points the character view at the coefficient's own block.
  mqmgcom1().cschwkst[static_cast<std::size_t>(main - 1)] = 1;
  // This test does not call make_string_store, so the block start was set by hand above. Element 2
  // of width 2 lies at characters 3 and 4, which is data + 2 below.
  put_string(main, {2}, "zz");
  Tpcscpointers cp;
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  Tpcsvcipointers ip;
  mgctp(main, cp, rp, dp, ip, e_);
  EXPECT_EQ(cp.pcvalues1.data, string_stores().main.mem.data());
  // The view's upper bound counts characters, 3 elements of 2, not elements.
  EXPECT_EQ(cp.pcvalues1.upper[0], 6);
  EXPECT_EQ(std::string(cp.pcvalues1.data + 2, 2), "zz");

  struct Stop {
    const char* tag;
    std::function<void()> run;
    int code;
    const char* text;
  };
  // Preparing a store that is already held ends with exit code 1, an unknown action letter with 4.
  const Stop stops[] = {{"again", [&] { allchcsmem("p", 1, e_); }, 1, "(ERROR RETURN FROM ROUTINE:ALLCHCSMem)"},
                        {"letter", [&] { allchcsmemps("x", 1, e_); }, 4, "E-Unexpected ACTION"}};
  for (const Stop& s : stops) {
    HV_EXPECT_EXIT_CAPTURED(s.run(), s.code, s.tag);
    EXPECT_NE(captured(s.tag).find(s.text), std::string::npos) << s.tag << captured(s.tag);
  }
  reset_string_stores();
  HV_EXPECT_EXIT_CAPTURED(allchcsmem("d", 1, e_), 4, "unheld");
  EXPECT_NE(captured("unheld").find("(E-Trying to deallocate something not allocated)"), std::string::npos);
}

TEST_F(StringStore, MemoryTotalsCountAllocatedValuesAndBothStores) {
  const std::int32_t r = add_coef("R", 'r', {a_, b_});
  const std::int32_t k = add_coef("K", 'i', {b_});
  add_coef("S", 's', {a_}, 3);
  const std::int32_t off = add_coef("OFF", 'r', {a_});
  Mqmgcom1& m = mqmgcom1();
  m.csisallocated[static_cast<std::size_t>(off - 1)] = false;
  m.csucisallocated[static_cast<std::size_t>(r - 1)] = true;
  m.csucisallocated[static_cast<std::size_t>(k - 1)] = false;
  make_string_store();
  allchcsmemps("d", 7, e_);
  csucmemalloc(e_);
  // R has 3 * 4 reals and K 4 integers of 4 bytes each; the stores add 3 * 3 and 7 characters. OFF
  // is not allocated and adds nothing.
  EXPECT_EQ(string_stores().coeffmemalloc, 4.0f * 12 + 4.0f * 4 + 9 + 7);
  EXPECT_EQ(string_stores().updatedcoeffmemalloc, 4.0f * 12);
  mgbas1().usedoublec = true;
  csucmemalloc(e_);
  // Double precision widens the reals to 8 bytes, while the integers stay at 4.
  EXPECT_EQ(string_stores().coeffmemalloc, 8.0f * 12 + 4.0f * 4 + 9 + 7);
  m.cstp[static_cast<std::size_t>(k - 1)] = 'x';
  HV_EXPECT_EXIT_CAPTURED(csucmemalloc(e_), 4, "cstp");
  EXPECT_NE(captured("cstp").find("E-Unexpected CSTP: x"), std::string::npos);
}

}  // namespace
}  // namespace hv
