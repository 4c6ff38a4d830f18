// Round trips of whole headers through files opened by the file layer's
// openers (which index every Header Array file they open): version 1 and
// version 3, full and sparse, numeric and character data, long names,
// set-and-element information, repeated names, copies between files, and
// the report of a pair of types that no reader serves.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "core/state.h"
#include "har/build_header.h"
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "har/read_header.h"
#include "har/subheaders.h"
#include "har/write_header.h"
#include "sys/close.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;
using hartest::get4;
using hartest::i4;
using hartest::records_of;
using hartest::slurp;

// Shared setup for the round trips. put_real builds a header in the index and then writes it; get
// registers a buffer under a header's name and has the reader fill it. Both work on an open unit,
// so a test decides by closing and reopening whether the index comes from the writer or from a
// scan of the file.
class HeaderRw : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    open_state().hooks.rcrepw = nullptr;  // the files here carry no creation record
    // These two switches are set last, so nothing in the calls above can override them. Tests that
    // change writehav3char to 'a' need not put it back, because TearDown does; writesparseha is
    // set again here before the next test.
    hvbas1().writehav3char = 'y';
    hvbas1().writesparseha = true;
  }
  void TearDown() override {
    hvbas1().writehav3char = 'y';
    FileTest::TearDown();
  }
  // Registers and writes one header of real data.
  void put_real(std::int32_t u, const char* name, std::vector<float>& v, const V& dims, const char* coef = nullptr) {
    data_args a;
    a.rdat = array_view<float>(v);
    set_header_data_obj(u, str(name), "r", a, nullptr, &dims);
    // The call creates the sub-header and returns its name in sub, and the friend link then ties
    // it to DATA. As sub is used again for the coefficient name, the first link has to be made
    // before the second call overwrites it.
    str sub;
    set_header_lname_via_hname(u, str(name), std::string("Values of ") + name, sub);
    add_header_friend(u, str(name), str("DATA"), sub);
    if (coef != nullptr) {
      set_header_sname_via_hname(u, str(name), coef, sub);
      add_header_friend(u, str(name), str("DATA"), sub);
    }
    write_header_to_file(u, str(name));
  }
  template <class T>
  std::vector<T> get(std::int32_t u, const char* name, std::int64_t n, const V& dims) {
    // The filler -7 makes elements that the reader leaves untouched show up as differences. Zeros
    // would hide them, since the sparse samples consist mostly of zeros.
    std::vector<T> out(static_cast<std::size_t>(n), T(-7));
    data_args a;
    // Just one view is set, the one for T. It tells the reader the type in memory, so reading a
    // 4-byte real header with T = double also tests the conversion.
    if constexpr (std::is_same_v<T, float>) a.rdat = array_view<float>(out);
    if constexpr (std::is_same_v<T, double>) a.ddat = array_view<double>(out);
    if constexpr (std::is_same_v<T, std::int32_t>) a.idat = array_view<std::int32_t>(out);
    register_header_data_obj(u, str(name), a, nullptr, &dims);
    read_header_data(u, str(name));
    return out;
  }
  // The type code and storage of a version-1 header's main record.
  static std::string main_code(const std::vector<std::string>& recs, std::size_t at) { return recs[at].substr(4, 6); }
};

// Puts k + 0.25 at each index k divisible by `every` and 0 elsewhere. The quarter keeps element 0
// from being zero and is exact in a float at these sizes, so results can be compared with ==.
// sample(24, 5) has five nonzero values, at 0, 5, 10, 15 and 20.
std::vector<float> sample(std::size_t n, int every) {
  std::vector<float> v(n, 0.0f);
  for (std::size_t k = 0; k < n; k += static_cast<std::size_t>(every)) v[k] = static_cast<float>(k) + 0.25f;
  return v;
}

