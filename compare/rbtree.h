// Balanced search tree keyed by strings (top-down red-black insertion, one
// shared sentinel), with a data pointer per key, four key comparisons,
// lookups by whole key or by key prefix, in-order walks and a text listing;
// reached through the shared handle IRBTree made by GetNewRBTree.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vx {

class TObject;

enum TRBKeyComp { kcASCIICaseInsensitive, kcCaseInsensitive, kcASCIICaseSensitive, kcCaseSensitive };
enum TRBKeyMatch { kmFull, kmStart };
enum TRBMatchResult { RBFail, RBNew, RBMatch };

struct TRBNode;
using PRBNode = TRBNode*;

struct TRBNode {
    std::string Key;
    // The caller's data; with OwnsObjects it must point to a TObject, which
    // the tree deletes when the entry is freed.
    void* Data = nullptr;
    PRBNode Left = nullptr;
    PRBNode Right = nullptr;
    bool Red = false;
};

struct TRBResult {
    TRBMatchResult Match = RBFail;
    PRBNode Item = nullptr;
    void Clear() {
        Match = RBFail;
        Item = nullptr;
    }
    void SetResult(TRBMatchResult aMatch, PRBNode aItem) {
        Match = aMatch;
        Item = aItem;
    }
};

// Unit-by-unit comparison up to the end of S1; the difference of the first
// differing units (bytes of the UTF-8 text), 0 when equal.
int IntStrComp(std::string_view S1, std::string_view S2);
// The same with only a..z folded to upper case.
int IntStrIComp(std::string_view S1, std::string_view S2);

class TRBTree {
public:
    using TCompareStr = int (*)(std::string_view, std::string_view);
    using TComparePStr = int (*)(std::string_view, std::string_view, size_t);

    TRBTree(TRBKeyComp aKeyComp, bool aOwnsObjects);
    virtual ~TRBTree();
    TRBTree(const TRBTree&) = delete;
    TRBTree& operator=(const TRBTree&) = delete;

private:
    TCompareStr FCompareStr = nullptr;
    TComparePStr FComparePStr = nullptr;
    TRBKeyComp FKeyComp = kcASCIICaseInsensitive;
    PRBNode FSentinel = nullptr;
    PRBNode FHead = nullptr;
    int64_t FCount = 0;
    int32_t FMaxKeyLen = 0;

public:
    bool OwnsObjects = false;

    int64_t Count() const { return FCount; }
    int32_t MaxKeyLen() const { return FMaxKeyLen; }
    PRBNode Head() const { return FHead; }
    TRBKeyComp KeyComp() const { return FKeyComp; }
    // Chooses the comparison functions; ignored while the tree holds entries.
    void SetKeyComp(TRBKeyComp value);

    PRBNode Search(const std::string& aKey, TRBKeyMatch aKeyMatch = kmFull);
    TRBResult Find(const std::string& aKey, TRBKeyMatch aKeyMatch = kmFull);
    // (RBNew, new node), or (RBMatch, existing node) with nothing changed.
    TRBResult Add(const std::string& aKey, void* aData);
    // Every entry in ascending key order.
    void ForEach(const std::function<void(PRBNode)>& Action) const;
    void Clear();
    int32_t Depth() const;
    // Keys in ascending order separated by ADelim; wrapped in AQuote (inner
    // quotes doubled) unless AQuote is the null character.
    std::string AsText(char ADelim, char AQuote) const;

private:
    void FreeNode(PRBNode n);
    PRBNode Rotate(const std::string& key, PRBNode y);
};

// The shared handle of a tree: the tree lives as long as the last handle.
class TRBTreeImp {
public:
    TRBTreeImp(TRBKeyComp aKeyComp, bool aOwnsObjects) : FT(aKeyComp, aOwnsObjects) {}
    TRBTree& GetTree() { return FT; }

private:
    TRBTree FT;
};
using IRBTree = std::shared_ptr<TRBTreeImp>;

IRBTree GetNewRBTree(TRBKeyComp aKeyComp, bool aOwnsObjects);

}  // namespace vx
