// Number of values of a coefficient or variable, and the too-large test.
#include "model/array_sizes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/size_checks.h"
#include "sys/platform_params.h"

namespace hv {

namespace {
// Counts the values and bytes of one coefficient or variable from the shared model tables, and
// stops the run when an array is too large. The 8-byte path, `mgcvsizi8`, multiplies set sizes and
// feeds the byte figures of `mgcvsizbytes` and the record count of `mgcsmr`. The 4-byte path,
// `mgcvsiz`, collects the same set sizes and hands them to `mgtarsz`, which watches for a product
// that no longer fits. `mgcssizebytes` and `mgcsmem` work from the recorded `cssize` instead, so
// that field must be filled before they are called.
[[noreturn]] void size_stop(std::string& errmes, std::string_view text, const char* routine = "MGCVSIZI8",
                            std::int32_t cls = prog_err_id) {
  // The text is put into a copy, so the caller's `errmes` is left as it was.
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, cls);
  // Keeps the `[[noreturn]]` promise even if `error_stop` came back; callers rely on it and go on
  // without a return of their own.
  std::abort();
}

// A size times a factor; one past 8-byte sizes is an array no memory can
// hold, and stops as a request memory cannot meet.
std::int64_t times_or_stop(std::int64_t size, std::int64_t factor, std::string& errmes) {
  // The test divides instead of multiplying, because a signed product that overflows is undefined.
  // With factor 2147483647 the largest size let through is 4294967298; one more stops. A factor of
  // 0 skips the division and gives 0.
  if (factor > 0 && size > std::numeric_limits<std::int64_t>::max() / factor) {
    error_stop("MGCVSIZI8", errmes, alloc_err_id, 5014);
    std::abort();
  }
  return size * factor;
}

}  // namespace

// Finds the object's stretch of the set list, then multiplies the sizes of those sets. Sets of 3
// and 50000 values take the size from 1 to 3 to 150000; an object without sets stays at 1.
std::int64_t mgcvsizi8(std::string_view kind, std::int32_t number, std::string& errmes) {
  CallName cn("MGCVSIZI8");
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<std::int32_t>* list = nullptr;
  std::int32_t nind = 0, start = 0;
  if (kind.substr(0, 2) == "cs") {
    // Numbers count from 1 and the tables from 0, so the range must be tested before `number - 1`
    // is used as an index.
    if (number < 1 || number > m.numcs) size_stop(errmes, "E - csno out of range");
    nind = m.csnind[static_cast<std::size_t>(number - 1)];
    start = m.csstnp[static_cast<std::size_t>(number - 1)];
    list = &m.csstn;
  } else if (kind.substr(0, 2) == "vc") {
    if (number < 1 || number > m.numvc) size_stop(errmes, "E - vcno out of range");
    nind = m.vcnind[static_cast<std::size_t>(number - 1)];
    start = m.vcstnp[static_cast<std::size_t>(number - 1)];
    list = &m.vcstn;
  } else {
    // This call does not return, so `list` is set whenever the loop below runs.
    size_stop(errmes, "E-bad csvctp (cs/vc)");
  }
  std::int64_t size = 1;
  for (std::int32_t k = 0; k < nind; ++k) {
    // `start` counts from 1, as does the set number read here. With `start` 4 and `nind` 2 the
    // entries at indexes 3 and 4 are taken.
    const std::int32_t set = (*list)[static_cast<std::size_t>(start - 1 + k)];
    const std::int32_t ssz = m.ssz[static_cast<std::size_t>(set - 1)];
    // Tested before the multiplication, since `times_or_stop` looks for overflow only with a
    // factor above 0. A size of 0 is allowed and makes the count 0.
    if (ssz < 0) size_stop(errmes, "E-Set size should not be negative");
    size = times_or_stop(size, ssz, errmes);
  }
  // A string-valued coefficient is counted in characters.
  if (kind.substr(0, 2) == "cs" && m.cstp[static_cast<std::size_t>(number - 1)] == 's')
    size = times_or_stop(size, m.cschlen[static_cast<std::size_t>(number - 1)], errmes);
  return size;
}

