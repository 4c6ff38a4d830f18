// Check-on-read: the set and element information of a header read against
// the coefficient and the READ.
#include "model/check_on_read.h"

#include <algorithm>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/setel_old.h"
#include "help/manual_refs.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"

namespace hv {
namespace {

// Builds one list of arguments from the model and the READ and another from the file's metadata,
// then compares them position by position. Unless checking is exact, arguments that do not vary
// are first dropped from both lists. The comparison runs once for fatal letters and, if that finds
// nothing, once more for warnings. Both runs leave the kind of mismatch in badmes, which the
// closing report prints. This constant limits the arguments held on either side.
constexpr std::int32_t kSlots = 7;

// One argument, expected or on the file.
struct Arg {
  std::int32_t setno = 0;    // model set (expected side)
  std::string stnm;          // set name
  char elst = 'u';           // file side: 'k' names stored, 'e' an element
  std::int32_t elno = 0;     // fixed element (0: the whole set)
  std::int32_t elad = 0;     // file side: first name in the pool
  std::string eltname;       // file side: the element of an 'e' argument
  std::int32_t origin = 0;   // argument number before dropping
};

// stadd is the 1-based place of the set's first name in the element table. With stadd 11, element
// 3 is name 13, at vector position 12. A place outside the table gives 40 blanks instead of a read
// beyond its end.
std::string model_element(std::int32_t setno, std::int32_t k) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& d = dxinc3();
  const std::int64_t at = static_cast<std::int64_t>(m.stadd[static_cast<std::size_t>(setno - 1)]) + k - 1;
  if (at < 1 || at > static_cast<std::int64_t>(d.stel.size())) return std::string(40, ' ');
  return tf_fit(d.stel[static_cast<std::size_t>(at - 1)], 40);
}

// A set number below 1 answers false before it can be used as an index. Callers skip element
// comparisons on false, as there are no names to compare with.
bool model_knows_elements(std::int32_t setno) {
  const Mqmgcom1& m = mqmgcom1();
  return setno >= 1 && m.stelst[static_cast<std::size_t>(setno - 1)] == 'k';
}

// Trailing padding does not count, so names kept at different widths can match. The error text of
// icceq2 stays local and does not reach the caller's errmes.
bool same_name(std::string_view a, std::string_view b) {
  std::string e;
  bool ans = false;
  icceq2(tf_trim(a), tf_trim(b), ans, e);
  return ans;
}

}  // namespace

