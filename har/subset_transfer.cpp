// The subset-indexed transfer of values between a compact vector and a
// coefficient's full array (`mgtricss`).
#include "har/subset_transfer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

// Copies values between a packed vector and selected positions of a larger array, in either
// direction. All sizes, start positions and the action are checked first, then each dimension's
// position is translated through its subset chain and weighted by that dimension's stride. The sum
// of these contributions gives the place in the big array, while the packed side simply advances
// by one. Every place is checked against the array's size before its value is copied, so a stop in
// the middle of the walk leaves the earlier values already transferred.
constexpr char kName[] = "MGTRICSS";
constexpr int kMaxWalked = 9;

[[noreturn]] void stop_prog(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
  std::abort();
}

// Narrows a 64-bit count for `incpar` without wrapping: 3000000000 becomes 2147483647.
std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void mgtricss(std::string_view act, std::int32_t bignumdims, std::int64_t dsvect, std::string_view dname,
              std::span<float> svect, bool usesdvect, std::int64_t dsdvect, std::string_view ddname,
              std::span<double> sdvect, std::int64_t dsivect, std::string_view diname, std::span<std::int32_t> sivect,
              std::int64_t dscvect, std::string_view dcname, std::span<char> scvect,
              std::span<const std::int64_t> dimsmallarray, bool usesinglearr, std::int64_t sizesinglearr,
              std::span<float> singlearr, bool usedoublearr, std::int64_t sizedoublearr, std::span<double> doublearr,
              bool useintarr, std::int64_t sizeintarr, std::span<std::int32_t> intarr, bool usechararr,
              std::int64_t sizechararr, std::span<char> chararr, std::int32_t lenstringsinmemory,
              std::int32_t charstpos, std::int32_t lenstringstotransfer, std::span<const std::int64_t> dimbigarray,
              std::span<const std::int64_t> bigstposarray, std::int64_t dssmp, std::span<const std::int64_t> ssmp,
              std::span<const std::int32_t> nssmap, std::int32_t dmpsk, std::span<const std::int64_t> ssmpsk,
              std::int32_t /*mmnss*/, std::span<const std::int64_t> ssios, std::string& errmes) {
  CallName cn(kName);
  // 1.
  if (static_cast<int>(usesinglearr) + static_cast<int>(usedoublearr) + static_cast<int>(useintarr) +
          static_cast<int>(usechararr) != 1)
    stop_prog(errmes, "E-Logicals problem");
  // 2. The small vector chosen by the big side, its declared size and name.
  std::int64_t relevant = 1;
  // The product runs over all 15 entries, so unused dimensions must hold 1; a single 0 makes the
  // whole transfer empty.
  for (int k = 0; k < 15; ++k) relevant *= dimsmallarray[static_cast<std::size_t>(k)];
  std::int64_t vecsize = 0;
  std::string_view vecname;
  if (useintarr) {
    vecsize = dsivect;
    vecname = diname;
  } else if (usechararr) {
    // Strings are sized in characters, not elements: 2 strings of 4 characters need 8.
    relevant *= lenstringstotransfer;
    vecsize = dscvect;
    vecname = dcname;
  } else if (usesdvect) {
    vecsize = dsdvect;
    vecname = ddname;
  } else {
    vecsize = dsvect;
    vecname = dname;
  }
  // 3.
  if (vecsize < relevant) {
    hv_to_out('t', 0, "SIZE=", std::to_string(vecsize), ", RelevantSize=", std::to_string(relevant));
    // This comes before the action is validated, so an unknown action with a short vector stops
    // here and not with the ACT message. `incpar` is reached only for "f" with a `dname` other
    // than "?".
    if (tf_trim(act) != "f" || tf_trim(dname) == "?") stop_prog(errmes, "E-DSVECT/DSIVECT/DSCVECT problem");
    incpar(clamp32(relevant), clamp32(vecsize), vecname, errmes);
    stop_prog(errmes, "E-DSVECT/DSIVECT/DSCVECT problem");
  }
  // 4.
  for (int k = 0; k < 15; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    // The last position used must exist: a big size of 3 with a small size of 3 and start 2 needs
    // 3 + 2 - 1 = 4 positions and stops.
    if (dimbigarray[uk] < dimsmallarray[uk] + bigstposarray[uk] - 1) stop_prog(errmes, "E-BS,DS,DB problem");
    // A start above 1 is accepted only for a fixed position. A dimension with several small
    // positions starts at 1 and leaves any shift to its subset chain.
    if (bigstposarray[uk] > 1 && dimsmallarray[uk] != 1) stop_prog(errmes, "E-BS,DS problem");
  }
  // 5.
  const std::string_view a = tf_trim(act);
  if (a != "t" && a != "f") stop_prog(errmes, "E-ACT problem");
  const bool tobig = a == "t";
  // 6.
  std::array<std::int64_t, 16> off{};
  // Running start of each dimension's chain entries. The sign of `nssmap` selects the kind of
  // step, so its size alone counts: 0, 2, -1 gives starts 0, 0, 2 and then 3.
  for (int k = 0; k < 15; ++k) off[static_cast<std::size_t>(k + 1)] = off[static_cast<std::size_t>(k)] + std::abs(nssmap[static_cast<std::size_t>(k)]);
  // 7.
  if (bignumdims > kMaxWalked) stop_prog(errmes, "E-Not implemented for BigNumDims>9");
  // An empty transfer still passes through the checks above. It must leave here because the walk
  // below copies an element before it tests for the end.
  if (relevant == 0) return;

  // The big index of small position p of dimension k (0-based k).
  auto big_index = [&](int k, std::int64_t p) {
    const auto uk = static_cast<std::size_t>(k);
    const std::int32_t m = nssmap[uk];
    std::int64_t q = p;
    if (m > 0) {
      for (std::int64_t j = off[uk]; j < off[uk] + m; ++j) {
        const std::int64_t at = q + ssmpsk[static_cast<std::size_t>(j)];
        if (j >= dmpsk || at < 1 || at > dssmp || static_cast<std::size_t>(at) > ssmp.size())
          stop_prog(errmes, "E-Subset map position problem");
        // Each step's result is the input of the next. With `ssmpsk` {0, 2} and `ssmp` {1, 2, 2,
        // 3, 4}, p = 2 first gives ssmp(2) = 2, then ssmp(2 + 2) = 3.
        q = ssmp[static_cast<std::size_t>(at - 1)];
      }
    } else if (m < 0) {
      for (std::int64_t j = off[uk]; j < off[uk] - m; ++j) {
        // An entry past `dmpsk` reads as 0, which the next test rejects as a subset number.
        const std::int64_t u = j < dmpsk ? ssmpsk[static_cast<std::size_t>(j)] : 0;
        if (u < 1 || static_cast<std::size_t>(u) > ssios.size()) stop_prog(errmes, "E-Subset map position problem");
        // Offsets add up: p = 1 with two steps of 1 gives 3.
        q += ssios[static_cast<std::size_t>(u - 1)];
      }
    }
    // A mapped position outside its big dimension would land in another
    // element's place (or outside the array).
    const std::int64_t big = q + bigstposarray[uk] - 1;
    // Dimensions past `bignumdims` skip this test because their multiplier is 0 and they cannot
    // move the big position.
    if (k < bignumdims && (big < 1 || big > dimbigarray[uk])) stop_prog(errmes, "E-Subset map position problem");
    return big;
  };

  // Multipliers of the big array over its first `bignumdims` dimensions.
  std::array<std::int64_t, kMaxWalked> mult{};
  std::int64_t m = 1;
  for (int k = 0; k < kMaxWalked; ++k) {
    // Strides with the first index fastest: a 3 x 4 array gets 1 and 3, so position (2, 4) is 1 +
    // 1*1 + 3*3 = 11.
    mult[static_cast<std::size_t>(k)] = k < bignumdims ? m : 0;
    if (k < bignumdims) m *= dimbigarray[static_cast<std::size_t>(k)];
  }
  const std::int64_t bigsize = useintarr ? sizeintarr : usechararr ? sizechararr : usesinglearr ? sizesinglearr : sizedoublearr;

  // Walk the small side first index fastest; each dimension's contribution
  // to the big position is kept per dimension.
  std::array<std::int64_t, kMaxWalked> pos{};
  std::array<std::int64_t, kMaxWalked> part{};
  std::array<std::int64_t, kMaxWalked> dsm{};
  for (int k = 0; k < kMaxWalked; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    dsm[uk] = dimsmallarray[uk];
    pos[uk] = 1;
    // Contributions are kept zero-based, so the walk adds 1 once to obtain the 1-based place.
    part[uk] = (big_index(k, 1) - 1) * mult[uk];
  }
  const auto lt = static_cast<std::size_t>(lenstringstotransfer);
  for (std::int64_t i = 1;; ++i) {
    std::int64_t big = 1;
    for (int k = 0; k < kMaxWalked; ++k) big += part[static_cast<std::size_t>(k)];
    const auto ui = static_cast<std::size_t>(i - 1);
    if (usechararr) {
      // The 1-based first character of the string. With slots of 6 and start character 2, string 3
      // begins at 2*6 + 2 = 14; moving 4 characters ends at 17, within an array of 18.
      const std::int64_t bstart = (big - 1) * lenstringsinmemory + charstpos;
      if (big < 1 || bstart < 1 || bstart - 1 + lenstringstotransfer > static_cast<std::int64_t>(chararr.size()) ||
          bstart - 1 + lenstringstotransfer > sizechararr)
        stop_prog(errmes, "E-BS,DS,DB problem");
      char* bp = chararr.data() + (bstart - 1);
      char* sp = scvect.data() + ui * lt;
      if (tobig)
        std::memcpy(bp, sp, lt);
      else
        std::memcpy(sp, bp, lt);
    } else {
      if (big < 1 || big > bigsize) stop_prog(errmes, "E-BS,DS,DB problem");
      const auto ub = static_cast<std::size_t>(big - 1);
      if (useintarr) {
        if (tobig) intarr[ub] = sivect[ui]; else sivect[ui] = intarr[ub];
      } else if (usesdvect) {
        if (usesinglearr) {
          // Storing into the 4-byte array rounds an 8-byte value; the opposite direction widens it
          // exactly.
          if (tobig) singlearr[ub] = static_cast<float>(sdvect[ui]); else sdvect[ui] = singlearr[ub];
        } else {
          if (tobig) doublearr[ub] = sdvect[ui]; else sdvect[ui] = doublearr[ub];
        }
      } else {
        if (usesinglearr) {
          if (tobig) singlearr[ub] = svect[ui]; else svect[ui] = singlearr[ub];
        } else {
          if (tobig) doublearr[ub] = svect[ui]; else svect[ui] = static_cast<float>(doublearr[ub]);
        }
      }
    }
    // Next small position, dimension 1 fastest.
    int k = 0;
    // Works like an odometer: a dimension below its size advances and ends the loop, a full one
    // returns to 1 and carries on to the next. Sizes 3, 2 visit (1,1), (2,1), (3,1), (1,2) and so
    // on. Only the contributions of dimensions that moved are recomputed.
    for (; k < kMaxWalked; ++k) {
      const auto uk = static_cast<std::size_t>(k);
      if (pos[uk] < dsm[uk]) {
        ++pos[uk];
        part[uk] = (big_index(k, pos[uk]) - 1) * mult[uk];
        break;
      }
      pos[uk] = 1;
      part[uk] = (big_index(k, 1) - 1) * mult[uk];
    }
    // Every dimension has rolled over, so the last small position has been copied.
    if (k == kMaxWalked) break;
  }
}

}  // namespace hv