TEST_F(HeaderRw, RealHeadersOfBothVersionsFullAndSparse) {
  std::vector<float> dense = sample(2 * 3 * 4, 1);
  // With 5 nonzero values out of 24, this sample is stored as SPSE, while the dense one of the
  // same shape is stored as FULL; both are checked below.
  std::vector<float> sparse = sample(2 * 3 * 4, 5);
  std::vector<float> eight = sample(256, 3);
  std::int32_t u = open_header_file("reals.har", "new");
  put_real(u, "RLF", dense, {2, 3, 4});
  put_real(u, "RLS", sparse, {2, 3, 4});
  put_real(u, "REC", sparse, {4, 6}, "coef");
  put_real(u, "V3R", eight, {2, 2, 2, 2, 2, 2, 2, 2});  // 8 dimensions: version 3
  // Read back in the same run, from the index the writer kept.
  EXPECT_EQ(get<float>(u, "RLS", 24, {2, 3, 4}), sparse);
  close_keep(u);

  const auto recs = records_of(slurp(path("reals.har")));
  ASSERT_GE(recs.size(), 3u);
  EXPECT_EQ(recs[0], "RLF ");
  EXPECT_EQ(main_code(recs, 1), "RLFULL");
  EXPECT_EQ(get4(recs[1], 80), 7);  // seven dimensions on file
  u = open_header_file("reals.har", "old");
  std::vector<str> names;
  get_headers_on_file(u, names);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[3].chars(), "V3R");
  header_index* h = nullptr;
  // The lower-case name finds the header written as RLS, so the lookup does not depend on case.
  get_header_index(u, str("rls"), h, false);
  header_info* d = nullptr;
  dict_str_header_info_get(h->hinfo_dict, str("DATA"), d);
  EXPECT_EQ(d->onfile_storage, "SPSE");
  EXPECT_EQ(d->onfile_dtype, "RL");
  // The handle holds a reference of its own, so it is released before it is used for the next
  // header. Release also empties it, which makes it ready for the next get.
  header_info_release(d);
  header_index_release(h);
  get_header_index(u, str("REC"), h, false);
  dict_str_header_info_get(h->hinfo_dict, str("DATA"), d);
  // The coefficient name makes this header "RE", where RLS, written without one, is "RL". Its two
  // dimensions come back padded with ones to the seven that a version-1 real header has on file.
  EXPECT_EQ(d->onfile_dtype, "RE");
  EXPECT_EQ(*d->onfile_dim, (V{4, 6, 1, 1, 1, 1, 1}));
  header_info_release(d);
  EXPECT_EQ(h->headerversion, 1);
  header_index_release(h);

  EXPECT_EQ(get<float>(u, "RLF", 24, {2, 3, 4}), dense);
  EXPECT_EQ(get<float>(u, "RLS", 24, {24}), sparse);  // same total, other shape
  // Widening a float to a double is exact, so the expected values can be built from the floats and
  // compared for equality.
  std::vector<double> wide(sparse.begin(), sparse.end());
  EXPECT_EQ(get<double>(u, "REC", 24, {4, 6}), wide);
  EXPECT_EQ(get<float>(u, "V3R", 256, {256}), eight);
  std::vector<double> eightd(eight.begin(), eight.end());
  EXPECT_EQ(get<double>(u, "V3R", 256, {256}), eightd);
  close_keep(u);
}

TEST_F(HeaderRw, IntegerAndDoubleFileTypesOfVersion3) {
  std::vector<std::int32_t> ints(40);
  // Every third value is nonzero, 14 of the 40, starting with -7 and 2993. The largest is 38993,
  // well inside the range a 4-byte real holds exactly, so the reads into float and double can be
  // compared exactly.
  for (std::size_t k = 0; k < ints.size(); ++k) ints[k] = k % 3 == 0 ? static_cast<std::int32_t>(k) * 1000 - 7 : 0;
  std::vector<float> reals = sample(40, 4);
  // With 'a', headers that have short names and only two dimensions are written as version 3 too,
  // as the check on IIS at the end confirms.
  hvbas1().writehav3char = 'a';
  std::int32_t u = open_header_file("v3.har", "new");
  for (const bool sparse_on : {false, true}) {
    hvbas1().writesparseha = sparse_on;
    // The header names encode the case: first the type in memory, then the type on file, then full
    // or sparse. IDS, for example, is integer memory written as 8-byte real with sparse storage
    // on.
    const std::string suffix = sparse_on ? "S" : "F";
    const V dims{5, 8};
    data_args ia;
    ia.idat = array_view<std::int32_t>(ints);
    set_header_data_obj(u, str("II" + suffix), "i", ia, nullptr, &dims);
    write_header_to_file(u, str("II" + suffix));
    set_header_data_obj(u, str("IR" + suffix), "r", ia, nullptr, &dims);
    write_header_to_file(u, str("IR" + suffix));
    data_args ra;
    ra.rdat = array_view<float>(reals);
    set_header_data_obj(u, str("RR" + suffix), "r", ra, nullptr, &dims);
    write_header_to_file(u, str("RR" + suffix));
    // 8-byte real files from integer and from 4-byte real memory.
    set_header_data_obj(u, str("ID" + suffix), "d", ia, nullptr, &dims);
    write_header_to_file(u, str("ID" + suffix));
    set_header_data_obj(u, str("RD" + suffix), "d", ra, nullptr, &dims);
    write_header_to_file(u, str("RD" + suffix));
  }
  close_keep(u);
  u = open_header_file("v3.har", "old");
  std::vector<float> ints_as_real(ints.begin(), ints.end());
  std::vector<double> ints_as_double(ints.begin(), ints.end());
  std::vector<double> reals_as_double(reals.begin(), reals.end());
  for (const char* s : {"F", "S"}) {
    SCOPED_TRACE(s);
    const std::string sfx(s);
    EXPECT_EQ(get<std::int32_t>(u, ("II" + sfx).c_str(), 40, {5, 8}), ints);
    EXPECT_EQ(get<float>(u, ("II" + sfx).c_str(), 40, {5, 8}), ints_as_real);
    EXPECT_EQ(get<double>(u, ("II" + sfx).c_str(), 40, {5, 8}), ints_as_double);
    EXPECT_EQ(get<float>(u, ("IR" + sfx).c_str(), 40, {5, 8}), ints_as_real);
    // Read as one dimension of 40 although written as 5 x 8: only the totals have to agree.
    EXPECT_EQ(get<double>(u, ("RR" + sfx).c_str(), 40, {40}), reals_as_double);
    EXPECT_EQ(get<double>(u, ("ID" + sfx).c_str(), 40, {40}), ints_as_double);
    EXPECT_EQ(get<double>(u, ("RD" + sfx).c_str(), 40, {40}), reals_as_double);
  }
  header_index* h = nullptr;
  get_header_index(u, str("IIS"), h, false);
  header_info* d = nullptr;
  dict_str_header_info_get(h->hinfo_dict, str("DATA"), d);
  // The file was closed and opened again, so the sparse flag and the integer type come from the
  // file here and not from what the writer left in memory.
  EXPECT_TRUE(d->issparse);
  EXPECT_EQ(d->data_type, 'i');
  EXPECT_EQ(h->headerversion, 3);
  header_info_release(d);
  header_index_release(h);
  close_keep(u);
}

