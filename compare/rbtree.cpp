// Balanced string tree: comparisons, top-down insertion with splits on the
// way down, lookups with the key planted in the sentinel, walks, listing.
#include "rbtree.h"

#include <algorithm>
#include <vector>

#include "stringlists.h"
#include "strutil.h"

namespace vx {

namespace {

// Keeps string keys in a red-black tree whose real root is FHead->Right; the header node has an
// empty key, and a missing child points to one shared black sentinel. Search and Add go down by
// the comparison that SetKeyComp selected, and Add splits nodes with two red children on the way,
// so it never has to climb back. Search writes its key into the sentinel, so even a lookup changes
// the tree. AsText is built on ForEach, and the destructor runs Clear before it deletes the header
// and the sentinel.
inline int Unit(std::string_view s, size_t i) { return i < s.size() ? int(static_cast<unsigned char>(s[i])) : 0; }
inline int UpAscii(int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Bounded comparisons of at most n units (the platform's StrLComp/StrLIComp).
int BoundedComp(std::string_view a, std::string_view b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int x = Unit(a, i), y = Unit(b, i);
        if (x != y) return x - y;
        if (x == 0) return 0;
    }
    return 0;
}
int BoundedIComp(std::string_view a, std::string_view b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int x = UpAscii(Unit(a, i)), y = UpAscii(Unit(b, i));
        if (x != y) return x - y;
        if (x == 0) return 0;
    }
    return 0;
}
// Locale comparisons: the program runs with the C locale, so the
// case-insensitive one folds ASCII letters and the case-sensitive one is
// the byte order of the UTF-8 text (the order of the code points).
int LocaleIComp(std::string_view a, std::string_view b) { return CompareText(a, b); }
int LocaleComp(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

}  // namespace

int IntStrComp(std::string_view S1, std::string_view S2) {
    for (size_t i = 0;; ++i) {
        int x = Unit(S1, i), y = Unit(S2, i);
        // Unit reads 0 past the end, so "ab" against "abc" gives 0 - 99 = -99 at index 2, and
        // equal strings stop at their common end with 0.
        if (x != y || x == 0) return x - y;
    }
}

int IntStrIComp(std::string_view S1, std::string_view S2) {
    for (size_t i = 0;; ++i) {
        int x = UpAscii(Unit(S1, i)), y = UpAscii(Unit(S2, i));
        if (x != y || x == 0) return x - y;
    }
}

TRBTree::TRBTree(TRBKeyComp aKeyComp, bool aOwnsObjects) : OwnsObjects(aOwnsObjects) {
    // The sentinel is its own child: Add reads x->Left->Red even after x has become the sentinel,
    // and this link spares it a null test.
    FSentinel = new TRBNode;
    FSentinel->Left = FSentinel;
    FSentinel->Right = FSentinel;
    FSentinel->Red = false;
    FHead = new TRBNode;
    FHead->Left = FSentinel;
    FHead->Right = FSentinel;
    FHead->Red = false;
    SetKeyComp(aKeyComp);
}

TRBTree::~TRBTree() {
    Clear();
    delete FHead;
    delete FSentinel;
}

void TRBTree::SetKeyComp(TRBKeyComp value) {
    // Entries stand where the old order put them; under another order, lookups would turn the
    // wrong way.
    if (FCount > 0 && FCompareStr) return;
    FKeyComp = value;
    switch (value) {
        case kcCaseInsensitive:
            FCompareStr = LocaleIComp;
            FComparePStr = BoundedIComp;
            break;
        case kcASCIICaseSensitive:
            FCompareStr = IntStrComp;
            FComparePStr = BoundedComp;
            break;
        case kcCaseSensitive:
            FCompareStr = LocaleComp;
            FComparePStr = BoundedComp;
            break;
        default:
            FCompareStr = IntStrIComp;
            FComparePStr = BoundedIComp;
            break;
    }
}

PRBNode TRBTree::Search(const std::string& aKey, TRBKeyMatch aKeyMatch) {
    // With the key planted here the walk meets a match at the sentinel at the latest, so the loop
    // needs no end test. Two searches of one tree must therefore not overlap.
    FSentinel->Key = aKey;
    auto cmp = [&](PRBNode n) {
        // A prefix lookup compares only aKey.size() units of a longer node key: "ab" against "abc"
        // looks at two units and gives 0. The result is the first match met on the way down, not
        // necessarily the smallest key.
        if (aKeyMatch == kmFull || aKey.size() >= n->Key.size()) return FCompareStr(aKey, n->Key);
        return FComparePStr(aKey, n->Key, aKey.size());
    };
    PRBNode x = FHead;
    int c = cmp(x);
    while (c != 0) {
        x = c < 0 ? x->Left : x->Right;
        c = cmp(x);
    }
    return x == FSentinel ? nullptr : x;
}

TRBResult TRBTree::Find(const std::string& aKey, TRBKeyMatch aKeyMatch) {
    TRBResult r;
    PRBNode n = Search(aKey, aKeyMatch);
    if (n) r.SetResult(RBMatch, n);
    return r;
}

// Lifts the grandchild gc of y over its parent c, on the path that key takes, and returns gc.
// Nodes have no parent link, so the sides are found by comparing key again. With y the header, c =
// "a", gc = "b" and key "c", the left subtree of "b" moves to the right of "a", "a" becomes the
// left child of "b", and "b" the right child of the header. Colours are left to the caller.
PRBNode TRBTree::Rotate(const std::string& key, PRBNode y) {
    PRBNode c = FCompareStr(key, y->Key) < 0 ? y->Left : y->Right;
    PRBNode gc;
    if (FCompareStr(key, c->Key) < 0) {
        gc = c->Left;
        c->Left = gc->Right;
        gc->Right = c;
    } else {
        gc = c->Right;
        c->Right = gc->Left;
        gc->Left = c;
    }
    if (FCompareStr(key, y->Key) < 0)
        y->Left = gc;
    else
        y->Right = gc;
    return gc;
}

TRBResult TRBTree::Add(const std::string& aKey, void* aData) {
    TRBResult r;
    PRBNode x = FHead, p = FHead, g = FHead, gg = FHead;
    // Turning x red and its children black keeps the number of black nodes on each path. If p is
    // red too, two reds now meet: when the key turns different ways at g and p, a first rotation
    // brings them into line, then the rotation at gg lifts the middle node over g and makes it
    // black.
    auto split = [&]() {
        x->Red = true;
        x->Left->Red = false;
        x->Right->Red = false;
        if (p->Red) {
            g->Red = true;
            if ((FCompareStr(aKey, g->Key) < 0) != (FCompareStr(aKey, p->Key) < 0)) p = Rotate(aKey, g);
            x = Rotate(aKey, gg);
            x->Red = false;
        }
        // A split may have turned the root red; making it black again adds one black node to every
        // path alike.
        FHead->Right->Red = false;
        FSentinel->Red = false;
    };
    do {
        gg = g;
        g = p;
        p = x;
        int c = FCompareStr(aKey, x->Key);
        if (c == 0) {
            // aData is not stored for a key that exists, so an object passed in stays with the
            // caller.
            r.SetResult(RBMatch, x);
            return r;
        }
        x = c < 0 ? x->Left : x->Right;
        if (x->Left->Red && x->Right->Red) split();
    } while (x != FSentinel);
    ++FCount;
    FMaxKeyLen = std::max<int32_t>(FMaxKeyLen, int32_t(StrLen(aKey)));
    x = new TRBNode;
    x->Key = aKey;
    x->Data = aData;
    x->Left = FSentinel;
    x->Right = FSentinel;
    if (FCompareStr(aKey, p->Key) < 0)
        p->Left = x;
    else
        p->Right = x;
    r.SetResult(RBNew, x);
    // The new node goes through the same split: it becomes red, and a red parent is put right at
    // once.
    split();
    return r;
}

void TRBTree::ForEach(const std::function<void(PRBNode)>& Action) const {
    // Iterative in-order walk (the depth is logarithmic, but no recursion
    // is needed).
    std::vector<PRBNode> stack;
    PRBNode n = FHead->Right;
    while (n != FSentinel || !stack.empty()) {
        while (n != FSentinel) {
            stack.push_back(n);
            n = n->Left;
        }
        n = stack.back();
        stack.pop_back();
        Action(n);
        // The right link is read after Action returns, so Action must not free the node or clear
        // the tree.
        n = n->Right;
    }
}

int32_t TRBTree::Depth() const {
    int32_t best = 0;
    // The sentinel level is counted as well: an empty tree has depth 1, a single key depth 2.
    std::vector<std::pair<PRBNode, int32_t>> stack{{FHead->Right, 1}};
    while (!stack.empty()) {
        auto [n, d] = stack.back();
        stack.pop_back();
        best = std::max(best, d);
        if (n == FSentinel) continue;
        stack.push_back({n->Left, d + 1});
        stack.push_back({n->Right, d + 1});
    }
    return best;
}

std::string TRBTree::AsText(char ADelim, char AQuote) const {
    std::string out;
    // Room for each key at the longest length plus two quotes and a delimiter; the string still
    // grows if doubled quotes need more.
    out.reserve(size_t(FCount) * size_t(FMaxKeyLen + 3));
    bool first = true;
    ForEach([&](PRBNode n) {
        if (!first) out += ADelim;
        first = false;
        if (AQuote == '\0') {
            out += n->Key;
            return;
        }
        out += AQuote;
        for (char ch : n->Key) {
            if (ch == AQuote) out += AQuote;
            out += ch;
        }
        out += AQuote;
    });
    return out;
}

void TRBTree::FreeNode(PRBNode n) {
    if (OwnsObjects && n->Data) {
        try {
            delete static_cast<TObject*>(n->Data);
        } catch (...) {
        }
        // The header outlives Clear, so a pointer left in it would be deleted again by the next
        // Clear.
        n->Data = nullptr;
    }
}

void TRBTree::Clear() {
    // Post-order release (left subtree, right subtree, node).
    std::vector<std::pair<PRBNode, bool>> stack;
    if (FHead->Right != FSentinel) stack.push_back({FHead->Right, false});
    while (!stack.empty()) {
        auto [n, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            FreeNode(n);
            delete n;
            continue;
        }
        // The node goes back beneath its children with the flag set, so it is deleted only after
        // both subtrees.
        stack.push_back({n, true});
        if (n->Right != FSentinel) stack.push_back({n->Right, false});
        if (n->Left != FSentinel) stack.push_back({n->Left, false});
    }
    FreeNode(FHead);
    FHead->Left = FSentinel;
    FHead->Right = FSentinel;
    FMaxKeyLen = 0;
    FCount = 0;
}

IRBTree GetNewRBTree(TRBKeyComp aKeyComp, bool aOwnsObjects) {
    return std::make_shared<TRBTreeImp>(aKeyComp, aOwnsObjects);
}

}  // namespace vx
