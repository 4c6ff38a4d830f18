// Intersection sets, system set names, needed mappings and code names.
#include "model/intersection_sets.h"

#include <cstdio>
#include <cstdlib>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/aux_header_table.h"
#include "model/mapping_tables.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/symbol_entries.h"

namespace hv {
namespace {

// The abort keeps the [[noreturn]] promise: callers have no code for going on after a refusal, so
// control must not come back to them even if `error_stop` returned.
[[noreturn]] void stop_with(const char* routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

// A blank name trims to nothing and is shown as one blank between the quotes, so that a label
// still has a visible place for it.
std::string quoted_name(std::string_view name) {
  const std::string_view t = tf_trim(name);
  return "\"" + (t.empty() ? std::string(1, ' ') : std::string(t)) + "\"";
}

// Terms of the stored expressions before set k.
std::int64_t terms_before(std::int32_t k) {
  // Expressions lie end to end in `setexparray` in set order, so this sum is the 0-based offset of
  // the expression of set k. If sets 1 to 7 have no terms and set 8 has three, the result for set
  // 9 is 3; for set 1 it is 0.
  const Mgbas1& b = mgbas1();
  std::int64_t total = 0;
  for (std::int32_t s = 1; s < k; ++s) total += b.ntermssetexp[static_cast<std::size_t>(s - 1)];
  return total;
}

}  // namespace

// Because of the cut to 12 characters two different pairs can give the same name, so the name does
// not identify the pair; `mqfindsetint` compares the stored terms instead.
std::string intersection_set_name(std::int32_t setno1, std::int32_t setno2) {
  return tf_fit("S" + std::to_string(setno1) + "INTS" + std::to_string(setno2), 12);
}

void mqfindsyssetname(std::int32_t mmnst, std::int32_t numst, std::span<const std::string> stnam,
                      std::string& newsetname, std::string& errmes) {
  static constexpr char kName[] = "MQFindSYSSetName";
  CallName cn("MQFINDSYSSETNAME");
  tf_assign(newsetname, "");
  // The bound keeps the number within nine digits, so "SYS" and the number fit the 12 characters
  // and no candidate is cut.
  for (std::int32_t k = 1; k < 999999999; ++k) {
    const std::string candidate = tf_fit("SYS" + std::to_string(k), 12);
    bool found = false;
    std::int32_t pos = 0;
    gicfd(tf_trim(candidate), mmnst, stnam, 1, numst, found, pos, errmes);
    if (!found) {
      tf_assign(newsetname, candidate);
      return;
    }
  }
  stop_with(kName, errmes, "E-Did not find new set name");
}

void mqfindsetint(std::int32_t setno1, std::int32_t setno2, bool& found, std::int32_t& setnofound,
                  std::string& errmes) {
  CallName cn("MQFINDSETINT");
  const Mqmgcom1& m = mqmgcom1();
  const Mgbas1& b = mgbas1();
  found = false;
  setnofound = 0;
  const std::int32_t op = mgsetopasint('i', errmes);
  std::int64_t before = 0;
  for (std::int32_t k = 1; k <= m.numst; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const std::int32_t nterms = b.ntermssetexp[i];
    // An intersection of two sets is stored as exactly three terms. Testing the count first also
    // keeps the reads below inside this set's own terms.
    if (m.stelst[i] == 'E' && nterms == 3) {
      const auto t = [&](std::int64_t j) { return b.setexparray[static_cast<std::size_t>(before + j)]; };
      // Order counts: an expression stored for sets 3 and 7 does not answer a search for 7 and 3.
      if (t(0) == setno1 && t(1) == op && t(2) == setno2) {
        found = true;
        setnofound = k;
        return;
      }
    }
    // Every set's terms are added, including those of sets that cannot match, or the offset of the
    // sets after it would be wrong.
    before += nterms;
  }
}

void mqaddsetint(std::int32_t setno1, std::int32_t setno2, std::string& errmes) {
  static constexpr char kName[] = "MQADDSetINT";
  CallName cn("MQADDSETINT");
  Mqmgcom1& m = mqmgcom1();
  Mgbas1& b = mgbas1();
  // Grows before the new number is taken, so that slot s exists in the columns written below. A
  // full table of 8 asks for 17, or at least 9.
  if (m.numst >= m.mmnst) mqalst("d", 2 * m.mmnst + 1, m.mmnst + 1, errmes);
  const std::int32_t s = ++m.numst;
  const std::size_t i = static_cast<std::size_t>(s - 1);
  m.sttp[i] = 'n';

  const std::string n1 = std::to_string(setno1), n2 = std::to_string(setno2);
  std::string name = intersection_set_name(setno1, setno2);
  bool taken = false;
  std::int32_t pos = 0;
  // The search ends at s - 1 because the new set has no name yet.
  gicfd(tf_trim(name), m.mmnst, m.stnam, 1, s - 1, taken, pos, errmes);
  if (taken) mqfindsyssetname(m.mmnst, s, m.stnam, name, errmes);
  m.stnam[i] = name;
  m.stnamedby[i] = 's';
  tf_assign(m.stlb[i], "Intersection of set " + n1 + " " + quoted_name(m.stnam[static_cast<std::size_t>(setno1 - 1)]) +
                           " and set " + n2 + " " + quoted_name(m.stnam[static_cast<std::size_t>(setno2 - 1)]));

  // The term and singleton counts are not grown here; a new set beyond either table stops the run.
  if (s > b.dimntermssetexp || s > b.dimnumsetsingleton) {
    hv_to_out('t', 0, "NUMST=", str_from_int(s), ", DimNTermsSetExp=", str_from_int(b.dimntermssetexp));
    stop_with(kName, errmes, "E-DimNTermsSetExp is too small");
  }
  b.ntermssetexp[i] = 3;
  // 1-based place of the first new term. As the new set is the last one, its terms go at the end
  // and no others move. After one earlier intersection `first` is 4, the terms take slots 3 to 5,
  // and an array shorter than 6 is enlarged to 12.
  const std::int64_t first = terms_before(s) + 1;
  if (first + 2 > b.dimsetexparray) mgrasetexparray(static_cast<std::int32_t>(2 * (first + 2)), errmes);
  const std::int32_t op = mgsetopasint('i', errmes);
  b.setexparray[static_cast<std::size_t>(first - 1)] = setno1;
  b.setexparray[static_cast<std::size_t>(first)] = op;
  b.setexparray[static_cast<std::size_t>(first + 1)] = setno2;
  b.numsetsingleton[i] = 0;
  m.stszst[i] = 'e';
  // `mqfindsetint` looks at sets with this mark, so a set stored without it would not be found
  // again.
  m.stelst[i] = 'E';
  m.stiscn[i] = derived_set::expression;
  m.stiecn[i] = derived_set::expression;
  m.stszcn[i] = 0;

  // Two rows are needed, so the table grows when just one is free: with 3 of 4 in use, it asks for
  // 9.
  if (m.numss + 1 >= m.mmnss) mqalss("d", 2 * m.mmnss + 1, m.mmnss + 1, errmes);
  const std::int32_t big[2] = {setno1, setno2};
  for (std::size_t k = 0; k < 2; ++k) {
    const std::size_t j = static_cast<std::size_t>(m.numss) + k;
    m.sstp[j] = 'e';
    m.ssltsn[j] = s;
    m.ssbgsn[j] = big[k];
    m.ssenhd[j] = "    ";
    m.ssenfn[j] = 0;
  }
  // Raised after both rows are filled, since the loop counts its slots from the old value.
  m.numss += 2;
}

void mqaddmf(std::string_view neededfor, std::int32_t domsetno, std::int32_t codomsetno, std::string& errmes) {
  static constexpr char kName[] = "MQADDMF";
  CallName cn(kName);
  // Trailing blanks do not matter, so "m  " is the same code as "m". The length is tested before
  // the letter is read, which keeps an empty code from being indexed.
  const std::string_view code = tf_trim(neededfor);
  if (code.size() != 1 || (code[0] != kMappingForModelProgram && code[0] != kMappingForInterpreter))
    stop_with(kName, errmes, "E-Unexpected NeededFor: " + std::string(neededfor));
  bool found = false;
  std::int32_t mfno = 0;
  findmfnumber(domsetno, codomsetno, neededfor, found, mfno, errmes);
  // Leaving before the growth test means that a repeated request changes nothing, even when the
  // table is full.
  if (found) return;
  Mqmgcom1& m = mqmgcom1();
  if (m.nummf >= m.mmnmf) mqalmf("d", 2 * m.mmnmf + 1, m.mmnmf + 1, errmes);
  const std::size_t i = static_cast<std::size_t>(m.nummf++);
  m.mfdomain[i] = domsetno;
  m.mfcodomain[i] = codomsetno;
  m.mfneededformgordx[i] = code[0];
}

void mqcdcuvn(std::string_view csvctp, std::int32_t csvcno, std::string& outputstring,
              std::int32_t& lenoutputstring, std::string& errmes) {
  static constexpr char kName[] = "MQCDCUVN";
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  const bool dbl = table_lists().doubleprechere;
  char letter = ' ';
  if (csvctp == "cs") {
    letter = 'C';
  } else if (csvctp == "uc") {
    letter = 'U';
  } else if (csvctp == "vc") {
    letter = 'V';
  } else {
    stop_with(kName, errmes, "E-Unexpected CSVCTP: " + std::string(csvctp));
  }
  if (letter == 'V') {
    if (csvcno < 1 || csvcno > m.numvc) stop_with(kName, errmes, "E-Unexpected CSVCNO for coef");
  } else {
    // An update copy carries the number of its coefficient, so "uc" is held to `numcs` just like
    // "cs". The range test must come before the type column is read.
    if (csvcno < 1 || csvcno > m.numcs) stop_with(kName, errmes, "E-Unexpected CSVCNO for coef");
    if (dbl && m.cstp[static_cast<std::size_t>(csvcno - 1)] != 'r')
      stop_with(kName, errmes, "E-Cannot make double precision Coef name for int coef");
  }
  // Five digits with leading zeros; a number that needs more shows as
  // stars, as a five-place field does.
  char digits[16];
  if (csvcno <= 99999) {
    std::snprintf(digits, sizeof digits, "%05d", csvcno);
  } else {
    std::snprintf(digits, sizeof digits, "*****");
  }
  std::string text = std::string(1, letter) + digits;
  if (dbl) text += "DBL";
  tf_assign(outputstring, text);
  // The length leaves out the blanks that fill `outputstring`: 6 for a letter and five digits, 9
  // with "DBL".
  lenoutputstring = static_cast<std::int32_t>(text.size());
}

}  // namespace hv
