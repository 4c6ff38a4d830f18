// Tests of the balanced string tree: rotations, comparisons, prefix lookups,
// the header node, listing, clearing, owned objects and the red-black rules
// under many random insertions.
#include "rbtree.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "stringlists.h"

namespace vx {
namespace {

// Drives the tree through its public calls and compares the results with small hand-worked cases
// and, for random keys, with a std::set. Keys collects the in-order walk, so one comparison checks
// both content and order. CheckNode goes down the node links themselves to verify colours and
// black heights, which the listing can't show. The alive count in Counted tells whether owned
// objects were deleted.
std::vector<std::string> Keys(TRBTree& t) {
    std::vector<std::string> k;
    t.ForEach([&](PRBNode n) { k.push_back(n->Key); });
    return k;
}

TEST(RBTree, ThreeAscendingKeysRotateToBalancedRoot) {
    TRBTree t(kcASCIICaseInsensitive, false);
    EXPECT_EQ(t.Depth(), 1);
    EXPECT_EQ(t.Add("a", nullptr).Match, RBNew);
    EXPECT_EQ(t.Depth(), 2);
    t.Add("b", nullptr);
    t.Add("c", nullptr);
    // "a" is the black root with "b" red on its right; "c" then lands under the red "b", and a
    // single rotation at the header lifts "b" over "a".
    EXPECT_EQ(t.Head()->Right->Key, "b");
    EXPECT_FALSE(t.Head()->Right->Red);
    EXPECT_EQ(t.Depth(), 3);
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RBTree, KeyComparisonChoices) {
    int first = 1;
    {
        TRBTree t(kcASCIICaseInsensitive, false);
        TRBResult r1 = t.Add("abc", &first);
        TRBResult r2 = t.Add("ABC", nullptr);
        EXPECT_EQ(r2.Match, RBMatch);
        EXPECT_EQ(r2.Item, r1.Item);
        EXPECT_EQ(r2.Item->Data, &first);
        EXPECT_EQ(t.Count(), 1);
    }
    {
        TRBTree t(kcASCIICaseSensitive, false);
        t.Add("abc", nullptr);
        EXPECT_EQ(t.Add("ABC", nullptr).Match, RBNew);
        EXPECT_EQ(t.Count(), 2);
        // 'A' is 65 and 'a' is 97, so the upper-case key comes first in byte order.
        EXPECT_EQ(Keys(t), (std::vector<std::string>{"ABC", "abc"}));
    }
    {
        TRBTree t(kcCaseInsensitive, false);
        t.Add("Zeta", nullptr);
        EXPECT_EQ(t.Add("zETA", nullptr).Match, RBMatch);
        t.Add("alpha", nullptr);
        // In byte order 'Z' (90) would come before 'a' (97); folding puts "alpha" first, and the
        // entry keeps the spelling it was first added with.
        EXPECT_EQ(Keys(t), (std::vector<std::string>{"alpha", "Zeta"}));
    }
    {
        TRBTree t(kcCaseSensitive, false);
        t.Add("b", nullptr);
        t.Add("B", nullptr);
        EXPECT_EQ(Keys(t), (std::vector<std::string>{"B", "b"}));
    }
    // Only a..z are folded: e-acute and E-acute stay different.
    EXPECT_NE(IntStrIComp("\xC3\xA9", "\xC3\x89"), 0);
    EXPECT_EQ(IntStrIComp("aBc", "AbC"), 0);
    EXPECT_LT(IntStrComp("ab", "abc"), 0);
    EXPECT_GT(IntStrComp("b", "abc"), 0);
    // Changing the comparison is ignored while the tree holds entries.
    TRBTree t(kcASCIICaseSensitive, false);
    t.Add("x", nullptr);
    t.SetKeyComp(kcASCIICaseInsensitive);
    EXPECT_EQ(t.KeyComp(), kcASCIICaseSensitive);
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.MaxKeyLen(), 0);
    int calls = 0;
    t.ForEach([&](PRBNode) { ++calls; });
    EXPECT_EQ(calls, 0);
    t.SetKeyComp(kcASCIICaseInsensitive);
    EXPECT_EQ(t.KeyComp(), kcASCIICaseInsensitive);
}

TEST(RBTree, PrefixAndFullLookups) {
    TRBTree t(kcASCIICaseInsensitive, false);
    PRBNode abc = t.Add("abc", nullptr).Item;
    t.Add("abd", nullptr);
    TRBResult r = t.Find("ab", kmStart);
    EXPECT_EQ(r.Match, RBMatch);
    // "abc" is the root and "abd" its right child, so the walk for "ab" stops at "abc" first.
    EXPECT_EQ(r.Item, abc);
    EXPECT_EQ(t.Find("ab", kmFull).Match, RBFail);
    EXPECT_EQ(t.Find("ab", kmFull).Item, nullptr);
    EXPECT_EQ(t.Search("ABD"), t.Find("abd").Item);
    EXPECT_EQ(t.Search("abe", kmStart), nullptr);
    // The empty key meets the header node and adds nothing.
    EXPECT_EQ(t.Find("").Item, t.Head());
    TRBResult e = t.Add("", nullptr);
    EXPECT_EQ(e.Match, RBMatch);
    EXPECT_EQ(e.Item, t.Head());
    EXPECT_EQ(t.Count(), 2);
}

TEST(RBTree, AsTextDelimitsAndQuotes) {
    TRBTree t(kcASCIICaseSensitive, false);
    EXPECT_EQ(t.AsText(',', '\0'), "");
    for (const char* k : {"pear", "apple", "fig"}) t.Add(k, nullptr);
    EXPECT_EQ(t.AsText(',', '\0'), "apple,fig,pear");
    t.Add("it's", nullptr);
    EXPECT_EQ(t.AsText(';', '\''), "'apple';'fig';'it''s';'pear'");
    // The longest key is "apple"; quotes added by the listing do not count.
    EXPECT_EQ(t.MaxKeyLen(), 5);
}

struct Counted : TObject {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

TEST(RBTree, OwnedObjectsAreFreedByClearAndHandle) {
    {
        IRBTree h = GetNewRBTree(kcASCIICaseInsensitive, true);
        IRBTree h2 = h;
        for (const char* k : {"x", "y", "z"}) h->GetTree().Add(k, new Counted);
        EXPECT_EQ(Counted::alive, 3);
        // Dropping one handle must leave the tree alive for the other.
        h.reset();
        EXPECT_EQ(h2->GetTree().Count(), 3);
        h2->GetTree().Clear();
        EXPECT_EQ(Counted::alive, 0);
        // Left in the tree on purpose, so that the end of the last handle has an object to delete.
        h2->GetTree().Add("w", new Counted);
    }
    EXPECT_EQ(Counted::alive, 0);
}

// Walks the tree and checks order, colours and equal black heights.
int CheckNode(PRBNode n, PRBNode sentinel, bool parentRed) {
    // The sentinel counts as one black node, so a black node with two red leaves gets 1 from each
    // side and returns 2.
    if (n == sentinel) return 1;
    EXPECT_FALSE(parentRed && n->Red) << "red node " << n->Key << " under a red parent";
    if (n->Left != sentinel) {
        EXPECT_LT(IntStrComp(n->Left->Key, n->Key), 0);
    }
    if (n->Right != sentinel) {
        EXPECT_GT(IntStrComp(n->Right->Key, n->Key), 0);
    }
    int l = CheckNode(n->Left, sentinel, n->Red);
    int r = CheckNode(n->Right, sentinel, n->Red);
    EXPECT_EQ(l, r);
    return l + (n->Red ? 0 : 1);
}

TEST(RBTree, RandomInsertionsKeepTheRedBlackRules) {
    // A fixed seed gives the same key sequence on each run.
    std::mt19937 rng(7);
    TRBTree t(kcASCIICaseSensitive, false);
    std::set<std::string> ref;
    for (int i = 0; i < 5000; ++i) {
        // 5000 draws from 4000 possible values must repeat at least 1000 times, so the path for
        // existing keys is exercised too.
        std::string k = std::to_string(rng() % 4000);
        TRBResult r = t.Add(k, nullptr);
        EXPECT_EQ(r.Match, ref.insert(k).second ? RBNew : RBMatch);
    }
    EXPECT_EQ(t.Count(), int64_t(ref.size()));
    // std::set orders strings by bytes as this tree does, so "10" stands before "9" in both.
    EXPECT_EQ(Keys(t), std::vector<std::string>(ref.begin(), ref.end()));
    // Non-empty keys sort after the header's empty key and go to its right, so its left link still
    // points to the sentinel.
    PRBNode sentinel = t.Head()->Left;
    EXPECT_FALSE(sentinel->Red);
    CheckNode(t.Head()->Right, sentinel, false);
    // A red-black tree of n keys is at most 2 * log2(n + 1) high; with n at most 4000 the
    // logarithm is below 12, and the 1 is for the sentinel level that Depth counts.
    EXPECT_LE(t.Depth(), 2 * 12 + 1);
    for (const std::string& k : ref) ASSERT_NE(t.Search(k), nullptr);
}

}  // namespace
}  // namespace vx
