// Coefficient values as a GAMS PARAMETER or SCALAR statement.
#include "model/gams_write.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/format.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/header_lists.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/write_sets.h"

namespace hv {
namespace {

constexpr char kName[] = "MGWRIG";

[[noreturn]] void stop_with(std::string& errmes, std::string_view text, std::int32_t cls = prog_err_id) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, cls);
  std::abort();
}

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

// Trimmed, at least one character.
std::string at_least_one(std::string_view text) {
  const std::string_view t = tf_trim(text);
  return t.empty() ? std::string(1, ' ') : std::string(t);
}

}  // namespace

void mgwrig(std::int32_t actun, const GamsValues& v, std::int32_t csdim, std::string_view csname,
            std::span<const std::int32_t> stn, bool report, bool wrsets, std::int32_t mmnst2, std::span<char> setdn,
            bool gmshsa, std::string_view gmdesc, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  if (v.dattp != 'r' && v.dattp != 'd' && v.dattp != 'i') stop_with(errmes, "E-Unexpected DATTP");
  // setdn is indexed by set number, so the caller's mmnst2 must agree with mmnst before any mark
  // is read.
  if (wrsets && mmnst2 != m.mmnst) stop_with(errmes, "E-MMNST2 problem");
  if (wrsets) {
    for (std::int32_t k = 0; k < csdim; ++k) {
      const std::int32_t s = stn[static_cast<std::size_t>(k)];
      if (s < 1) stop_with(errmes, "E-SETNO problem");
      char& mark = setdn[at(s)];
      // A set marked 'n' is written and then marked 'w', so a set that occurs twice among the
      // arguments, or in a later call with the same marks, is written once. Any other mark stops
      // the run.
      if (mark == 'n') {
        mgwseg(actun, s, errmes);
        mark = 'w';
      } else if (mark != 'w') {
        stop_with(errmes, "E-SETDN problem");
      }
    }
  }

  // The opening line.
  std::string name(tf_trim(csname).substr(0, 10));
  if (name.empty()) name = " ";
  std::string line = csdim > 0 ? "PARAMETER " + name : "SCALAR " + name;
  // Built even when gmshsa is false, because the loop also checks that the elements of each set
  // are known. Sets REG and COM give "(REG,COM)". With csdim 0 the bracket stays open, but the
  // text is then not used.
  std::string setlist = "(";
  for (std::int32_t k = 0; k < csdim; ++k) {
    const std::int32_t s = stn[static_cast<std::size_t>(k)];
    if (s < 1) stop_with(errmes, "E-SETNO problem");
    if (m.stelst[at(s)] != 'k') stop_with(errmes, "E-The elements of one of the sets have not been specified");
    setlist += at_least_one(m.stnam[at(s)]);
    setlist += k + 1 < csdim ? "," : ")";
  }
  if (csdim > 0 && gmshsa) line += setlist;
  line += " " + at_least_one(gmdesc) + " /";
  hv_to_out('u', actun, "\\\\n", line, "\\\\n");

  std::array<std::int32_t, 7> size{};
  // Unused dimensions keep size 1, so the same seven-index loop serves a scalar and an array.
  size.fill(1);
  for (std::int32_t k = 0; k < csdim; ++k) size[static_cast<std::size_t>(k)] = m.ssz[at(stn[static_cast<std::size_t>(k)])];
  std::array<std::int64_t, 7> stride{};
  stride[0] = 1;
  // Strides come from the dimensions of the stored array, not from the set sizes, which may be
  // smaller. The first index runs fastest: with dims 4 and 3, element (2,3) is at 1 + 2*4 = 9.
  for (std::size_t k = 1; k < 7; ++k) stride[k] = stride[k - 1] * v.dims[k - 1];
  const Dxinc3& d3 = dxinc3();
  const auto descriptor = fmt::parse_descriptor("( E20.12)");
  std::int64_t written = 0;
  // If one set is empty there is no element to visit, and only the opening and closing lines are
  // written.
  if (std::all_of(size.begin(), size.end(), [](std::int32_t s) { return s > 0; })) {
    std::array<std::int32_t, 7> idx{};
    idx.fill(1);
    for (;;) {
      std::int64_t pos = 0;
      for (std::size_t k = 0; k < 7; ++k) pos += (idx[k] - 1) * stride[k];
      const auto p = static_cast<std::size_t>(pos);
      const double value = v.dattp == 'r' ? static_cast<double>(v.arr[p])
                           : v.dattp == 'd' ? v.darr[p]
                                            : static_cast<double>(v.iarr[p]);
      const bool last = std::equal(idx.begin(), idx.end(), size.begin());
      // Zeros are left out, but if nothing has been written by the last element, that one is
      // written even though it is zero, so the list has an entry. A 2 by 2 array of zeros gives
      // just element (2,2).
      if (value != 0.0 || (last && written == 0)) {
        std::string text;
        for (std::int32_t k = 0; k < csdim; ++k) {
          const auto u = static_cast<std::size_t>(k);
          if (k > 0) text += '.';
          text += '"';
          // stadd holds the 1-based place of a set's first element in stel. With stadd 11 and
          // index 3 the sum is 13, which at() turns into slot 12.
          text += at_least_one(d3.stel[at(m.stadd[at(stn[u])] + idx[u] - 1)]);
          text += '"';
        }
        text += csdim > 0 ? "  " : " ";
        if (!descriptor) stop_with(errmes, "E-INTERNAL WRITE ERROR", int_write_err_id);
        text += fmt::edit_real(value, *descriptor);
        hv_to_out('u', actun, std::string(tf_trim(text)));
        ++written;
      }
      // Steps the indices like an odometer: each one at its limit goes back to 1 and the next is
      // raised. With sizes 2 and 3, (2,1) is followed by (1,2). After (2,3) all seven roll over, k
      // reaches 7 and the loop ends.
      std::size_t k = 0;
      while (k < 7 && idx[k] == size[k]) idx[k++] = 1;
      if (k == 7) break;
      ++idx[k];
    }
  }
  hv_to_out('u', actun, "\\\\n", "/;");
  if (report) rprwhs("w", "r", csdim, size, false, " ", 78, errmes);
}

}  // namespace hv
