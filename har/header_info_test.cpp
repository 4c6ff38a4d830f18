// Tests of the reference counting of header and sub-header records and of
// the index of open files that holds them through dictionaries.
#include "har/header_info.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(HeaderRecords, RetainAndReleaseProtocol) {
  header_info* a = nullptr;
  header_info_init(a);
  EXPECT_EQ(a->ref_count, 1);
  header_info* b = nullptr;
  header_info_retain(b, a);
  EXPECT_EQ(b, a);
  EXPECT_EQ(a->ref_count, 2);
  header_info_retain(b, a);  // already the same: nothing changes
  EXPECT_EQ(a->ref_count, 2);
  header_info_release(b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(a->ref_count, 1);
  // Retaining another record drops the one held first.
  header_info* c = nullptr;
  header_info_init(c);
  header_info_retain(a, c);
  EXPECT_EQ(a, c);
  EXPECT_EQ(c->ref_count, 2);
  header_info_release(a);
  header_info_release(c);
  header_info_release(c);  // an empty handle: nothing
  EXPECT_EQ(c, nullptr);
}

// Destroying the index of open files releases each file's header
// dictionary, which releases each header_index, which releases its
// sub-header dictionary, which releases each header_info; a record that
// someone else still holds survives.
TEST(HeaderRecords, IndexOfOpenFilesReleasesInCascade) {
  header_info* sub = nullptr;
  header_info_init(sub);
  header_index* head = nullptr;
  header_index_init(head);
  ASSERT_NE(head->hinfo_dict, nullptr);
  EXPECT_EQ(head->hinfo_dict->hash_entries.size(), 14u);
  EXPECT_EQ(head->hinfo_dict->dict_name.chars(), "HinfoDict");
  dict_str_header_info_set(head->hinfo_dict, "DATA", sub);
  EXPECT_EQ(sub->ref_count, 2);

  dict_str_header_index* hindex = nullptr;
  dict_str_header_index_init(hindex, 20, "HINDEX", true);
  dict_str_header_index_set(hindex, "ABCD", head);
  header_index* other = nullptr;
  header_index_init(other);
  dict_str_header_index_set(hindex, "XYZ1", other);
  header_index_release(other);  // only the dictionary holds it now

  dict_str_dict_str_header_index* files = nullptr;
  dict_str_dict_str_header_index_init(files);
  dict_str_dict_str_header_index_set(files, "51", hindex);
  EXPECT_EQ(hindex->ref_count, 2);
  dict_str_header_index_release(hindex);

  std::vector<str_header_index_key_val> pairs;
  dict_str_dict_str_header_index* same = nullptr;
  dict_str_dict_str_header_index_retain(same, files);
  dict_str_header_index* unit51 = nullptr;
  dict_str_dict_str_header_index_get(same, "51", unit51);
  dict_str_header_index_items(unit51, pairs);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].key.chars(), "ABCD");
  EXPECT_EQ(pairs[1].key.chars(), "XYZ1");
  EXPECT_EQ(head->ref_count, 3);
  dict_str_header_index_items_release(pairs);
  dict_str_header_index_release(unit51);
  dict_str_dict_str_header_index_release(same);

  header_index_release(head);  // the index alone holds the header now
  dict_str_dict_str_header_index_release(files);
  EXPECT_EQ(files, nullptr);
  EXPECT_EQ(sub->ref_count, 1);  // only this test's reference is left
  header_info_release(sub);
}

}  // namespace
}  // namespace hv
