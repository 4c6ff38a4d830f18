// Tests of the per-unit header index and the sub-header routines: lookups
// by case and trailing blanks, generated names, replacement in place, the
// list of names in file order, the size check against the file's
// dimensions and the sparse decision.
#include "har/header_index.h"

#include <gtest/gtest.h>

#include "har/har_test_support.h"

#include "core/state.h"
#include "core/testing_child.h"
#include "har/subheaders.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;
using testing_child::read_captured;

// Gives each test an empty index on unit 77 and drops it afterwards, so headers do not carry over
// between tests.
class HeaderIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    ensure_har_file_index(kUnit);
  }
  void TearDown() override { remove_har_file_index(kUnit); }

  // Finds or creates the header and hands back a reference that the test must release.
  header_index* make(const char* name) {
    header_index* h = nullptr;
    get_header_index(kUnit, str(name), h, true);
    return h;
  }
  static constexpr std::int32_t kUnit = 77;
};

TEST_F(HeaderIndex, LookupIgnoresCaseAndTrailingBlanks) {
  header_index* h = make("ABC");
  EXPECT_EQ(h->header_name.chars(), "ABC");
  for (const char* name : {"ABC ", "abc", "aBc  "}) {
    header_index* found = nullptr;
    get_header_index(kUnit, str(name), found, false);
    // Compares pointers: each spelling must reach the same object, not an equal copy. The lookup
    // adds a reference, hence the release in every pass.
    EXPECT_EQ(found, h) << name;
    header_index_release(found);
    EXPECT_TRUE(file_has_header(kUnit, str(name)));
  }
  EXPECT_FALSE(file_has_header(kUnit, str("ABCD")));
  // A header created by lookup starts without sub-headers, so asking for "DATA" fails although the
  // header itself is found.
  EXPECT_FALSE(file_has_header(kUnit, str("ABC"), str("DATA")));
  EXPECT_FALSE(file_has_header(kUnit + 1, str("ABC")));  // a unit without index has no headers
  header_index_release(h);
}

TEST_F(HeaderIndex, LongNamesGetGeneratedFileNames) {
  // Three short names come first so that the long one is numbered 3, which makes its last byte 128
  // + 3 = 0x83.
  for (const char* n : {"H1", "H2", "H3"}) {
    header_index* h = make(n);
    header_index_release(h);
  }
  header_index* h = make("LONGNAME1");
  EXPECT_EQ(h->header_name.chars(), std::string("X\x80\x80\x83"));
  header_index_release(h);
  // The long name, in any case, remains the key even though header_name now holds the generated
  // one.
  EXPECT_TRUE(file_has_header(kUnit, str("longname1")));
  std::vector<str> names;
  get_headers_on_file(kUnit, names);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[3].chars(), "LONGNAME1");
}

TEST_F(HeaderIndex, SameNameReplacesInPlaceButFileOrderKeepsBoth) {
  header_index* a = nullptr;
  header_index* b = nullptr;
  header_index* c = nullptr;
  header_index_init(a);
  header_index_init(b);
  header_index_init(c);
  a->header_name = str("AAAA");
  b->header_name = str("BBBB");
  // Equal to "AAAA" for the dictionary, which ignores case, but kept in its own spelling in the
  // file-order list.
  c->header_name = str("aaaa");
  for (header_index* h : {a, b, c}) {
    // Both calls are needed for each header: the first fills the dictionary, the second the
    // file-order list, and neither does the other's work.
    add_header_to_har_file(kUnit, h);
    record_header_in_file_order(kUnit, h->header_name);
  }
  std::vector<str> names;
  get_headers_on_file(kUnit, names);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].chars(), "AAAA");  // the first place, the later header
  header_index* found = nullptr;
  get_header_index(kUnit, str("AAAA"), found, false);
  // The entry in first place now leads to the header added last.
  EXPECT_EQ(found, c);
  header_index_release(found);
  std::vector<str> order;
  get_header_names_in_file_order(kUnit, order);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[2].chars(), "aaaa");
  EXPECT_EQ(a->ref_count, 1);  // the index dropped the replaced header
  header_index_release(a);
  header_index_release(b);
  header_index_release(c);
}

TEST_F(HeaderIndex, ReleasingTheIndexReleasesSubHeaders) {
  header_index* h = make("AB");
  header_info* sub = nullptr;
  str name;
  add_generic_subheader(h, sub, name);
  EXPECT_EQ(name.chars(), "0001");
  header_info* second = nullptr;
  add_generic_subheader(h, second, name);
  EXPECT_EQ(name.chars(), "0002");
  // One reference belongs to the test and one to the header's dictionary of sub-headers.
  EXPECT_EQ(sub->ref_count, 2);
  header_info_release(second);
  // Must come before the index is removed: while the test held the header, its sub-headers would
  // live on and the count below would stay 2.
  header_index_release(h);
  remove_har_file_index(kUnit);  // the last holder of the header
  EXPECT_EQ(sub->ref_count, 1);  // only this test holds it now
  header_info_release(sub);
  EXPECT_FALSE(unit_has_har_index(kUnit));
  // The index itself goes with the last unit that has one.
  if (har_files_state().index != nullptr) {
    EXPECT_GT(dict_str_dict_str_header_index_size(har_files_state().index), 0);
  }
  ensure_har_file_index(kUnit);
}

