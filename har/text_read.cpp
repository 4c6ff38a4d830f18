// Reading an array or a section of one from a text data file or the
// terminal: entry checks, the read path and the order question.
#include "har/text_read.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/array_pos.h"
#include "har/array_statements.h"
#include "har/header_lists.h"
#include "har/text_values.h"
#include "har/text_write.h"
#include "sys/inquire.h"
#include "sys/prompts.h"

namespace hv {
namespace {

// Moves one array, or a rectangular section of it, between a text file or the terminal and memory.
// `rwrictx` checks its arguments and copies the position data into 15-entry locals; a write then
// goes to `rwrictx_write`, while a read lets `txphmd2` settle the sizes and `rdricvtx` take the
// values. Those values land straight in the caller's array, or in a work vector that is scattered
// afterwards over the section, index 1 fastest. The order matters: sizes must be final before the
// fit is checked, and the fit must be checked before a value is stored.
constexpr std::string_view kBreak = "\\\\n";
constexpr char kName[] = "RWRICTX";

// Callers return right after this, so no path here relies on `error_stop` not coming back.
void stop_prog(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
}

}  // namespace

// The message lines of a section that does not fit the array.
void rwrictx_too_small_lines() {
  hv_to_out('t', 0, kBreak, " %% The array in subroutine 'RWRICTX' is not large ", kBreak,
            "  enough to complete this read/write.");
  hv_to_out('t', 0, kBreak, " For this to succeed, at least one of its dimensions would need to be increased.");
  hv_to_out('t', 0, "    [Is the amount of data on the file as expected?]");
}

// A vector (`rqdim` 1 or less) skips the question and keeps "col". The chosen style overwrites
// just the first three characters of `dftopt`, so options behind them survive.
void txortr(std::int32_t rqdim, std::string& dftopt, std::string& errmes) {
  CallName cn("TXORTR");
  std::string style = "col";
  if (rqdim > 1) {
    hv_to_out('t', 0, kBreak,
              " Are you going to input the data in row order [R]   (the default)                       or in "
              "column order     [c] ?");
    // The answer starts as a blank, and a blank counts as "r", which is how the default becomes
    // row order.
    std::string answer(1, ' ');
    ansck(answer, "rc ", errmes);
    style = answer == "r" || answer == " " ? "row" : "col";
  }
  if (dftopt.size() < 3) dftopt.resize(3, ' ');
  dftopt.replace(0, 3, style);
}

void rwrictx(std::string_view acttp, std::int32_t actun, bool knosz, bool fixdim, std::int32_t csdim,
             bool readwritedirectly, std::span<const std::int64_t> dimarray,
             std::span<const std::int64_t> stposarray, std::span<std::int64_t> hmtoreadorwritearray,
             bool usesinglearray, std::int64_t sizesinglearray, std::span<float> singlearray, bool usedoublearray,
             std::int64_t sizedoublearray, std::span<double> doublearray, bool useintarray,
             std::int64_t sizeintarray, std::span<std::int32_t> intarray, bool usechararray,
             std::int64_t sizechararray, std::span<char> chararray, std::int32_t lenstringsinmemory,
             std::int32_t charstpos, std::int32_t lenstringstoreadorwrite, std::string& dftopt,
             std::string_view datsep, bool solnfl, std::int32_t mcprow, bool neltx, bool usesei,
             std::string_view csname, std::span<const std::int32_t> setnoarray,
             std::span<const std::int64_t> eltnoarray, std::int32_t mmnst,
             std::span<const std::string> stnm, std::string_view stelst, std::span<const std::int64_t> elad,
             std::int32_t /*lenstringsinstel*/, std::int64_t mmel, std::span<const std::string> stel,
             bool report, bool& doneok, bool wrhdln, std::string_view wrhead, std::string_view wrlnm,
             std::string& errmes) {
  // 1.
  CallName cn(kName);
  // 2.
  const int nhere = static_cast<int>(usesinglearray) + static_cast<int>(usedoublearray) +
                    static_cast<int>(useintarray) + static_cast<int>(usechararray);
  // Later branches test the four flags in different orders. With both the single and integer flags
  // set, for example, `dtype` would be 'i' while the scatter loop stored floats, so anything but
  // one flag stops here.
  if (nhere != 1) {
    hv_to_out('t', 0, "NHERE=", std::to_string(nhere));
    stop_prog(errmes, "E-Problem with logicals");
    return;
  }
  // 3.
  doneok = true;
  // Both real kinds share the type 'r'; the width matters only when values are stored.
  const char dtype = useintarray ? 'i' : usechararray ? 'c' : 'r';
  // 4.
  if (actun >= 1) {
    bool attached = false;
    hvflatun(actun, true, "internal", attached, errmes);
  }
  std::array<std::int64_t, 15> dims, start, count;
  // Short `dimarray` and `stposarray` are padded with 1, which leaves products and positions
  // unchanged. The counts are indexed without such a test, so `hmtoreadorwritearray` must have 15
  // entries.
  for (std::size_t k = 0; k < 15; ++k) {
    dims[k] = k < dimarray.size() ? dimarray[k] : 1;
    start[k] = k < stposarray.size() ? stposarray[k] : 1;
    count[k] = hmtoreadorwritearray[k];
  }
  // 5.
  std::array<std::int64_t, 15> mult;
  hvcmultarr(15, dims, mult, errmes);
  if (starts_with(errmes, "E")) {
    error_stop(kName, errmes, user_err_id);
    return;
  }
  // 6.
  const char dir = acttp.empty() ? ' ' : acttp.front();
  const bool iswrite = dir == 'w';
  if (iswrite) {
    rwrictx_check_write_style(actun, dftopt, errmes);
  } else if (dir != 'r') {
    stop_prog(errmes, "E-Unexpected ACTTP");
    return;
  }
  // A write knows its sizes from the caller whatever `knosz` says; a read knows them only when
  // `knosz` is set.
  const bool knowsz = iswrite || knosz;
  // 7.
  std::array<std::int32_t, 15> orsz;
  orsz.fill(1);
  if (knowsz) {
    for (std::size_t k = 0; k < 15; ++k) hvi8toi4(count[k], orsz[k], errmes);
  }
  // 8.
  if (!readwritedirectly) {
    // Start positions take part in addressing a section, so they must be at least 1. With
    // `readwritedirectly` the read fills from element 1 and does not address through them.
    for (std::size_t k = 0; k < 15; ++k) {
      if (start[k] < 1) {
        hv_to_out('t', 0, "StposArray(", std::to_string(k + 1), ")=", std::to_string(start[k]));
        stop_prog(errmes, "E-Start pos error");
        return;
      }
    }
  }
  // 9.
  std::int32_t mmel4 = 0;
  hvi8toi4(mmel, mmel4, errmes);
  std::vector<std::int32_t> elad4(elad.size());
  for (std::size_t k = 0; k < elad.size(); ++k) hvi8toi4(elad[k], elad4[k], errmes);
  // Everything above serves both directions; the write path ends here and the rest is reading.
  if (iswrite) {
    rwrictx_write(actun, fixdim, csdim, readwritedirectly, dims, start, count, orsz, usesinglearray, sizesinglearray,
                  singlearray, usedoublearray, sizedoublearray, doublearray, useintarray, sizeintarray, intarray,
                  usechararray, sizechararray, chararray, lenstringsinmemory, charstpos, lenstringstoreadorwrite,
                  dftopt, datsep, solnfl, mcprow, neltx, usesei, csname, setnoarray, eltnoarray, mmnst, stnm, stelst,
                  elad4, mmel4, elad, mmel, stel, report, doneok, wrhdln, wrhead, wrlnm, errmes);
    return;
  }

  // 10.
  bool isrd = false, iswr = false, isterm = false, perfm = false;
  std::array<std::int32_t, 15> rqsz, rqmap;
  rqsz.fill(1);
  rqmap.fill(0);
  std::int32_t rqdim = 0, lenonfile = 0;
  txphmd2("r", actun, dtype, knowsz, fixdim, dftopt, datsep, solnfl, false, orsz, isrd, iswr, isterm, rqsz, rqdim,
          rqmap, lenonfile, usesei, perfm, doneok, wrhdln, wrhead, wrlnm, errmes);
  // Leaving here keeps the caller's counts as they were, since they are replaced only in the next
  // step.
  if (!doneok) return;
  // 11. Sizes not known come from the file; whether the section is whole
  // is decided on the sizes that are read.
  if (!knowsz) {
    // The sizes go to the local counts and back to the caller together. This must come before
    // `whole`, `nvals` and `last`, which are computed from `count`.
    for (std::size_t k = 0; k < 15; ++k) count[k] = hmtoreadorwritearray[k] = rqsz[k];
  }
  // With dimensions 3 x 4, counts 3 x 4 from (1,1) are whole, while counts 3 x 2 are not. Only the
  // first `csdim` dimensions are compared, and a negative `csdim` is clamped before the cast to an
  // unsigned type.
  bool whole = true;
  for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(csdim, 0)) && k < 15; ++k) {
    whole = whole && count[k] == dims[k] && start[k] == 1;
  }
  // When the sizes came from the file, even a whole array goes through the work vector, unless
  // `readwritedirectly` is set.
  const bool direct = readwritedirectly || (knowsz && whole && perfm);
  // 12.
  if (isterm) txortr(rqdim, dftopt, errmes);
  // 13.
  std::int64_t nvals = 1;
  for (std::size_t k = 0; k < 15; ++k) nvals *= count[k];
  // 14.
  std::array<std::int64_t, 15> last;
  // Inclusive end positions: start 2 with count 3 ends at 4. A count of 0 ends one before its
  // start.
  for (std::size_t k = 0; k < 15; ++k) last[k] = start[k] + count[k] - 1;
  if (!readwritedirectly) {
    // Each dimension must fit, not just the total: 4 x 3 values have the same count as a 3 x 4
    // array, yet index 1 would run to 4 and spill into the next column.
    for (std::size_t k = 0; k < 15; ++k) {
      if (last[k] > dims[k]) {
        hv_to_out('t', 0, "I=", std::to_string(k + 1));
        hv_to_out('t', 0, "EndPosArray(i)=", std::to_string(last[k]), ", DimArray(i)=", std::to_string(dims[k]));
        rwrictx_too_small_lines();
        doneok = false;
        return;
      }
    }
  } else {
    // Straight into the array from its first element: the values must fit.
    std::int64_t room = 1;
    // Here only the total counts, so the 4 x 3 values refused above would be accepted for a 3 x 4
    // array.
    for (std::size_t k = 0; k < 15; ++k) room *= dims[k];
    if (nvals > room) {
      rwrictx_too_small_lines();
      doneok = false;
      return;
    }
  }
  const std::int32_t lread = lenstringstoreadorwrite;
  // 15.
  if (direct) {
    rdricvtx(actun, dftopt, rqsz, rqdim, usesinglearray, sizesinglearray, singlearray, usedoublearray,
             sizedoublearray, doublearray, useintarray, sizeintarray, intarray, usechararray, sizechararray,
             lenstringsinmemory, charstpos, lread, doneok, errmes, chararray);
    if (!doneok) return;
  } else {
    // 16.
    const std::size_t n = static_cast<std::size_t>(nvals);
    // The vectors of the unused kinds get one dummy element. Strings are packed `lread` characters
    // apart, which is why the call below passes that length as the memory length and 1 as the
    // start character.
    std::vector<float> ws(usesinglearray ? n : 1);
    std::vector<double> wd(usedoublearray ? n : 1);
    std::vector<std::int32_t> wi(useintarray ? n : 1);
    std::vector<char> wc(usechararray ? n * static_cast<std::size_t>(std::max(lread, 0)) : 1, ' ');
    rdricvtx(actun, dftopt, rqsz, rqdim, usesinglearray, static_cast<std::int64_t>(ws.size()), ws, usedoublearray,
             static_cast<std::int64_t>(wd.size()), wd, useintarray, static_cast<std::int64_t>(wi.size()), wi,
             usechararray, static_cast<std::int64_t>(wc.size()), std::max(lread, 1), 1, lread, doneok, errmes, wc);
    // A failed read ends before the scatter, so on this path the caller's array has not been
    // touched.
    if (!doneok) return;
    // 17.
    if (csdim > 10) {
      stop_prog(errmes, "E-Not implemented for CSDIM>10");
      return;
    }
    const bool check = hvbas1().checkwithhvarrpos;
    std::array<std::int64_t, 15> apos;
    apos.fill(1);
    for (std::size_t k = 0; k < 10; ++k) apos[k] = start[k];
    std::array<std::int64_t, 16> base{};
    for (std::int32_t k = 10; k >= 1; --k) hvcbpbase(k, 10, apos, mult, base);
    std::int64_t counter = 0;
    for (std::int64_t w = 1; w <= nvals; ++w) {
      // In a whole array the walk order equals the storage order, so a counter is enough.
      // Otherwise `base[1]` holds the offset of all indices but the first: in a 3 x 4 array,
      // element (2,3) has base 6 and position 6 + 2 = 8.
      std::int64_t pos = whole ? ++counter : base[1] + apos[0];
      // 18.
      if (check) {
        // The optional cross-check computes the position a second way and stops before the store
        // if the two differ.
        std::int64_t x = 0;
        hvarrposi8(10, 15, apos, dims, x, errmes);
        if (x != pos) {
          for (std::size_t k = 0; k < 8; k += 2) {
            hv_to_out('t', 0, "APOS(", std::to_string(k + 1), ",", std::to_string(k + 2), ")=",
                      std::to_string(apos[k]), " ", std::to_string(apos[k + 1]));
          }
          hv_to_out('t', 0, "ArrPos,X=", std::to_string(pos), " ", std::to_string(x));
          stop_prog(errmes, "E-ArrPos/X error [2]");
          return;
        }
      }
      const auto at = static_cast<std::size_t>(pos - 1);
      const auto from = static_cast<std::size_t>(w - 1);
      if (usesinglearray) {
        singlearray[at] = ws[from];
      } else if (usedoublearray) {
        doublearray[at] = wd[from];
      } else if (useintarray) {
        intarray[at] = wi[from];
      } else {
        // Only `l` characters of the stored string are replaced. With `lenstringsinmemory` 12 and
        // `charstpos` 3, element 2 starts at offset 12 + 2 = 14, and its other characters keep
        // their contents.
        const auto l = static_cast<std::size_t>(lread);
        std::copy_n(wc.begin() + static_cast<std::ptrdiff_t>(from * l), l,
                    chararray.begin() + static_cast<std::ptrdiff_t>(at * static_cast<std::size_t>(lenstringsinmemory) +
                                                                    static_cast<std::size_t>(charstpos - 1)));
      }
      // The next index set: index 1 fastest.
      std::int32_t changed = 0;
      // Works like an odometer: the first index below its end moves up and those before it return
      // to their starts. For starts (2,1) and ends (3,2) the order is (2,1), (3,1), (2,2), (3,2);
      // then nothing can move and `changed` stays 0.
      for (std::size_t k = 0; k < 10; ++k) {
        if (apos[k] < last[k]) {
          ++apos[k];
          changed = static_cast<std::int32_t>(k + 1);
          break;
        }
        apos[k] = start[k];
      }
      if (changed == 0) break;
      // A step of index 1 alone needs no new base, as `base[1]` leaves that index out. A carry
      // into index 3 redoes k = 3 and then k = 2.
      for (std::int32_t k = changed; k >= 2; --k) hvcbpbase(k, 10, apos, mult, base);
    }
  }
  // 19.
  if (report && !isterm) {
    std::array<std::int64_t, 15> sizes;
    for (std::size_t k = 0; k < 15; ++k) sizes[k] = rqsz[k];
    rprwhsv3("r", std::string(1, dtype), rqdim, sizes, lread, false, " ", 78, errmes);
  }
}

}  // namespace hv
