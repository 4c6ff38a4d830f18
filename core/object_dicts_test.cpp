// Tests of the reference-counted dictionaries of objects on a small
// reference-counted test object: insertion order, replacement, deletion,
// references taken and dropped, growth, items, clear, extend and misuse.
#include "core/object_dicts.h"

#include "core/testing_child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hv {
namespace {

// A counted object with the protocol of the dictionaries' values.
struct Obj {
  // A new object starts with one reference, owned by the code that created it, so each test must
  // release its own handle as well as the dictionary.
  std::int32_t ref_count = 1;
  std::string tag;
  // Objects constructed minus objects destroyed. Tests read it to tell a freed object from one
  // that merely lost a reference.
  static int live;
  explicit Obj(std::string t) : tag(std::move(t)) { ++live; }
  ~Obj() { --live; }
};
int Obj::live = 0;

// The reference policy handed to the dictionary template: it does all counting of the values
// through these two functions, so the counts checked below measure what the dictionary did.
struct ObjRefs {
  // Makes s hold t. The early return leaves the count alone when s already holds t; otherwise the
  // old object is dropped first, and a null t simply leaves s empty.
  static void retain(Obj*& s, Obj* t) {
    if (s == t) return;
    release(s);
    if (t != nullptr) {
      t->ref_count += 1;
      s = t;
    }
  }
  // The handle is emptied before the count falls, so it never points at a deleted object. An empty
  // handle is accepted and left as it is.
  static void release(Obj*& h) {
    if (h == nullptr) return;
    Obj* p = h;
    h = nullptr;
    if (--p->ref_count == 0) delete p;
  }
};

using Dict = ref_dict<Obj, ObjRefs>;
using Pairs = std::vector<ref_key_val<Obj>>;

// Copies the keys into plain strings in the order dict_keys delivers them, so that one comparison
// checks content and order.
std::vector<std::string> keys_of(Dict* d) {
  std::vector<str> keys;
  dict_keys(d, keys);
  std::vector<std::string> out;
  for (const str& k : keys) out.push_back(k.chars());
  return out;
}

using Keys = std::vector<std::string>;

class ObjectDicts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The threadsafe style starts the test program afresh for each death test instead of
    // continuing in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Obj::live = 0;
  }
  // Runs after each test of the fixture: a reference that was not given back shows here as a
  // nonzero count.
  void TearDown() override { EXPECT_EQ(Obj::live, 0) << "objects left alive"; }
};

TEST_F(ObjectDicts, OrderedKeepsInsertionOrderAndReplacementKeepsPlace) {
  Dict* d = nullptr;
  dict_init(d, 7, "HINDEX", true);
  Obj* c = new Obj("c");
  Obj* a = new Obj("a");
  Obj* b = new Obj("b");
  dict_set(d, "C", c);
  dict_set(d, "A", a);
  dict_set(d, "B", b);
  EXPECT_EQ(keys_of(d), (Keys{"C", "A", "B"}));
  // One reference belongs to the handle a and one to the dictionary entry.
  EXPECT_EQ(a->ref_count, 2);
  Obj* a2 = new Obj("a2");
  dict_set(d, "a", a2);  // the same key in another case
  EXPECT_EQ(keys_of(d), (Keys{"C", "A", "B"}));
  EXPECT_EQ(a->ref_count, 1);
  EXPECT_EQ(a2->ref_count, 2);
  EXPECT_EQ(dict_size(d), 3);
  Obj* got = nullptr;
  dict_get(d, "A", got);
  EXPECT_EQ(got, a2);
  EXPECT_EQ(a2->ref_count, 3);
  // Here a falls from 1 to 0 and is freed, since the replacement already dropped the dictionary's
  // reference. a2 goes from 3 to 1 through its two handles, so b, c and a2 stay alive.
  for (Obj** h : {&a, &b, &c, &a2, &got}) ObjRefs::release(*h);
  EXPECT_EQ(Obj::live, 3);
  dict_release(d);
  EXPECT_EQ(d, nullptr);
}

