// One component's value of a coefficient or variable, the combined 7th
// index of arrays of 8 to 12 indices, and one value of a flat run.
#include "model/component_values.h"

#include <algorithm>
#include <cstdlib>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/array_pos.h"
#include "model/arg_set_lookups.h"
#include "model/coef_pointers.h"
#include "model/full_arg_sets.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"

namespace hv {
namespace {

// Reads single values of coefficients and variables from storage whose layout depends on type,
// rank and run settings. `ComponentSource::open` looks up type, pointers, rank and sizes, and
// `fetch` turns 1-based argument positions into a place in the right array, so `open` must come
// first. Where an object has more arguments than the 7 dimensions of its array, `mgca78` to
// `mgca712` fold the positions from the 7th on into one index. For a flat run, `get1vria` works
// out the position and `get1vriap` checks it and reads.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Works on a copy of the message, so the caller's text is not altered. The abort guarantees that
// code after a call is never reached.
[[noreturn]] void stop_with(std::string_view routine, const std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
  std::abort();
}

// Combined 7th index of `name` for N indices over the positions of indices
// 7 to N.
std::int32_t combined_index(const char* name, std::int32_t n, std::string_view csvctp, std::int32_t csvcno,
                            std::span<const std::int32_t> positions, std::string& errmes) {
  CallName cn(name);
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  getfullargsetno(csvctp, csvcno, nind, sets, errmes);
  // A differing argument count is printed but does not end the routine; the loop below still runs
  // up to `n`.
  if (nind != n)
    hv_to_out('t', 0, "** ", name, ". Expect NIND=", std::to_string(n), " but found NIND=", std::to_string(nind),
              ". Please tell HOLVARD developers. **");
  const Mqmgcom1& m = mqmgcom1();
  // Six places cover indices 7 to 12, the widest case that the callers pass.
  std::array<std::int32_t, 6> sizes{};
  for (std::int32_t k = 7; k <= n; ++k) {
    // An argument beyond the object's own counts as size 1.
    const std::int32_t set = sets[at(k)];
    sizes[static_cast<std::size_t>(k - 7)] = set > 0 ? m.ssz[at(set)] : 1;
  }
  std::int32_t c = 1;
  // Folds n - 6 positions, from 2 for MGCA78 to 6 for MGCA712. The result is 1-based, and `fetch`
  // uses it as the seventh index.
  hvarrposi4(n - 6, n - 6, positions, sizes, c, errmes);
  return c;
}

// Element (argarray(1..rank)) of a contiguous column-order array over the
// given sizes: its 0-based place.
std::int64_t place(std::int32_t rank, std::span<const std::int32_t> argarray, std::span<const std::int32_t> sizes) {
  // The stride is the product of the sizes before the current index. With sizes 3 and 4, element
  // (2, 3) lies at 1 * 1 + 2 * 3 = 7. Positions must already be within their sizes, as nothing
  // here tests them. The sums are 64-bit, so a place beyond the 32-bit range is still computed
  // correctly.
  std::int64_t offset = 0, stride = 1;
  for (std::int32_t k = 0; k < rank; ++k) {
    const auto u = static_cast<std::size_t>(k);
    offset += static_cast<std::int64_t>(argarray[u] - 1) * stride;
    stride *= sizes[u];
  }
  return offset;
}

}  // namespace

void ComponentSource::open(std::int32_t csvcno, std::string_view csvctp, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // Cleared first so that a source opened again keeps no type from the object before. A
  // coefficient whose type is neither 'r' nor 'i' leaves all three false, and `fetch` then writes
  // no value.
  isreal_ = isdouble_ = isint_ = false;
  csvctp_ = csvctp;
  csvcno_ = csvcno;
  if (csvctp == "cs") {
    mgctp(csvcno, cscp_, cvrp_, cvdp_, cvip_, errmes);
    const char tp = m.cstp[at(csvcno)];
    if (tp == 'r') {
      // Real coefficients are held in either single or double precision for the whole run, so
      // exactly one of the two flags is set.
      isdouble_ = mgbas1().usedoublec;
      isreal_ = !isdouble_;
    } else if (tp == 'i') {
      isint_ = true;
    }
    nind_ = m.csnind[at(csvcno)];
  } else if (csvctp == "vc") {
    mgvtp(csvcno, cscp_, cvrp_, cvdp_, cvip_, errmes);
    // Variables have their own precision switch, separate from that of coefficients, and are never
    // integer.
    isdouble_ = mgbas1().usedoublev;
    isreal_ = !isdouble_;
    nind_ = m.vcnind[at(csvcno)];
  } else {
    stop_with("MGGET1VRI", errmes, "E-Unexpected CSVCTP: " + std::string(csvctp));
  }
  // The rank is that of the pointer and can be lower than the number of arguments; `fetch` chooses
  // its layout by comparing the two.
  rank_ = mgptrdim(csvctp, csvcno, errmes);
  getsizesarray(csvctp, csvcno, sizes_, errmes);
  // Number of elements over all arguments: sizes 3 and 4 give 12, and a scalar keeps 1. Only the
  // flat-run case of `fetch` uses it.
  count_ = 1;
  for (std::int32_t k = 0; k < std::min(nind_, 15); ++k) count_ *= sizes_[static_cast<std::size_t>(k)];
}

void ComponentSource::fetch(std::span<const std::int32_t> argarray, float& realvalue, double& doublevalue,
                            std::int32_t& intvalue, std::string& errmes) const {
  // Member 1 is the one-dimensional pointer. It serves scalars, single-argument objects and the
  // `isdorpax` layout, none of which change this value.
  std::int32_t member = 1;
  std::int64_t offset = 0;
  if (nind_ <= 1) {
    // For a scalar `argarray` is not read, so it may be empty.
    offset = nind_ == 1 ? argarray[0] - 1 : 0;
  } else if (mgbas1().isdorpax) {
    // In this layout the values form one run in the one-dimensional member, whatever the argument
    // count. The test therefore has to come before the tests on rank.
    std::int32_t pos = 1;
    hvarrposi4(nind_, 15, argarray, sizes_, pos, errmes);
    offset = pos - 1;
  } else if (rank_ >= 2 && rank_ <= 6) {
    member = rank_;
    offset = place(rank_, argarray, sizes_);
  } else if (rank_ == 7 && mqmgcom1().maxdimptrmgprog == 7 && nind_ >= 8) {
    // Eight or more arguments in a seven-dimensional array: the first six keep their own dimension
    // and the rest share the last one, at index `c`.
    std::int32_t c = 0;
    // Takes argument numbers counted from 1, so `a(7)` is the seventh argument, at `argarray[6]`.
    const auto a = [&](std::int32_t k) { return argarray[at(k)]; };
    switch (nind_) {
      case 8:
        c = mgca78(csvctp_, csvcno_, a(7), a(8), errmes);
        break;
      case 9:
        c = mgca79(csvctp_, csvcno_, a(7), a(8), a(9), errmes);
        break;
      case 10:
        c = mgca710(csvctp_, csvcno_, a(7), a(8), a(9), a(10), errmes);
        break;
      case 11:
        c = mgca711(csvctp_, csvcno_, a(7), a(8), a(9), a(10), a(11), errmes);
        break;
      case 12:
        c = mgca712(csvctp_, csvcno_, a(7), a(8), a(9), a(10), a(11), a(12), errmes);
        break;
      default:
        stop_with("MGGET1VRI", errmes, "E-Not implemented (compress case) for NIND>12");
    }
    // Element (a1, ..., a6, c) of the 7-dimensional array.
    std::int64_t plane = 1;
    // One step of the seventh index skips all elements of the first six. If those six sizes are
    // all 2, the plane is 64, and c = 3 adds 128 to the place found for the first six arguments.
    for (std::size_t k = 0; k < 6; ++k) plane *= sizes_[k];
    member = 7;
    offset = place(6, argarray, sizes_) + static_cast<std::int64_t>(c - 1) * plane;
  } else if (rank_ == 7) {
    // Here each of the seven dimensions has its own argument, so no folding is needed.
    member = 7;
    offset = place(7, argarray, sizes_);
  } else if (rank_ >= 8 && rank_ <= 11) {
    // The member as one flat run of the array's elements.
    const auto r = static_cast<std::size_t>(rank_ - 1);
    // Length of the span built below; a negative count becomes an empty span instead of wrapping
    // to a huge unsigned length.
    const auto n = static_cast<std::size_t>(std::max<std::int64_t>(count_, 0));
    const std::int32_t size = static_cast<std::int32_t>(count_);
    std::array<std::int32_t, 15> pos;
    // All 15 positions are passed on, and those beyond the object's arguments need a valid value;
    // 1 is the first element in any dimension.
    pos.fill(1);
    std::copy_n(argarray.begin(), std::min(nind_, 15), pos.begin());
    float rv = 0.0f;
    double dv = 0.0;
    std::int32_t iv = 0;
    // Only the array of the type in use gets a length. The other two spans are empty, so their
    // pointers are never read through.
    get1vria(isreal_, size, std::span<const float>(cvrp_.prvalues[r].data, isreal_ ? n : 0), isdouble_, size,
             std::span<const double>(cvdp_.pdvalues[r].data, isdouble_ ? n : 0), isint_, size,
             std::span<const std::int32_t>(cvip_.pivalues[r].data, isint_ ? n : 0), 15, sizes_, pos, rv, dv, iv,
             errmes);
    // `get1vriap` sets all three of its outputs, zero for the unused types. Going through locals
    // keeps the rule of the other layouts, that only the value of the object's own type is written
    // to the caller.
    if (isint_) intvalue = iv;
    if (isreal_) realvalue = rv;
    if (isdouble_) doublevalue = dv;
    return;
  } else {
    stop_with("MGGET1VRI", errmes, "E-Not yet implemented for NIND>11");
  }
  const auto r = static_cast<std::size_t>(member - 1);
  // The place is used as it stands, with no check against the element count, so the argument
  // positions must be valid for the object.
  if (isint_) intvalue = cvip_.pivalues[r].data[offset];
  if (isreal_) realvalue = cvrp_.prvalues[r].data[offset];
  if (isdouble_) doublevalue = cvdp_.pdvalues[r].data[offset];
}

// Opens a new source on every call and so repeats the lookups. For many components of one object,
// a single `ComponentSource` with repeated `fetch` calls does them once. There is no integer flag:
// an integer coefficient comes back with both `isreal` and `isdouble` false.
void mgget1vri(std::int32_t csvcno, std::string_view csvctp, std::span<const std::int32_t> argarray, bool& isreal,
               bool& isdouble, float& realvalue, double& doublevalue, std::int32_t& intvalue, std::string& errmes) {
  isreal = isdouble = false;
  ComponentSource src;
  src.open(csvcno, csvctp, errmes);
  isreal = src.isreal();
  isdouble = src.isdouble();
  src.fetch(argarray, realvalue, doublevalue, intvalue, errmes);
}

// Seventh index for an object with eight arguments. The name passed on is the one shown in the
// mismatch line, and the 8 is the argument count expected.
std::int32_t mgca78(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8,
                    std::string& errmes) {
  const std::array<std::int32_t, 2> p{i7, i8};
  return combined_index("MGCA78", 8, csvctp, csvcno, p, errmes);
}

std::int32_t mgca79(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                    std::string& errmes) {
  const std::array<std::int32_t, 3> p{i7, i8, i9};
  return combined_index("MGCA79", 9, csvctp, csvcno, p, errmes);
}

std::int32_t mgca710(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                     std::int32_t i10, std::string& errmes) {
  const std::array<std::int32_t, 4> p{i7, i8, i9, i10};
  return combined_index("MGCA710", 10, csvctp, csvcno, p, errmes);
}

std::int32_t mgca711(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                     std::int32_t i10, std::int32_t i11, std::string& errmes) {
  const std::array<std::int32_t, 5> p{i7, i8, i9, i10, i11};
  return combined_index("MGCA711", 11, csvctp, csvcno, p, errmes);
}

// The largest of the group: its six positions fill the size list in `combined_index` completely,
// so a further index would need that list enlarged.
std::int32_t mgca712(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                     std::int32_t i10, std::int32_t i11, std::int32_t i12, std::string& errmes) {
  const std::array<std::int32_t, 6> p{i7, i8, i9, i10, i11, i12};
  return combined_index("MGCA712", 12, csvctp, csvcno, p, errmes);
}

void get1vria(bool usesinglearray, std::int32_t sizesinglearray, std::span<const float> singlearray,
              bool usedoublearray, std::int32_t sizedoublearray, std::span<const double> doublearray,
              bool useintarray, std::int32_t sizeintarray, std::span<const std::int32_t> intarray,
              std::int32_t sizearrays, std::span<const std::int32_t> dimarray,
              std::span<const std::int32_t> argposarray, float& singlevalue, double& doublevalue,
              std::int32_t& intvalue, std::string& errmes) {
  static constexpr char kName[] = "GET1VRIA";
  CallName cn(kName);
  // The lists hold at most 15 entries: the check comes before they are read.
  if (sizearrays > 15) stop_with(kName, errmes, "E-SizeArrays problem");
  // The position is found in 32 bits from the 32-bit sizes and widened only when it is handed on.
  std::int32_t position = 1;
  hvarrposi4(sizearrays, sizearrays, argposarray, dimarray, position, errmes);
  std::array<std::int64_t, 15> dims8;
  // Dimensions that are not given count as 1. The list is a 64-bit copy because `get1vriap` takes
  // its sizes in that width.
  dims8.fill(1);
  for (std::int32_t k = 0; k < sizearrays; ++k) dims8[static_cast<std::size_t>(k)] = dimarray[static_cast<std::size_t>(k)];
  get1vriap(usesinglearray, sizesinglearray, singlearray, usedoublearray, sizedoublearray, doublearray, useintarray,
            sizeintarray, intarray, sizearrays, dims8, position, singlevalue, doublevalue, intvalue, errmes);
}

void get1vriap(bool usesinglearray, std::int64_t sizesinglearray, std::span<const float> singlearray,
               bool usedoublearray, std::int64_t sizedoublearray, std::span<const double> doublearray,
               bool useintarray, std::int64_t sizeintarray, std::span<const std::int32_t> intarray,
               std::int32_t /*sizearrays*/, std::span<const std::int64_t> /*dimarray*/, std::int64_t arrposition,
               float& singlevalue, double& doublevalue, std::int32_t& intvalue, std::string& errmes) {
  static constexpr char kName[] = "GET1VRIAP";
  CallName cn(kName);
  // Set before any check, so the two values whose type is not in use come back as zero.
  singlevalue = 0.0f;
  doublevalue = 0.0;
  intvalue = 0;
  // Exactly one type must be chosen: none or several stops the run, after the count has been
  // printed.
  const int nhere = int{usesinglearray} + int{usedoublearray} + int{useintarray};
  if (nhere != 1) {
    hv_to_out('t', 0, "NHERE=", std::to_string(nhere));
    stop_with(kName, errmes, "E-Problem with logicals");
  }
  // Within the run's size and within the array handed over.
  const auto within = [&](std::int64_t size, std::size_t held) {
    // Both limits must hold. A position of 9 stops when the stated size is 10 but the array has
    // only 8 entries, and a position of 0 stops as well.
    if (arrposition < 1 || arrposition > size || static_cast<std::uint64_t>(arrposition) > held)
      stop_with(kName, errmes, "E-ArrPosition error");
    return static_cast<std::size_t>(arrposition - 1);
  };
  // The check runs only for the chosen type, so the arrays of the other two may be empty.
  if (usesinglearray) singlevalue = singlearray[within(sizesinglearray, singlearray.size())];
  if (usedoublearray) doublevalue = doublearray[within(sizedoublearray, doublearray.size())];
  if (useintarray) intvalue = intarray[within(sizeintarray, intarray.size())];
}

}  // namespace hv
