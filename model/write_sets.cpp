// Writing sets and set mappings.
#include "model/write_sets.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/work_arrays.h"
#include "har/data_put.h"
#include "har/text_banners.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_relation.h"
#include "model/text_heading.h"

namespace hv {

namespace {

// Writes sets and set mappings from the model tables, whose numbers count from 1 and are turned
// into vector indexes here. `mgwase` picks the sets of one pass and finds each a header, while
// `mgwse` writes one set in the form asked for and leaves GAMS text to `mgwseg`. All three take
// element names as a view onto the shared element table. `mgwmap` first settles which domain
// positions are wanted, then writes the values there as integers or names.
std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

// Builds the message in a copy, so the caller's `errmes` keeps its text. The abort keeps the
// `noreturn` promise should `error_stop` come back.
[[noreturn]] void stop(const char* name, std::string& errmes, std::string_view text, std::int32_t cls) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(name, msg, cls);
  std::abort();
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

// Pads but never cuts: 7 gives "0007", while 12345 gives five characters, which `mgwase` refuses.
std::string four_digits(std::int32_t k) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d", k);
  return b;
}

// The set's names from the element table.
std::span<const std::string> names_of(std::int32_t setno) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t n = m.ssz[at(setno)];
  if (n <= 0) return {};
  // `stadd` is the place of the first element counted from 1, so start 11 and size 3 view entries
  // 10 to 12 of the vector. The names are not copied; the view goes stale if `stel` is
  // reallocated.
  return std::span<const std::string>(dxinc3().stel).subspan(at(m.stadd[at(setno)]), static_cast<std::size_t>(n));
}

void check_known(const char* name, std::int32_t setno, std::string& errmes) {
  const char st = mqmgcom1().stelst[at(setno)];
  if (st != 'k') stop(name, errmes, std::string("E-Unexpected STELST ") + st, prog_err_id);
}

}  // namespace

// `fstpas` takes the sets flagged 'n' in `stvodurar`, otherwise those flagged 'y' are taken; with
// both arguments true, the first pass wins.
void mgwase(char flform, std::int32_t actun, bool fstpas, bool vodurarpass3, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  if (!fstpas && !vodurarpass3) stop("MGWASE", errmes, "E-Expect FSTPAS or VodurarPass3 to be true here", prog_err_id);
  if (flform != 'h') stop("MGWASE", errmes, "E-Unexpected FLFORM", prog_err_id);
  hv_to_out('t', 0, "\\\\n (Writing all sets with known elements.)");
  const std::int32_t numst = m.numst;
  // Looks at the headers of all sets, also those this pass does not write, and ignores case.
  // `except` lets a set's own header through; 0 excludes no set.
  const auto clashes = [&](const std::string& cand, std::int32_t except) {
    for (std::int32_t t = 1; t <= numst; ++t)
      if (t != except && tf_len_trim(m.stelhd[at(t)]) > 0 && tf_equal_ic(m.stelhd[at(t)], cand)) return true;
    return false;
  };
  for (std::int32_t s = 1; s <= numst; ++s) {
    if (m.stelst[at(s)] != 'k' || m.stvodurar[at(s)] != (fstpas ? 'n' : 'y')) continue;
    // The set's own element header, or its number; on a clash the
    // numbers s + numst, s + 2 numst, ... until one is free.
    std::int64_t number = s;
    std::string cand;
    bool clash = false;
    if (tf_len_trim(m.stelhd[at(s)]) > 0) {
      cand = trimmed(m.stelhd[at(s)]);
      if (cand.size() > 4) stop("MGWASE", errmes, "E-Cannot write header longer than 4 here", prog_err_id);
      clash = clashes(cand, s);
      if (clash) {
        number += numst;
        cand = four_digits(static_cast<std::int32_t>(number));
        clash = clashes(cand, 0);
      }
    } else {
      cand = four_digits(s);
      clash = clashes(cand, 0);
    }
    while (clash) {
      // Steps of `numst` give each set numbers no other set can reach, so generated headers need
      // no check against each other. With 10 sets, set 3 tries 0003, 0013, 0023 and set 4 tries
      // 0004, 0014. The search ends because each existing header can block only one number.
      number += numst;
      cand = four_digits(static_cast<std::int32_t>(number));
      clash = clashes(cand, 0);
    }
    // Only a generated number can be too long here, from 10000 on.
    if (cand.size() > 4) {
      error_stop("MGWASE", errmes, int_write_err_id);
      std::abort();
    }
    // The prefix takes 17 characters, which leaves 53 of the 70 for the set's label.
    std::string lname = "Set " + tf_fit(m.stnam[at(s)], 12) + " " + m.stlb[at(s)];
    lname = tf_fit(lname, 70);
    hv_to_out('t', 0, " (Set '", trimmed(m.stnam[at(s)]), "')");
    const auto names = names_of(s);
    putcv(actun, cand, names, m.ssz[at(s)], 1, m.ssz[at(s)], 12, lname, errmes);
  }
}