TEST_F(ObjectDicts, DeletingKeepsTheOrderChainWhole) {
  Dict* d = nullptr;
  dict_init(d, std::nullopt, std::nullopt, true);
  Obj* o = new Obj("x");
  dict_set(d, "only", o);
  dict_del(d, "ONLY");
  EXPECT_EQ(dict_size(d), 0);
  // Removing the sole entry must reset both ends of the chain, or the next insertion would link to
  // a deleted entry.
  EXPECT_EQ(d->ord_first, nullptr);
  EXPECT_EQ(d->ord_last, nullptr);
  dict_set(d, "new", o);
  EXPECT_EQ(d->ord_first, d->ord_last);
  EXPECT_TRUE(equals_str_char(d->ord_first->key, "new"));
  dict_set(d, "two", o);
  dict_set(d, "three", o);
  // The creator's handle plus "new", "two" and "three"; the reference of "only" went with its
  // deletion.
  EXPECT_EQ(o->ref_count, 4);
  dict_del(d, "new");  // the first
  EXPECT_EQ(keys_of(d), (Keys{"two", "three"}));
  EXPECT_EQ(d->ord_first->ord_prev, nullptr);
  dict_set(d, "four", o);
  dict_del(d, "four");  // the last
  EXPECT_TRUE(equals_str_char(d->ord_last->key, "three"));
  EXPECT_EQ(d->ord_last->ord_next, nullptr);
  dict_del(d, "absent");
  EXPECT_EQ(dict_size(d), 2);
  EXPECT_EQ(o->ref_count, 3);
  ObjRefs::release(o);
  dict_release(d);
}

TEST_F(ObjectDicts, GetOfAnAbsentKeyEmptiesTheHandle) {
  Dict* d = nullptr;
  dict_init(d);
  Obj* stored = new Obj("s");
  dict_set(d, "k", stored);
  Obj* mine = new Obj("m");
  // Output is captured to show that a failed lookup is silent.
  testing::internal::CaptureStdout();
  dict_get(d, "missing", mine);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(mine, nullptr);  // what it held was dropped (and freed)
  EXPECT_FALSE(dict_haskey(d, "missing"));
  EXPECT_TRUE(dict_haskey(d, "K"));
  // A precomputed hash spares hashing the key.
  dict_get(d, "k", mine, joaat_hash_str(str("k")));
  EXPECT_EQ(mine, stored);
  ObjRefs::release(mine);
  ObjRefs::release(stored);
  dict_release(d);
}

// The named operations of a member reach the same dictionary; its destroy
// frees it and empties the handle.
TEST_F(ObjectDicts, NamedOperationsOfAMember) {
  dict_str_header_info* d = nullptr;
  dict_str_header_info_init(d);
  EXPECT_EQ(dict_str_header_info_size(d), 0);
  dict_str_header_info* other = nullptr;
  dict_str_header_info_retain(other, d);
  EXPECT_EQ(other, d);
  dict_str_header_info_clear(d);
  dict_str_header_info_release(other);
  EXPECT_EQ(other, nullptr);
  // other has already been released, so d is the last holder when the dictionary is destroyed.
  dict_str_header_info_destroy(d);
  EXPECT_EQ(d, nullptr);
}

TEST_F(ObjectDicts, SharedValuesAndSharedDictionaries) {
  Dict* d = nullptr;
  dict_init(d);
  Obj* o = new Obj("o");
  dict_set(d, "one", o);
  dict_set(d, "two", o);
  EXPECT_EQ(o->ref_count, 3);
  dict_del(d, "one");
  EXPECT_EQ(o->ref_count, 2);
  // The count falls from 2 to 1: from here the entry "two" alone keeps the object alive.
  ObjRefs::release(o);
  // A second holder keeps the dictionary alive.
  Dict* other = nullptr;
  dict_retain(other, d);
  EXPECT_EQ(d->ref_count, 2);
  dict_release(d);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(other->ref_count, 1);
  EXPECT_EQ(Obj::live, 1);
  Obj* again = nullptr;
  dict_get(other, "two", again);
  EXPECT_EQ(again->tag, "o");
  // Without this release the object would outlive its dictionary, and the count of 0 after the
  // next dict_init would fail.
  ObjRefs::release(again);
  // Init on a handle that holds the last reference destroys that dictionary.
  dict_init(other, 3, "fresh");
  EXPECT_EQ(Obj::live, 0);
  EXPECT_EQ(dict_size(other), 0);
  EXPECT_EQ(other->dict_name.chars(), "fresh");
  dict_release(other);
}