TEST_F(HeaderIndex, FriendsByRole) {
  header_index* h = make("AB");
  header_info* ln = nullptr;
  header_info* sn = nullptr;
  str n1, n2;
  add_generic_subheader(h, ln, n1);
  add_generic_subheader(h, sn, n2);
  set_header_info(ln, "c", "LongName");
  // The trailing blanks check that a padded role still matches "SymName".
  set_header_info(sn, "c", "SymName   ");
  list_str friends = create_list_str();
  list_str_append(friends, n1);
  list_str_append(friends, n2);
  header_info* f = nullptr;
  str fname;
  get_header_friend_by_role(h, friends, "SymName", f, fname);
  EXPECT_EQ(f, sn);
  EXPECT_EQ(fname.chars(), "0002");
  // f and fname still hold the previous match here, so this also checks that a failed search
  // clears both. It leaves f null, with nothing to release.
  get_header_friend_by_role(h, friends, "symname", f, fname);  // the role is case-sensitive
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(fname.chars(), "");
  list_str_destroy(friends);
  header_info_release(ln);
  header_info_release(sn);
  header_index_release(h);
}

TEST_F(HeaderIndex, AttachedDataDecidesSparseStorage) {
  struct Case {
    int zeros;
    bool whs;
    bool sparse;
  };
  // The limit is strict: of 100 values, 41 zeros give sparse storage and 40 do not. The last case
  // shows that 90 zeros do not count when the switch is off.
  for (const Case c : {Case{41, true, true}, Case{40, true, false}, Case{30, true, false}, Case{90, false, false}}) {
    // This switch is shared state and the last case leaves it false, so it is set back to true
    // after the loop.
    hvbas1().writesparseha = c.whs;
    std::vector<float> r(100, 1.0f);
    for (int k = 0; k < c.zeros; ++k) r[static_cast<std::size_t>(k)] = 0.0f;
    header_info* hi = nullptr;
    header_info_init(hi);
    const V dd{10, 10};
    data_args a;
    a.rdat = array_view<float>(r);
    set_header_data(hi, true, a, false, &dd);
    EXPECT_EQ(hi->issparse, c.sparse) << c.zeros << " zeros";
    ASSERT_TRUE(hi->onfile_dim.has_value());
    EXPECT_EQ(*hi->onfile_dim, dd);  // no dimensions on file yet: the data's become them
    header_info_release(hi);
  }
  hvbas1().writesparseha = true;
}

TEST_F(HeaderIndex, SizeOnFileMustMatchInTotalOnly) {
  std::vector<float> r(6);
  // 3 x 2 and a plain 6 both hold the 6 elements of the 2 x 3 on file, so both are accepted, and
  // the dimensions on file must stay as they were.
  for (const V& dd : {V{3, 2}, V{6}}) {
    header_info* hi = nullptr;
    header_info_init(hi);
    hi->onfile_dim = V{2, 3};
    data_args a;
    a.rdat = array_view<float>(r);
    set_header_data(hi, false, a, false, &dd);
    EXPECT_EQ(*hi->onfile_dim, (V{2, 3}));
    header_info_release(hi);
  }
  // Asks for 2 x 2, which is 4 elements against 6 on file. It is wrapped in a lambda so that the
  // whole sequence can run in the child process that stops.
  auto refuse = [&] {
    header_info* hi = nullptr;
    header_info_init(hi);
    hi->onfile_dim = V{2, 3};
    const V dd{2, 2};
    data_args a;
    a.rdat = array_view<float>(r);
    set_header_data(hi, false, a, false, &dd);
  };
  HV_EXPECT_EXIT_CAPTURED(refuse(), 1, "mismatch");
  // The child's terminal output is read back by the tag it was captured under.
  const std::string out = read_captured("mismatch").out;
  EXPECT_NE(out.find("    Mismatch in Header Size on File and specified by user\n"
                     "    Dimensions on File: 2 x 3\n"
                     "    Dimensions by User: 2 x 2\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Mismatch between on file dim and data dim"), std::string::npos);
}

TEST_F(HeaderIndex, LookupStops) {
  auto lookup = [](std::int32_t unit, const char* name) {
    header_index* h = nullptr;
    get_header_index(unit, str(name), h, false);
  };
  // The neighbouring unit has no index, which is a program error with status 4; a name missing
  // from an indexed unit is a user error with status 1.
  HAR_EXPECT_STOP(lookup(kUnit + 1, "AB"), 4, "Unit not in Index");
  // The message shows the name without its trailing blanks, since it is built from the trimmed
  // key.
  HAR_EXPECT_STOP(lookup(kUnit, "NOPE  "), 1, "Header NOPE not on file");
  // The header has to exist, or the next lookup would stop with "not on file" before it reached
  // the missing "DATA" sub-header.
  header_index* h = make("AB");
  header_index_release(h);
  HAR_EXPECT_STOP(
      {
        header_info* hi = nullptr;
        get_subheader_info(kUnit, str("AB"), hi);
      },
      4, "Subheader does not exist");
  HAR_EXPECT_STOP(
      {
        std::vector<str> names;
        get_headers_on_file(kUnit + 1, names);
      },
      4, "File not in index");
  // The unit does have an index here, so the null header alone causes the stop.
  HAR_EXPECT_STOP(add_header_to_har_file(kUnit, nullptr), 4, "Problem hindex not associated");
}

}  // namespace
}  // namespace hv
