// Tests of the integer-valued hash dictionaries: the hash, case-folded keys,
// bucket doubling and its limit, item order, deletion and misuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/dict_ivec_ivec.h"
#include "core/dict_str_int.h"
#include "core/hash.h"
#include "core/testing_child.h"
#include "sys/switches.h"

namespace hv {
namespace {

// Reference hash, written out from the definition (A-Z folded).
std::uint32_t reference_joaat(const std::string& key) {
  // Unsigned 32-bit arithmetic drops the carries above bit 31 without undefined behaviour, and the
  // hash definition depends on that wrap.
  std::uint32_t h = 0;
  for (unsigned char c : key) {
    // 'A' is 65 and 'a' is 97, hence the 32. The sum is computed as an int, so it is cast back to
    // a byte.
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    h += c;
    h += h << 10;
    h ^= h >> 6;
  }
  // These last three steps run once after all characters; with no characters they leave 0 as it
  // is, which is why the empty key hashes to 0.
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}

TEST(Hash, JenkinsOneAtATimeOfFoldedKeys) {
  struct Case {
    const char* key;
    std::int64_t want;
  } cases[] = {{"", 0}, {"a", 0xCA2E9442LL}, {"A", 0xCA2E9442LL}, {"Mixed Case Key", -1}};
  for (const auto& c : cases) {
    const std::int64_t got = joaat_hash_chars(c.key);
    // A `want` of -1 marks a key without a literal expected value, which is then checked against
    // the reference hash alone.
    if (c.want >= 0) {
      EXPECT_EQ(got, c.want) << c.key;
    }
    EXPECT_EQ(got, static_cast<std::int64_t>(reference_joaat(c.key))) << c.key;
    // The 32-bit hash must be widened without its sign: 0xCA2E9442 has the top bit set and would
    // turn negative if it passed through a signed 32-bit integer.
    EXPECT_GE(got, 0);
  }
  // A high byte stands for itself (no sign extension), and is not folded.
  EXPECT_EQ(joaat_hash_chars("\xC4"), static_cast<std::int64_t>(reference_joaat("\xC4")));
  // The two bytes differ by exactly 32, the folding distance, so a fold reaching beyond A-Z would
  // make their hashes equal.
  EXPECT_NE(joaat_hash_chars("\xC4"), joaat_hash_chars("\xE4"));
  // Vector keys: each element one 32-bit unit, negatives by their bits.
  const std::int32_t v[] = {-1, 7};
  std::uint32_t h = 0;
  for (std::uint32_t u : {0xFFFFFFFFu, 7u}) {
    h += u;
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  EXPECT_EQ(joaat_hash(v), static_cast<std::int64_t>(h));
  EXPECT_EQ(joaat_hash(std::span<const std::int32_t>()), 0);
  // Bucket numbers start at 1. Dividing 49 by 25 leaves 24, which gives the last bucket, 25.
  EXPECT_EQ(dict_bucket(0, 25), 1);
  EXPECT_EQ(dict_bucket(49, 25), 25);
}

TEST(DictStrInt, CaseFoldedKeysAndUpdates) {
  dict_str_int d = hv_dict_str_int::create_dict();
  EXPECT_EQ(dict_str_int_buckets(d), 25);
  EXPECT_EQ(d.dict_name.chars(), "UNKNOWN");
  dict_str_int_set(d, str("ALPHA"), 1);
  EXPECT_EQ(dict_str_int_get(d, str("Alpha")), 1);
  EXPECT_TRUE(dict_str_int_haskey(d, str("alpha")));
  // A trailing blank is part of the key, so "alpha " is not "alpha".
  EXPECT_FALSE(dict_str_int_haskey(d, str("alpha ")));
  dict_str_int_set(d, str("alpha"), 2);
  EXPECT_EQ(dict_str_int_size(d), 1);
  EXPECT_EQ(dict_str_int_get(d, str("ALPHA")), 2);
  // A lookup that falls back to the default adds nothing, as the unchanged size on the next line
  // confirms.
  EXPECT_EQ(dict_str_int_get(d, str("beta"), 9), 9);
  EXPECT_EQ(dict_str_int_size(d), 1);
  dict_str_int_del(d, str("gamma"));  // absent: nothing
  EXPECT_EQ(dict_str_int_size(d), 1);
  dict_str_int_del(d, str("Alpha"));
  EXPECT_EQ(dict_str_int_size(d), 0);
  EXPECT_FALSE(dict_str_int_haskey(d, str("alpha")));
  // The empty key hashes to 0 and sits in bucket 1.
  dict_str_int_set(d, str(""), 4);
  // Bucket 1 is element 0 of the vector.
  ASSERT_TRUE(d.hash_entries[0]);
  EXPECT_EQ(d.hash_entries[0]->val, 4);
  dict_str_int_del(d, str(""));
  EXPECT_FALSE(d.hash_entries[0]);
}

TEST(DictStrInt, DoublesAboveTwoThirdsPerBucket) {
  dict_str_int d = hv_dict_str_int::create_dict();
  // Growth is judged on the count before the new key is added. The 17th key therefore sees 16/25 =
  // 0.64 and fits without doubling.
  for (int k = 1; k <= 17; ++k) dict_str_int_set(d, str("k" + std::to_string(k)), k);
  EXPECT_EQ(dict_str_int_buckets(d), 25);
  // The update returns as soon as the key is found, before `dict_add_front` and its growth rule
  // are reached, although 17/25 is already above the threshold.
  dict_str_int_set(d, str("k1"), 100);  // an update never rebuilds
  EXPECT_EQ(dict_str_int_buckets(d), 25);
  dict_str_int_set(d, str("k18"), 18);  // 17/25 = 0.68 > 0.666
  EXPECT_EQ(dict_str_int_buckets(d), 50);
  // The 34th key sees 33/50 = 0.66, still below 0.666, so the count stays at 50 until the next
  // one.
  for (int k = 19; k <= 34; ++k) dict_str_int_set(d, str("k" + std::to_string(k)), k);
  EXPECT_EQ(dict_str_int_buckets(d), 50);
  dict_str_int_set(d, str("k35"), 35);  // 34/50 = 0.68
  EXPECT_EQ(dict_str_int_buckets(d), 100);
  // Looking up with a capital K checks folding and, at the same time, that all entries survived
  // both rebuilds, including the updated value of k1.
  for (int k = 1; k <= 35; ++k) EXPECT_EQ(dict_str_int_get(d, str("K" + std::to_string(k))), k == 1 ? 100 : k);
  // A 3-bucket dictionary grows before its third key (2/3 > 0.666).
  dict_str_int small = hv_dict_str_int::create_dict(3);
  dict_str_int_set(small, str("a"), 1);
  dict_str_int_set(small, str("b"), 2);
  dict_str_int_set(small, str("c"), 3);
  EXPECT_EQ(dict_str_int_buckets(small), 6);
  EXPECT_TRUE(dict_should_grow(666001, 1000000 / 2));
  EXPECT_FALSE(dict_should_grow(666, 1000));  // 0.666 exactly is not above
}

TEST(DictStrInt, StopsDoublingAtTheLimit) {
  dict_str_int d = hv_dict_str_int::create_dict(819200);
  // The load reaches 600000/819200, about 0.73, so the ratio alone would ask for doubling and only
  // the limit can hold the bucket count.
  const int n = 600000;  // well above two thirds of 819,200
  for (int k = 0; k < n; ++k) dict_str_int_set(d, str(std::to_string(k)), k);
  EXPECT_EQ(dict_str_int_buckets(d), 819200);
  EXPECT_EQ(dict_str_int_size(d), n);
  EXPECT_EQ(dict_str_int_get(d, str("123456")), 123456);
  EXPECT_FALSE(dict_should_grow(1000000, 819200));
}

TEST(DictStrInt, ItemsInBucketOrder) {
  // Keys chosen by their hashes: with 5 buckets, find three keys of one
  // bucket and one key of a lower bucket.
  std::vector<std::string> same;
  std::string lower_key;
  std::int64_t target = -1;
  for (int k = 0; same.size() < 3 || lower_key.empty(); ++k) {
    const std::string key = "key" + std::to_string(k);
    const std::int64_t b = dict_bucket(joaat_hash_chars(key), 5);
    // The target is the first bucket met that is above 1, since bucket 1 would have no lower
    // bucket to find a key for.
    if (target < 0 && b > 1) target = b;
    if (b == target && same.size() < 3) same.push_back(key);
    else if (target > 0 && b < target && lower_key.empty()) lower_key = key;
  }
  dict_str_int d = hv_dict_str_int::create_dict(5);
  // The lower-bucket key goes in third, so neither insertion order nor its reverse can pass for
  // bucket order. The fourth key sees 3/5 = 0.6, so no doubling disturbs the chosen buckets.
  dict_str_int_set(d, str(same[0]), 0);
  dict_str_int_set(d, str(same[1]), 1);
  dict_str_int_set(d, str(lower_key), 9);
  dict_str_int_set(d, str(same[2]), 2);
  std::vector<str_int_key_val> items;
  dict_str_int_items(d, items);
  ASSERT_EQ(items.size(), 4u);
  // Lower bucket first; within a bucket the newest first.
  EXPECT_EQ(items[0].key.chars(), lower_key);
  EXPECT_EQ(items[1].key.chars(), same[2]);
  EXPECT_EQ(items[2].key.chars(), same[1]);
  EXPECT_EQ(items[3].key.chars(), same[0]);

  // A rebuild walks the old chains in order and puts each entry in front.
  dict_str_int g = hv_dict_str_int::create_dict(1);
  dict_str_int_set(g, str("x"), 1);
  dict_str_int_set(g, str("y"), 2);  // 1/1 > 0.666: rebuild to 2 first
  EXPECT_EQ(dict_str_int_buckets(g), 2);
  std::vector<str_int_key_val> gi;
  dict_str_int_items(g, gi);
  std::vector<std::string> want;
  // The expected order comes from the hashes, so the test holds whether or not the two keys share
  // a bucket. If they do, "y" comes first because it is added at the front after the rebuild.
  for (std::int64_t b = 1; b <= 2; ++b)
    for (const char* k : {"y", "x"})
      if (dict_bucket(joaat_hash_chars(k), 2) == b) want.push_back(k);
  ASSERT_EQ(gi.size(), 2u);
  EXPECT_EQ(gi[0].key.chars(), want[0]);
  EXPECT_EQ(gi[1].key.chars(), want[1]);

  dict_str_int e = hv_dict_str_int::create_dict();
  std::vector<str_int_key_val> none;
  dict_str_int_items(e, none);
  EXPECT_TRUE(none.empty());
}

TEST(DictStrInt, DestroyTwiceWritesTheCheckMessage) {
  dict_str_int d = hv_dict_str_int::create_dict(5, str("WARNINGS"));
  dict_str_int_set(d, str("a"), 1);
  dict_str_int_destroy(d);
  EXPECT_EQ(dict_str_int_buckets(d), 0);
  const char saved = hvrun().pos(19);
  // The switch is shared by the whole run, so its old value is saved above and put back at the end
  // of the test.
  hvrun().pos(19) = 'n';  // terminal only
  testing::internal::CaptureStdout();
  dict_str_int_destroy(d);
  dict_str_int never;
  dict_str_int_destroy(never);
  // The name is missing from both messages, leaving two blanks in a row: the first destroy also
  // cleared "WARNINGS", and the second dictionary never had a name.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Check the code. Tried to destroy  but it did not exist\n"
            " Check the code. Tried to destroy  but it did not exist\n");
  hvrun().pos(19) = saved;
}

TEST(DictIvecIvec, VectorKeysAndValues) {
  dict_ivec_ivec d = hv_dict_ivec_ivec::create_dict(2, 3);
  const std::int32_t k1[] = {1, 2}, k2[] = {2, 1}, v1[] = {7, 8, 9}, v2[] = {4, 5, 6, 7};
  dict_ivec_ivec_set(d, k1, v1);
  EXPECT_EQ(dict_ivec_ivec_get(d, k1), (ivec{7, 8, 9}));
  EXPECT_FALSE(dict_ivec_ivec_haskey(d, k2));
  EXPECT_EQ(dict_ivec_ivec_get(d, k2, 0), (ivec{0, 0, 0}));
  // The new value has four elements while the dictionary was created with a value dimension of 3,
  // so the lookup that follows returns only the first three.
  dict_ivec_ivec_set(d, k1, v2);  // replaced by a copy of the new vector
  EXPECT_EQ(dict_ivec_ivec_get(d, k1), (ivec{4, 5, 6}));
  EXPECT_EQ(dict_ivec_ivec_size(d), 1);
  // None of these 40 keys equals {1, 2}, so the size becomes 41. Doubling happens at 17 entries
  // (25 to 50) and at 34 (50 to 100); 41/100 is far from the next one.
  for (int k = 0; k < 40; ++k) {
    const std::int32_t key[] = {k, -k};
    dict_ivec_ivec_set(d, key, v1);
  }
  EXPECT_EQ(dict_ivec_ivec_size(d), 41);
  EXPECT_EQ(dict_ivec_ivec_buckets(d), 100);
  testing::internal::CaptureStdout();
  std::vector<ivec_ivec_key_val> items;
  dict_ivec_ivec_items(d, items);
  // Listing the items also prints the size, here right-aligned in 20 columns after one leading
  // blank. Capture has to start before the call.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " " + std::string(18, ' ') + "41\n");
  EXPECT_EQ(items.size(), 41u);
  dict_ivec_ivec_del(d, k1);
  EXPECT_FALSE(dict_ivec_ivec_haskey(d, k1));
  dict_ivec_ivec_set(d, std::span<const std::int32_t>(), v1);
  ASSERT_TRUE(d.hash_entries[0]);  // the empty key: bucket 1
}

TEST(DictDeath, MisuseEndsWithAPlainStop) {
  // In this style the child process runs the test binary again from its start instead of
  // continuing from a fork of the current state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto stop = ::testing::ExitedWithCode(4);
  dict_str_int d = hv_dict_str_int::create_dict();
  // Death tests match only what the child writes to standard error. The `dup2` call sends standard
  // output there too, so the KEY ERROR line can be matched together with the stop message.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        dict_str_int_get(d, str("Missing"));
      },
      stop,
      "KEY ERROR: Missing\nSTOP ERROR: key not in dict, check before use with the haskey function or provide default");
  dict_str_int never;
  std::vector<str_int_key_val> items;
  // A default-constructed dictionary has no buckets, which is what the check looks for. Each
  // statement runs in its own child, so the test continues after the stop.
  EXPECT_EXIT(dict_str_int_items(never, items), stop, "STOP ERROR: dict is not initialized");
  EXPECT_EXIT(dict_str_int_set(never, str("a"), 1), stop, "STOP ERROR: dict is not initialized");
  dict_ivec_ivec v = hv_dict_ivec_ivec::create_dict(2, 1);
  const std::int32_t key[] = {3, -4};
  EXPECT_EXIT(
      {
        dup2(2, 1);
        dict_ivec_ivec_get(v, key);
      },
      stop, "KEY ERROR:            3          -4");
}

// A bucket array the memory cannot hold ends the run with the run-time
// library's message (2^28 buckets: 2 GB).
TEST(DictDeath, BucketsBeyondTheMemoryStop) {
  HV_SKIP_WITHOUT_ADDRESS_LIMIT();
  constexpr std::int32_t kHuge = 1 << 28;
  // The request is made by the `resize` in `dict_init`, inside `within_memory`, and both
  // dictionaries create their buckets through it.
  HV_EXPECT_ALLOCATION_LIMIT_STOP((void)hv_dict_str_int::create_dict(kHuge));
  HV_EXPECT_ALLOCATION_LIMIT_STOP((void)hv_dict_ivec_ivec::create_dict(2, 2, kHuge));
}

}  // namespace
}  // namespace hv
