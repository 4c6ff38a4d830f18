// The HVLU list records: chains, filtering, growth, folding and fill-in.
#include "sim/hvlu_lists.h"

#include <algorithm>

#include "core/plain_stop.h"
#include "sim/lu_pools.h"

namespace hv::hvlu {

namespace {

// The marks by number (used[i] for row or column i), taken once before
// a loop over a list.
const std::uint8_t* used_rows() { return su25flo_types().used_row.data() - 1; }
const std::uint8_t* used_cols() { return su25flo_types().used_col.data() - 1; }

// Drops the entries of used rows from a part, in order; the count kept.
std::int32_t compact_rows(std::int32_t* iv, float* rv, std::int32_t len) {
  // Works in place: kept never passes k, so a write lands only on an entry already read. Row
  // numbers and values move together, which keeps the two arrays parallel.
  const std::uint8_t* const used = used_rows();
  std::int32_t kept = 0;
  for (std::int32_t k = 0; k < len; ++k) {
    if (used[iv[k]] != 0) continue;
    iv[kept] = iv[k];
    rv[kept] = rv[k];
    ++kept;
  }
  return kept;
}

// Merges two ascending parts of rows with their values from the back into
// new arrays (the used rows, if any, are left in).
void merge_apart(const std::int32_t* base, std::int32_t base_len, const std::int32_t* aug, std::int32_t aug_len,
                      const float* rbase, const float* raug, std::int32_t* ivec, float* rvec) {
  std::int32_t ib = base_len - 1, ia = aug_len - 1;
  for (std::int32_t out = base_len + aug_len - 1; out >= 0; --out) {
    // The largest remaining row goes to the highest free slot. With ib at -1 the base is not read,
    // so an empty base, even a null one, is fine here.
    if (ia >= 0 && (ib < 0 || base[ib] < aug[ia])) {
      ivec[out] = aug[ia];
      rvec[out] = raug[ia--];
    } else {
      ivec[out] = base[ib];
      rvec[out] = rbase[ib--];
    }
  }
}

}  // namespace

// Equal counts mean no stale entries, so the scan is skipped. Otherwise each number is written and
// the slot kept only if its column is live, which saves a branch: columns 2, 5, 7 with 5 used
// become 2, 7 and vec_len 2.
void filter_row_col(IvecP& row) {
  if (row.vec_len == row.nelement) return;
  const std::uint8_t* const used = used_cols();
  std::int32_t* const iv = row.ivec;
  const std::int32_t len = row.vec_len;
  std::int32_t kept = 0;
  for (std::int32_t k = 0; k < len; ++k) {
    const std::int32_t c = iv[k];
    iv[kept] = c;
    kept += used[c] == 0 ? 1 : 0;
  }
  row.vec_len = kept;
}

void resize_row_vec(IvecP& row, std::int32_t nadd) {
  // Stale entries count towards the size here: 6 stored, 2 of them stale, plus 3 new asks for the
  // class of 9, not 7. If the present block suffices, the stale entries stay in it.
  const int c = pool_class(static_cast<std::int64_t>(row.vec_len) + nadd);
  if (c <= row.ipow) return;
  std::int32_t* nb = get_block(c);
  const std::uint8_t* const used = used_cols();
  const std::int32_t* const iv = row.ivec;
  const std::int32_t len = row.vec_len;
  std::int32_t kept = 0;
  for (std::int32_t k = 0; k < len; ++k) {
    const std::int32_t col = iv[k];
    nb[kept] = col;
    kept += used[col] == 0 ? 1 : 0;
  }
  // Returned only after the copy, which reads from it, and with the old ipow, before the new class
  // overwrites it.
  if (row.ivec != nullptr) return_block(row.ivec, row.ipow);
  row.ipow = c;
  row.ivec = nb;
  row.vec_len = row.nelement;
  // The marks and nelement must agree by the time of this call: a column marked used must already
  // have been taken off the row's count.
  if (kept != row.nelement) plain_stop("BAD");
}

std::int32_t merge_list_ir(const std::int32_t* base, std::int32_t base_len, const std::int32_t* aug,
                           std::int32_t aug_len, const float* rbase, const float* raug, std::int32_t* ivec,
                           float* rvec) {
  // Used rows are dropped only after the full merge, so ivec and rvec need room for base_len +
  // aug_len entries even when fewer are kept.
  merge_apart(base, base_len, aug, aug_len, rbase, raug, ivec, rvec);
  return compact_rows(ivec, rvec, base_len + aug_len);
}

void merge_list_ir_base(std::int32_t* base, std::int32_t base_len, const std::int32_t* aug, std::int32_t aug_len,
                        float* rbase, const float* raug) {
  // Going from the back, the write slot is ib + ia + 1, so it cannot overwrite an unread base
  // entry. Base 1, 3, 5 with 3, 4 fills slots 4 down to 1 with 5, 4, 3, 3, and the 1 is already in
  // place.
  std::int32_t ib = base_len - 1, ia = aug_len - 1;
  // Once the augmentation is used up, the rest of the base stays.
  for (std::int32_t out = base_len + aug_len - 1; ia >= 0; --out) {
    if (ib < 0 || base[ib] < aug[ia]) {
      base[out] = aug[ia];
      rbase[out] = raug[ia--];
    } else {
      base[out] = base[ib];
      rbase[out] = rbase[ib--];
    }
  }
}

// Leaves nelement and vec_len alone; the caller sets them afterwards.
void merge_into_base(IvecP& col, RvecP& val, std::int32_t base_len, const std::int32_t* add, std::int32_t nadd,
                     const float* radd) {
  const int c = pool_class(static_cast<std::int64_t>(base_len) + nadd);
  // One class describes both the row block and the value block, so they are always replaced
  // together. The old pair is given back only after the merge has read it.
  if (c > col.ipow) {
    std::int32_t* ni = get_block(c);
    float* nr = get_block_r(c);
    merge_apart(col.ivec, base_len, add, nadd, val.rvec, radd, ni, nr);
    if (col.ivec != nullptr) {
      return_block(col.ivec, col.ipow);
      return_block_r(val.rvec, col.ipow);
    }
    col.ivec = ni;
    val.rvec = nr;
    col.ipow = c;
  } else {
    merge_list_ir_base(col.ivec, base_len, add, nadd, val.rvec, radd);
  }
}

void merge_col_val_vec(IvecP& col, RvecP& val) {
  if (col.ivec_aug == nullptr) {
    if (col.vec_len > 0 && col.vec_len != col.nelement) compact_rows(col.ivec, val.rvec, col.vec_len);
    col.vec_len = col.nelement;
    return;
  }
  // nelement covers both parts, so the live base count is the difference. With nelement 5,
  // nelement_aug 2 and vec_len 4, the base has one stale row to drop before the merge, which
  // expects live rows only.
  if (col.vec_len != col.nelement - col.nelement_aug) col.vec_len = compact_rows(col.ivec, val.rvec, col.vec_len);
  if (col.vec_len_aug != col.nelement_aug)
    col.vec_len_aug = compact_rows(col.ivec_aug, val.rvec_aug, col.vec_len_aug);
  merge_into_base(col, val, col.vec_len, col.ivec_aug, col.vec_len_aug, val.rvec_aug);
  // The blocks go back under ipow2, so this must come before it is reset to -1.
  return_block(col.ivec_aug, col.ipow2);
  return_block_r(val.rvec_aug, col.ipow2);
  col.nelement_aug = 0;
  col.vec_len_aug = 0;
  col.ipow2 = -1;
  col.ivec_aug = nullptr;
  val.rvec_aug = nullptr;
  col.vec_len = col.nelement;
}

void merge_col_val_fill(IvecP& col, const std::int32_t* fill, std::int32_t nfill, RvecP& val, const float* fill_val) {
  // Raised before any fold below, because merge_col_val_vec derives the live base count and the
  // final length from it.
  col.nelement += nfill;
  if (col.ivec_aug == nullptr) {
    col.nelement_aug = nfill;
    col.ipow2 = pool_class(nfill);
    col.ivec_aug = get_block(col.ipow2);
    val.rvec_aug = get_block_r(col.ipow2);
    std::copy(fill, fill + nfill, col.ivec_aug);
    std::copy(fill_val, fill_val + nfill, val.rvec_aug);
  } else {
    // Must run before nelement_aug grows: the comparison detects stale rows only while both counts
    // describe the old augmentation. Dropping them first may also avoid a larger block.
    if (col.vec_len_aug != col.nelement_aug)
      col.vec_len_aug = compact_rows(col.ivec_aug, val.rvec_aug, col.vec_len_aug);
    col.nelement_aug += nfill;
    const int c = pool_class(static_cast<std::int64_t>(col.vec_len_aug) + nfill);
    if (c > col.ipow2) {
      std::int32_t* ni = get_block(c);
      float* nr = get_block_r(c);
      merge_apart(col.ivec_aug, col.vec_len_aug, fill, nfill, val.rvec_aug, fill_val, ni, nr);
      return_block(col.ivec_aug, col.ipow2);
      return_block_r(val.rvec_aug, col.ipow2);
      col.ivec_aug = ni;
      val.rvec_aug = nr;
      col.ipow2 = c;
    } else {
      merge_list_ir_base(col.ivec_aug, col.vec_len_aug, fill, nfill, val.rvec_aug, fill_val);
    }
  }
  col.vec_len_aug = col.nelement_aug;
  // A short augmentation lets small fills merge without touching the base. A first fill of 20 rows
  // stays apart; one of 21 is folded in at once, leaving no augmentation.
  if (col.vec_len_aug > 20) merge_col_val_vec(col, val);
}

}  // namespace hv::hvlu
