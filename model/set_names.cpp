// The naming step of the set builder: the short and long names of a set's
// elements at its block of the element table, from a header of a data file
// (with the style, blank and duplicate checks), from a stem and an index,
// from a set expression, an equal set, a product, a condition or a ranking.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/data_get.h"
#include "help/manual_refs.h"
#include "model/capacity_growth.h"
#include "model/coef_value_copy.h"
#include "model/engine_counts.h"
#include "model/long_names.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/product_names.h"
#include "model/ranked_sets.h"
#include "model/set_builder.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"

namespace hv {

namespace {

// Fills the element table with the short names of one set, and from several sources the long names
// too, in a block that begins at the set's stadd position. mgst_names picks the source from the
// set's type and the build's source letter, then hands over to one routine, which works on the
// shared records behind mqmgcom1 and dxinc3. A set built from another set needs that set's size,
// block and names in place first. For an expression, the evaluator must already have left the
// names on its element stack.
constexpr char kDQ = '"';
constexpr std::string_view kStrictChars = "abcdefghijklmnopqrstuvwxyz0123456789_@";

// Table positions count from 1 and vector indexes from 0, so at(1) is 0. Position 0 would become a
// huge index, so callers must pass at least 1. The argument is 64 bits wide because some sums
// include subset map values of that width.
std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

// The element table made to hold `positions` names; a table past 4-byte
// positions is one memory cannot give.
void grow_to(std::int64_t positions, std::string& errmes) {
  // The limit is tested on the 64-bit sum before the cast below; a block running past 2147483647
  // would otherwise lose its true end position.
  if (positions > std::numeric_limits<std::int32_t>::max()) {
    error_stop("MGST", errmes, alloc_err_id, 5014);
    return;
  }
  mgincp(static_cast<std::int32_t>(positions), dxinc3().mmel, "MMEL", errmes);
}

std::string q(std::string_view s) { return std::string(1, kDQ) + std::string(s) + std::string(1, kDQ); }

// Joins the stem to a running index that begins at b.first: stem "t" and first index 5 give t[5],
// t[6] and so on. Whether brackets are used is settled once, from the set's size, so the names of
// one set share one form.
void intertemporal_names(const SetBuild& b, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  Dxinc3& el = dxinc3();
  const std::size_t s = at(b.setno);
  const std::string_view stem = tf_trim(m.stistm[s]);
  const std::int32_t stemlen = std::max<std::int32_t>(static_cast<std::int32_t>(stem.size()), 1);
  const std::int32_t n = m.ssz[s];
  const auto pow10 = [](std::int32_t e) {
    std::int64_t p = 1;
    for (std::int32_t k = 0; k < e; ++k) p *= 10;
    return p;
  };
  bool brackets = false;
  // A short name has 12 columns, two of them taken by the brackets. With a stem of six characters,
  // sizes below 10000 get brackets, sizes from 10000 to 999999 go without, and 1000000 or more
  // stops.
  if (n < pow10(10 - stemlen)) {
    brackets = true;
  } else if (n >= pow10(12 - stemlen)) {
    mgst_stop(errmes, "E-ISTEM too long", prog_err_id);
  }
  const std::int32_t stadd = m.stadd[s];
  grow_to(std::int64_t{stadd} + n - 1, errmes);
  // When sizes are not fixed at run time, no more than szub0 names are written; mgst_final reports
  // a size above that maximum later.
  const std::int32_t count = dxinc1().runtsz ? n : std::min(n, b.szub0);
  const std::string head = tf_fit(m.stistm[s], static_cast<std::size_t>(stemlen));
  std::string text(32, ' ');
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t len = 0;
    hvaitc(b.first + i, text, len, errmes);
    const std::string digits = text.substr(0, static_cast<std::size_t>(len));
    const std::string name = brackets ? head + "[" + digits + "]" : head + digits;
    const std::int32_t p = stadd + i;
    if (p > el.mmel) mgst_stop(errmes, "mmel < elpos+i", prog_err_id);
    el.stel[at(p)] = tf_fit(name, 12);
    el.longstel[at(p)] = tf_fit(name, 40);
  }
}

// The first strict-style rule that the trimmed name breaks, as the text
// that follows its number and name; empty when it keeps them all.
std::string strict_style_fault(std::string_view name, std::string& errmes) {
  const char* kSentence = " Normally characters must be letters, digits, \"_\" or \"@\".";
  bool letter = false;
  // An empty name is tested as a blank, because it has no first character to read.
  hvislt(name.empty() ? ' ' : name[0], letter, errmes);
  if (!letter) return " does not begin with a letter.\\\\n  This is normally not allowed.";
  // Spaces are looked for before the character loop, which would also reject them but with a less
  // direct message.
  if (name.find(' ') != std::string_view::npos)
    return std::string(" has a space in its name.\\\\n ") + kSentence;
  for (const char c : name) {
    std::string lower(1, c);
    // Lowering the character lets capitals pass a list that holds small letters. "Food-1" passes
    // up to the hyphen, which is then the character reported.
    mqtrcs(lower, "LOWER", errmes);
    if (kStrictChars.find(lower[0]) == std::string_view::npos)
      return " contains character " + q(lower) + "." + "\\\\n " + kSentence;
  }
  return {};
}

// Reads the names and stores them before checking them, so the later tests and messages take them
// from the table. The order of the tests decides which message a user sees first: counts, then
// blanks and style name by name, then duplicates.
void file_names(const SetBuild& b, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  Dxinc3& el = dxinc3();
  const std::size_t s = at(b.setno);
  const std::int32_t rdun = mgrun1().rdun;
  const std::int32_t stadd = m.stadd[s];
  const std::int32_t nread = b.nread;
  const std::string_view header = tf_trim(m.stelhd[s]);
  grow_to(std::int64_t{stadd} + nread - 1, errmes);

  // Each name is taken whole, as stored, whatever its length: what is held
  // follows the bytes of the header's records, not the string length the
  // header declares.
  std::vector<str> work;
  std::int32_t chl = 0;
  std::string lname(70, ' ');
  if (nread > 0) get_header_strings(rdun, header, work, chl, lname);
  const auto ngot = static_cast<std::int64_t>(work.size());
  // The loop below indexes the strings by nread, so a shorter list would be read past its end.
  if (ngot != nread) mgst_stop(errmes, "nread /= n1", user_err_id);
  std::string shortname(12, ' '), longname(40, ' ');
  for (std::int32_t i = 0; i < nread; ++i) {
    dxhlngelt(work[static_cast<std::size_t>(i)].view(), shortname, longname, errmes);
    el.stel[at(stadd + i)] = shortname;
    el.longstel[at(stadd + i)] = longname;
  }
  work = {};

  if (!dxinc1().runtsz && nread > b.szub0) {
    hv_to_out('t', 0, "\\\\n  At header '", header, "' expected at most ", std::to_string(b.szub0),
              " names but found ", std::to_string(nread), ".");
    mgst_stop(errmes, "E-Too many names", user_err_id);
  }
  // Unless stszst is 'e', the set's ssz entry is the required count, and both too few and too many
  // names are refused.
  if (m.stszst[s] != 'e' && m.ssz[s] != nread) {
    hv_to_out('t', 0, "\\\\n  At header '", header, "' expected ", std::to_string(m.ssz[s]), " names but found ",
              std::to_string(nread), ".");
    mgst_stop(errmes, "E-Unexpected number of names", user_err_id);
  }
  const std::int32_t n = nread;
  // Short names are cut to the string length that came with the header: with chl 8, columns 9 to
  // 12 are blanked. This must come before the duplicate test, since names that differ beyond that
  // length become equal.
  if (chl < 12)
    for (std::int32_t k = 0; k < n; ++k)
      el.stel[at(stadd + k)].replace(static_cast<std::size_t>(chl), static_cast<std::size_t>(12 - chl),
                                     static_cast<std::size_t>(12 - chl), ' ');
  for (std::int32_t k1 = 1; k1 <= n; ++k1) {
    const std::string& name = el.stel[at(stadd + k1 - 1)];
    if (tf_len_trim(name) == 0) {
      hv_to_out('t', 0, "\\\\n  Element name number ", std::to_string(k1), " is all blanks.\\\\n  This is not allowed.");
      mgst_stop(errmes, "E-One name blank", user_err_id);
    }
    // The blank test above holds for either style; the rules below apply when b.sertab is set.
    if (!b.sertab) continue;
    const std::string_view trimmed = tf_trim(name);
    const std::string fault = strict_style_fault(trimmed, errmes);
    if (fault.empty()) continue;
    hv_to_out('t', 0, "\\\\n Element number ", std::to_string(k1), " ", q(trimmed), fault);
    hv_to_out('t', 0, "\\\\n If you wish to use this element name, add the statement\\\\n   ",
              q("set elements read style = flexible ;"), " \\\\n to your Command file.");
    manreftt("hvd2.4.6.9", "[See section 4.6.9 of HVD-2.]", errmes);
    mgst_stop(errmes, "E-Illegal element name (MERQO style)", user_err_id);
  }
  bool isdup = false;
  std::int32_t k1 = 0, k2 = 0;
  const std::int32_t size = m.ssz[s];
  // An empty set gets an empty span, so that no offset is taken to a block that may have no
  // entries.
  const std::span<const std::string> names =
      size > 0 ? std::span<const std::string>(el.stel).subspan(at(stadd), static_cast<std::size_t>(size))
               : std::span<const std::string>();
  hvcda("first", size, names, 12, true, isdup, k1, k2, errmes);
  if (isdup) {
    hv_to_out('t', 0, "\\\\n  Element numbers ", std::to_string(k1), " and ", std::to_string(k2), " are the same '",
              tf_trim(el.stel[at(stadd + k1 - 1)]), "' (ignoring case).\\\\n  This is not allowed.");
    mgst_stop(errmes, "E-Duplicate names", user_err_id);
  }
}

// Copies the run that mgstexp left on the element stack for an "mg" caller, starting at
// neweltstart. No room is made here, so the table must already reach the last position of the
// block, and the stack must not have been reused since.
void expression_names(const SetBuild& b) {
  const Mgbas1& bas = mgbas1();
  Dxinc3& el = dxinc3();
  const std::int32_t stadd = mqmgcom1().stadd[at(b.setno)];
  for (std::int32_t i = 1; i <= b.thissetsize; ++i) {
    el.stel[at(stadd + i - 1)] = bas.setexpeltstack[at(b.neweltstart + i - 1)];
    el.longstel[at(stadd + i - 1)] = bas.setexplongeltstack[at(b.neweltstart + i - 1)];
  }
}

// Removes the first occurrence of `c`: what follows moves one place left
// and a blank fills the end.
void drop_first(std::string& name, char c) {
  const std::size_t k = name.find(c);
  if (k == std::string::npos) return;
  // The erased character is replaced by a blank at the end, so the width stays the same: "t[12]"
  // loses its bracket and gains one trailing blank.
  name.erase(k, 1);
  name.push_back(' ');
}

// Copies the names of the set given by stisin, in the same order. Long names are copied unchanged,
// even where the short ones lose their brackets.
void equal_names(const SetBuild& b, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  Dxinc3& el = dxinc3();
  const std::size_t s = at(b.setno);
  const std::int32_t other = m.stisin[s];
  const std::int32_t n = m.ssz[at(other)];
  const std::int32_t stnew = m.stadd[s], stold = m.stadd[at(other)];
  grow_to(std::int64_t{stnew} + n - 1, errmes);
  // Looking at the first name is enough for names made by intertemporal_names, which brackets a
  // whole set or none of it. The test n > 0 comes before the table is read, as an empty set has no
  // first name.
  const bool unbracket = m.sttp[s] == 'n' && m.sttp[at(other)] == 'i' && n > 0 &&
                         el.stel[at(stold)].find('[') != std::string::npos;
  for (std::int32_t k1 = 1; k1 <= n; ++k1) {
    if (stnew + k1 - 1 > el.mmel) mgst_stop(errmes, "mmel < stnew+k1-1", prog_err_id);
    std::string shortname = el.stel[at(stold + k1 - 1)];
    if (unbracket) {
      drop_first(shortname, '[');
      drop_first(shortname, ']');
    }
    el.stel[at(stnew + k1 - 1)] = shortname;
    el.longstel[at(stnew + k1 - 1)] = el.longstel[at(stold + k1 - 1)];
  }
}

// Leaves the naming of the pairs to mgelpr and explains a failure, which arises when two elements
// of one factor are shortened to the same text. Long names are not passed; mgst_final fills blank
// ones from the short names.
void product_names(const SetBuild& b, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  Dxinc3& el = dxinc3();
  const std::size_t s = at(b.setno);
  const std::int32_t first = m.stisin[s], second = m.stiein[s];
  grow_to(std::int64_t{m.stadd[s]} + m.ssz[s] - 1, errmes);
  bool doneok = false;
  std::string prbel1(12, ' '), prbel2(12, ' '), orig1(12, ' '), orig2(12, ' ');
  std::int64_t prben1 = 0, prben2 = 0;
  std::int32_t probsetno = 0;
  mgelpr(0, el.mmel, el.stel, m.stnam[at(first)], m.stnam[at(second)], m.stnam[s], m.stadd[at(first)],
         m.stadd[at(second)], m.stadd[s], m.ssz[at(first)], m.ssz[at(second)], doneok, prbel1, prbel2, prben1,
         prben2, probsetno, orig1, orig2, errmes);
  if (doneok) return;
  std::string word;
  // The number returned tells which factor holds the two clashing elements; both words are six
  // characters wide.
  if (probsetno == 1) {
    word = "first ";
  } else if (probsetno == 2) {
    word = "second";
  } else {
    mgst_stop(errmes, "E-Unexpected ProbSetNo", prog_err_id);
  }
  hv_to_out('t', 0, " Unable to assign names for elements of Set product.\\\\n [Problem occurs with elements ",
            q(tf_fit(orig1, 12)), " (number ", std::to_string(prben1), " and", "\\\\n   ", q(tf_fit(orig2, 12)),
            " (number ", std::to_string(prben2), ") of the ", word, " set.");
  hv_to_out('t', 0, "  When trying to assign elements, these elements are both\\\\n   truncated to ",
            q(tf_trim(prbel1)), ".]");
  manreftt("hvd2.4.6.10", "[See Section 4.6.10 of HVD-2.]", errmes);
  mgst_stop(errmes, "E-Product not set up", user_err_id);
}

// Keeps the elements of the larger set whose subset map entry is positive. Entries 1, 0, 2 copy
// the larger set's names 1 and 2 to places 1 and 2 of the new block.
void condition_names(const SetBuild& b, std::string& errmes) {
  if (!b.setcnd) mgst_stop(errmes, "E-Expect SETCND", prog_err_id);
  Mqmgcom1& m = mqmgcom1();
  Dxinc3& el = dxinc3();
  const Dxinc6& d6 = dxinc6();
  const std::size_t s = at(b.setno);
  const std::int32_t big = m.stisin[s];
  const std::int64_t start = m.ssmpst[at(m.stiein[s])];
  const std::int32_t stadd = m.stadd[s], bigadd = m.stadd[at(big)];
  std::int32_t k = 0;
  for (std::int32_t i = 1; i <= m.ssz[at(big)]; ++i) {
    const std::int64_t pos = start + i - 1;
    // Entries beyond the store hold nothing kept.
    if (pos > d6.dssmp) break;
    const std::int64_t v = d6.ssmp[at(pos)];
    if (v <= 0) continue;
    // Room is made name by name, because the number kept is not known until the map has been
    // walked.
    grow_to(std::int64_t{stadd} + k, errmes);
    el.stel[at(stadd + k)] = el.stel[at(bigadd + v - 1)];
    el.longstel[at(stadd + k)] = el.longstel[at(bigadd + v - 1)];
    ++k;
  }
}

// Fetches one value for each element of the original set and lets mgstrnk write the short names in
// ranked order.
void ranked_names(const SetBuild& b, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  Dxinc3& el = dxinc3();
  const std::size_t s = at(b.setno);
  const std::int32_t orig = m.stisin[s];
  const std::int32_t size = m.ssz[at(orig)];
  grow_to(std::int64_t{m.stadd[s]} + size, errmes);
  const std::int32_t iein = m.stiein[s];
  if (iein == 0) mgst_stop(errmes, "E-Unexpected IEIN value for ranked set", prog_err_id);
  std::vector<float> values;
  try {
    values.assign(static_cast<std::size_t>(std::max(size, 1)), 0.0f);
  } catch (const std::bad_alloc&) {
    error_stop("MGST", errmes, alloc_err_id, 5014);
    return;
  }
  std::int32_t oneint = 0;
  // The sign of stiein tells the kind of source: a positive number is passed with "cs", a negative
  // one with "vc" and its sign removed.
  mgcuvtv(b.caller, iein > 0 ? "cs" : "vc", iein > 0 ? iein : -iein, false, values, 1,
          std::span<std::int32_t>(&oneint, 1), 1, errmes);
  const std::string dir = tf_fit(m.stistm[s], 6);
  bool rankdown = false;
  // The stem field, which holds name text for intertemporal sets, holds the direction here: "d"
  // for down, "u" for up.
  if (tf_trim(dir) == "d") {
    rankdown = true;
  } else if (tf_trim(dir) != "u") {
    mgst_stop(errmes, "E-Unexpected ISTEM value for Set Ranked:" + dir, prog_err_id);
  }
  mgstrnk(size, rankdown, m.stadd[at(orig)], m.stadd[s], el.mmel, el.stel, values, errmes);
}

}  // namespace

// Call this once the set's type, sizes and stadd are settled. A source letter with no case here
// leaves the table untouched.
void mgst_names(const SetBuild& b, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  const std::size_t s = at(b.setno);
  if (m.sttp[s] == 'i' && b.elst == 'i') {
    m.stist[s] = b.first;
    intertemporal_names(b, errmes);
    return;
  }
  // A first index has meaning for the intertemporal case alone, so an earlier value is cleared for
  // the others.
  m.stist[s] = 0;
  if (m.sttp[s] == 'n' && b.elst == 'r') {
    file_names(b, errmes);
    return;
  }
  switch (b.elst) {
    case 'E': expression_names(b); break;
    case '=': equal_names(b, errmes); break;
    case 'p': product_names(b, errmes); break;
    case 'F': condition_names(b, errmes); break;
    case 'R': ranked_names(b, errmes); break;
    default: break;
  }
}

}  // namespace hv
