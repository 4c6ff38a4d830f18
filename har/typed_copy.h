// The typed copy of a section of one array into another, with subset maps
// or offsets per dimension and one of two styles: "gaps" puts each value
// at its own position in a target laid out like the source, "nogaps" packs
// the values one after another. Each member of the family (source type X,
// target type Y) supplies its routine name and its value conversion.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "core/stop.h"
#include "har/alloc_guard.h"
#include "har/array_view.h"
#include "har/copy_checks.h"
#include "har/indexer.h"

namespace hv {

// The argument list shared by every copy member.
struct CopyArgs {
  std::int32_t acdim = 0;
  std::string_view copystyle;
  std::span<const std::int32_t> nssmap;
  std::span<const std::int32_t> ssdecn;
  std::span<const std::int64_t> ssmp;
  std::span<const std::int64_t> ssmpst;
  std::span<const std::int64_t> ssios;
  std::span<const std::int64_t> numtousearray;
  std::span<const std::int64_t> dimarray;
  std::span<const std::int64_t> stposarray;
  std::span<const std::int64_t> dimoutarray;
  std::int64_t sizeoutarray = 0;
  std::int64_t stposoutarray = 1;
};

namespace har {

[[noreturn]] inline void copy_stop(std::string_view routine, std::string_view message) {
  error_stop(routine, message, prog_err_id);
  std::abort();
}

// Whether the section of the counts in use is empty.
bool copy_box_empty(const CopyArgs& a);
// The style word: true for "gaps", false for "nogaps" (trailing blanks
// ignored, case kept); anything else stops under `routine`.
bool copy_style_gaps(std::string_view routine, std::string_view style);
// The start positions and element maps of the selection, every subset
// identifier, map entry and resulting position checked first against the
// subset tables, the source extents and, in the "gaps" style, the target
// extents (stops under `routine`).
void copy_selection(std::string_view routine, const CopyArgs& a, bool gaps, std::vector<mappings>& mapping,
                    std::vector<std::int64_t>& offset);

template <class X, class Y, class Conv>
void copy_typed_body(std::string_view routine, const CopyArgs& a, array_view<const X> array, array_view<Y> outarray,
                     Conv conv) {
  if (copy_box_empty(a)) return;
  const bool gaps = copy_style_gaps(routine, a.copystyle);
  test_copy_input(a.acdim, gaps, a.nssmap, a.stposarray, a.dimarray, a.numtousearray, a.dimoutarray,
                  a.stposoutarray, a.sizeoutarray);
  std::int32_t nmemcont = determine_mem_cont_dim(a.acdim, a.numtousearray, a.dimarray, a.nssmap, a.stposarray);
  std::vector<mappings> mapping;
  std::vector<std::int64_t> offset;
  copy_selection(routine, a, gaps, mapping, offset);
  const auto n = static_cast<std::size_t>(a.acdim);
  const auto counts = a.numtousearray.first(n);
  indexer* index = nullptr;
  indexer_init(index, a.dimarray.first(n), offset, counts, &mapping);
  const std::int64_t outoffs = a.stposoutarray - 1;
  auto move_run = [&](std::int64_t from, std::int64_t to, std::int64_t cnt) {
    if (!array.covers(from, cnt)) copy_stop(routine, "Out of Range input Carray");
    if (!outarray.covers(to, cnt)) copy_stop(routine, "OutArray to small for Ccopy");
    for (std::int64_t j = 0; j < cnt; ++j) outarray(to + j) = conv(array(from + j));
  };
  if (!gaps) {
    std::int64_t ncont = 1;
    for (std::int32_t d = 0; d < nmemcont; ++d) ncont *= counts[static_cast<std::size_t>(d)];
    std::int64_t icount = 0;
    while (!index->at_end) {
      move_run(index->offset, outoffs + icount + 1, ncont);
      icount += ncont;
      indexer_step(*index, nmemcont + 1);
    }
  } else {
    std::int32_t nmemcontout = 0;
    for (std::size_t d = 0; d < n; ++d) {
      if (a.dimoutarray[d] != counts[d] || a.nssmap[d] != 0) break;
      ++nmemcontout;
    }
    nmemcont = std::min(nmemcont, nmemcontout);
    std::int64_t ncont = 1;
    for (std::int32_t d = 0; d < nmemcont; ++d) ncont *= counts[static_cast<std::size_t>(d)];
    indexer* outindex = nullptr;
    indexer_init(outindex, a.dimoutarray.first(n), offset, counts, &mapping);
    while (!index->at_end && !outindex->at_end) {
      move_run(index->offset, outoffs + outindex->offset, ncont);
      indexer_step(*index, nmemcont + 1);
      indexer_step(*outindex, nmemcont + 1);
    }
    const bool apart = index->at_end != outindex->at_end;
    indexer_release(outindex);
    if (apart) {
      indexer_release(index);
      copy_stop(routine, "Only one iterator finshed");
    }
  }
  indexer_release(index);
}

// The copy of one member: `routine` names it in every stop.
template <class X, class Y, class Conv>
void copy_typed(std::string_view routine, const CopyArgs& a, array_view<const X> array, array_view<Y> outarray,
                Conv conv) {
  with_alloc_guard(routine, [&] { copy_typed_body(routine, a, array, outarray, conv); });
}

}  // namespace har
}  // namespace hv
