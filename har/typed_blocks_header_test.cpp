// Whole headers through files for the pairs of the double, integer-from-
// real and version-1 matrix data blocks: registered, written by the header
// writer, indexed again when the file is reopened, and read back through
// the typed-reader dispatch into each memory type it serves, in full and
// sparse storage, version 1 and version 3.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/state.h"
#include "har/build_header.h"
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "har/read_header.h"
#include "har/typed_blocks_ii.h"
#include "har/write_header.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;

// The table is preloaded with a (d, d) reader before add_typed_blocks_ii runs, so the test covers
// both the new entries and the rule that an entry already present wins.
TEST(TypedBlocksTable, EntersEveryPairWithoutReplacingOthers) {
  TypedBlockTable t;
  const TypedBlockTable::V3Reader mine = [](std::int32_t, header_info*) {};
  const std::pair<char, char> dd{'d', 'd'}, rd{'r', 'd'};
  t.v3_readers[dd] = mine;
  add_typed_blocks_ii(t);
  // An assignment through operator[] would replace the preloaded function; try_emplace leaves an
  // existing key alone, so the pointer must still be the same.
  EXPECT_EQ(t.v3_readers[dd], mine);
  for (const auto& k : {std::pair{'d', 'r'}, std::pair{'d', 'i'}, std::pair{'r', 'i'}}) {
    EXPECT_EQ(t.v3_readers.count(k), 1u) << k.first << k.second;
  }
  EXPECT_EQ(t.v3_writers.count(dd) + t.v3_writers.count(rd), 2u);
  // Version-1 keys pair a two-letter type code with the memory type, where version-3 keys pair two
  // single letters.
  for (const auto& k : {std::pair<std::string, char>{"2R", 'r'}, {"2R", 'd'}, {"2I", 'i'}, {"RE", 'i'}, {"RL", 'i'}}) {
    EXPECT_EQ(t.v1_readers.count(k), 1u) << k.first << k.second;
  }
  for (const auto& k : {std::pair<std::string, char>{"2R", 'd'}, {"2I", 'i'}, {"RE", 'd'}, {"RL", 'd'}}) {
    EXPECT_EQ(t.v1_writers.count(k), 1u) << k.first << k.second;
  }
}

class BlocksHeaders : public filetest::FileTest {
 protected:
  // The base class runs first, then the run state and the standard switches, and the settings
  // below come last so that nothing before them overwrites them.
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    open_state().hooks.rcrepw = nullptr;  // no creation record on these files
    // With 'i', the "r" and "i" data written below come out as version-1 records (2R, 2I, RL)
    // while "d" data comes out as version 3. The double test switches to 'a' for the one real
    // header it needs in version 3.
    hvbas1().writehav3char = 'i';
    hvbas1().writesparseha = true;
  }
  void TearDown() override {
    // The setting is reached through hvbas1() and not held in the fixture, so it is put back for
    // whatever runs next.
    hvbas1().writehav3char = 'y';
    FileTest::TearDown();
  }
  // Registration ties data and dimensions to the name, and the writer then finds them by that
  // name. The write is finished on return, so callers can point the same data_args at other data
  // for the next header.
  void put(std::int32_t u, const char* name, const char* type, const data_args& a, const V& dims) {
    set_header_data_obj(u, str(name), type, a, nullptr, &dims);
    write_header_to_file(u, str(name));
  }
  template <class T>
  std::vector<T> get(std::int32_t u, const char* name, const V& dims) {
    // The element count is the product of the sizes: 30 x 40 gives 1200.
    std::int64_t n = 1;
    for (const std::int64_t d : dims) n *= d;
    // The buffer starts at -7, so a zero that a sparse read fails to store shows up as a wrong
    // value.
    std::vector<T> out(static_cast<std::size_t>(n), T(-7));
    data_args a;
    // Just the view matching T is set, which is how one stored header is sent to a different
    // reader for each T.
    if constexpr (std::is_same_v<T, float>) a.rdat = array_view<float>(out);
    if constexpr (std::is_same_v<T, double>) a.ddat = array_view<double>(out);
    if constexpr (std::is_same_v<T, std::int32_t>) a.idat = array_view<std::int32_t>(out);
    register_header_data_obj(u, str(name), a, nullptr, &dims);
    read_header_data(u, str(name));
    return out;
  }
  // The type code and storage of a header's DATA as indexed.
  std::string stored(std::int32_t u, const char* name) {
    header_index* h = nullptr;
    get_header_index(u, str(name), h, false);
    header_info* d = nullptr;
    dict_str_header_info_get(h->hinfo_dict, str("DATA"), d);
    // The string is built before the releases because it reads through d. A 4-byte real matrix
    // gives 'r' + "2R" + "FULL".
    const std::string s = std::string(1, d->data_type) + d->onfile_dtype + d->onfile_storage;
    header_info_release(d);
    header_index_release(h);
    return s;
  }
};