TEST_F(ObjectDicts, UnorderedKeysComeInBucketOrder) {
  Dict* d = nullptr;
  dict_init(d);  // 25 buckets, no insertion order
  Obj* o = new Obj("o");
  Keys inserted;
  for (int k = 1; k <= 12; ++k) {
    inserted.push_back("key" + std::to_string(k));
    dict_set(d, inserted.back(), o);
  }
  // Bucket by bucket; within a bucket the latest insertion first.
  Keys expected = inserted;
  // Reversing puts later insertions first, and the stable sort keeps that order among equal
  // buckets: if key3 and key9 share a bucket, key9 comes out first. The fixed 25 holds only while
  // twelve keys cause no growth.
  std::reverse(expected.begin(), expected.end());
  std::stable_sort(expected.begin(), expected.end(), [](const std::string& x, const std::string& y) {
    return dict_bucket(joaat_hash_str(str(x)), 25) < dict_bucket(joaat_hash_str(str(y)), 25);
  });
  EXPECT_EQ(keys_of(d), expected);
  ObjRefs::release(o);
  dict_release(d);
}

TEST_F(ObjectDicts, InsertionOrderSurvivesGrowth) {
  Dict* d = nullptr;
  dict_init(d, 20, "HINDEX", true);
  Obj* o = new Obj("o");
  Keys inserted;
  for (int k = 0; k < 60; ++k) {
    // As 101 is prime, the 60 values of k give 60 different keys in a scattered order: H0, H37,
    // H74, H10 and so on.
    inserted.push_back("H" + std::to_string(k * 37 % 101));
    dict_set(d, inserted.back(), o);
    // Fourteen entries leave 20 buckets and the fifteenth doubles them. The final 160 fits the
    // same three-quarter limit: 15 of 20, 30 of 40, 60 of 80.
    if (k == 13) {
      EXPECT_EQ(d->hash_entries.size(), 20u);
    }
    if (k == 14) {
      EXPECT_EQ(d->hash_entries.size(), 40u);
    }
  }
  EXPECT_EQ(d->hash_entries.size(), 160u);
  EXPECT_EQ(keys_of(d), inserted);
  EXPECT_EQ(o->ref_count, 61);
  dict_set(d, "H0", o);  // an existing key: no growth, no move
  EXPECT_EQ(keys_of(d), inserted);
  ObjRefs::release(o);
  dict_release(d);
}

TEST_F(ObjectDicts, ItemsHoldTheirOwnReferences) {
  Dict* d = nullptr;
  dict_init(d, 5, "items", true);
  Obj* x = new Obj("x");
  Obj* y = new Obj("y");
  dict_set(d, "b", x);
  dict_set(d, "a", y);
  dict_set(d, "c", x);
  Pairs pairs;
  dict_items(d, pairs);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].key.chars(), "b");
  EXPECT_EQ(pairs[1].val, y);
  EXPECT_EQ(pairs[2].val, x);
  // The creator, the entries "b" and "c", and the two pairs that carry x make 5; y has its
  // creator, one entry and one pair.
  EXPECT_EQ(x->ref_count, 5);
  EXPECT_EQ(y->ref_count, 3);
  // The policy must be spelled out because the type of the pairs names only Obj. Releasing the
  // pairs takes back just their references, so x returns to 3 and y to 2.
  dict_items_release<Obj, ObjRefs>(pairs);
  EXPECT_TRUE(pairs.empty());
  EXPECT_EQ(x->ref_count, 3);
  EXPECT_EQ(y->ref_count, 2);
  Pairs never_filled;
  dict_items_release<Obj, ObjRefs>(never_filled);
  ObjRefs::release(x);
  ObjRefs::release(y);
  dict_release(d);
}

