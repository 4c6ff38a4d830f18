// The shared steps of the typed copies: the empty box, the style word and
// the checked selection.
#include "har/typed_copy.h"

#include "core/textfield.h"

namespace hv::har {

// With counts {3, 0} the box is not empty for acdim 1 and empty for acdim 2. A zero or negative
// acdim looks at no count and gives false, so a scalar is not empty.
bool copy_box_empty(const CopyArgs& a) {
  // Only the counts in use decide (a caller's padding beyond acdim does not).
  const auto n = static_cast<std::size_t>(std::max(a.acdim, 0));
  for (std::size_t d = 0; d < n && d < a.numtousearray.size(); ++d) {
    if (a.numtousearray[d] == 0) return true;
  }
  return false;
}

bool copy_style_gaps(std::string_view routine, std::string_view style) {
  const std::string_view s = tf_trim(style);
  if (s == "gaps") return true;
  if (s == "nogaps") return false;
  // copy_stop must not return, since no value follows it.
  copy_stop(routine, "Invalid Copy Style");
}

void copy_selection(std::string_view routine, const CopyArgs& a, bool gaps, std::vector<mappings>& mapping,
                    std::vector<std::int64_t>& offset) {
  const auto n = static_cast<std::size_t>(a.acdim);
  auto bad_in = [&]() { copy_stop(routine, "Out of Range input Carray"); };
  auto check_pos = [&](std::size_t d, std::int64_t p) {
    // With gaps an element keeps its input position in the output, so the position must fit both
    // arrays.
    if (p < 1 || p > a.dimarray[d]) bad_in();
    if (gaps && p > a.dimoutarray[d]) copy_stop(routine, "Out of range COutarray");
  };
  std::size_t next = 0;
  for (std::size_t d = 0; d < n; ++d) {
    const std::int32_t steps = a.nssmap[d];
    // The count is widened before the sign changes, because the smallest 4-byte integer has no
    // positive counterpart.
    const std::size_t cnt = static_cast<std::size_t>(steps < 0 ? -static_cast<std::int64_t>(steps) : steps);
    // Taking the smaller of next and the size keeps the unsigned subtraction from wrapping.
    if (cnt > a.ssdecn.size() - std::min(next, a.ssdecn.size())) bad_in();
    const std::span<const std::int32_t> ids = a.ssdecn.subspan(next, cnt);
    next += cnt;
    const std::int64_t count = a.numtousearray[d];
    if (steps > 0) {
      for (const std::int32_t id : ids) {
        if (id < 1 || static_cast<std::size_t>(id) > a.ssmpst.size()) bad_in();
      }
      for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t p = a.stposarray[d] + i;
        for (const std::int32_t id : ids) {
          // Maps lie end to end in ssmp. With a map starting at 5, position 2 is looked up at 5 +
          // 2 - 1 = 6, and the result feeds the next map.
          const std::int64_t at = a.ssmpst[static_cast<std::size_t>(id - 1)] + p - 1;  // 1-based in ssmp
          if (at < 1 || at > static_cast<std::int64_t>(a.ssmp.size())) bad_in();
          p = a.ssmp[static_cast<std::size_t>(at - 1)];
        }
        check_pos(d, p);
      }
    } else {
      std::int64_t start = a.stposarray[d];
      for (const std::int32_t id : ids) {
        if (id < 1 || static_cast<std::size_t>(id) > a.ssios.size()) bad_in();
        start += a.ssios[static_cast<std::size_t>(id - 1)];
      }
      if (count > 0) {
        // Offsets shift the whole run, so checking both ends is enough: start 3, offset 4 and
        // count 5 cover 7 to 11.
        check_pos(d, start);
        check_pos(d, start + count - 1);
      }
    }
  }
  // Reached once the selected positions have passed the checks above.
  process_mapping(a.acdim, a.nssmap, a.ssdecn, a.ssmp, a.ssmpst, a.ssios, a.stposarray, a.numtousearray, mapping,
                  offset);
}

}  // namespace hv::har
