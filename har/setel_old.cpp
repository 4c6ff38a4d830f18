// The element-name pool and the older separate form of a coefficient's set
// and element information.
#include "har/setel_old.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {

// Sizes the blank pool that holds set and element names, and copies a set-and-element record out
// into separate arrays. The wider conversion sizes and clears its own storage, points the spans of
// its `out` member at it, and hands those spans to the narrower one, which checks them and writes
// through them. The record is the shared state: the pool routine changes it, the conversions only
// read it. Copying names also relies on the count and length recorded beside the pool, which the
// pool routine does not set.
[[noreturn]] void setel_stop(std::string_view routine, std::string_view msg) {
  error_stop(routine, msg, prog_err_id);
  std::abort();
}

// The result starts at 0, so a converter that returns without storing a value still leaves a
// defined number.
std::int32_t to_i4(std::int64_t v, std::string& errmes) {
  std::int32_t out = 0;
  hvi8toi4(v, out, errmes);
  return out;
}

}  // namespace

void allocstelv3(const tphabasicinfo& thishabasicinfo, tphasetandeltinfo& thishasetandeltinfo, std::string& errmes) {
  CallName cn("AllocSTELV3");
  const std::int64_t n =
      static_cast<std::int64_t>(thishabasicinfo.maxlenseteltname) * thishabasicinfo.numseteltherei8;
  tphasetandeltinfo& se = thishasetandeltinfo;
  // Returning here leaves both the names and `totalsizestel` as they were. After a pool made for
  // 30 characters, a request for 24 still reports 30, and the old names are not blanked.
  if (se.stel && static_cast<std::int64_t>(se.stel->size()) >= n) return;
  se.stel.reset();
  try {
    // A size of 0 still makes a one-character pool, so that the pool exists afterwards, while the
    // recorded size stays 0.
    se.stel.emplace(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), ' ');
  } catch (const std::bad_alloc&) {
    error_stop("AllocSTELV3", errmes, alloc_err_id, 1);
    std::abort();
  }
  se.totalsizestel = n;
}

void convhaseteltinfotooldbits(const tphabasicinfo& thishabasicinfo, const tphasetandeltinfo& thishasetandeltinfo,
                               std::int32_t mmargold, bool convertstel, std::string_view /*dname2*/,
                               old_setel_out& old, std::string& errmes) {
  static constexpr char kName[] = "ConvHASetEltInfoToOldBits";
  CallName cn(kName);
  const tphasetandeltinfo& se = thishasetandeltinfo;
  // Both size checks come before the first write to `old`, so a record that is too large stops
  // with the output untouched.
  if (hasizebiggerthani4(thishabasicinfo, errmes)) setel_stop(kName, "E-HA size larger than MaxIntI4");
  if (haeltsizebiggerthani4(se, errmes)) setel_stop(kName, "E-HA STEL size larger than MaxIntI4");
  // A negative count becomes 0 and one above `kMaxCoeffArgs` is cut to it, which bounds both
  // argument loops below.
  const auto nargs = static_cast<std::size_t>(std::clamp(mmargold, 0, kMaxCoeffArgs));
  // The six argument spans are checked together here, so the loops can index them without further
  // tests. `stel` is left out because its length is checked name by name.
  if (old.rdstnm.size() < nargs || old.stno.size() < nargs || old.rdelst.size() < nargs ||
      old.elno.size() < nargs || old.rdelad.size() < nargs || old.argeltnamearray.size() < nargs) {
    setel_stop(kName, "E-Argument arrays shorter than MMARGOLD");
  }
  old.acdmkn = se.coeffdimknown;
  old.acdim = se.coeffdim;
  tf_assign(old.csname, se.csname);
  old.stknow = se.setinfoknown;
  for (std::size_t i = 0; i < nargs; ++i) {
    tf_assign(old.rdstnm[i], se.setnames[i]);
    // The set number is just the argument's position counted from 1, not a value read from the
    // record.
    old.stno[i] = static_cast<std::int32_t>(i + 1);
    old.rdelst[i] = se.argstatus[i];
    old.elno[i] = to_i4(se.argelno[i], errmes);
    old.rdelad[i] = to_i4(se.argelad[i], errmes);
  }
  // When any of these conditions fails, `old.stel` keeps whatever it held before.
  if (convertstel && se.stel && se.numstringsinstel > 0 && se.lenstringsinstel > 0) {
    const auto len = static_cast<std::size_t>(se.lenstringsinstel);
    const std::string& pool = *se.stel;
    for (std::int64_t m = 1; m <= se.numstringsinstel; ++m) {
      // Names lie end to end in the pool: with a length of 12, the third starts at offset 24.
      const std::size_t at = static_cast<std::size_t>(m - 1) * len;
      const std::string field =
          tf_fit(at < pool.size() ? std::string_view(pool).substr(at, len) : std::string_view(), 40);
      // Both the stated capacity and the real span length must allow the name. Names before the
      // failing one have already been copied.
      if (m > old.mmel || m > static_cast<std::int64_t>(old.stel.size())) setel_stop("ConvToOld", "BadSize");
      tf_assign(old.stel[static_cast<std::size_t>(m - 1)], field);
    }
  }
  for (std::size_t i = 0; i < nargs; ++i) tf_assign(old.argeltnamearray[i], se.argeltnames[i]);
}

void convhaseteltinfotooldarrays(const tphabasicinfo& thishabasicinfo, const tphasetandeltinfo& thishasetandeltinfo,
                                 std::int32_t mmargold, std::string_view dname2, old_setel_arrays& arrays,
                                 std::string& errmes) {
  const std::int64_t mmel = std::max<std::int64_t>(thishasetandeltinfo.numstringsinstel, 1);
  arrays.stel.assign(static_cast<std::size_t>(mmel), std::string(40, ' '));
  for (auto& s : arrays.rdstnm) s = std::string(12, ' ');
  for (auto& s : arrays.argeltnamearray) s = std::string(40, ' ');
  arrays.stno.fill(0);
  arrays.elno.fill(0);
  arrays.rdelad.fill(0);
  arrays.rdelst.fill('\0');
  old_setel_out& old = arrays.out;
  // Assigning the vector above may have moved its strings, so spans from an earlier call can no
  // longer be used. Everything is reset here and pointed at the arrays again once they have their
  // final size.
  old = old_setel_out();
  old.rdstnm = arrays.rdstnm;
  old.stno = arrays.stno;
  old.rdelst = arrays.rdelst;
  old.elno = arrays.elno;
  old.rdelad = arrays.rdelad;
  // `mmel` is a 4-byte field, so a larger count is capped; the conversion then stops at the first
  // name beyond the cap.
  old.mmel = static_cast<std::int32_t>(std::min<std::int64_t>(mmel, INT32_MAX));
  old.stel = arrays.stel;
  old.argeltnamearray = arrays.argeltnamearray;
  convhaseteltinfotooldbits(thishabasicinfo, thishasetandeltinfo, mmargold, true, dname2, old, errmes);
}

}  // namespace hv