// Headers of many records: version 3 and version-1 slices that the writer
// cuts short at the end of each row of the split dimension, read back on
// the unit that wrote them (before anything was closed) and from a fresh
// opening, whole and into a section.
TEST_F(HeaderRw, HeadersOfManyRecordsReadBack) {
  std::vector<float> v(1000 * 9 * 2);
  // The cycle of 977 is out of step with the rows of 1000, so a misplaced row shows: the second
  // starts at 23.5 (1000 - 977 = 23), not at 0.5 again. The values are small enough to be exact in
  // a float.
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k % 977) + 0.5f;
  std::int32_t u = open_header_file("many.har", "new");
  put_real(u, "RL", v, {1000, 9, 2});
  // Switched only after RL has been written, so RL keeps the version-1 form and V3 gets the
  // version-3 form of the same 18000 values.
  hvbas1().writehav3char = 'a';
  put_real(u, "V3", v, {18000});
  EXPECT_EQ(get<float>(u, "V3", 18000, {18000}), v);
  EXPECT_EQ(get<float>(u, "RL", 18000, {1000, 9, 2}), v);
  close_keep(u);

  u = open_header_file("many.har", "old");
  for (const char* name : {"RL", "V3"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(get<float>(u, name, 18000, {18000}), v);
    std::vector<double> wide(v.begin(), v.end());
    EXPECT_EQ(get<double>(u, name, 18000, {18000}), wide);
    // Into rows 2-1001 of a 1002 x 18 array; rows 1 and 1002 keep theirs.
    std::vector<float> big(1002 * 18, -1.0f);
    // The start {2, 1} counts from 1, and the 9 x 2 trailing dimensions of RL are taken as 18
    // columns. Between two columns the reader has to skip two elements, so a section is not one
    // run of memory here.
    hartest::read_real_section(u, name, big, V{1002, 18}, V{2, 1}, V{1000, 18});
    std::vector<float> want(big.size(), -1.0f);
    // The first index runs fastest. Column c starts at 1000 * c in v and at 1002 * c + 1 in the
    // larger array, so column 1 moves from offset 1000 to offset 1003.
    for (std::size_t c = 0; c < 18; ++c) std::copy_n(v.begin() + 1000 * c, 1000, want.begin() + 1002 * c + 1);
    EXPECT_EQ(big, want);
  }
  close_keep(u);
  // The version-1 block holds slices of 7 and 2 rows of the second
  // dimension, in turn.
  const auto recs = records_of(slurp(path("many.har")));
  ASSERT_GE(recs.size(), 7u);
  // Offsets 16 and 20 hold the first and last index of the second dimension. Each position record
  // is followed by its data record, in which 8 bytes stand before the 4-byte values: 28008 bytes
  // for the 7 rows and 8008 for the 2.
  EXPECT_EQ(get4(recs[3], 16), 1);  // first slice: rows 1-7
  EXPECT_EQ(get4(recs[3], 20), 7);
  EXPECT_EQ(recs[4].size(), 8u + 4 * 7000);
  EXPECT_EQ(get4(recs[5], 16), 8);  // second slice: rows 8-9
  EXPECT_EQ(get4(recs[5], 20), 9);
  EXPECT_EQ(recs[6].size(), 8u + 4 * 2000);
}

TEST_F(HeaderRw, ReadingIntoASectionOfALargerArray) {
  std::vector<float> v = sample(12, 1);
  std::int32_t u = open_header_file("sect.har", "new");
  put_real(u, "MAT", v, {3, 4, 1});
  close_keep(u);
  u = open_header_file("sect.har", "old");
  // Into columns 2-5 of a 3 x 6 array; columns 1 and 6 keep their values.
  std::vector<float> big(18, -1.0f);
  // The section starts at row 1, column 2 and fills whole columns of 3, so it is one contiguous
  // run: elements 3 to 14 counted from 0, which is where the expected array gets its copy. The
  // first three and the last three keep -1.
  hartest::read_real_section(u, "MAT", big, V{3, 6}, V{1, 2}, V{3, 4});
  std::vector<float> want(18, -1.0f);
  std::copy(v.begin(), v.end(), want.begin() + 3);
  EXPECT_EQ(big, want);
  close_keep(u);
}