void mgwse(char flform, std::int32_t actun, std::int32_t setno, std::string_view header, std::string_view lname,
           std::string& errmes) {
  check_known("MGWSE", setno, errmes);
  const std::int32_t n = mqmgcom1().ssz[at(setno)];
  const auto names = names_of(setno);
  if (flform == 'h') {
    putcv(actun, trimmed(header), names, n, 1, n, 12, lname, errmes);
  } else if (flform == 't') {
    txwcar(actun, names, n, 1, n, 12, false, header, lname, errmes);
  } else if (flform == 'g') {
    // The GAMS form uses neither `header` nor `lname`; it takes the name from the set table.
    mgwseg(actun, setno, errmes);
  } else {
    stop("MGWSE", errmes, std::string("E-Unexpected FLFORM: ") + flform, prog_err_id);
  }
}

void mgwseg(std::int32_t actun, std::int32_t setno, std::string& errmes) {
  check_known("MGWSEG", setno, errmes);
  std::string name = trimmed(mqmgcom1().stnam[at(setno)]);
  if (name.empty()) name = " ";
  hv_to_out('u', actun, "\\\\n", "SET ", name, " /", "\\\\n");
  for (const std::string& e : names_of(setno)) hv_to_out('u', actun, trimmed(e));
  hv_to_out('u', actun, "\\\\n", "/;");
}

