// Dimension-size texts joined by "x".
#include "har/size_text.h"

#include <array>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

// The text rule shared by the three working routines; `routine` names the
// stops. Sizes of 4-byte callers go through the 4-byte converter, so that
// its stops name it.
void size_text(const char* routine, std::int32_t& acdim, std::span<const std::int64_t> sizes, bool eight_byte,
               std::string& chr, std::int32_t& lchar, std::string& errmes) {
  // Sizes 2, 1, 1, 6, 1 move the count to 1 and then to 4, so inner ones stay and trailing ones
  // are dropped. A negative size does not move the count.
  if (acdim < 0) {
    acdim = 0;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
      if (sizes[k] == 0 || sizes[k] > 1) acdim = static_cast<std::int32_t>(k + 1);
    }
  }
  // This covers a count passed as 0 as well as one just found to be 0; the loop below would leave
  // the text empty for either.
  if (acdim == 0) {
    tf_assign(chr, "1");
    lchar = 1;
    acdim = 1;
    return;
  }
  // The text is built apart from `chr`, which is written only at the end, so the error returns
  // leave `chr` and `lchar` unchanged.
  const std::int32_t room = static_cast<std::int32_t>(chr.size());
  std::string text;
  for (std::int32_t k = 1; k <= acdim; ++k) {
    const std::int32_t used = static_cast<std::int32_t>(text.size());
    if (k > 1) {
      // There is no place left for the "x": in a field of four, 1000 fills it before the second
      // size is reached.
      if (used >= room) {
        tf_set_message(errmes, "E-CHAR is not long enough (case 1)");
        error_stop(routine, errmes, prog_err_id);
        return;
      }
      text += 'x';
    }
    const std::int32_t left = room - static_cast<std::int32_t>(text.size());
    if (left <= 0) {
      tf_set_message(errmes, "E-CHAR is not long enough (case 2)");
      error_stop(routine, errmes, prog_err_id);
      return;
    }
    // The converter gets exactly the room that is left, so it detects a number that is too long.
    // With 100 and 100 in six characters, "100x" leaves two for three digits.
    std::string digits(static_cast<std::size_t>(left), ' ');
    std::int32_t len = 0;
    const std::int64_t size = sizes[static_cast<std::size_t>(k - 1)];
    if (eight_byte) {
      hvpi8tc(size, false, digits, len, errmes);
    } else {
      // Narrowing loses nothing, because the callers that pass false fill `sizes` from 4-byte
      // values or with 1.
      hvpitc(static_cast<std::int32_t>(size), digits, len, errmes);
    }
    text.append(digits, 0, static_cast<std::size_t>(len));
  }
  tf_assign(chr, text);
  lchar = static_cast<std::int32_t>(text.size());
}

}  // namespace

void hvcxsz2(std::int32_t& acdim, std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4,
             std::int32_t d5, std::int32_t d6, std::int32_t d7, std::string& chr, std::int32_t& lchar,
             std::string& errmes) {
  CallName cn("HVCXSZ2");
  // The array below holds seven sizes and the shared routine indexes it by `acdim`, so a larger
  // count must not get past here. A negative one may: it asks for the count.
  if (acdim > 7) {
    tf_set_message(errmes, "E-Cannot handle ACDIM>7. Use HVCXSZ3 instead?");
    error_stop("HVCXSZ2", errmes, prog_err_id);
    return;
  }
  const std::array<std::int64_t, 7> sizes{d1, d2, d3, d4, d5, d6, d7};
  size_text("HVCXSZ2", acdim, sizes, false, chr, lchar, errmes);
}

void hvcxsz(std::int32_t acdim, std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4, std::int32_t d5,
            std::int32_t d6, std::int32_t d7, std::string& chr, std::int32_t& lchar, std::string& errmes) {
  CallName cn("HVCXSZ");
  if (acdim > 7) {
    tf_set_message(errmes, "E-Cannot handle ACDIM>7. Use HVCXSZ3 instead?");
    error_stop("HVCXSZ", errmes, prog_err_id);
    return;
  }
  // Unlike the other entry points, this one refuses a negative count, since it takes `acdim` by
  // value and could not hand the result back.
  if (acdim < 0) {
    tf_set_message(errmes, "E-ACDIM is out of range");
    error_stop("HVCXSZ", errmes, prog_err_id);
    return;
  }
  std::array<std::int32_t, 7> d{d1, d2, d3, d4, d5, d6, d7};
  // Sizes past the count are replaced by 1, so whatever the caller passed there has no effect. The
  // loop relies on the checks above having limited `acdim` to 0 to 7.
  for (std::size_t k = static_cast<std::size_t>(acdim); k < 7; ++k) d[k] = 1;
  std::int32_t count = acdim;  // the caller's count keeps its value
  hvcxsz2(count, d[0], d[1], d[2], d[3], d[4], d[5], d[6], chr, lchar, errmes);
}

void hvcxsz3(std::int32_t& acdim, std::int32_t dimsizearray, std::span<const std::int32_t> sizearray,
             std::string& chr, std::int32_t& lchar, std::string& errmes) {
  CallName cn("HVCXSZ3");
  // The stated length is trusted only up to the span's real length, and a negative one counts as
  // 0.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(dimsizearray, 0)), sizearray.size());
  std::vector<std::int64_t> sizes(sizearray.begin(), sizearray.begin() + static_cast<std::ptrdiff_t>(n));
  // A count beyond the sizes given is filled up with ones: 4 with sizes 3 and 5 gives 3x5x1x1.
  if (acdim > static_cast<std::int32_t>(n)) sizes.resize(static_cast<std::size_t>(acdim), 1);
  size_text("HVCXSZ3", acdim, sizes, false, chr, lchar, errmes);
}

void hvcxsz2i8(std::int32_t& acdim, std::span<const std::int64_t> dimarray, std::string& chr, std::int32_t& lchar,
               std::string& errmes) {
  CallName cn("HVCXSZ2I8");
  std::array<std::int64_t, 15> sizes;
  sizes.fill(1);
  for (std::size_t k = 0; k < 15 && k < dimarray.size(); ++k) sizes[k] = dimarray[k];
  // A count above 15 is lowered without a stop, and the caller sees the 15.
  if (acdim > 15) acdim = 15;
  size_text("HVCXSZ2I8", acdim, sizes, true, chr, lchar, errmes);
}

}  // namespace hv