TEST_F(HeaderRw, CharacterHeadersOfBothVersionsAndBothMemoryForms) {
  std::vector<str> names{str("AGRIC"), str(""), str("SERVICES  "), str("X")};
  std::string fixed = std::string("AGRIC  ") + "       " + "SERVICE" + "X      ";  // 4 strings of 7
  std::int32_t u = open_header_file("chars.har", "new");
  {
    const V dims{4};
    data_args a;
    a.strdat = array_view<str>(names);
    set_header_data_obj(u, str("SV1"), "c", a, nullptr, &dims);
    write_header_to_file(u, str("SV1"));
    indexer* ci = nullptr;
    // For characters the indexer's first dimension is the string length, so {7, 4} means 4 strings
    // of 7, 28 characters in all. The indexer carries the shape, which is why no dims argument
    // follows in the call below.
    indexer_init(ci, V{7, 4}, V{1, 1}, V{7, 4});
    data_args c;
    c.cdat = array_view<char>(fixed.data(), 28);
    set_header_data_obj(u, str("CV1"), "c", c, ci);
    write_header_to_file(u, str("CV1"));
    // Matrices of strings are version 3; one of each memory form, sparse
    // (more than 40 per cent blank).
    std::vector<str> grid{str("A"), str(""), str(""), str("B"), str(""), str("")};
    const V g{2, 3};
    data_args s3;
    s3.strdat = array_view<str>(grid);
    set_header_data_obj(u, str("SV3"), "c", s3, nullptr, &g);
    write_header_to_file(u, str("SV3"));
    // Six strings of four characters in a 2 x 3 matrix. The leading blanks of "  cd" are content,
    // and the read-back below expects them to survive, unlike trailing ones.
    std::string cgrid = "ab  " "    " "    " "  cd" "    " "    ";
    indexer* gi = nullptr;
    indexer_init(gi, V{4, 2, 3}, V{1, 1, 1}, V{4, 2, 3});
    data_args c3;
    c3.cdat = array_view<char>(cgrid.data(), 24);
    set_header_data_obj(u, str("CV3"), "c", c3, gi);
    write_header_to_file(u, str("CV3"));
    indexer_release(ci);
    indexer_release(gi);
  }
  close_keep(u);
  u = open_header_file("chars.har", "old");
  auto get_str = [&](const char* h, std::int64_t n) {
    std::vector<str> out(static_cast<std::size_t>(n), str("?"));
    const V dims{n};
    data_args a;
    a.strdat = array_view<str>(out);
    register_header_data_obj(u, str(h), a, nullptr, &dims);
    read_header_data(u, str(h));
    std::vector<std::string> t;
    for (const str& s : out) t.push_back(s.chars());
    return t;
  };
  auto get_chars = [&](const char* h, std::int64_t len, std::int64_t n) {
    std::string out(static_cast<std::size_t>(len * n), '?');
    indexer* ci = nullptr;
    indexer_init(ci, V{len, n}, V{1, 1}, V{len, n});
    data_args a;
    a.cdat = array_view<char>(out.data(), len * n);
    register_header_data_obj(u, str(h), a, ci);
    // The indexer is released before the read, so registering the data has to keep whatever it
    // needs of it.
    indexer_release(ci);
    read_header_data(u, str(h));
    return out;
  };
  // Version 1 keeps strings at the header's length: trailing blanks go.
  EXPECT_EQ(get_str("SV1", 4), (std::vector<std::string>{"AGRIC", "", "SERVICES", "X"}));
  // Read into strings of 10, longer than the longest name, so each is filled up with blanks. The
  // two blanks given after SERVICES cannot be told from this filling; the str form above shows
  // that they are gone.
  EXPECT_EQ(get_chars("SV1", 10, 4), "AGRIC     " "          " "SERVICES  " "X         ");
  EXPECT_EQ(get_str("CV1", 4), (std::vector<std::string>{"AGRIC", "", "SERVICE", "X"}));
  EXPECT_EQ(get_chars("CV1", 7, 4), fixed);
  // Version 3 keeps a str as stored; fixed strings lose trailing blanks.
  EXPECT_EQ(get_str("SV3", 6), (std::vector<std::string>{"A", "", "", "B", "", ""}));
  EXPECT_EQ(get_chars("SV3", 1, 6), "A  B  ");
  EXPECT_EQ(get_str("CV3", 6), (std::vector<std::string>{"ab", "", "", "  cd", "", ""}));
  EXPECT_EQ(get_chars("CV3", 4, 6), std::string("ab  " "    " "    " "  cd" "    " "    "));
  close_keep(u);
}

TEST_F(HeaderRw, LongNamesRepeatedNamesAndTheListInFileOrder) {
  std::vector<float> a{1, 2, 3}, b{4, 5, 6};
  std::int32_t u = open_header_file("names.har", "new");
  put_real(u, "A1", a, {3, 1, 1});
  put_real(u, "LONGNAME1", b, {3, 1, 1});
  // No data is set again: the header is still in the writer's index and is simply written a second
  // time.
  write_header_to_file(u, str("A1"));  // written twice: two copies on file
  close_keep(u);
  u = open_header_file("names.har", "old");
  std::vector<str> order;
  get_header_names_in_file_order(u, order);
  // Three entries here against two from get_headers_on_file below: the file-order list keeps the
  // repeated A1, while the other names each header once.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].chars(), "A1");
  EXPECT_EQ(order[1].chars(), "LONGNAME1");
  EXPECT_EQ(order[2].chars(), "A1");
  std::vector<str> names;
  get_headers_on_file(u, names);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(get<float>(u, "longname1", 3, {3}), b);
  EXPECT_EQ(get<float>(u, "A1", 3, {3}), a);
  close_keep(u);
  const auto recs = records_of(slurp(path("names.har")));
  bool generated = false;
  // LONGNAME1 does not fit a 4-byte name record, so the file must hold a generated one in its
  // place; the test looks for that exact record.
  for (const auto& r : recs) generated = generated || r == std::string("X\x80\x80\x81");
  EXPECT_TRUE(generated);
}

