// Copying the values of a coefficient or variable into the caller's arrays.
#include "model/coef_value_copy.h"

#include <algorithm>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/array_sizes.h"
#include "model/coef_pointers.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"

namespace hv {

namespace {

// Copies all values of one coefficient or variable into the caller's real, double or integer
// array, chosen by type and by copytodouble. mgcuvtvsd validates the request, counts the values,
// fetches the pointers for the wanted source and selects the one matching the rank; copy_into then
// checks the room and converts value by value. mgcuvtv is the same path without double output.
// Messages are built on a copy, so stop_with itself leaves the caller's errmes unchanged.
void stop_with(std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop("MGCUVTVSD", msg, prog_err_id);
}

// startpos counts from 1. Six values from position 5 need an array of at least 5 - 1 + 6 = 10
// entries. Nothing is written when the room is short, and a count of zero or less returns before
// startpos is looked at.
template <class From, class To>
void copy_into(const From* from, std::int64_t count, std::span<To> out, std::int64_t startpos, std::string& errmes) {
  if (count <= 0) return;
  if (startpos < 1 || startpos - 1 + count > static_cast<std::int64_t>(out.size())) {
    stop_with(errmes, "E-Output array too small for the values");
    return;
  }
  std::transform(from, from + count, out.begin() + (startpos - 1), [](From v) { return static_cast<To>(v); });
}

}  // namespace

void mgcuvtvsd(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, bool copyupdatedvalues,
               std::span<float> outrealarray, std::int64_t outrealarraystartpos, bool copytodouble,
               std::span<double> outdoublearray, std::int64_t outdoublearraystartpos,
               std::span<std::int32_t> outintarray, std::int64_t outintarraystartpos, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  if (csvctp == "cs") {
    if (csvcno < 1 || csvcno > m.numcs) return stop_with(errmes, "E - csno out of range");
  } else if (csvctp == "vc") {
    if (csvcno < 1 || csvcno > m.numvc) return stop_with(errmes, "E - vcno out of range");
    // Only these three status letters let a variable through.
    const char st = m.vcstat[static_cast<std::size_t>(csvcno - 1)];
    if (st != 'b' && st != 'c' && st != 'B') {
      hv_to_out('t', 0, " Variable \"", tf_trim(m.vcnam[static_cast<std::size_t>(csvcno - 1)]), "\" number ",
                std::to_string(csvcno), " is not in condensed model");
      return stop_with(errmes, "E-Variable not in condensed model");
    }
  } else {
    return stop_with(errmes, "E - bad csvctp (cs/vc)");
  }
  // The caller name is only validated; it does not alter what is copied.
  if (caller != "mg" && caller != "dx") return stop_with(errmes, "E - caller should be mg or dx");
  if (copyupdatedvalues) {
    if (csvctp != "cs") return stop_with(errmes, "E-Expect CS when are copying updated values");
    const auto c = static_cast<std::size_t>(csvcno - 1);
    // All three conditions must hold for updated values. Since they require a real coefficient,
    // the integer branch at the end only ever sees current values.
    if (m.csvodurar[c] != 'n' || m.csiufm[c] != 'y' || m.cstp[c] != 'r') {
      hv_to_out('t', 0, "Coefficient is \"", tf_trim(m.csnam[c]), "\" - not updated");
      return stop_with(errmes, "E-Invalid CSNO");
    }
  }
  // The whole array, every component at its place (no subsets to skip):
  // a variable's values, a coefficient's updated or current values.
  const bool vc = csvctp == "vc";
  const auto c = static_cast<std::size_t>(csvcno - 1);
  // Strings have no place in these arrays (and no real values behind the
  // pointers to copy from).
  if (!vc && m.cstp[c] != 'r' && m.cstp[c] != 'i')
    return stop_with(errmes, "E-Cannot copy to out array in integer case here");
  // The count covers the whole array, which is then copied as one contiguous run whatever its
  // rank.
  const std::int64_t count = mgcvsizi8(csvctp, csvcno, errmes);
  Tpcscpointers cp;
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  Tpcsvcipointers ip;
  if (vc) mgvtp(csvcno, cp, rp, dp, ip, errmes);
  else if (copyupdatedvalues) mgutp4(csvcno, cp, rp, dp, ip, errmes);
  else mgctp(csvcno, cp, rp, dp, ip, errmes);
  // The rank counts from 1 and the pointer arrays from 0, so a rank of 2 uses entry 1.
  const auto rank = static_cast<std::size_t>(mgptrdim(csvctp, csvcno, errmes) - 1);
  // Variables and coefficients have separate precision settings, and this one describes the
  // source, not the output.
  const bool doubles = vc ? mgbas1().usedoublev : mgbas1().usedoublec;
  // Integers go to the integer array whatever copytodouble says.
  if (!vc && m.cstp[c] == 'i') {
    copy_into(ip.pivalues[rank].data, count, outintarray, outintarraystartpos, errmes);
  } else if (doubles) {
    // Source and output precision are independent. A double source copied to the real array is
    // narrowed to float and can lose digits.
    if (copytodouble) copy_into(dp.pdvalues[rank].data, count, outdoublearray, outdoublearraystartpos, errmes);
    else copy_into(dp.pdvalues[rank].data, count, outrealarray, outrealarraystartpos, errmes);
  } else if (copytodouble) {
    copy_into(rp.prvalues[rank].data, count, outdoublearray, outdoublearraystartpos, errmes);
  } else {
    copy_into(rp.prvalues[rank].data, count, outrealarray, outrealarraystartpos, errmes);
  }
}

void mgcuvtv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, bool copyupdatedvalues,
             std::span<float> outrealarray, std::int64_t outrealarraystartpos, std::span<std::int32_t> outintarray,
             std::int64_t outintarraystartpos, std::string& errmes) {
  // Fills the double output parameter, and is not written to because copytodouble is false.
  double dummy = 0;
  mgcuvtvsd(caller, csvctp, csvcno, copyupdatedvalues, outrealarray, outrealarraystartpos, false,
            std::span<double>(&dummy, 1), 1, outintarray, outintarraystartpos, errmes);
}

}  // namespace hv
