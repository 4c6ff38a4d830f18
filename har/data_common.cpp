// Placement fit, header lookup and echo rule of the get and put calls.
#include "har/data_common.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/format.h"
#include "har/header_index.h"
#include "sys/switches.h"

namespace hv {

namespace {

// The stop of a transfer that does not fit; a line naming the header and
// the file on the unit (when it is a file) comes first.
[[noreturn]] void fit_stop(std::string_view routine, std::int32_t unit, std::string_view header,
                           const std::string& what) {
  // An empty file name after trimming means the unit has no file to name, so the line is left out
  // and the stop message stands alone.
  const std::string file(tf_trim(har::unit_file_name(unit)));
  if (!file.empty()) hv_to_out('t', 0, " %% Header \"", shown_name(header), "\" in ", file, ":");
  error_stop(routine, "E-Header \"" + shown_name(header) + "\" " + what, user_err_id);
  // Keeps the noreturn promise should error_stop ever come back; the checks below rely on not
  // continuing past a failed test.
  std::abort();
}

// a * b + c without overflow; the largest value when it would overflow.
std::int64_t mul_add(std::int64_t a, std::int64_t b, std::int64_t c) {
  // Expects a, b and c not negative. The test divides instead of multiplying, so it cannot
  // overflow itself, and a of 0 is tested first to avoid dividing by it. A result already at the
  // largest value stays there when more is added.
  constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
  if (a != 0 && b > (big - c) / a) return big;
  return a * b + c;
}

}  // namespace

std::string shown_name(std::string_view header) { return std::string(tf_trim(header)); }

// Finds the lowest and highest position used in each dimension and adds the highest ones up,
// column-major, to the last array position touched. For a 4 x 3 array, start (2, 1) and count (3,
// 2), the highest positions are 4 and 2, so last goes 1, 4, 8 and fits a size of 12.
void check_placement_fits(std::string_view routine, std::int32_t unit, std::string_view header,
                          std::span<const std::int64_t> dims,
                          std::span<const std::int64_t> start, std::span<const std::int64_t> count,
                          const std::vector<mappings>* maps, std::int64_t first, std::int64_t size,
                          bool check_last) {
  const std::size_t n = dims.size();
  bool empty = false;
  for (std::size_t k = 0; k < n; ++k) {
    if (count[k] < 0) fit_stop(routine, unit, header, "has a negative count in dimension " + std::to_string(k + 1));
    if (count[k] == 0) empty = true;
  }
  // Negative counts in later dimensions have been refused by now, but starts, maps and extents go
  // unchecked, so an empty transfer passes wherever it is placed.
  if (empty) return;  // nothing moves
  if (first < 1) fit_stop(routine, unit, header, "starts at position " + std::to_string(first) + " of the array");
  std::int64_t last = first;
  std::int64_t stride = 1;
  for (std::size_t k = 0; k < n; ++k) {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    const bool mapped = maps != nullptr && k < maps->size() && (*maps)[k].map.has_value();
    if (mapped) {
      const std::vector<std::int64_t>& m = *(*maps)[k].map;
      // Only the first count[k] map entries are used. That count is at least 1 here, so once a
      // short map has been refused the range below is not empty and min_element and max_element
      // can be dereferenced.
      const auto used = static_cast<std::size_t>(std::min<std::int64_t>(count[k], static_cast<std::int64_t>(m.size())));
      if (used < static_cast<std::size_t>(count[k])) {
        fit_stop(routine, unit, header, "has fewer map entries than elements in dimension " + std::to_string(k + 1));
      }
      lo = *std::min_element(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(used));
      hi = *std::max_element(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(used));
    } else {
      lo = start[k];
      hi = start[k] + count[k] - 1;
    }
    if (lo < 1) {
      fit_stop(routine, unit, header,
               "needs position " + std::to_string(lo) + " in dimension " + std::to_string(k + 1));
    }
    // Without check_last the last dimension may run past its extent and is held by the total size
    // alone. A vector with extents 5 and 1 and counts 5 and 2 reaches position 5 + 1 * 5 = 10,
    // which passes for an array of 10 elements.
    if ((k + 1 < n || check_last) && hi > dims[k]) {
      fit_stop(routine, unit, header,
               "needs " + std::to_string(hi) + " in dimension " + std::to_string(k + 1) + ", array extent " +
                   std::to_string(dims[k]));
    }
    // Here hi is at least 1, so hi - 1 is not negative, as mul_add needs. A total too large for 64
    // bits sticks at the largest value and is refused by the size test instead of wrapping round
    // to a small number.
    last = mul_add(hi - 1, stride, last);
    stride = mul_add(stride, std::max<std::int64_t>(dims[k], 1), 0);
  }
  if (last > size) {
    fit_stop(routine, unit, header,
             "needs " + std::to_string(last) + " elements, the array has " + std::to_string(size));
  }
}

void check_transfer_count(std::string_view routine, std::int32_t unit, std::string_view header, std::int64_t stored,
                          std::int64_t transferred) {
  if (stored != transferred) {
    fit_stop(routine, unit, header,
             "holds " + std::to_string(stored) + " values, the read transfers " + std::to_string(transferred));
  }
}

void check_declared_size(std::string_view routine, std::int64_t declared, std::size_t actual) {
  // The sign is tested first because a negative value cast to unsigned would turn into a huge one.
  // An array larger than declared is accepted.
  if (declared < 0 || static_cast<std::uint64_t>(declared) > actual) {
    error_stop(routine,
               "E-Array of " + std::to_string(actual) + " elements, declared " + std::to_string(declared),
               prog_err_id);
    std::abort();
  }
}

std::int32_t caller_string_length(std::string_view routine, std::span<const std::string> array) {
  // Returns before front(), which must not be called on an empty span.
  if (array.empty()) return 0;
  const std::size_t len = array.front().size();
  for (const std::string& s : array) {
    if (s.size() != len) {
      error_stop(routine, "E-Strings of the array differ in length", prog_err_id);
      std::abort();
    }
  }
  // Must come before the cast below, which would otherwise change a length above the 32-bit range.
  if (len > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    error_stop(routine, "E-Strings of the array too long", prog_err_id);
    std::abort();
  }
  return static_cast<std::int32_t>(len);
}

void require_header(std::string_view routine, std::int32_t unit, std::string_view header, char quote) {
  // Trailing blanks are dropped before the lookup, so a blank-padded name finds the same header as
  // the bare one.
  if (file_has_header(unit, str(tf_trim(header)))) return;
  const std::string q(1, quote);
  hv_to_out('t', 0, "\\\\n There is no header " + q + shown_name(header) + q + " on the file.");
  error_stop(routine, "E-HEADER NOT FOUND", user_err_id);
  std::abort();
}

bool echo_switch_on(std::string& errmes) {
  // Five blanks leave room for the longest answer, "local". The answer is trimmed before the
  // comparison, so a padded "off" still matches, and any answer other than "off" counts as on.
  std::string eha(5, ' ');
  hveha(eha, errmes);
  return tf_trim(eha) != "off";
}

bool header_echo_wanted(std::string_view header, std::string& errmes) {
  // A name shorter than two characters cannot begin with "XX" and goes straight to the switch. For
  // an "XX" name the switch is not asked at all.
  if (header.size() >= 2) {
    bool xx = false;
    iccheq(header.substr(0, 2), "XX", xx, errmes);
    if (xx) return false;
  }
  return echo_switch_on(errmes);
}

}  // namespace hv