TEST_F(HeaderRw, SetAndElementInformationWithChains) {
  std::vector<float> v = sample(2 * 3 * 2, 1);
  std::int32_t u = open_header_file("setel.har", "new");
  const V dims{2, 3, 2};
  data_args a;
  a.rdat = array_view<float>(v);
  set_header_data_obj(u, str("COEF"), "r", a, nullptr, &dims);
  str sub;
  set_header_sname_via_hname(u, str("COEF"), "COEFF", sub);
  add_header_friend(u, str("COEF"), str("DATA"), sub);
  setel_args s;
  s.setnames = {"REG", "COM", "REG"};
  s.argstatus = "kkk";
  // Five names of 12 characters each. The addresses count names from 1: REG starts at 1 and takes
  // 2 names, COM starts at 3 and takes 3. The third argument is REG again and points to the same
  // names.
  s.elements = "NORTH       SOUTH       FOOD        MANUF       SERV        ";
  s.elemaddr = {1, 3, 1};
  s.arraydims = {2, 3, 2};
  set_header_setel_info_via_hname(u, str("COEF"), s, sub);
  add_header_friend(u, str("COEF"), str("DATA"), sub);
  write_header_to_file(u, str("COEF"));
  close_keep(u);

  const auto recs = records_of(slurp(path("setel.har")));
  // Name, main, set-and-element record, the chains of REG and COM, data.
  ASSERT_GE(recs.size(), 5u);
  EXPECT_EQ(main_code(recs, 1), "REFULL");
  const std::string& se = recs[2];
  // Each argument takes 17 bytes, of which 12 are the set name and 1 is the status letter. Three
  // names from offset 32 fill 36 bytes, so the status letters start at 68.
  EXPECT_EQ(se.size(), 36u + 17 * 3);
  EXPECT_EQ(get4(se, 4), 2);   // two distinct sets
  EXPECT_EQ(get4(se, 12), 3);  // three arguments
  EXPECT_EQ(se.substr(16, 12), "COEFF       ");
  EXPECT_EQ(se.substr(32, 36), "REG         COM         REG         ");
  EXPECT_EQ(se.substr(68, 3), "kkk");
  // The chain of REG is written once although two arguments use it, so the next record already
  // belongs to COM. There the first 16 bytes are skipped: the four blanks and three integers that
  // stand before the names here too.
  EXPECT_EQ(recs[3], "    " + i4(1) + i4(2) + i4(2) + "NORTH       SOUTH       ");
  EXPECT_EQ(recs[4].substr(16), "FOOD        MANUF       SERV        ");

  u = open_header_file("setel.har", "old");
  header_index* h = nullptr;
  get_header_index(u, str("COEF"), h, false);
  EXPECT_EQ(list_str_size(h->sestructs), 1);
  header_info* st = nullptr;
  dict_str_header_info_get(h->hinfo_dict, list_str_get(h->sestructs, 1), st);
  ASSERT_NE(st, nullptr);
  // Two strings for each of the three arguments: the odd entries hold the set name and the even
  // ones the name of the sub-header that describes it. Entries 2 and 6 are therefore the links of
  // the two REG arguments.
  ASSERT_EQ(st->in_data.str_dat.extent, 6);
  EXPECT_EQ(st->in_data.str_dat(1).chars(), "REG");
  EXPECT_EQ(st->in_data.str_dat(2).chars(), st->in_data.str_dat(6).chars());  // REG shared
  header_info_release(st);
  header_info* d = nullptr;
  dict_str_header_info_get(h->hinfo_dict, str("DATA"), d);
  EXPECT_EQ(*d->onfile_dim, dims);  // the rank is the number of arguments
  header_info_release(d);
  header_index_release(h);
  EXPECT_EQ(get<float>(u, "COEF", 12, dims), v);
  close_keep(u);
}

