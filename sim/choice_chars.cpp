// Component selections to and from choice-character lists.
#include "sim/choice_chars.h"

#include <algorithm>
#include <cstring>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

// Whether the `n` characters from `p` are all alike: each equals the next.
bool uniform(const char* p, std::size_t n) { return n <= 1 || std::memcmp(p, p + 1, n - 1) == 0; }

}  // namespace

void ssltc(char ch1, char ch2, std::span<const std::int32_t> scomp, std::span<const std::int32_t> list,
           std::span<const std::int32_t> ncomp, std::int32_t ncol, std::int32_t nvar, std::int32_t mmlist,
           std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst, std::string& errmes) {
  CallName cn("SSLTC");
  ssltc2(0, ch1, ch2, scomp, list, ncomp, ncol, nvar, mmlist, dchlst, schlst, chlst, errmes);
}

void ssltc2(std::int32_t justspecial, char ch1, char ch2, std::span<const std::int32_t> scomp,
            std::span<const std::int32_t> list, std::span<const std::int32_t> ncomp, std::int32_t ncol,
            std::int32_t nvar, std::int32_t /*mmlist*/, std::int32_t dchlst, std::int32_t schlst,
            std::span<char> chlst, std::string& errmes) {
  CallName cn("SSLTC2");
  tstlei(schlst + ncol - 1, dchlst, "E 1 110", errmes);
  char* const base = chlst.data() + (schlst - 1);
  // Neighbouring columns of one character are filled together; a partly
  // chosen variable is filled with ch2 and then marked.
  const bool fill2 = justspecial != 1;
  std::int64_t runst = 0;  // first column of the pending run
  std::int64_t p = 0;      // columns before the variable
  char runch = ch1;
  auto flush = [&](std::int64_t to) {
    if (to > runst && (runch == ch1 || fill2)) std::memset(base + runst, runch, static_cast<std::size_t>(to - runst));
    runst = to;
  };
  std::size_t k = 0;  // next list entry
  for (std::size_t i = 0; i < static_cast<std::size_t>(nvar); ++i) {
    const std::int32_t n = ncomp[i];
    const std::int32_t s = scomp[i];
    const char ch = s == n ? ch1 : ch2;
    if (ch != runch) {
      flush(p);
      runch = ch;
    }
    p += n;
    if (s != n && s > 0) {
      flush(p);
      for (std::int32_t j = 0; j < s; ++j, ++k) base[p - n - 1 + list[k]] = ch1;
    }
  }
  flush(p);
  // Columns of the list beyond the variables' own.
  if (fill2 && ncol > p) std::memset(base + p, ch2, static_cast<std::size_t>(ncol - p));
}

void ssctl(char ch1, std::int32_t /*dchlst*/, std::int32_t schlst, std::span<const char> chlst, std::int32_t nvar,
           std::span<const std::int32_t> ncomp, std::int32_t /*dscomp*/, std::int32_t scskip,
           std::span<const std::int32_t> scomp, std::int32_t dslist, std::string_view dslnam, std::int32_t slskip,
           std::span<std::int32_t> slist, std::int32_t& tslist, std::string& errmes) {
  CallName cn("SSCTL");
  tslist = 0;
  const char* p = chlst.data() + (schlst - 1);
  for (std::size_t i = 0; i < static_cast<std::size_t>(nvar); ++i) {
    const std::int32_t n = ncomp[i];
    if (n <= 0) continue;
    const auto len = static_cast<std::size_t>(n);
    const char first = p[0];
    // All characters alike: the first differing one is found without
    // looking at each character twice.
    const bool same = uniform(p, len);
    std::int32_t count = 0;
    if (same) {
      count = first == ch1 ? n : 0;
    } else {
      for (std::int32_t j = 1; j <= n; ++j) {
        if (p[j - 1] != ch1) continue;
        ++tslist;
        incpar(slskip + tslist, dslist, dslnam, errmes);
        slist[static_cast<std::size_t>(slskip + tslist - 1)] = j;
        ++count;
      }
    }
    if (count != scomp[static_cast<std::size_t>(scskip) + i]) {
      std::string msg = errmes;
      tf_set_message(msg, "E-Count mismatch");
      error_stop("SSCTL", msg, prog_err_id);
    }
    p += len;
  }
}

}  // namespace hv
