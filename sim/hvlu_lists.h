// Row and column lists of the HVLU analysis (module `su25flo_types`): one
// sorted list of row numbers with values per column (a base part and a
// small augmentation part that collects fill-in) and one list of column
// numbers per row; entries of eliminated rows and columns (marked in
// `used_row` / `used_col`) stay in the lists as stale entries until a list
// is filtered or merged. Also the chains that group the columns by their
// live entry count. All list storage comes from the block pools; a list's
// class is remembered next to it. Counts and positions are from 1; the
// stored entries of a part are [0, len) of its block.
#pragma once

#include <cstdint>
#include <string_view>

#include "sim/lu_alloc.h"
#include "sim/lu_pools.h"

namespace hv::hvlu {

// One list of numbers (rows of a column, or columns of a row).
struct IvecP {
  std::int32_t nelement = 0;        // live entries, both parts
  std::int32_t nscreened_rows = 0;  // rows only: columns removed as dense
  std::int32_t nelement_aug = 0;    // live entries of the augmentation
  std::int32_t vec_len = 0;         // stored entries of the base
  std::int32_t vec_len_aug = 0;     // stored entries of the augmentation
  int ipow = 0;                     // class of the base block
  int ipow2 = -1;                   // class of the augmentation (-1: none)
  std::int32_t* ivec = nullptr;
  std::int32_t* ivec_aug = nullptr;
};

// The values of one column, parallel to its IvecP.
struct RvecP {
  float maxent = 0.0f;
  bool max_known = false;
  float* rvec = nullptr;
  float* rvec_aug = nullptr;
};

// One chain element per column (its index is the column number).
struct IlinkedList {
  std::int32_t next = 0, prev = 0;  // neighbours (0: none)
  std::int32_t val = 0;             // the column
  std::int32_t minc = 0;            // bound on the Markowitz row count (0: unknown)
};

// One chain: the columns of one live count.
struct IlinkedListP {
  std::int32_t list = 0, last = 0;
  std::int32_t minc = 0;
  std::int32_t len_list = 0;
};

inline constexpr std::int32_t kLargestInt = 2147483647;

// Room for at least n entries in a work array kept from block to block:
// taken again (cleared) only when it is too short; the entries a caller
// relies on being zero it clears itself.
template <class T>
void size_up_or_stop(lu::LuArray<T>& a, std::int64_t n, std::string_view routine) {
  if (a.allocated() && a.size() >= n) return;
  a.release();
  lu::allocate_or_stop(a, n, routine);
}

// The module arrays: eliminated rows and columns of the block in hand.
struct Su25floTypes {
  lu::LuArray<std::uint8_t> used_row, used_col;
};
// Defined here, so that the marks read in the lists' inner loops need no
// call (nor a check that the record is set up).
inline constinit Unreleased<Su25floTypes> su25flo_types_record;
inline Su25floTypes& su25flo_types() { return su25flo_types_record.v; }

// Chain primitives; `el` is indexed by column number. Defined here, as
// every column an elimination step updates leaves one chain and joins one.
inline void ll_add_element(IlinkedList* el, std::int32_t e, IlinkedListP& list) {
  el[e].next = list.list;
  el[e].prev = 0;
  if (list.list != 0) {
    el[list.list].prev = e;
  } else {
    list.last = e;
  }
  list.list = e;
  ++list.len_list;
}

inline void ll_remove_element(IlinkedList* el, std::int32_t e, IlinkedListP& list) {
  const std::int32_t p = el[e].prev, nx = el[e].next;
  if (p != 0) {
    el[p].next = nx;
  } else {
    list.list = nx;
  }
  if (nx != 0) {
    el[nx].prev = p;
  } else {
    list.last = p;
  }
  el[e].next = 0;
  el[e].prev = 0;
  --list.len_list;
}

// Moves an element of a chain to its head, as removing it and adding it
// again would.
inline void ll_move_to_head(IlinkedList* el, std::int32_t e, IlinkedListP& list) {
  const std::int32_t p = el[e].prev;
  if (p == 0) return;
  const std::int32_t nx = el[e].next;
  el[p].next = nx;
  if (nx != 0) {
    el[nx].prev = p;
  } else {
    list.last = p;
  }
  el[e].prev = 0;
  el[e].next = list.list;
  el[list.list].prev = e;
  list.list = e;
}

inline void move_to_end(IlinkedList* el, std::int32_t e, IlinkedListP& list) {
  if (list.last == e) return;
  ll_remove_element(el, e, list);
  el[e].prev = list.last;
  el[e].next = 0;
  if (list.last != 0) {
    el[list.last].next = e;
  } else {
    list.list = e;
  }
  list.last = e;
  ++list.len_list;
}

// Compacts a row's base, dropping used columns, when vec_len differs from
// nelement.
void filter_row_col(IvecP& row);
// Room for nadd more columns in a row list; a copy that does not find
// nelement live entries stops the program with "BAD".
void resize_row_vec(IvecP& row, std::int32_t nadd);
// Merges nadd ascending live rows with their values (none in the column)
// into the first base_len entries of a column's base (all live), in a
// block of the class the total needs (the base moves to a larger block
// when its own is too small).
void merge_into_base(IvecP& col, RvecP& val, std::int32_t base_len, const std::int32_t* add, std::int32_t nadd,
                     const float* radd);
// Folds a column's augmentation into its base.
void merge_col_val_vec(IvecP& col, RvecP& val);
// Adds nfill fill rows (ascending, live, none in the column) with their
// values; the column's stale rows are those its counts tell.
void merge_col_val_fill(IvecP& col, const std::int32_t* fill, std::int32_t nfill, RvecP& val, const float* fill_val);

// Merges two ascending lists with their values from the back (on equal
// numbers the base entry lands after the augmentation entry): into new
// arrays, dropping used rows (`merge_list_ir`), or in place into the base,
// which has room for both (`merge_list_ir_base`). Returns the count kept.
std::int32_t merge_list_ir(const std::int32_t* base, std::int32_t base_len, const std::int32_t* aug,
                           std::int32_t aug_len, const float* rbase, const float* raug, std::int32_t* ivec,
                           float* rvec);
void merge_list_ir_base(std::int32_t* base, std::int32_t base_len, const std::int32_t* aug, std::int32_t aug_len,
                        float* rbase, const float* raug);

// Gives a list's blocks back (views cleared). Defined here, as every
// elimination step gives back its pivot row and column.
inline void release_col(IvecP& col, RvecP& val) {
  if (col.ivec != nullptr) {
    return_block(col.ivec, col.ipow);
    return_block_r(val.rvec, col.ipow);
  }
  if (col.ivec_aug != nullptr) {
    return_block(col.ivec_aug, col.ipow2);
    return_block_r(val.rvec_aug, col.ipow2);
  }
  col.ivec = col.ivec_aug = nullptr;
  val.rvec = val.rvec_aug = nullptr;
  col.ipow2 = -1;
}
inline void release_row(IvecP& row) {
  if (row.ivec != nullptr) return_block(row.ivec, row.ipow);
  row.ivec = nullptr;
}

}  // namespace hv::hvlu