TEST_F(ObjectDicts, ClearEmptiesButKeepsTheDictionary) {
  Dict* d = nullptr;
  dict_init(d, 4, "kept", true);
  Dict* holder = nullptr;
  dict_retain(holder, d);
  for (int k = 0; k < 10; ++k) {
    Obj* o = new Obj("t");
    dict_set(d, "k" + std::to_string(k), o);
    ObjRefs::release(o);  // the dictionary keeps its own reference
  }
  EXPECT_EQ(Obj::live, 10);
  // Read after the ten insertions, so the comparison covers any growth beyond the initial 4
  // buckets.
  const std::size_t buckets = d->hash_entries.size();
  dict_clear(d);
  EXPECT_EQ(Obj::live, 0);
  EXPECT_EQ(dict_size(d), 0);
  EXPECT_EQ(d->hash_entries.size(), buckets);
  EXPECT_EQ(d->ref_count, 2);
  EXPECT_TRUE(d->ordereddict);
  EXPECT_EQ(d->ord_first, nullptr);
  // A null value still makes an entry with its key. The two insertions also show that the order
  // chain starts afresh after the clear.
  dict_set(d, "z", static_cast<Obj*>(nullptr));
  dict_set(d, "y", static_cast<Obj*>(nullptr));
  EXPECT_EQ(keys_of(d), (Keys{"z", "y"}));
  dict_release(holder);
  dict_release(d);
}

TEST_F(ObjectDicts, ExtendSharesTheValues) {
  Dict* in = nullptr;
  Dict* add = nullptr;
  dict_init(in, 5, "in", true);
  dict_init(add, 5, "add");
  Obj* p = new Obj("p");
  Obj* q = new Obj("q");
  Obj* r = new Obj("r");
  dict_set(in, "p", p);
  dict_set(add, "P", q);  // replaces the value of "p" in `in`
  dict_set(add, "r", r);
  dict_extend(in, add);
  EXPECT_EQ(dict_size(in), 2);
  EXPECT_EQ(p->ref_count, 1);
  // The creator, add and in each hold q, while p is back to its creator's reference alone.
  EXPECT_EQ(q->ref_count, 3);
  EXPECT_EQ(r->ref_count, 3);
  // The entry keeps the spelling it was first stored with, although the replacing key was "P".
  EXPECT_EQ(keys_of(in)[0], "p");
  // Extending a dictionary with itself must leave its size unchanged.
  dict_extend(in, in);
  EXPECT_EQ(dict_size(in), 2);
  for (Obj** h : {&p, &q, &r}) ObjRefs::release(*h);
  dict_release(add);
  // p was freed with its handle; q and r now live only through in.
  EXPECT_EQ(Obj::live, 2);
  dict_release(in);
}

TEST_F(ObjectDicts, MisuseStops) {
  Dict* none = nullptr;
  std::vector<str> keys;
  Pairs pairs;
  // EXPECT_EXIT runs the call in a child process, so the exit with code 4 does not end the test
  // program and the handles here stay as they were.
  EXPECT_EXIT(dict_keys(none, keys), ::testing::ExitedWithCode(4), "STOP ERROR: dict is not initialized");
  EXPECT_EXIT(dict_items(none, pairs), ::testing::ExitedWithCode(4), "STOP ERROR: dict is not initialized");
  Dict* d = nullptr;
  dict_init(d);
  EXPECT_EXIT(dict_extend(d, none), ::testing::ExitedWithCode(4), "STOP ERROR: dict is not initialized");
  EXPECT_EXIT(dict_set(none, "k", static_cast<Obj*>(nullptr)), ::testing::ExitedWithCode(4), "STOP ERROR: dict is not initialized");
  dict_release(d);
  dict_release(d);  // an empty handle: nothing
}

// The subset-information member: values with a map, no insertion order.
TEST_F(ObjectDicts, SubsetInformationDictionary) {
  dict_str_ss_info_type* cache = nullptr;
  dict_str_ss_info_type_init(cache, 200, "ss_info");
  EXPECT_FALSE(cache->ordereddict);
  EXPECT_EQ(cache->hash_entries.size(), 200u);
  EXPECT_EQ(dict_str_ss_info_type_size(cache), 0);
  EXPECT_FALSE(dict_str_ss_info_type_haskey(cache, "A:B"));
  dict_str_ss_info_type_release(cache);
  EXPECT_EQ(cache, nullptr);
}

// A bucket array the memory cannot hold ends the run with the run-time
// library's message (2^28 buckets: 2 GB).
TEST(ObjectDictsDeath, BucketsBeyondTheMemoryStop) {
  // This test runs outside the fixture, so neither its setup nor its check of live objects
  // applies.
  HV_SKIP_WITHOUT_ADDRESS_LIMIT();
  HV_EXPECT_ALLOCATION_LIMIT_STOP({
    Dict* d = nullptr;
    dict_init(d, 1 << 28);
  });
}

}  // namespace
}  // namespace hv
