// Test support: the results of a simulation in its Solution file.
#include "sim_results.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "core/textfield.h"
#include "har/coef_headers.h"
#include "har/data_put.h"
#include "sim/component_lists.h"

namespace hv::simres {

namespace {

std::int32_t n_of(std::size_t n) { return static_cast<std::int32_t>(n); }

void reals(std::int32_t unit, const std::string& header, const std::vector<float>& v, const char* lname,
           std::string& errmes) {
  // An empty vector is stood in for by a single zero, so the array passed on has one element,
  // while the count taken from v stays 0.
  const std::vector<float> room = v.empty() ? std::vector<float>{0.0f} : v;
  putrv(unit, header, room, n_of(room.size()), 1, n_of(v.size()), 1, lname, errmes);
}

void ints(std::int32_t unit, const std::string& header, const std::vector<std::int32_t>& v, const char* lname,
          std::string& errmes) {
  const std::vector<std::int32_t> room = v.empty() ? std::vector<std::int32_t>{0} : v;
  putiv(unit, header, room, n_of(room.size()), 1, n_of(v.size()), 1, lname, errmes);
}

// The three headers of group `g`, holding the subtotals `group`.
void write_group(std::int32_t unit, std::int32_t g, std::span<const Subtotal> group, std::int32_t t,
                 std::string& errmes) {
  char digits[8];
  // The remainder keeps the number to three digits, so that with the suffix the header name has
  // four characters: group 12 gives 012S, 012C and 012L.
  std::snprintf(digits, sizeof digits, "%03d", g % 1000);
  const std::string s = std::string(digits) + "S", c = std::string(digits) + "C", l = std::string(digits) + "L";
  // A lone subtotal takes two headers, not three: its list travels inside the C header together
  // with the counts, so no L header is written.
  if (group.size() == 1) {
    const Subtotal& st = group.front();
    reals(unit, s, st.values, "Subtotal solution", errmes);
    const std::vector<std::int32_t> list = st.list.empty() ? std::vector<std::int32_t>{0} : st.list;
    wrptr(unit, c, "ha", "Shocked components of the subtotal", n_of(st.counts.size()), n_of(st.counts.size()),
          st.counts, n_of(st.list.size()), n_of(list.size()), list, errmes);
    return;
  }
  // Column after column: one subtotal each.
  const std::int32_t m = n_of(group.size());
  // The first subtotal sets the row count for the whole matrix, so the others in the group must
  // have equally many counts. The values need t per subtotal in the same way: with t = 3, the
  // second subtotal starts at index 3.
  const std::int32_t b = n_of(group.front().counts.size());
  std::vector<float> values;
  std::vector<std::int32_t> counts, lists;
  for (const Subtotal& st : group) {
    values.insert(values.end(), st.values.begin(), st.values.end());
    counts.insert(counts.end(), st.counts.begin(), st.counts.end());
    lists.insert(lists.end(), st.list.begin(), st.list.end());
  }
  if (values.empty()) values.push_back(0.0f);
  if (counts.empty()) counts.push_back(0);
  // A real array with a coefficient name: the Header Array type "RE".
  const std::vector<std::int64_t> dims = {t, m, 1, 1, 1, 1, 1}, start(7, 1);
  put7re(unit, s, array_view<float>(values.data(), values.size()), dims, start, dims, false, false, 2, "subtot",
         true, 0, {}, {}, {}, {}, 0, "", 12, "Subtotal solutions", false, errmes);
  // The declared first dimension is at least 1 even when b is 0, matching the zero pushed into the
  // empty counts.
  putim(unit, c, counts, std::max(b, 1), m, b, m, "Shocked components of the subtotals", errmes);
  // The lists may differ in length and carry no separators here; STNL gives the lengths. Lengths
  // 2, 0 and 3 make five entries, the last three belonging to the third subtotal.
  ints(unit, l, lists, "LIST for Shocked components of the subtotals", errmes);
}

}  // namespace

void write_results(std::int32_t unit, const Results& r, std::string& errmes) {
  const std::int32_t t = n_of(r.cums.size());
  reals(unit, "CUMS", r.cums, "Cumulative solution (cum-retained endogenous components only)", errmes);
  if (!r.lvok.empty()) {
    std::vector<std::string> yn;
    for (char c : r.lvok) yn.emplace_back(1, c);
    putcv(unit, "LVOK", yn, n_of(yn.size()), 1, n_of(yn.size()), 1, "Levels results available (y/n)", errmes);
    reals(unit, "LEVB", r.levb, "Levels before the simulation", errmes);
    reals(unit, "LEVA", r.leva, "Levels after the simulation", errmes);
  }
  const std::int32_t s = n_of(r.subtotals.size());
  // Without subtotals the file ends here, with no STLS or NS1A header.
  if (s == 0) return;
  ints(unit, "STLS", {s, t}, "Number of subtotals and of cumulatively-retained components", errmes);
  std::vector<std::string> desc;
  for (const Subtotal& st : r.subtotals) desc.push_back(tf_fit(st.description, 77));
  putcv(unit, "STDS", desc, s, 1, s, 77, "Subtotal descriptions", errmes);
  // A group size of 0 or less becomes 1; otherwise the loop below would not advance.
  const std::int32_t per = std::max(r.per_group, 1);
  ints(unit, "NS1A", {per}, "Subtotals in one group of headers", errmes);
  std::vector<std::int32_t> stnl;
  for (const Subtotal& st : r.subtotals) stnl.push_back(n_of(st.list.size()));
  if (s > 1) ints(unit, "STNL", stnl, "Entries of the shocked list of each subtotal", errmes);
  const std::span<const Subtotal> all(r.subtotals);
  // Five subtotals with per = 2 give groups starting at 0, 2 and 4; the last holds min(2, 1) = 1
  // and so takes the vector form.
  for (std::int32_t first = 0, g = 1; first < s; first += per, ++g)
    write_group(unit, g, all.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(std::min(per, s - first))),
                t, errmes);
}

}  // namespace hv::simres
