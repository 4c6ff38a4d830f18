// Copying a coefficient's current values into the caller's arrays.
#include "model/coef_value_copy.h"

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/coef_write.h"
#include "model/mqmgcom1.h"

namespace hv {

namespace {

void stop_with(std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop("MGCUVTVSD", msg, prog_err_id);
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
    const char st = m.vcstat[static_cast<std::size_t>(csvcno - 1)];
    if (st != 'b' && st != 'c' && st != 'B') {
      hv_to_out('t', 0, " Variable \"", tf_trim(m.vcnam[static_cast<std::size_t>(csvcno - 1)]), "\" number ",
                std::to_string(csvcno), " is not in condensed model");
      return stop_with(errmes, "E-Variable not in condensed model");
    }
  } else {
    return stop_with(errmes, "E - bad csvctp (cs/vc)");
  }
  if (caller != "mg" && caller != "dx") return stop_with(errmes, "E - caller should be mg or dx");
  if (copyupdatedvalues) {
    if (csvctp != "cs") return stop_with(errmes, "E-Expect CS when are copying updated values");
    const auto c = static_cast<std::size_t>(csvcno - 1);
    if (m.csvodurar[c] != 'n' || m.csiufm[c] != 'y' || m.cstp[c] != 'r') {
      hv_to_out('t', 0, "Coefficient is \"", tf_trim(m.csnam[c]), "\" - not updated");
      return stop_with(errmes, "E-Invalid CSNO");
    }
  }
  // The whole array with its gaps, through the one writer.
  const bool intcoef = csvctp == "cs" && m.cstp[static_cast<std::size_t>(csvcno - 1)] == 'i';
  OutArrays out;
  out.real = outrealarray;
  out.realstart = outrealarraystartpos;
  out.toint = intcoef;
  out.ints = outintarray;
  out.intstart = outintarraystartpos;
  out.todbl = !intcoef && copytodouble;
  out.dbl = outdoublearray;
  out.dblstart = outdoublearraystartpos;
  mgwcvva(csvctp, csvcno, copyupdatedvalues, "arr-gaps", 0, " ", " ", false, "row", ",", false, out, false, {}, {},
          false, 0, errmes);
}

void mgcuvtv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, bool copyupdatedvalues,
             std::span<float> outrealarray, std::int64_t outrealarraystartpos, std::span<std::int32_t> outintarray,
             std::int64_t outintarraystartpos, std::string& errmes) {
  double dummy = 0;
  mgcuvtvsd(caller, csvctp, csvcno, copyupdatedvalues, outrealarray, outrealarraystartpos, false,
            std::span<double>(&dummy, 1), 1, outintarray, outintarraystartpos, errmes);
}

}  // namespace hv