std::int32_t mgtarsz(std::int32_t ndim, std::span<const std::int32_t> dimsizes, std::string_view arraydescstring,
                     std::string& errmes) {
  static constexpr char kName[] = "MGTARSZ";
  CallName cn(kName);
  const SizeLimit lim = size_limit(kName, errmes);
  std::int32_t product = 1;
  // A double runs beside the 4-byte product because that product can wrap to a harmless-looking
  // value: 65536 x 65537 is 4295032832, which leaves 65536 in 4 bytes.
  double exact = 1.0;
  bool toolarge = false;
  for (std::int32_t k = 0; k < ndim; ++k) {
    const std::int32_t s = dimsizes[static_cast<std::size_t>(k)];
    product = times_i4(product, s);
    exact *= static_cast<double>(s);
    // The flag stays set once a partial product is negative; a later size of 0, which brings the
    // product back to 0, does not clear it.
    if (product < 0) toolarge = true;
  }
  if (exact > lim.threshold) toolarge = true;
  if (!toolarge) return product;
  // The explanation and the manual reference are written first, because the stop that follows ends
  // the run.
  hv_to_out('t', 0, "\\\\n %% It seems that the array for ", tf_trim(arraydescstring), " has size\\\\n   larger than ",
            str_from_int(lim.maxint), ". At present HOLVARD does not allow such arrays.");
  manreftt("hvd9.4.1.1", "[See section 4.1.1 of HVD-9.]", errmes);
  // Stops in the user error class, unlike the bad kind and number stops, which take the default
  // program error class.
  size_stop(errmes, "E-One array too large", kName, user_err_id);
}

std::int32_t mgcvsiz(std::string_view kind, std::int32_t number, std::string& errmes) {
  static constexpr char kName[] = "MGCVSIZ";
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<std::int32_t>* list = nullptr;
  std::int32_t nind = 0, start = 0;
  const bool cs = kind.substr(0, 2) == "cs";
  // Formed before the range test, but it indexes nothing until that test has passed.
  const auto n = static_cast<std::size_t>(number - 1);
  std::string desc;
  if (cs) {
    if (number < 1 || number > m.numcs) size_stop(errmes, "E - csno out of range", kName);
    nind = m.csnind[n];
    start = m.csstnp[n];
    list = &m.csstn;
    desc = "Coefficient " + tf_fit(m.csnam[n], 12);
  } else if (kind.substr(0, 2) == "vc") {
    if (number < 1 || number > m.numvc) size_stop(errmes, "E - vcno out of range", kName);
    nind = m.vcnind[n];
    start = m.vcstnp[n];
    list = &m.vcstn;
    desc = "Variable " + tf_fit(m.vcnam[n], 15);
  } else {
    size_stop(errmes, "E-bad csvctp (cs/vc)", kName);
  }
  // The sizes are kept in order for `mgtarsz`. A negative `nind` gives an empty vector here, where
  // a plain cast would ask for a huge one, and the loop does not run.
  std::vector<std::int32_t> sizes(static_cast<std::size_t>(std::max(nind, 0)));
  std::int32_t size = 1;
  for (std::int32_t k = 0; k < nind; ++k) {
    const std::int32_t set = (*list)[static_cast<std::size_t>(start - 1 + k)];
    const std::int32_t ssz = m.ssz[static_cast<std::size_t>(set - 1)];
    if (ssz < 0) size_stop(errmes, "E-Set size should not be negative", kName);
    sizes[static_cast<std::size_t>(k)] = ssz;
    size = times_i4(size, ssz);
  }
  // `cs` is tested first, so `vcstat` is read only when `n` belongs to a variable.
  const bool check = cs || m.vcstat[n] == 'b' || m.vcstat[n] == 'c' || m.vcstat[n] == 'B';
  // `mgtarsz` forms the product again from `sizes` and does not return for an array that is too
  // large. When it does return, the two products must agree. Sizes 50000 and 50000 give
  // -1794967296 in 4 bytes, so that coefficient stops inside `mgtarsz`.
  if (check && mgtarsz(nind, sizes, tf_fit(desc, 80), errmes) != size) size_stop(errmes, "E-SIZE1 problem", kName);
  // The characters per value come in last: 3 x 3 values of length 5 count as 45.
  if (cs && m.cstp[n] == 's') size = times_i4(size, m.cschlen[n]);
  return size;
}

// One object for the whole process, made at the first call. It is returned by reference, so
// `mgcsmem` and its readers share the same totals.
CsMemTotals& csmem_totals() {
  static CsMemTotals r;
  return r;
}