void mgcse(std::string_view chstel, std::string_view header, std::int32_t csno,
           std::span<const std::int32_t> rdargsetno, std::span<const std::int32_t> rdargeltno,
           std::span<const std::int64_t> rssz, const tphasetandeltinfo& readhasetandeltinfo,
           const tphabasicinfo& thishabasicinfo, bool& ok, std::string& errmes) {
  CallName cn("MGCSE");
  const Mqmgcom1& m = mqmgcom1();
  // Fitting to four characters makes all four positions readable when the setting is shorter. A
  // blank is neither "f" nor "n", so in the comparison it acts as a warning letter.
  const std::string letters = tf_fit(chstel, 4);
  const char chsets = letters[0], chelts = letters[1], chcoef = letters[2];
  const bool chexac = letters[3] == 'y';
  // The number of arguments is held to the set letter in exact mode only. Otherwise arguments may
  // have been dropped on either side, and a difference in number is no mismatch.
  const char chnind = chexac ? chsets : 'n';
  const auto c = static_cast<std::size_t>(csno - 1);
  const std::string csname = tf_fit(m.csnam[c], 40);
  ok = true;
  std::string badmes;

  // Expected arguments.
  std::vector<Arg> ex;
  const std::int32_t csnind = std::clamp(m.csnind[c], 0, kSlots);
  for (std::int32_t i = 0; i < csnind; ++i) {
    Arg a;
    a.setno = rdargsetno[static_cast<std::size_t>(i)];
    a.elno = rdargeltno[static_cast<std::size_t>(i)];
    // An argument without a model set gets an empty name, which also avoids indexing with 0.
    a.stnm = a.setno >= 1 ? m.stnam[static_cast<std::size_t>(a.setno - 1)] : std::string();
    a.origin = i + 1;
    ex.push_back(a);
  }

  // The file's arguments, at most seven of them.
  const tphasetandeltinfo& se = readhasetandeltinfo;
  old_setel_arrays arrays;
  convhaseteltinfotooldarrays(thishabasicinfo, se, kSlots, "RDSTEL", arrays, errmes);
  const old_setel_out& old = arrays.out;
  std::vector<std::string>& rdstel = arrays.stel;
  const bool acdmkn = old.acdmkn;
  const bool stknow = old.stknow;
  // More arguments than the slots hold is a count mismatch in itself.
  const bool too_many = acdmkn && old.acdim > kSlots;
  std::vector<Arg> rd;
  const std::int32_t rdn = std::clamp(old.acdim, 0, kSlots);
  for (std::int32_t i = 0; i < rdn; ++i) {
    const auto u = static_cast<std::size_t>(i);
    Arg a;
    a.stnm = arrays.rdstnm[u];
    a.elst = arrays.rdelst[u];
    // An element argument gets at least 1, because 0 is reserved for the whole set.
    a.elno = arrays.rdelst[u] == 'e' ? std::max(arrays.elno[u], 1) : 0;
    a.elad = arrays.rdelad[u];
    a.eltname = arrays.argeltnamearray[u];
    a.origin = i + 1;
    rd.push_back(a);
  }

  // setwrn remembers an unknown set found while warnings apply. It is held back until the second
  // pass, so that a fatal mismatch elsewhere is still reported first.
  bool setwrn = false;
  bool fatal = false;
  std::string detail;
  // Keeps only arguments that run over more than one element, so a fixed element on one side does
  // not shift the pairing. If the READ has a set of 5, a fixed element and a set of 3, and the
  // file has just the two sets, both lists end with two entries that line up.
  if (!chexac) {
    std::vector<Arg> keep;
    for (const Arg& a : ex)
      if (a.elno == 0 && a.setno >= 1 && m.ssz[static_cast<std::size_t>(a.setno - 1)] > 1) keep.push_back(a);
    ex.swap(keep);
    // After the swap, keep holds the old expected list; without clearing it, those entries would
    // end up among the file's arguments.
    keep.clear();
    for (const Arg& a : rd) {
      const auto u = static_cast<std::size_t>(a.origin - 1);
      // rssz is indexed by the original argument number, which is why origin is carried along. A
      // position beyond its end counts as 1, so that argument is dropped.
      const std::int64_t n = u < rssz.size() ? rssz[u] : 1;
      if (a.elst != 'e' && n > 1) keep.push_back(a);
    }
    rd.swap(keep);
    if (stknow) {
      for (const Arg& a : rd) {
        bool found = false;
        std::int32_t pos = 0;
        std::string e;
        // Each set name left on the file's side must be known to the model. Under "f" the first
        // unknown one is fatal and both comparison passes are skipped; under "w" the search goes
        // on.
        gicfd(tf_trim(a.stnm), m.numst, m.stnam, 1, m.numst, found, pos, e);
        if (found) continue;
        if (chsets == 'f') {
          detail = "\\\\n %% Unexpected set \"" + std::string(tf_trim(a.stnm)) +
                   "\" on the file.\\\\n   Unexpected since this set is not in the KDL file.";
          badmes = "Set";
          fatal = true;
          break;
        }
        if (chsets == 'w') setwrn = true;
      }
    }
  }
  // The element of an element argument is the one its address names in
  // the pool.
  for (Arg& a : rd)
    if (a.elst == 'e' && a.elad >= 1 && a.elad <= static_cast<std::int32_t>(rdstel.size()))
      a.eltname = rdstel[static_cast<std::size_t>(a.elad - 1)];
  const auto exnind = static_cast<std::int32_t>(ex.size());
  // When the file has more arguments than slots, the true number is kept for the message: 9 is
  // reported as 9, although rd holds no more than 7.
  const std::int32_t rdnind = too_many ? old.acdim : static_cast<std::int32_t>(rd.size());
  const auto rdpool = [&](std::int32_t at) {
    return at >= 1 && at <= static_cast<std::int32_t>(rdstel.size()) ? rdstel[static_cast<std::size_t>(at - 1)]
                                                                   : std::string(40, ' ');
  };

  // One comparison pass: in pass 1 only "f" letters count, in pass 2 any
  // letter but "n". Returns true when a mismatch was met.
  const auto pass = [&](int kpass) {
    // Running the "f" letters alone first means that a fatal mismatch at a later argument is not
    // hidden by a mere warning at an earlier one.
    const auto counts = [&](char letter) { return kpass == 1 ? letter == 'f' : letter != 'n'; };
    // Returns false when the letter does not count in this pass, so the caller carries on with its
    // next test. The full text is kept for fatal mismatches only; a warning prints just the kind.
    const auto hit = [&](char letter, std::string kind, std::string text) {
      if (!counts(letter)) return false;
      badmes = std::move(kind);
      if (kpass == 1) detail = std::move(text);
      return true;
    };
    if (acdmkn && stknow) {
      // Too many arguments fall under the set letter even without exact checking, unlike the plain
      // difference in number tested next.
      if (too_many && hit(chsets == 'n' ? chnind : chsets, "Number of arguments",
                          "\\\\n%% Number of arguments on file is " + std::to_string(rdnind) + ", expected " +
                              std::to_string(exnind) + "."))
        return true;
      if (exnind != rdnind && hit(chnind, "Number of arguments",
                                  "\\\\n%% Number of arguments on file is " + std::to_string(rdnind) +
                                      ", expected " + std::to_string(exnind) + "."))
        return true;
      // Pairs are formed up to the shorter list. The size of rd is used here, not rdnind, which
      // can exceed the entries present.
      const std::int32_t n = std::min(exnind, static_cast<std::int32_t>(rd.size()));
      if (chsets != 'n' || chelts != 'n') {
        if (kpass == 2 && setwrn) {
          badmes = "Set";
          return true;
        }
        // A set facing an element concerns both letters, so the mismatch is fatal if either is
        // "f". It is a warning otherwise, even when one of them is "n".
        const char either = chsets == 'f' || chelts == 'f' ? 'f' : 'w';
        for (std::int32_t i = 0; i < n; ++i) {
          const Arg& e = ex[static_cast<std::size_t>(i)];
          const Arg& r = rd[static_cast<std::size_t>(i)];
          const std::string no = std::to_string(i + 1);
          const bool sets_agree = same_name(tf_fit(e.stnm, 12), tf_fit(r.stnm, 12));
          if (!sets_agree && hit(chsets, "Set",
                                 "\\\\n%% Set at argument " + no + " on file is '" + std::string(tf_trim(r.stnm)) +
                                     "' but expected '" + std::string(tf_trim(e.stnm)) + "'."))
            return true;
          // Two fixed elements are compared by name, not by number, and only within the same set.
          if (e.elno != 0 && r.elst == 'e' && sets_agree && model_knows_elements(e.setno)) {
            const std::string want = model_element(e.setno, e.elno);
            if (!same_name(want, r.eltname) &&
                hit(chelts, "Element", "\\\\n%% Element at argument " + no + " on file is '" +
                                           std::string(tf_trim(r.eltname)) + "' but\\\\n  expected '" +
                                           std::string(tf_trim(want)) + "'."))
              return true;
          }
          // Outside exact mode fixed elements have already been dropped from both lists, so this
          // test and its mirror image below apply to exact checking only.
          if (chexac && e.elno != 0 && r.elst != 'e' && model_knows_elements(e.setno) &&
              hit(either, "Set/Element",
                  "\\\\n%% Found set '" + std::string(tf_trim(r.stnm)) + "' at argument " + no +
                      " on file but\\\\n  expected element '" + std::string(tf_trim(model_element(e.setno, e.elno))) +
                      "'."))
            return true;
          if (chexac && e.elno == 0 && r.elst == 'e' && model_knows_elements(e.setno) &&
              hit(either, "Set/Element",
                  "\\\\n%% Found element '" + std::string(tf_trim(r.eltname)) + "' at argument " + no +
                      " on file but\\\\n  expected set '" + std::string(tf_trim(e.stnm)) + "'."))
            return true;
        }
      }
      for (std::int32_t i = 0; i < n; ++i) {
        const Arg& e = ex[static_cast<std::size_t>(i)];
        const Arg& r = rd[static_cast<std::size_t>(i)];
        if (e.elno != 0 || r.elst != 'k' || !model_knows_elements(e.setno)) continue;
        // Element names of differently named sets are not compared; the difference in set names is
        // left to the set letter.
        if (!same_name(tf_fit(e.stnm, 12), tf_fit(r.stnm, 12))) continue;
        const std::int32_t size = m.ssz[static_cast<std::size_t>(e.setno - 1)];
        for (std::int32_t k = 1; k <= size; ++k) {
          const std::string want = model_element(e.setno, k);
          // With the set's first name at pool entry 21, element 3 is entry 23. An entry outside
          // the pool reads as blanks and so differs from any real name.
          const std::string got = rdpool(r.elad + k - 1);
          if (same_name(want, got)) continue;
          if (hit(chelts, "Element",
                  "\\\\n%% Element number " + std::to_string(k) + " in set at argument " + std::to_string(i + 1) +
                      " on file\\\\n  is '" + std::string(tf_trim(got)) + "' but\\\\n  expected '" +
                      std::string(tf_trim(want)) + "'.\\\\n(Set is '" + std::string(tf_trim(e.stnm)) + "'.)"))
            return true;
        }
      }
    }
    // The coefficient name needs only acdmkn, so it is compared even when the sets of the file are
    // unknown.
    if (acdmkn && !same_name(tf_fit(old.csname, 40), csname)) {
      if (hit(chcoef, "Coefficient",
              "\\\\n%% Coefficient name on file is '" + std::string(tf_trim(se.csname)) + "' but expected '" +
                  std::string(tf_trim(csname)) + "'."))
        return true;
    }
    return false;
  };

  bool warn = false;
  if (!fatal) {
    if (pass(1)) fatal = true;
    else warn = pass(2);
  }
  // The comparison passes read element names from this pool by reference, so it may be emptied
  // only after both are done.
  rdstel.clear();
  const std::string head(tf_trim(header));
  if (fatal) {
    if (!detail.empty()) hv_to_out('t', 0, detail);
    hv_to_out('t', 0, "(", badmes, " information mismatch reading from header '", head, "')");
    hv_to_out('t', 0, " You can turn off check-on-read.");
    manreftt("hvd3.4.4", "[See section 4.4 of HVD-3.]", errmes);
    tf_set_message(errmes, "E:Check-on-read fatal error");
    error_stop("MGCSE", errmes, user_err_id);
    return;
  }
  // The run goes on after a warning. ok becomes false here and nowhere else, so the caller can
  // tell this outcome from a match.
  if (warn) {
    hv_to_out('t', 0, "(%%WARNING. ", badmes, " info mismatch reading from header '", head, "')");
    manreftt("hvd3.4.4", "[See section 4.4 of HVD-3.]", errmes);
    tf_set_message(errmes, "W-Check-on-read warning");
    hvwrn("in", 1);
    ok = false;
  }
}

}  // namespace hv