TEST_F(HeaderRw, SetAndElementSubHeadersOfVersion3) {
  // Arguments: a set with element names, a set without (no data records
  // on file), an element of a third set.
  hvbas1().writehav3char = 'a';
  std::vector<float> v = sample(2 * 3, 1);
  std::int32_t u = open_header_file("setel3.har", "new");
  const V dims{2, 3, 1};
  data_args a;
  a.rdat = array_view<float>(v);
  set_header_data_obj(u, str("C3"), "r", a, nullptr, &dims);
  setel_args s;
  s.setnames = {"REG", "IND", "COM"};
  // One status letter per argument: k for a set with its element names, u for a set without them,
  // e for a single element. The expected roles at the end follow the same order.
  s.argstatus = "kue";
  s.elements = "NORTH       SOUTH       FOOD        ";
  // The address 0 goes with the argument that has no element names. The 3 points to FOOD, the
  // third name of the list.
  s.elemaddr = {1, 0, 3};
  s.arraydims = {2, 3, 1};
  // The 4 is FOOD's number within COM, which is not its place in the list above. It has to come
  // back through the "ElAddress" friend of the element's sub-header.
  s.elementnums = {0, 0, 4};
  str sub;
  set_header_setel_info_via_hname(u, str("C3"), s, sub);
  add_header_friend(u, str("C3"), str("DATA"), sub);
  write_header_to_file(u, str("C3"));
  close_keep(u);
  u = open_header_file("setel3.har", "old");
  header_index* h = nullptr;
  get_header_index(u, str("C3"), h, false);
  EXPECT_EQ(h->headerversion, 3);
  header_info* d = nullptr;
  dict_str_header_info_get(h->hinfo_dict, str("DATA"), d);
  header_info* st = nullptr;
  str stname;
  // The structure is found through the friends of DATA by its role, since its sub-header name is
  // generated and not known to the test.
  get_header_friend_by_role(h, d->friends_list, "SetElStruc", st, stname);
  ASSERT_NE(st, nullptr);
  ASSERT_EQ(st->in_data.str_dat.extent, 6);
  std::vector<std::string> roles;
  // The even entries are the links to the arguments' sub-headers. Collecting the roles and
  // comparing the list as a whole checks the number and order of the arguments as well.
  for (std::int64_t k = 2; k <= 6; k += 2) {
    header_info* link = nullptr;
    dict_str_header_info_get(h->hinfo_dict, st->in_data.str_dat(k), link);
    ASSERT_NE(link, nullptr);
    roles.push_back(link->role.chars());
    if (link->role.chars() == "ElementInd") {
      EXPECT_EQ(link->in_data.str_dat(1).chars(), "FOOD");
      header_info* addr = nullptr;
      str an;
      get_header_friend_by_role(h, link->friends_list, "ElAddress", addr, an);
      ASSERT_NE(addr, nullptr);
      EXPECT_EQ(addr->in_data.i_dat(1), 4);
      header_info_release(addr);
    }
    if (link->role.chars() == "ElementSet") {
      EXPECT_EQ(link->in_data.str_dat(2).chars(), "SOUTH");
    }
    header_info_release(link);
  }
  EXPECT_EQ(roles, (std::vector<std::string>{"ElementSet", "IntegerSet", "ElementInd"}));
  header_info_release(st);
  header_info_release(d);
  header_index_release(h);
  EXPECT_EQ(get<float>(u, "C3", 6, {6}), v);
  close_keep(u);
}

TEST_F(HeaderRw, IntegerArraysOfThreeDimensions) {
  // 16777216 is 2 to the power 24, which a 4-byte real holds exactly; 16777217, put in its place
  // below, would be rounded. One such element decides the form of the whole header.
  std::vector<std::int32_t> exact{1, -2, 3, 0, 16777216, 6, 7, 8};
  std::vector<std::int32_t> inexact = exact;
  inexact[4] = 16777217;
  std::int32_t u = open_header_file("ints.har", "new");
  const V dims{2, 2, 2};
  data_args a;
  a.idat = array_view<std::int32_t>(exact);
  set_header_data_obj(u, str("EXCT"), "i", a, nullptr, &dims);
  write_header_to_file(u, str("EXCT"));
  data_args b;
  b.idat = array_view<std::int32_t>(inexact);
  set_header_data_obj(u, str("INEX"), "i", b, nullptr, &dims);
  write_header_to_file(u, str("INEX"));
  close_keep(u);
  const auto recs = records_of(slurp(path("ints.har")));
  // EXCT is the first header in the file, so record 1 is its main record. The integer array of
  // three dimensions has been written as version-1 real data.
  EXPECT_EQ(main_code(recs, 1), "RLFULL");
  u = open_header_file("ints.har", "old");
  std::vector<float> as_real(exact.begin(), exact.end());
  EXPECT_EQ(get<float>(u, "EXCT", 8, dims), as_real);
  // A value a 4-byte real cannot hold keeps the version-3 integer form.
  EXPECT_EQ(get<std::int32_t>(u, "INEX", 8, dims), inexact);
  header_index* h = nullptr;
  get_header_index(u, str("INEX"), h, false);
  EXPECT_EQ(h->headerversion, 3);
  header_index_release(h);
  close_keep(u);
}