// Multiples of 0.5 (so every pair of types converts exactly or by the
// rounding rule); every `every`-th value non-zero.
std::vector<double> halves(std::size_t n, std::size_t every) {
  std::vector<double> v(n, 0.0);
  // The two constants add up to -40, so entry k holds 0.5k - 40: -40 at k = 0, -39.5 at k = 1. A
  // stride of 7 over 1200 values fills 172 of them.
  for (std::size_t k = 0; k < n; k += every) v[k] = 0.5 * static_cast<double>(k) - 40.25 + 0.25;
  return v;
}
template <class T, class F>
std::vector<T> mapped(const std::vector<double>& v, F f) {
  std::vector<T> out;
  for (const double x : v) out.push_back(f(x));
  return out;
}
// std::round takes halves away from zero, so -39.5 becomes -40 and 0.5 becomes 1; the integer
// readers are held to the same rule.
std::int32_t rounded(double x) { return static_cast<std::int32_t>(std::round(x)); }

TEST_F(BlocksHeaders, DoubleHeadersReadIntoEveryMemoryType) {
  const V dims{30, 40};
  std::vector<double> dense = halves(1200, 1), sparse = halves(1200, 7);
  std::int32_t u = open_header_file("doubles.har", "new");
  data_args a;
  a.ddat = array_view<double>(dense);
  put(u, "DFUL", "d", a, dims);
  a.ddat = array_view<double>(sparse);
  put(u, "DSPS", "d", a, dims);
  // Double memory written as 4-byte reals: version 3 "r", then version 1 "2R".
  hvbas1().writehav3char = 'a';
  put(u, "DONR", "r", a, {1200});
  hvbas1().writehav3char = 'i';
  put(u, "DON1", "r", a, {1200});
  close_keep(u);
  u = open_header_file("doubles.har", "old");
  EXPECT_EQ(stored(u, "DFUL"), "d03FULL");
  EXPECT_EQ(stored(u, "DSPS"), "d03SPSE");
  for (const char* name : {"DFUL", "DSPS"}) {
    const std::vector<double>& want = std::string(name) == "DFUL" ? dense : sparse;
    EXPECT_EQ(get<double>(u, name, dims), want) << name;
    EXPECT_EQ(get<float>(u, name, dims), mapped<float>(want, [](double x) { return static_cast<float>(x); })) << name;
    EXPECT_EQ(get<std::int32_t>(u, name, dims), mapped<std::int32_t>(want, rounded)) << name;
  }
  EXPECT_EQ(stored(u, "DONR"), "r03SPSE");
  // The same mostly zero values that were stored sparse in version 3 are stored in full here; the
  // 2R readers in the table take no sparse flag.
  EXPECT_EQ(stored(u, "DON1"), "r2RFULL");
  EXPECT_EQ(get<std::int32_t>(u, "DONR", {1200}), mapped<std::int32_t>(sparse, rounded));
  EXPECT_EQ(get<float>(u, "DON1", {1200}), mapped<float>(sparse, [](double x) { return static_cast<float>(x); }));
  close_keep(u);
}

TEST_F(BlocksHeaders, Version1MatrixAndRealHeaders) {
  std::vector<double> m = halves(60 * 70, 1);      // 2R from double memory
  std::vector<std::int32_t> im(50 * 90);          // 2I
  // The values run from -1000 to 12497 without a repeat, so an element read into the wrong place
  // is noticed.
  for (std::size_t k = 0; k < im.size(); ++k) im[k] = static_cast<std::int32_t>(k) * 3 - 1000;
  std::vector<double> dense3 = halves(10 * 20 * 30, 1), sparse3 = halves(10 * 20 * 30, 11);
  std::int32_t u = open_header_file("v1.har", "new");
  data_args a;
  a.ddat = array_view<double>(m);
  put(u, "MAT2", "r", a, {60, 70});
  data_args ai;
  ai.idat = array_view<std::int32_t>(im);
  put(u, "INT2", "i", ai, {50, 90});
  a.ddat = array_view<double>(dense3);
  // A third dimension moves real data from 2R to RL, which has both full and sparse storage.
  put(u, "RL3F", "r", a, {10, 20, 30});
  a.ddat = array_view<double>(sparse3);
  put(u, "RL3S", "r", a, {10, 20, 30});
  close_keep(u);
  u = open_header_file("v1.har", "old");
  EXPECT_EQ(stored(u, "MAT2"), "r2RFULL");
  EXPECT_EQ(stored(u, "INT2"), "i2IFULL");
  EXPECT_EQ(stored(u, "RL3F"), "rRLFULL");
  EXPECT_EQ(stored(u, "RL3S"), "rRLSPSE");
  // Exact equality is possible although the file holds 4-byte reals, because multiples of 0.5 of
  // this size survive the narrowing unchanged.
  EXPECT_EQ(get<double>(u, "MAT2", {60, 70}), m);
  EXPECT_EQ(get<float>(u, "MAT2", {60, 70}), mapped<float>(m, [](double x) { return static_cast<float>(x); }));
  EXPECT_EQ(get<std::int32_t>(u, "INT2", {50, 90}), im);
  for (const char* name : {"RL3F", "RL3S"}) {
    const std::vector<double>& want = std::string(name) == "RL3F" ? dense3 : sparse3;
    EXPECT_EQ(get<std::int32_t>(u, name, {10, 20, 30}), mapped<std::int32_t>(want, rounded)) << name;
    // add_typed_blocks_ii enters no RL-into-double reader, so this line also relies on a routine
    // entered elsewhere.
    EXPECT_EQ(get<double>(u, name, {10, 20, 30}), want) << name;
  }
  close_keep(u);
}

}  // namespace
}  // namespace hv
