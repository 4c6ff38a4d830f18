// Set-expression stores and stacks, operator codes, and their headers.
#include "model/setexp_stacks.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <numeric>
#include <vector>

#include "core/callstack.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/header_index.h"
#include "model/aux_file_checks.h"
#include "model/mgbas1.h"
#include "model/table_alloc.h"

namespace hv {

namespace {
// Creates, grows, saves and restores arrays held in mgbas1, where each group of parallel arrays
// shares one capacity and one held flag. The mga routines obtain a group; the mgra routines
// enlarge it through grow_group, which stops on a group not yet held, so creation must come first.
// A stored expression set is a count per set plus a flat array whose used length is the sum of
// those counts. The writer derives its lengths from the counts; the reader checks the counts
// first, then allocates and fills the flat arrays. Operators are negative codes, converted to and
// from characters through one table.
void prog_stop(std::string_view routine, const std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
}

// Grows every array of one group to n keeping its entries; new entries of
// integer counts become 0, of names blanks.
template <class... V>
void grow_group(std::string_view routine, std::int32_t n, std::int32_t& cap, bool held, bool must_increase,
                std::string_view not_held, std::string& errmes, V&... arrays) {
  // Each failure path returns with cap unchanged, so cap never claims more entries than the arrays
  // hold after a failed growth.
  if (!held) {
    prog_stop(routine, errmes, not_held);
    return;
  }
  // An equal size is refused too: with a capacity of 100, n must be at least 101.
  if (must_increase && cap >= n) {
    prog_stop(routine, errmes, "E-Expect to be increasing size");
    return;
  }
  // If a later array of the group fails to grow, the earlier ones are already longer, but cap
  // still gives the old size that they all have.
  try {
    const auto entries = static_cast<std::uint64_t>(std::max(n, 0));
    // Adds the entry sizes of all the arrays in 64 bits and tests the whole group before any is
    // resized. A refusal is thrown as bad_alloc so that it ends in the same handler as a real
    // allocation failure.
    if (!request_fits(entries, (std::uint64_t{0} + ... + table_detail::entry_bytes<typename V::value_type>())))
      throw std::bad_alloc();
    ((arrays.resize(static_cast<std::size_t>(std::max(n, 0)))), ...);
  } catch (const std::bad_alloc&) {
    error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  cap = n;
}

// Sums the first n entries, with n held between 0 and the vector's length. For the counts 2, 3, 4,
// n = 2 gives 5, n = 9 gives 9 and a negative n gives 0. The sum itself is a 32-bit integer.
std::int32_t total(const std::vector<std::int32_t>& v, std::int32_t n) {
  return std::accumulate(v.begin(), v.begin() + std::clamp<std::ptrdiff_t>(n, 0, std::ssize(v)), 0);
}
}  // namespace

void mgasetexpstack(bool uselowvalues, std::string& errmes) {
  CallName cn("MGASETEXPSTACK");
  Mgbas1& b = mgbas1();
  // With low values every stack starts with room for 2 entries, so a third does not fit until the
  // matching mgra routine has enlarged its group.
  const std::int32_t nset = uselowvalues ? 2 : 100, nelt = uselowvalues ? 2 : 20000, nop = uselowvalues ? 2 : 100;
  // The three groups have separate capacities and flags, which lets each be grown without touching
  // the other two.
  obtain_table("MGASetExpStack", nset, b.dimsetexpstack, b.setexpstack_held, errmes, b.setexpstartstack,
               b.setexpsizestack, b.setexpstposstack, b.setexpendposstack);
  obtain_table("MGASetExpStack", nelt, b.dimsetexpeltstack, b.setexpeltstack_held, errmes, b.setexpeltstack,
               b.setexplongeltstack);
  obtain_table("MGASetExpStack", nop, b.dimsetexpopstack, b.setexpopstack_held, errmes, b.setexpopstack,
               b.setexpoppositionstack);
  pad_columns(12, b.setexpeltstack);
  pad_columns(40, b.setexplongeltstack);
}

void mgrasetexpopstack(std::int32_t n, std::string& errmes) {
  CallName cn("MGRASETEXPOPSTACK");
  Mgbas1& b = mgbas1();
  grow_group("MGRASetExpOpStack", n, b.dimsetexpopstack, b.setexpopstack_held, true, "E-Expect already allocated",
             errmes, b.setexpopstack, b.setexpoppositionstack);
}

void mgrasetexpeltstack(std::int32_t n, std::string& errmes) {
  CallName cn("MGRASETEXPELTSTACK");
  Mgbas1& b = mgbas1();
  grow_group("MGRASetExpEltStack", n, b.dimsetexpeltstack, b.setexpeltstack_held, true,
             "E-Expect already allocated", errmes, b.setexpeltstack, b.setexplongeltstack);
  // Padding has to follow the growth, so that the entries just added also get the fixed widths of
  // 12 and 40 columns.
  pad_columns(12, b.setexpeltstack);
  pad_columns(40, b.setexplongeltstack);
}

void mgrasetexpstack(std::int32_t n, std::string& errmes) {
  CallName cn("MGRASETEXPSTACK");
  Mgbas1& b = mgbas1();
  grow_group("MGRASetExpStack", n, b.dimsetexpstack, b.setexpstack_held, true, "E-Expect already allocated",
             errmes, b.setexpstartstack, b.setexpsizestack, b.setexpstposstack, b.setexpendposstack);
}

void mgantermssetexp(std::int32_t n, std::string& errmes) {
  CallName cn("MGANTERMSSETEXP");
  Mgbas1& b = mgbas1();
  obtain_table("MGANTermsSetEx", n, b.dimntermssetexp, b.ntermssetexp_held, errmes, b.ntermssetexp);
}

void mganumsetsingleton(std::int32_t n, std::string& errmes) {
  CallName cn("MGANUMSETSINGLETON");
  Mgbas1& b = mgbas1();
  obtain_table("MGANumSetSingleton", n, b.dimnumsetsingleton, b.numsetsingleton_held, errmes, b.numsetsingleton);
}

// Both count arrays get the same size because both are indexed by set, as the header routines
// below read and write numst entries of each.
void mgantermnsing(std::int32_t n, std::string& errmes) {
  mgantermssetexp(n, errmes);
  mganumsetsingleton(n, errmes);
}

void mgrantermssetexp(std::int32_t n, std::string& errmes) {
  CallName cn("MGRANTERMSSETEXP");
  Mgbas1& b = mgbas1();
  grow_group("MGRANTermsSetExp", n, b.dimntermssetexp, b.ntermssetexp_held, true,
             "E-Expect NTermsSetExp to be allocated", errmes, b.ntermssetexp);
}

void mgranumsetsingleton(std::int32_t n, std::string& errmes) {
  CallName cn("MGRANUMSETSINGLETON");
  Mgbas1& b = mgbas1();
  // Never shrinks: a size that is not larger leaves the counts as they are.
  if (b.numsetsingleton_held && n <= b.dimnumsetsingleton) return;
  // Reached either with the array not held, which grow_group reports, or with a larger n. The
  // increase test is therefore off: smaller and equal sizes have already returned.
  grow_group("MGRANumSetSingleton", n, b.dimnumsetsingleton, b.numsetsingleton_held, false,
             "E-Expect NumSetSingleton to be allocated", errmes, b.numsetsingleton);
}

// The two halves treat a size that is not larger differently: the term counts stop with an error,
// while the single-element counts are left alone. So n must exceed dimntermssetexp.
void mgrantermnsing(std::int32_t n, std::string& errmes) {
  mgrantermssetexp(n, errmes);
  mgranumsetsingleton(n, errmes);
}

void mgasetexparray(std::int32_t n, std::string& errmes) {
  CallName cn("MGASETEXPARRAY");
  Mgbas1& b = mgbas1();
  obtain_table("MGASetExpArray", n, b.dimsetexparray, b.setexparray_held, errmes, b.setexparray);
}

void mgrasetexparray(std::int32_t n, std::string& errmes) {
  CallName cn("MGRASETEXPARRAY");
  Mgbas1& b = mgbas1();
  grow_group("MGRASetExpArray", n, b.dimsetexparray, b.setexparray_held, true,
             "E-Expect SetExpArray to be allocated", errmes, b.setexparray);
}

void mgasetsingletonarray(std::int32_t n, std::string& errmes) {
  CallName cn("MGASETSINGLETONARRAY");
  Mgbas1& b = mgbas1();
  obtain_table("MGASetSingletonArray", n, b.dimsetsingletonarray, b.setsingletonarray_held, errmes,
               b.setsingletonarray);
  // The width of 12 must agree with the one given to putcv and getcvc for the header SSGA.
  pad_columns(12, b.setsingletonarray);
}

void mgrasetsingletonarray(std::int32_t n, std::string& errmes) {
  CallName cn("MGRASETSINGLETONARRAY");
  Mgbas1& b = mgbas1();
  // Never shrinks: a size that is not larger leaves the names as they are.
  if (b.setsingletonarray_held && n <= b.dimsetsingletonarray) return;
  grow_group("MGRASetSingletonArray", n, b.dimsetsingletonarray, b.setsingletonarray_held, false,
             "E-Expect SetSingletonArray to be allocated", errmes, b.setsingletonarray);
  pad_columns(12, b.setsingletonarray);
}

namespace {
// The position fixes the code: index k stands for -(k + 1), so 'i' at index 3 is -4. These codes
// are stored in term arrays that go to file, so reordering the table would change the meaning of
// expressions already written.
constexpr char kOps[] = {'(', ')', 'u', 'i', '+', '-', '\\'};
}

// Searches the table, with upper and lower case distinct: '+' is found at k = 4 and gives -5. An
// unknown character stops with an error, and the 0 after it is neither an operator code nor a set
// number.
std::int32_t mgsetopasint(char thisop, std::string& errmes) {
  for (std::int32_t k = 0; k < 7; ++k)
    if (kOps[k] == thisop) return -(k + 1);
  prog_stop("MGSetOpAsInt", errmes, std::string("E-Unexpected ThisOp:") + thisop);
  return 0;
}

char mgsetopaschar(std::int32_t thisopint, std::string& errmes) {
  if (thisopint < -7 || thisopint > -1) {
    prog_stop("MGSetOpAsChar", errmes, "E-Unexpected ThisOpInt");
    return ' ';
  }
  // The inverse of mgsetopasint: -5 becomes index 4, which is '+'. The range test above keeps the
  // index within 0 to 6.
  return kOps[-thisopint - 1];
}

bool mgintissetop(std::int32_t thisint, char& intasopchar, std::string& errmes) {
  // The range covers all negative values above -kAddForSingleton, wider than the seven codes in
  // use. Thus -8 to -19 go on to mgsetopaschar and stop there as unexpected, while set numbers, 0
  // and single-element codes such as -21 give false and a blank.
  if (thisint >= -19 && thisint <= -1) {
    intasopchar = mgsetopaschar(thisint, errmes);
    return true;
  }
  intasopchar = ' ';
  return false;
}

void mgwrsetexpinfo(std::int32_t numst, std::int32_t outunit, std::string& errmes) {
  CallName cn("MGWRSETEXPINFO");
  const Mgbas1& b = mgbas1();
  // The flat arrays may have spare capacity, so only the part in use is written. Counts of 3, 0
  // and 2 for three sets give 5 terms.
  const std::int32_t t = total(b.ntermssetexp, numst);
  const std::int32_t s = total(b.numsetsingleton, numst);
  putim(outunit, "NTSE", b.ntermssetexp, numst, 1, numst, 1, "NTermsSetExp", errmes);
  putim(outunit, "SXPA", b.setexparray, t, 1, t, 1, "SetExpArray", errmes);
  putim(outunit, "NSSG", b.numsetsingleton, numst, 1, numst, 1, "NumSetSingleton", errmes);
  putcv(outunit, "SSGA", b.setsingletonarray, s, 1, s, 12, "SetSingletonArray", errmes);
}

// The two count arrays must already be allocated for numst sets, since they are read into but not
// obtained here. The two flat arrays are obtained here, once their lengths are known.
void mgrdsetexpinfo(std::int32_t numst, std::int32_t readunit, std::string& errmes) {
  CallName cn("MGRDSETEXPINFO");
  Mgbas1& b = mgbas1();
  std::string lname;
  // NTSE alone decides whether the file carries expressions; when it is there, the other three
  // headers are read as belonging to it.
  if (file_has_header(readunit, str(std::string("NTSE")))) {
    getimc(readunit, "NTSE", b.ntermssetexp, b.dimntermssetexp, 1, numst, 1, lname, errmes);
    const std::int64_t room = aux_room(readunit, "SXPA");
    // The counts are checked against the room for SXPA before they are summed, because the sum
    // sets both the allocation and the number of terms read.
    aux_check_lengths(readunit, "NTSE", b.ntermssetexp, numst, room, room, "SXPA");
    const std::int32_t t = total(b.ntermssetexp, numst);
    // With no terms the array still gets one entry, and the read is skipped.
    mgasetexparray(std::max(t, 1), errmes);
    if (t > 0) getimc(readunit, "SXPA", b.setexparray, b.dimsetexparray, 1, t, 1, lname, errmes);
    // Terms above 0 are set numbers.
    aux_check_numbers(readunit, "SXPA", b.setexparray, t, std::numeric_limits<std::int32_t>::min(), numst);
    getimc(readunit, "NSSG", b.numsetsingleton, b.dimnumsetsingleton, 1, numst, 1, lname, errmes);
    const std::int64_t names = aux_room(readunit, "SSGA");
    aux_check_lengths(readunit, "NSSG", b.numsetsingleton, numst, names, names, "SSGA");
    const std::int32_t s = total(b.numsetsingleton, numst);
    mgasetsingletonarray(std::max(s, 1), errmes);
    if (s > 0) getcvc(readunit, "SSGA", b.setsingletonarray, b.dimsetsingletonarray, 1, s, 12, lname, errmes);
    return;
  }
  // Without the headers every set gets zero counts, and the flat arrays get the same size of 1 as
  // for a file whose counts are all zero. The clamp keeps the fill inside the array when numst is
  // larger.
  std::fill(b.ntermssetexp.begin(), b.ntermssetexp.begin() + std::clamp<std::ptrdiff_t>(numst, 0, std::ssize(b.ntermssetexp)), 0);
  std::fill(b.numsetsingleton.begin(),
            b.numsetsingleton.begin() + std::clamp<std::ptrdiff_t>(numst, 0, std::ssize(b.numsetsingleton)), 0);
  mgasetexparray(1, errmes);
  mgasetsingletonarray(1, errmes);
}

}  // namespace hv
