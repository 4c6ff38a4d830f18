// The Newton correction shock.
#include "sim/newton_shock.h"

#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {

// Finds "$del_Newton" among the variable names, adds up the shocked components of the variables
// before it to get its zero-based place in the shock vector, and writes 1 there. An unknown name,
// a bad place or an unexpected action goes to internal_stop before any shock is changed.
void internal_stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop("MGNWSH", errmes, prog_err_id);
}

// Folds only the letters A to Z, so the result does not depend on the locale.
bool same_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lo = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lo(a[i]) != lo(b[i])) return false;
  }
  return true;
}

}  // namespace

void mgnwsh(std::string_view action, std::int32_t numcvc, std::span<const std::string> cvcnam,
            std::span<const std::int32_t> shcmp, std::int32_t tshock, std::span<float> shock, std::string& errmes) {
  std::int32_t found = -1;
  for (std::int32_t i = 0; i < numcvc && found < 0; ++i)
    if (same_nocase(tf_trim(cvcnam[static_cast<std::size_t>(i)]), "$del_Newton")) found = i;
  if (found < 0) return internal_stop(errmes, "E-Newton variable not found");
  // With shcmp 3, 0, 2, 1 and the variable fourth, nbef is 5, the sixth shock, so tshock must be
  // at least 6.
  std::int32_t nbef = 0;
  for (std::int32_t i = 0; i < found; ++i) nbef += shcmp[static_cast<std::size_t>(i)];
  // The variable must have a shocked component of its own: otherwise the
  // position found belongs to the next shocked variable.
  if (nbef >= tshock || shcmp[static_cast<std::size_t>(found)] < 1) return internal_stop(errmes, "E-NBEF problem");
  const std::string act(tf_trim(action));
  if (act == "add") {
    shock[static_cast<std::size_t>(nbef)] = 1.0f;
  } else if (act == "only") {
    for (std::int32_t i = 0; i < tshock; ++i) shock[static_cast<std::size_t>(i)] = i == nbef ? 1.0f : 0.0f;
  } else {
    internal_stop(errmes, "E-Unexpected ACTION");
  }
}

}  // namespace hv