namespace {
// Bytes per element of a coefficient of type tp; 0 for an unknown letter. A
// string-valued coefficient's count is already in characters.
std::int64_t coef_element_bytes(char tp) {
  switch (tp) {
    case 'r': return mgbas1().usedoublec ? 8 : 4;
    case 'i': return 4;
    case 's': return 1;
    default: return 0;
  }
}

// The 80-character object name of messages; stops on a bad kind or number.
std::string object_desc(std::string_view kind, std::int32_t number, const char* routine, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const auto n = static_cast<std::size_t>(number - 1);
  if (kind.substr(0, 2) == "cs") {
    if (number < 1 || number > m.numcs) size_stop(errmes, "E - csno out of range", routine);
    return tf_fit("Coefficient " + tf_fit(m.csnam[n], 12), 80);
  }
  if (kind.substr(0, 2) == "vc") {
    if (number < 1 || number > m.numvc) size_stop(errmes, "E - vcno out of range", routine);
    return tf_fit("Variable " + tf_fit(m.vcnam[n], 15), 80);
  }
  size_stop(errmes, "E-bad csvctp (cs/vc)", routine);
}
}  // namespace

std::int64_t mgcvsizbytes(std::string_view kind, std::int32_t number, std::string& errmes) {
  CallName cn("MGCVSIZBYTES");
  // This call also checks the kind and the number, so the index into `cstp` below is in range.
  const std::int64_t count = mgcvsizi8(kind, number, errmes);
  // A variable takes 4 bytes a value whatever `usedoublec` says; that switch changes only real
  // coefficients, where 9 values are 36 or 72 bytes.
  if (kind.substr(0, 2) == "vc") return count * 4;
  return count * coef_element_bytes(mqmgcom1().cstp[static_cast<std::size_t>(number - 1)]);
}

// Makes no range test and has no way to report one: `csno` must be from 1 to `numcs`.
std::int64_t mgcssizebytes(std::int32_t csno) {
  const Mqmgcom1& m = mqmgcom1();
  const auto c = static_cast<std::size_t>(csno - 1);
  return m.cssize[c] * coef_element_bytes(m.cstp[c]);
}

void mgtarsz2(std::string_view kind, std::int32_t number, std::string& errmes) {
  static constexpr char kName[] = "MGTARSZ2";
  CallName cn(kName);
  // Comes first because it stops on a bad kind or number, before `cstp` is read with that number.
  const std::string desc = object_desc(kind, number, kName, errmes);
  // Stays "r" for a variable. For a coefficient the letter is chosen again below: a real one held
  // in 8 bytes becomes "d" and a string-valued one "c".
  std::string datatp = "r";
  if (kind.substr(0, 2) == "cs") {
    const char tp = mqmgcom1().cstp[static_cast<std::size_t>(number - 1)];
    if (tp == 'r') datatp = mgbas1().usedoublec ? "d" : "r";
    else if (tp == 'i') datatp = "i";
    else if (tp == 's') datatp = "c";
    else size_stop(errmes, std::string("E-Unexpected CSTP: ") + tp, kName);
  }
  const std::int64_t bytes = mgcvsizbytes(kind, number, errmes);
  bool toobig = false;
  std::int64_t limit = 0;
  hvtoobigtoa(bytes, datatp, toobig, limit, errmes);
  if (!toobig) return;
  hv_to_out('t', 0, "\\\\n %% The array for ", desc, " has size ", std::to_string(bytes), " bytes. The current",
            "\\\\n   compiler does not allow arrays larger than ", std::to_string(limit), " bytes.");
  size_stop(errmes, "E-One array too large", kName, user_err_id);
}

void mgcsmem(std::string& /*errmes*/) {
  const Mqmgcom1& m = mqmgcom1();
  CsMemTotals& t = csmem_totals();
  // The present totals start again from 0 at each call, while the two peaks are left alone.
  t.totucmem = t.totprecsmemnow = t.totpostcsmemnow = 0;
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    // A coefficient counts only while it is allocated and has a recorded size above 0.
    if (m.cssize[i] <= 0 || !m.csisallocated[i]) continue;
    (m.csvodurar[i] == 'y' ? t.totpostcsmemnow : t.totprecsmemnow) += mgcssizebytes(c);
  }
  // The peaks can only rise, and they are taken from the totals as they stand when this is called.
  t.maxprecsmem = std::max(t.maxprecsmem, t.totprecsmemnow);
  t.maxpostcsmem = std::max(t.maxpostcsmem, t.totpostcsmemnow);
}

std::int64_t mgcsmr(std::int32_t csno, std::string& errmes) {
  CallName cn("MGCSMR");
  const std::int64_t n = mgcvsizi8("cs", csno, errmes);
  std::int32_t mmrdr = 0;
  hvbnf1("mmrdr", mmrdr, errmes);
  // With `mmrdr` at 200 the divisor is 180: 180 values give 179 / 180 + 2 = 2 and 181 give 3. For
  // no values, -1 / 180 is cut towards zero, so the result is still 2. `mmrdr` must be above 20
  // for the divisor to be positive.
  return (n - 1) / (mmrdr - 20) + 2;
}

}  // namespace hv