// A header is written only when `flno` is above 0 and that file has form 'h'; everything else goes
// out as text. The domain positions come from `writearg` or the single element, and pass through a
// subset chain when the argument set differs from the full one.
void mgwmap(std::int32_t flno, std::string_view thisheader, char wrmapc, std::int32_t csno, std::int32_t writearg,
            std::span<const std::int32_t> fullargsetno, std::span<const std::int32_t> argsetno,
            std::span<const std::int32_t> argeltno, bool fndlnm, std::string_view longnamefromtabfile,
            std::int32_t actun, std::int32_t numsstouse, bool ignorevodurarss, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& el = dxinc3();
  if (m.csnind[at(csno)] != 1) stop("MGWMAP", errmes, "E-Expect NIND=1 when writing set mapping", prog_err_id);
  const bool har = flno > 0 && m.flfm[at(flno)] == 'h';
  if (har && tf_len_trim(thisheader) > 4)
    stop("MGWMAP", errmes, "E-Cannot write header longer than 4 here", prog_err_id);
  const std::int32_t dom = m.csmpdm[at(csno)], cod = m.csmpcd[at(csno)];
  const std::int32_t full = fullargsetno[0], over = argsetno[0], elt = argeltno[0];
  const std::int32_t d = m.ssz[at(full)];
  // A set is written from position 1 for its whole size, a single element as one value from its
  // own position: element 4 reads `values[3]`.
  const std::int32_t count = writearg > 0 ? m.ssz[at(writearg)] : 1;
  const std::int32_t start = writearg > 0 ? 1 : elt;
  std::vector<std::int32_t> chain(60);
  std::int32_t level = 0;
  const bool subset = over != full;
  // Besides the test, this call fills `level` and `chain`, which the copy loop below needs. With
  // equal sets it is skipped and both stay unused.
  if (subset && !mqsmis_model(over, full, ignorevodurarss, numsstouse, level, chain, "SSDECN", errmes)) {
    hv_to_out('t', 0, "ArgSetNo(1)=", std::to_string(over), ", FullArgSetNo(1)=", std::to_string(full));
    stop("MGWMAP", errmes, "E-Not a subset", prog_err_id);
  }
  const std::int32_t* values = mgctp_ints(csno, errmes);
  std::string lname(longnamefromtabfile);
  if (fndlnm)
    lname = "Mapping " + trimmed(m.csnam[at(csno)]) + " from " + trimmed(m.stnam[at(dom)]) + "(" +
            std::to_string(m.ssz[at(dom)]) + ") to " + trimmed(m.stnam[at(cod)]) + "(" +
            std::to_string(m.ssz[at(cod)]) + ")";
  lname = tf_fit(lname, 70);
  if (!har) {
    const std::int32_t num[1] = {count};
    // A written set is passed with element 0, a single element with its full set and its position.
    const std::int32_t stn[1] = {writearg > 0 ? writearg : full};
    const std::int32_t eln[1] = {writearg > 0 ? 0 : elt};
    mghwct(actun, m.csnam[at(csno)], 1, num, ",", "", stn, eln, errmes);
  }
  // The values to write.
  std::vector<std::int32_t> out(static_cast<std::size_t>(std::max(count, 1)));
  if (subset) {
    // Borrowed only for a subset and given back at the very end under the same condition; a return
    // in between would skip the release.
    hvaiw(count, errmes);
    std::vector<std::int32_t>& iw = hviwk::state().iwork;
    // `k` counts within the smaller set. If its position 2 is position 5 of the full set, entry 2
    // receives `values[4]`.
    for (std::int32_t k = 1; k <= count; ++k) iw[at(k)] = values[at(carry_up_chain(m.sttp[at(over)], level, chain, k))];
    std::copy(iw.begin(), iw.begin() + count, out.begin());
  } else {
    for (std::int32_t k = 0; k < count; ++k) out[static_cast<std::size_t>(k)] = values[at(start + k)];
  }
  // A mapping value is a position within the codomain: with the codomain starting at 21, value 3
  // names element 23 of the table.
  std::vector<std::string> names;
  if (wrmapc == 'c')
    for (std::int32_t k = 0; k < count; ++k)
      names.push_back(el.stel[at(m.stadd[at(cod)] + out[static_cast<std::size_t>(k)] - 1)]);
  // Values of a subset need not lie side by side in the mapping, so the gathered copy is written.
  // Otherwise the integer writer gets the full array with its size `d` and the first position
  // wanted.
  if (har) {
    if (wrmapc == 'c')
      putcv(actun, trimmed(thisheader), names, count, 1, count, 12, lname, errmes);
    else if (subset)
      putim(actun, trimmed(thisheader), out, count, 1, count, 1, lname, errmes);
    else
      putis(actun, trimmed(thisheader), std::span<const std::int32_t>(values, static_cast<std::size_t>(d)), d, 1,
            start, 1, count, 1, lname, errmes);
  } else if (writearg == full && !subset) {
    wrmptx(wrmapc == 'c' ? "c" : "i", actun, m.csnam[at(csno)], d, std::span<const std::int32_t>(values, static_cast<std::size_t>(d)),
           0, dom, cod, m.mmnst, m.ssz, m.stnam, m.stadd, el.mmel, el.stel, errmes);
  } else if (wrmapc == 'c') {
    hv_to_out('u', actun, std::to_string(count), " strings length 12 ;");
    for (const std::string& s : names) hv_to_out('u', actun, trimmed(s));
  } else {
    // The count line comes first, then one value per line, so three values start with "3 integer
    // ;".
    hv_to_out('u', actun, std::to_string(count), " integer ;");
    for (std::int32_t k = 0; k < count; ++k) hv_to_out('u', actun, std::to_string(out[static_cast<std::size_t>(k)]));
  }
  if (subset) hvdiw(errmes);
}

}  // namespace hv