TEST_F(HeaderRw, CopyingAHeaderToAnotherFile) {
  std::vector<float> a = sample(24, 2), b = sample(8, 1);
  std::int32_t u = open_header_file("from.har", "new");
  put_real(u, "AAA", a, {2, 3, 4});
  put_real(u, "LAST", b, {2, 2, 2});
  close_keep(u);
  u = open_header_file("from.har", "old");
  const std::int32_t w = open_header_file("to.har", "new");
  transfer_header(str("LAST"), u, w);  // the last header: copied up to the end of the file
  transfer_header(str("AAA"), u, w);
  // Read on the unit just written to, before it is closed, so the transfer must also have entered
  // the header in the index of the target file.
  EXPECT_EQ(get<float>(w, "AAA", 24, {24}), a);
  close_keep(w);
  close_keep(u);
  const std::string from = slurp(path("from.har"));
  const std::string to = slurp(path("to.har"));
  EXPECT_EQ(from.size(), to.size());
  // The search includes the length words on both sides of the name, so p is the offset at which
  // the record of LAST begins, not that of its text.
  const std::size_t p = from.find(i4(4) + "LAST" + i4(4));
  ASSERT_NE(p, std::string::npos);
  // LAST was copied first, so the target must equal the source with its two parts swapped: the
  // bytes from p to the end, then those before p. Equality also shows that the data is copied byte
  // for byte.
  EXPECT_EQ(to, from.substr(p) + from.substr(0, p));
  HAR_EXPECT_STOP(
      {
        std::int32_t x = open_header_file("from.har", "old");
        std::int32_t y = open_header_file("to.har", "old");
        transfer_header(str("AAA"), x, y);
      },
      1, "Header already on Outfile upon transfer");
}

TEST_F(HeaderRw, UnsupportedPairsAreReported) {
  std::vector<str> s{str("A")};
  std::int32_t u = open_header_file("pair.har", "new");
  const V one{1};
  data_args a;
  a.strdat = array_view<str>(s);
  set_header_data_obj(u, str("TXT"), "c", a, nullptr, &one);
  write_header_to_file(u, str("TXT"));
  close_keep(u);
  auto read_into_ints = [&] {
    std::int32_t x = open_header_file("pair.har", "old");
    std::vector<std::int32_t> out(1);
    data_args b;
    b.idat = array_view<std::int32_t>(out);
    register_header_data_obj(x, str("TXT"), b, nullptr, &one);
    read_header_data(x, str("TXT"));
  };
  // The same read is run twice because each check looks for one piece of text, and the report
  // consists of two.
  HAR_EXPECT_STOP(read_into_ints(), 1, "   Can not read Character into array of type 4byte Integer   \n");
  HAR_EXPECT_STOP(read_into_ints(), 1, "incompatible data types on file and demanded by user");
  HAR_EXPECT_STOP(
      {
        std::int32_t x = open_header_file("pair.har", "old");
        read_header_data(x, str("NOPE"));
      },
      1, "Header NOPE not on file");
  HAR_EXPECT_STOP(
      {
        std::int32_t x = open_header_file("pair.har", "old");
        header_index* h = nullptr;
        get_header_index(x, str("TXT"), h, false);
        // A long-name sub-header lives only in memory.
        str sub;
        set_header_lname_via_hindex(h, "text", sub);
        read_header_data(x, str("TXT"), sub);
      },
      4, "POS <0");
}

TEST_F(HeaderRw, BuildingRulesForVersionsAndSubHeaders) {
  std::int32_t u = open_header_file("build.har", "new");
  std::vector<float> r(3);
  const V dims{3};
  data_args a;
  a.rdat = array_view<float>(r);
  set_header_data_obj(u, str("ABCDEF"), "r", a, nullptr, &dims);
  set_header_data_obj(u, str("AB"), "r", a, nullptr, &dims);
  header_index* h = nullptr;
  get_header_index(u, str("ABCDEF"), h, false);
  EXPECT_EQ(h->headerversion, 3);
  header_index_release(h);
  get_header_index(u, str("AB"), h, false);
  EXPECT_EQ(h->headerversion, 1);
  str sub;
  // In the 'y' setting the long name is cut so that the header can stay version 1. After the
  // switch to 'a' below, the same 75 characters move the header to version 3.
  set_header_lname_via_hindex(h, std::string(75, 'L'), sub);
  EXPECT_EQ(h->headerversion, 1);  // cut to 70
  header_info* ln = nullptr;
  dict_str_header_info_get(h->hinfo_dict, sub, ln);
  EXPECT_EQ(ln->in_data.str_dat(1).length(), 70);
  header_info_release(ln);
  hvbas1().writehav3char = 'a';
  set_header_lname_via_hindex(h, std::string(75, 'L'), sub);
  EXPECT_EQ(h->headerversion, 3);
  header_index_release(h);
  HAR_EXPECT_STOP(set_header_data_obj(u, str("AB"), "r", a, nullptr, &dims), 4,
                  "DATA already present at Header \"AB\"");
  HAR_EXPECT_STOP(add_header_friend(u, str("AB"), str("DATA"), str("0099")), 4, "Friend 0099 not in header AB");

  // Structures: shared element sets, identical structures reused, an
  // element of a set used without element names refused.
  get_header_index(u, str("AB"), h, false);
  setel_args s;
  s.setnames = {"REG", "REG", "COM"};
  s.argstatus = "kkk";
  s.elements = "N   S   F   M   ";
  s.lenelements = 4;
  // Names of 4 characters this time, so the list has four: REG takes N and S for both of its
  // arguments and COM takes F and M from address 3.
  s.elemaddr = {1, 1, 3};
  s.arraydims = {2, 2, 2};
  str first, second;
  set_header_setel_info_via_hindex(h, s, first);
  // The second call passes an identical structure and must return the existing sub-header's name,
  // so the header's list of structures stays at one entry.
  set_header_setel_info_via_hindex(h, s, second);
  EXPECT_EQ(first.chars(), second.chars());
  EXPECT_EQ(list_str_size(h->sestructs), 1);
  header_info* st = nullptr;
  dict_str_header_info_get(h->hinfo_dict, first, st);
  // Entries 2 and 4 are the links of the two REG arguments and share one element set; entry 6
  // belongs to COM and must differ.
  EXPECT_EQ(st->in_data.str_dat(2).chars(), st->in_data.str_dat(4).chars());
  EXPECT_NE(st->in_data.str_dat(2).chars(), st->in_data.str_dat(6).chars());
  header_info_release(st);
  header_index_release(h);
  auto element_of_integer_set = [&] {
    header_index* x = nullptr;
    get_header_index(u, str("AB"), x, false);
    setel_args e;
    e.setnames = {"IND", "IND"};
    // The set comes first without element names and then as the set of a single element. In this
    // order the structure stops; the reverse order, "eu", passes in the next test.
    e.argstatus = "ue";
    e.elements = "I1  ";
    e.lenelements = 4;
    e.elemaddr = {0, 1};
    e.arraydims = {3, 1};
    e.elementnums = {0, 1};
    str out;
    set_header_setel_info_via_hindex(x, e, out);
  };
  HAR_EXPECT_STOP(element_of_integer_set(), 4, "Can not have element of IntegerSet");
  close_keep(u);
}

