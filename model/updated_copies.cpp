// Updated values into current ones, and values into caller's arrays.
#include "model/updated_copies.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/array_sizes.h"
#include "model/coef_pointers.h"
#include "model/full_arg_sets.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"

namespace hv {

// Points the output arrays at the coefficient's own current values and lets mgwcvva write the
// updated values into them, so no intermediate array is needed.
void mgutca(std::int32_t csno, bool useargininfo, std::span<const std::int32_t> argsetno,
            std::span<const std::int32_t> argeltno, bool ignorevodurarss, std::int32_t numsstouse,
            std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const auto c = static_cast<std::size_t>(csno - 1);
  // The range tests must come first: for csno 0 the index c has wrapped, and the short-circuit
  // keeps it from being used. Only real coefficients with updated values and csvodurar 'n' pass.
  if (csno < 1 || csno > m.numcs || m.csiufm[c] != 'y' || m.cstp[c] != 'r' || m.csvodurar[c] != 'n') {
    const std::string name = csno >= 1 && csno <= m.numcs ? std::string(tf_trim(m.csnam[c])) : std::string();
    hv_to_out('t', 0, "Coefficient is \"", name, "\" - not updated");
    tf_set_message(errmes, "E-Invalid CSNO");
    error_stop("MGUTCA", errmes, prog_err_id);
    std::abort();
  }
  // At least 1, so that the spans below still cover one element when the size is 0.
  const std::int64_t size = std::max<std::int64_t>(mgcvsizi8("cs", csno, errmes), 1);
  Tpcscpointers cscp;
  Tpcsvcrpointers cvrp;
  Tpcsvcdpointers cvdp;
  Tpcsvcipointers cvip;
  mgctp(csno, cscp, cvrp, cvdp, cvip, errmes);
  const auto pd = static_cast<std::size_t>(mgptrdim("cs", csno, errmes) - 1);
  const bool dbl = mgbas1().usedoublec;
  OutArrays out;
  // Only the array of the precision in use spans all values, through view pd. The other one gets a
  // single element of its first view as a filler.
  out.real = dbl ? std::span<float>(cvrp.prvalues[0].data, 1)
                 : std::span<float>(cvrp.prvalues[pd].data, static_cast<std::size_t>(size));
  out.todbl = dbl;
  out.dbl = dbl ? std::span<double>(cvdp.pdvalues[pd].data, static_cast<std::size_t>(size))
                : std::span<double>(cvdp.pdvalues[0].data, 1);
  std::int32_t placeholder = 0;
  out.ints = std::span<std::int32_t>(&placeholder, 1);
  mgwcvva("cs", csno, true, "arr-gaps", 0, " ", " ", false, " ", " ", false, out, useargininfo, argsetno, argeltno,
          ignorevodurarss, numsstouse, errmes);
}

// The argument lists are fillers, because useargininfo is false and whole coefficients are copied.
// Each coefficient with csiufm 'y' must also meet the other conditions of mgutca, or the run stops
// there.
void mgutcall(std::string& errmes) {
  CallName cn("MGUTCAll");
  hv_to_out('t', 0, " [Copying all updated values for use in this pass.]");
  const Mqmgcom1& m = mqmgcom1();
  const std::array<std::int32_t, 15> none{};
  for (std::int32_t c = 1; c <= m.numcs; ++c)
    if (m.csiufm[static_cast<std::size_t>(c - 1)] == 'y') mgutca(c, false, none, none, true, m.numss, errmes);
}

void mgccuvv(std::string_view csvctp, std::int32_t csvcno, bool writeupdatedvalues, std::string_view writeto,
             bool writereal, const OutArrays& out, std::string& errmes) {
  CallName cn("MGCCUVV");
  const std::string_view wt = tf_trim(writeto);
  if (wt != "arr-gaps" && wt != "arr-nogaps") {
    tf_set_message(errmes, "E-Unexpected WriteTo: " + std::string(writeto));
    error_stop("MGCCUVV", errmes, prog_err_id);
    std::abort();
  }
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  // "uc" means the updated values of a coefficient, so its argument sets are looked up under "cs".
  // The full sets together with zero element numbers select the whole array.
  getfullargsetno(csvctp == "uc" ? std::string_view("cs") : csvctp, csvcno, nind, sets, errmes);
  const std::array<std::int32_t, 15> zeros{};
  mgwcvva(csvctp, csvcno, writeupdatedvalues, writeto, 0, " ", " ", false, " ", " ", writereal, out, true, sets, zeros,
          false, 0, errmes);
}

}  // namespace hv
