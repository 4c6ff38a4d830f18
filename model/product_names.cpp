// Element names of set products.
#include "model/product_names.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/set_tables.h"
#include "sys/token_records.h"

namespace hv {

namespace {

constexpr std::size_t kShort = 12;
constexpr std::size_t kLong = 40;
// Two parts and the separator fill at most 12 characters.
constexpr std::size_t kSeparatorRoom = 11;  // 12 characters less the separator

// Trimmed length, a blank name counting as one character.
std::size_t width_of(std::string_view name) { return std::max<std::size_t>(1, tf_len_trim(name)); }

// The compact name of element n of a set whose name begins with `initial`:
// the tag (the initial and the element number) followed by the name, or by
// the name's rest when the name already begins with the tag.
std::string compact_name(char initial, std::int64_t n, std::string_view name) {
  const std::string name12 = tf_fit(name, kShort);
  std::string tag(1, to_upper_ascii(initial));
  tag += std::to_string(n);
  const std::size_t l1 = tag.size();
  std::string out = tag;
  // With initial 'c' and element 3, "food" gives "C3food", and "C3food" stays as it is instead of
  // becoming "C3C3food".
  if (eq_ic(std::string_view(name12).substr(0, l1), tag)) {
    out += std::string_view(name12).substr(std::min(l1, name12.size()));
  } else {
    out += name12;
  }
  return tf_fit(out, kShort);
}

// Writes the first `n1` characters of `a`, `sep` and the first `n2` of `b`
// into the field `dst`, blank-padded to `len`.
void join_into(std::string& dst, std::size_t len, std::string_view a, std::size_t n1, char sep, std::string_view b,
               std::size_t n2) {
  // `dst` is blanked before the parts are read, so `a` and `b` must not be views into it. `n1` + 1
  // + `n2` must not exceed `len`.
  dst.resize(len);
  char* d = dst.data();
  std::memset(d, ' ', len);
  const std::size_t c1 = std::min(n1, a.size());
  std::memcpy(d, a.data(), c1);
  // Placed by `n1` and not by the length of `a`; a shorter `a` leaves blanks before the separator.
  d[n1] = sep;
  std::memcpy(d + n1 + 1, b.data(), std::min(n2, b.size()));
}

}  // namespace

// Builds the names of a product set from two element lists, in memory when `eltun` is 0 and
// otherwise in the records of that unit. Names too wide to join are shortened first. If shortening
// makes two elements of a set equal, it returns before writing a product name, with `doneok` false
// and the pair described in the problem arguments.
void mgelpr(std::int32_t eltun, std::int64_t /*mmel*/, std::span<std::string> stel, std::string_view stnam1,
            std::string_view stnam2, std::string_view /*stnam3*/, std::int64_t stelt1, std::int64_t stelt2,
            std::int64_t stelt3, std::int64_t size1, std::int64_t size2, bool& doneok, std::string& prbel1,
            std::string& prbel2, std::int64_t& prben1, std::int64_t& prben2, std::int32_t& probsetno,
            std::string& origprobelt1, std::string& origprobelt2, std::string& errmes) {
  CallName cn("MGELPR");
  doneok = false;
  probsetno = 0;
  tf_assign(prbel1, "");
  tf_assign(prbel2, "");
  tf_assign(origprobelt1, "");
  tf_assign(origprobelt2, "");
  prben1 = 0;
  prben2 = 0;
  std::int32_t n1 = 0, n2 = 0;
  // The sizes are narrowed once here because the loops and the duplicate test count in 32 bits.
  hvi8toi4(size1, n1, errmes);
  hvi8toi4(size2, n2, errmes);

  // The names of both sets: from the element tables, or copied from the
  // element file.
  std::vector<std::string> copy;
  try {
    if (eltun != 0) {
      // One array holds both sets, the second directly behind the first. A negative size counts as
      // empty.
      copy.assign(static_cast<std::size_t>(std::max(0, n1) + std::max(0, n2)), std::string(kShort, ' '));
      const auto read_set = [&](std::int64_t start, std::int32_t n, std::size_t skip) {
        for (std::int32_t i = 1; i <= n; ++i) {
          std::int32_t rec = 0;
          hvi8toi4(start + i - 1, rec, errmes);
          mqgtrc(eltun, rec, copy[skip + static_cast<std::size_t>(i - 1)], errmes);
        }
      };
      read_set(stelt1, n1, 0);
      read_set(stelt2, n2, static_cast<std::size_t>(std::max(0, n1)));
    }
  } catch (const std::bad_alloc&) {
    error_stop("MGELPR", errmes, alloc_err_id, 1);
    return;
  }
  const auto name1 = [&](std::int32_t i) -> std::string_view {
    // Both numbers are 1-based, hence the 2: with `stelt1` = 5, element 1 is at index 4.
    const std::string& s = eltun != 0 ? copy[static_cast<std::size_t>(i - 1)]
                                      : stel[static_cast<std::size_t>(stelt1 + i - 2)];
    // A view into the stored string, valid only while that string is left unchanged.
    return std::string_view(s).substr(0, kShort);
  };
  const auto name2 = [&](std::int32_t j) -> std::string_view {
    const std::string& s = eltun != 0 ? copy[static_cast<std::size_t>(std::max(0, n1) + j - 1)]
                                      : stel[static_cast<std::size_t>(stelt2 + j - 2)];
    return std::string_view(s).substr(0, kShort);
  };

  // Widest names and the part widths.
  std::size_t w1 = 0, w2 = 0;
  for (std::int32_t i = 1; i <= n1; ++i) w1 = std::max(w1, width_of(name1(i)));
  for (std::int32_t j = 1; j <= n2; ++j) w2 = std::max(w2, width_of(name2(j)));
  bool short1 = false, short2 = false;
  std::size_t p1 = w1, p2 = w2;
  // Widths 7 and 4 fit as they are. Widths 3 and 12 shorten the second set to 8, and 9 and 4
  // shorten the first to 7. With 8 and 9 both are shortened, to 6 and 5, which fills the 12
  // characters exactly.
  if (w1 + w2 <= kSeparatorRoom) {
  } else if (w1 <= 5) {
    short2 = true;
    p2 = kSeparatorRoom - w1;
  } else if (w2 <= 5) {
    short1 = true;
    p1 = kSeparatorRoom - w2;
  } else {
    short1 = short2 = true;
    p1 = 6;
    p2 = 5;
  }

  // Compact names of the shortened sets, and the clash test on their parts.
  std::vector<std::string> compact1, compact2;
  const auto make_compact = [&](std::vector<std::string>& out, std::string_view stnam, std::int32_t n,
                                const auto& name) {
    const char initial = stnam.empty() ? ' ' : stnam.front();
    try {
      out.reserve(static_cast<std::size_t>(std::max(0, n)));
      for (std::int32_t k = 1; k <= n; ++k) out.push_back(compact_name(initial, k, name(k)));
    } catch (const std::bad_alloc&) {
      error_stop("MGELPR", errmes, alloc_err_id, 1);
    }
  };
  // Looks for two compact names that agree in their first `part` characters, the only ones a
  // product name will show. On a hit it reports the cut names, the original names and the element
  // numbers.
  const auto clash = [&](const std::vector<std::string>& compact, std::size_t part, std::int32_t setno,
                         const auto& name) {
    bool isdup = false;
    std::int32_t d1 = 0, d2 = 0;
    hvcda("first", static_cast<std::int32_t>(compact.size()), compact, static_cast<std::int32_t>(part), true, isdup,
          d1, d2, errmes);
    if (!isdup) return false;
    tf_assign(prbel1, std::string_view(compact[static_cast<std::size_t>(d1 - 1)]).substr(0, part));
    tf_assign(prbel2, std::string_view(compact[static_cast<std::size_t>(d2 - 1)]).substr(0, part));
    tf_assign(origprobelt1, name(d1));
    tf_assign(origprobelt2, name(d2));
    probsetno = setno;
    prben1 = d1;
    prben2 = d2;
    return true;
  };
  // The numbered tags do not rule out a clash: in a set beginning with R, element 1 "1abc" and
  // element 11 "abc" both become "R11abc". A clash in the first set returns before the second is
  // looked at.
  if (short1) {
    make_compact(compact1, stnam1, n1, name1);
    if (clash(compact1, p1, 1, name1)) return;
  }
  if (short2) {
    make_compact(compact2, stnam2, n2, name2);
    if (clash(compact2, p2, 2, name2)) return;
  }

  // The parts of each element and their lengths in a product name.
  const auto part1 = [&](std::int32_t i) {
    return short1 ? std::string_view(compact1[static_cast<std::size_t>(i - 1)]) : name1(i);
  };
  const auto part2 = [&](std::int32_t j) {
    return short2 ? std::string_view(compact2[static_cast<std::size_t>(j - 1)]) : name2(j);
  };
  std::vector<std::size_t> len1(static_cast<std::size_t>(std::max(0, n1))),
      len2(static_cast<std::size_t>(std::max(0, n2)));
  // A part can be shorter than its limit, and the separator then follows it directly, without
  // blanks between.
  for (std::int32_t i = 1; i <= n1; ++i) len1[static_cast<std::size_t>(i - 1)] = std::min(width_of(part1(i)), p1);
  for (std::int32_t j = 1; j <= n2; ++j) len2[static_cast<std::size_t>(j - 1)] = std::min(width_of(part2(j)), p2);

  // Indexed like `stel`, so it needs an element at each position written below. It is filled only
  // when the names are kept in memory.
  std::vector<std::string>& longstel = dxinc3().longstel;
  std::string name(kShort, ' ');
  std::int64_t k = 0;
  // The first set varies fastest. With `n1` = 3, the pair `i` = 2, `j` = 2 has `k` = 4 and goes to
  // element `stelt3` + 4.
  for (std::int32_t j = 1; j <= n2; ++j) {
    const std::string_view b = part2(j), bl = name2(j);
    const std::size_t lb = len2[static_cast<std::size_t>(j - 1)], lbl = width_of(bl);
    for (std::int32_t i = 1; i <= n1; ++i, ++k) {
      const std::size_t la = len1[static_cast<std::size_t>(i - 1)];
      if (eltun != 0) {
        join_into(name, kShort, part1(i), la, '_', b, lb);
        std::int32_t rec = 0;
        hvi8toi4(stelt3 + k, rec, errmes);
        mqptrc(eltun, rec, name, errmes);
      } else {
        const std::size_t pos = static_cast<std::size_t>(stelt3 + k - 1);
        // Written straight into the table the source names are read from, so the product's range
        // must not overlap either source set.
        join_into(stel[pos], kShort, part1(i), la, '_', b, lb);
        const std::string_view al = name1(i);
        // The long name joins the original names, not the shortened ones. At most 12 + 1 + 12 = 25
        // characters are used, so nothing is cut.
        join_into(longstel[pos], kLong, al, width_of(al), '.', bl, lbl);
      }
    }
  }
  // Also reached when a set is empty, in which case no name was written.
  doneok = true;
}

}  // namespace hv