// The set match across structures of one header: a set given with element
// names and later without them warns and shares the element set; an
// element argument followed by the same set without element names in one
// structure passes (the later argument is not seen); the structure stops.
TEST_F(HeaderRw, SetMatchWarningsAndStructureStops) {
  std::int32_t u = open_header_file("match.har", "new");
  std::vector<float> r(6);
  const V dims{2, 3};
  data_args a;
  a.rdat = array_view<float>(r);
  set_header_data_obj(u, str("SM"), "r", a, nullptr, &dims);
  auto structure = [](const std::vector<std::string>& sets, std::string status, std::string elements,
                      std::vector<std::int64_t> addr, std::vector<std::int64_t> dim) {
    setel_args s;
    s.setnames = sets;
    s.argstatus = std::move(status);
    s.elements = std::move(elements);
    s.lenelements = 4;
    s.elemaddr = std::move(addr);
    s.arraydims = std::move(dim);
    // The list needs one number per argument; the value 1 fits the "e" arguments here, whose
    // element is the first in the list.
    s.elementnums.assign(sets.size(), 1);
    return s;
  };
  header_index* h = nullptr;
  get_header_index(u, str("SM"), h, false);
  str first, second, third;
  set_header_setel_info_via_hindex(h, structure({"REG"}, "k", "N   S   ", {1}, {2}), first);
  ::testing::internal::CaptureStdout();
  // REG was stored with its elements N and S just above and now comes with status u and address 0.
  // That is reported as a warning only, so the structure is still built and second is usable
  // below.
  set_header_setel_info_via_hindex(h, structure({"REG", "COM"}, "uk", "A   B   C   ", {0, 1}, {2, 3}), second);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" Set 'REG' on File was defined multiple times but elements status is inconsistent"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" Program will continue but you might want to investigate Header 'SM'."), std::string::npos);
  const auto strings = [&](const str& name) {
    header_info* st = nullptr;
    dict_str_header_info_get(h->hinfo_dict, name, st);
    std::vector<std::string> v;
    for (std::int64_t k = 1; k <= st->in_data.str_dat.extent; ++k) v.push_back(st->in_data.str_dat(k).chars());
    header_info_release(st);
    return v;
  };
  // The copied vector counts from 0, so [1] is str_dat(2), the link of the first argument.
  EXPECT_EQ(strings(second)[1], strings(first)[1]) << "the later REG points to the element set";
  ::testing::internal::CaptureStdout();
  set_header_setel_info_via_hindex(h, structure({"IND", "IND"}, "eu", "I1  ", {1, 0}, {1, 4}), third);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  header_index_release(h);

  struct Stop {
    setel_args s;
    const char* text;
  };
  // The first case gives REG as N, X where N, S is stored. The second asks for 2 names from
  // address 2 when the list holds only 2 in all. The third has address 0 where addresses count
  // from 1, and the last uses a letter that is no status.
  const Stop stops[] = {
      {structure({"REG"}, "k", "N   X   ", {1}, {2}), "Elements in set do not match"},
      {structure({"NEW"}, "k", "N   S   ", {2}, {2}), "Bad Dim for elements"},
      {structure({"NEW"}, "e", "N   ", {0}, {1}), "Bad Dim for elements"},
      {structure({"NEW"}, "x", "N   ", {1}, {1}), "Unknown Argument status x"},
  };
  for (const Stop& c : stops) {
    HAR_EXPECT_STOP(
        {
          header_index* x = nullptr;
          get_header_index(u, str("SM"), x, false);
          str out;
          set_header_setel_info_via_hindex(x, c.s, out);
        },
        4, c.text);
  }
  close_keep(u);
}

}  // namespace
}  // namespace hv
