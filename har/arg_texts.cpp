// Argument texts of array components from element positions (`hvatc3i4`,
// `hvatc3i8`, `hvatc2`), from set and element pairs (`hvses3`, `hvses3i8`,
// `hvses2`) and from set numbers (`hvagst`).
#include "har/arg_texts.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/callstack.h"
#include "core/output.h"
#include "core/str.h"
#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

// Longest element name the position forms accept. It cuts names supplied by the caller, and the
// `hvatc` routines stop when the name table is declared wider. The pair form and `hvagst` do not
// apply it.
constexpr std::size_t kMaxElementName = 40;

// Leaves the text in `errmes` as well as reporting it. The abort keeps the noreturn promise even
// if error_stop comes back, so callers need no return after it.
[[noreturn]] void stop_with(const char* routine, std::string& errmes, std::string_view text, std::int32_t type) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, type);
  std::abort();
}

// The first `maxlen` characters of a name, trimmed, at least one character.
std::string trimmed_name(std::string_view name, std::size_t maxlen) {
  // The cut comes before the trim, so blanks that end up at the edge of the cut go as well.
  // "agriculture" with `maxlen` 3 gives "agr". A blank or empty name gives one blank, so no piece
  // of an argument text is ever empty.
  std::string_view n = tf_trim(name.substr(0, std::min(name.size(), maxlen)));
  if (n.empty()) return std::string(1, ' ');
  return std::string(n);
}

// The digits of a non-negative number in at most `room` places; a number
// that does not fit (or a negative one) stops the run in the converter.
template <class Int>
std::string number_text(Int v, std::size_t room, std::string& errmes) {
  // The size of the field tells the converter how many places it may use, and `len` returns how
  // many it did: 12 with room for 5 gives "12", not a padded text.
  std::string field(room, ' ');
  std::int32_t len = 0;
  if constexpr (sizeof(Int) == 4) {
    hvpitc(v, field, len, errmes);
  } else {
    hvpi8tc(v, false, field, len, errmes);
  }
  return field.substr(0, static_cast<std::size_t>(len));
}

// Sizes are unsigned, so a plain subtraction would wrap to a huge room once the text is longer
// than the field. That can happen in `pair_text`, which checks the length only at its end; 10 and
// 12 give 0.
std::size_t room_left(std::size_t cap, std::size_t used) { return cap > used ? cap - used : 0; }

// What a set's code letter allows in the general form.
enum class CodeE { names_supplied, not_allowed, as_number };

// The general form over positions and starts of type Int (4 or 8 bytes).
template <class Int>
void general_text(const char* routine, std::int32_t narg, std::span<const Int> argpos, bool useinfo,
                  std::span<const std::int32_t> argset, std::string_view stelst, std::span<const Int> elad,
                  std::size_t namelen, std::span<const std::string> stel, std::string_view sep, bool addquo,
                  CodeE code_e, std::span<const std::string> argeltnam, std::string& chr, std::int32_t& lchar,
                  std::string& errmes) {
  // The incoming size of `chr` is the field length, so the caller must size it before the call; an
  // empty string leaves no room for any name.
  const std::size_t cap = chr.size();
  if (narg <= 0) {
    tf_assign(chr, "1");
    lchar = 1;
    return;
  }
  std::string text;
  // Checks before it adds, so `text` never grows past the field. "(agr,eu)" needs 8 characters;
  // with a field of 7 the closing bracket is the piece that stops the run. `chr` itself is written
  // only after the loop.
  auto append = [&](std::string_view piece) {
    if (text.size() + piece.size() > cap) stop_with(routine, errmes, "E-CHAR too short", user_err_id);
    text += piece;
  };
  if (narg >= 2) append("(");
  // Advances only for arguments that take a supplied name, so `argeltnam` has no gaps for the
  // others. With set codes k, e, e the second and third arguments take its entries 0 and 1.
  std::size_t nextname = 0;
  for (std::int32_t i = 0; i < narg; ++i) {
    const Int pos = argpos[static_cast<std::size_t>(i)];
    bool asnumber = !useinfo;
    std::string name;
    if (useinfo) {
      const std::int32_t s = argset[static_cast<std::size_t>(i)];
      // A set number outside the code table, 0 included, reads as a blank code, and the argument
      // is then shown as its position instead of stopping the run.
      const char code =
          s >= 1 && static_cast<std::size_t>(s) <= stelst.size() ? stelst[static_cast<std::size_t>(s - 1)] : ' ';
      if (code == 'k') {
        // Both numbers count from 1, hence the -1: a set starting at 5 and position 2 give 6,
        // which is stel[5]. The sum is done in 64 bits so that large 4-byte values cannot
        // overflow. The check after it covers only the table as a whole, so a position past its
        // own set's end yields a name of a following set.
        const std::int64_t at = static_cast<std::int64_t>(elad[static_cast<std::size_t>(s - 1)]) + pos - 1;
        if (at < 1 || static_cast<std::uint64_t>(at) > stel.size())
          stop_with(routine, errmes, "E-Element position beyond the element names", prog_err_id);
        name = trimmed_name(stel[static_cast<std::size_t>(at - 1)], namelen);
      } else if (code == 'e' && code_e != CodeE::as_number) {
        // Reached only when the caller treats "e" as special. `hvatc2` passes as_number, so there
        // an "e" set falls through to the branch that shows the position.
        if (code_e == CodeE::not_allowed) stop_with(routine, errmes, "E-STELST=\"e\" not allowed here", prog_err_id);
        if (nextname >= argeltnam.size())
          stop_with(routine, errmes, "E-Too few element names supplied", prog_err_id);
        // Cut at the fixed limit, since `namelen` describes the entries of `stel` and not the
        // supplied names.
        name = trimmed_name(argeltnam[nextname++], kMaxElementName);
      } else {
        asnumber = true;
      }
    }
    if (asnumber) {
      // The room is what remains at this point, so a number that is too long stops in the
      // converter before `append` sees it.
      append(number_text(pos, room_left(cap, text.size()), errmes));
    } else {
      // Only names get quotes. A position shown as a number stays bare even with `addquo`, which
      // keeps the two apart in the text.
      if (addquo) name = "\"" + name + "\"";
      append(name);
    }
    // The whole separator counts against the field, unlike in `pair_text`, which uses one
    // character.
    if (i + 1 < narg) append(sep);
  }
  if (narg >= 2) append(")");
  tf_assign(chr, text);
  lchar = static_cast<std::int32_t>(text.size());
}

// The pair form: "(" pieces joined by the first character of `sep` ")",
// built whole and copied only when it fits.
template <class Int>
void pair_text(const char* routine, std::int32_t actdim, std::string_view sep, std::span<const std::int32_t> stn,
               std::span<const Int> eln, std::span<const std::string> stnm, std::string_view stelst,
               std::span<const Int> elad, std::span<const std::string> stel, std::string& sech, std::int32_t& lsech,
               std::string& errmes) {
  // An empty separator becomes a blank, so the pieces never run together.
  const char sepch = sep.empty() ? ' ' : sep[0];
  const std::size_t cap = sech.size();
  std::string text = "(";
  std::int32_t nfree = 0;
  for (std::int32_t i = 0; i < actdim; ++i) {
    const std::int32_t s = stn[static_cast<std::size_t>(i)];
    const Int e = eln[static_cast<std::size_t>(i)];
    const bool sknown = s >= 1 && static_cast<std::size_t>(s) <= stnm.size();
    // The whole-set case needs the set's name and nothing from the element tables. An unknown set
    // number stops the run here, while with a positive element number it only makes the element
    // appear as a number.
    if (e == 0) {
      if (!sknown) stop_with(routine, errmes, "E-Set number beyond the set names", prog_err_id);
      const std::string& nm = stnm[static_cast<std::size_t>(s - 1)];
      text += trimmed_name(nm, nm.size());
    } else if (e < 0) {
      // Only the sign matters, not the size: element numbers -5, 3, -1 give %1, the piece for 3,
      // then %2.
      text += "%" + std::to_string(++nfree);
    } else if (sknown && static_cast<std::size_t>(s) <= stelst.size() && stelst[static_cast<std::size_t>(s - 1)] == 'k') {
      // Same 1-based lookup as in `general_text`, but reached only if the set has both a name and
      // the code "k". Sets with code "e" show the element number, as this form takes no supplied
      // names.
      const std::int64_t at = static_cast<std::int64_t>(elad[static_cast<std::size_t>(s - 1)]) + e - 1;
      if (at < 1 || static_cast<std::uint64_t>(at) > stel.size())
        stop_with(routine, errmes, "E-Element position beyond the element names", prog_err_id);
      const std::string& nm = stel[static_cast<std::size_t>(at - 1)];
      text += "\"" + trimmed_name(nm, nm.size()) + "\"";
    } else {
      text += number_text(e, room_left(cap, text.size()), errmes);
    }
    // The last piece gets the bracket in place of a separator, so one pair still reads as "(COM)".
    text += i + 1 < actdim ? sepch : ')';
  }
  // Names were added unchecked, so this is the test that protects the field; `sech` and `lsech`
  // are still unchanged when it stops.
  if (text.size() > cap) stop_with(routine, errmes, "E-SECH too small", prog_err_id);
  tf_assign(sech, text);
  lsech = static_cast<std::int32_t>(text.size());
}

}  // namespace

void hvatc3i4(std::int32_t narg, std::span<const std::int32_t> argposi4, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, std::int32_t /*mmnst*/, std::string_view stelst,
              std::span<const std::int32_t> eladi4, std::int32_t /*mmeli4*/, std::int32_t lenstringsinstel,
              std::span<const std::string> stel, std::string_view sep, bool addquo, bool useargeltnam,
              std::span<const std::string> argeltnamarray, std::string& chr, std::int32_t& lchar,
              std::string& errmes) {
  static constexpr char kName[] = "HVATC3I4";
  CallName cn(kName);
  // `lenstringsinstel` is where each table name is cut. Zero or a negative length passes this test
  // and is raised to 1 in the call below.
  if (lenstringsinstel > static_cast<std::int32_t>(kMaxElementName))
    stop_with(kName, errmes, "E-ELTNAM is too short", prog_err_id);
  // Without `useargeltnam` a set with code "e" stops the run rather than falling back to its
  // position.
  general_text<std::int32_t>(kName, narg, argposi4, usesetandeltinfo, argset, stelst, eladi4,
                             static_cast<std::size_t>(std::max(lenstringsinstel, 1)), stel, sep, addquo,
                             useargeltnam ? CodeE::names_supplied : CodeE::not_allowed, argeltnamarray, chr, lchar,
                             errmes);
}

void hvatc3i8(std::int32_t narg, std::span<const std::int64_t> argposi8, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, std::int32_t /*mmnst*/, std::string_view stelst,
              std::span<const std::int64_t> eladi8, std::int64_t /*mmeli8*/, std::int32_t lenstringsinstel,
              std::span<const std::string> stel, std::string_view sep, bool addquo, bool useargeltnam,
              std::span<const std::string> argeltnamarray, std::string& chr, std::int32_t& lchar,
              std::string& errmes) {
  static constexpr char kName[] = "HVATC3I8";
  CallName cn(kName);
  if (lenstringsinstel > static_cast<std::int32_t>(kMaxElementName))
    stop_with(kName, errmes, "E-ELTNAM is too short", prog_err_id);
  // Positions and set starts stay 8 bytes wide down to the number converter, so 3000000000 is
  // shown in full.
  general_text<std::int64_t>(kName, narg, argposi8, usesetandeltinfo, argset, stelst, eladi8,
                             static_cast<std::size_t>(std::max(lenstringsinstel, 1)), stel, sep, addquo,
                             useargeltnam ? CodeE::names_supplied : CodeE::not_allowed, argeltnamarray, chr, lchar,
                             errmes);
}

void hvatc2(std::int32_t narg, std::int32_t darg, std::span<const std::int32_t> arg,
            std::span<const std::int32_t> argset, std::int32_t /*mmnst*/, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t /*mmel*/, std::span<const std::string> stel,
            std::string_view sep, bool addquo, std::string& chr, std::int32_t& lchar, std::string& errmes) {
  static constexpr char kName[] = "HVATC2";
  CallName cn(kName);
  // Tested before `general_text` reads the first `narg` entries of both lists.
  if (darg < narg) stop_with(kName, errmes, "DARG < NARG", user_err_id);
  // The first table entry stands for the width of all of them, so a longer later entry is cut to
  // that width. An empty table gives the limit itself, which passes the next test.
  const std::size_t namelen = stel.empty() ? kMaxElementName : stel[0].size();
  if (namelen > kMaxElementName) stop_with(kName, errmes, "LEN(ELTNAM) < LEN(STEL(1))", user_err_id);
  general_text<std::int32_t>(kName, narg, arg, true, argset, stelst, elad, std::max<std::size_t>(namelen, 1), stel,
                             sep, addquo, CodeE::as_number, {}, chr, lchar, errmes);
}

void hvses3(std::int32_t actdim, std::string_view sep, std::int32_t /*dimstnelnarrays*/,
            std::span<const std::int32_t> stnarray, std::span<const std::int32_t> elnarray, std::int32_t /*mmnst*/,
            std::span<const std::string> stnm, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t /*mmel*/, std::span<const std::string> stel, std::string& sech, std::int32_t& lsech,
            std::string& errmes) {
  static constexpr char kName[] = "HVSES3";
  CallName cn(kName);
  // The result is a single blank without brackets, whereas `hvses2` gives "(" for the same case.
  if (actdim <= 0) {
    tf_assign(sech, " ");
    lsech = 1;
    return;
  }
  pair_text<std::int32_t>(kName, actdim, sep, stnarray, elnarray, stnm, stelst, elad, stel, sech, lsech, errmes);
}

void hvses3i8(std::int32_t actdim, std::string_view sep, std::int32_t /*dimstnelnarrays*/,
              std::span<const std::int32_t> stnarray, std::span<const std::int64_t> elnarray, std::int32_t /*mmnst*/,
              std::span<const std::string> stnm, std::string_view stelst, std::span<const std::int64_t> elad,
              std::int64_t /*mmel*/, std::span<const std::string> stel, std::string& sech, std::int32_t& lsech,
              std::string& errmes) {
  static constexpr char kName[] = "HVSES3I8";
  CallName cn(kName);
  if (actdim <= 0) {
    tf_assign(sech, " ");
    lsech = 1;
    return;
  }
  pair_text<std::int64_t>(kName, actdim, sep, stnarray, elnarray, stnm, stelst, elad, stel, sech, lsech, errmes);
}

void hvses2(std::int32_t actdim, std::string_view sep, std::int32_t stn1, std::int32_t stn2, std::int32_t stn3,
            std::int32_t stn4, std::int32_t stn5, std::int32_t stn6, std::int32_t stn7, std::int32_t eln1,
            std::int32_t eln2, std::int32_t eln3, std::int32_t eln4, std::int32_t eln5, std::int32_t eln6,
            std::int32_t eln7, std::int32_t /*mmnst*/, std::span<const std::string> stnm, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t /*mmel*/, std::span<const std::string> stel,
            std::string& sech, std::int32_t& lsech, std::string& errmes) {
  static constexpr char kName[] = "HVSES2";
  CallName cn(kName);
  // Must come before the pairs are gathered, because the arrays below hold seven entries and
  // `pair_text` indexes them up to `actdim`.
  if (actdim > 7) stop_with(kName, errmes, "E-Cannot handle ACTDIM>7. Use HVSES3 instead?", prog_err_id);
  if (actdim <= 0) {
    if (sech.empty()) stop_with(kName, errmes, "E-SECH too small", prog_err_id);
    tf_assign(sech, "(");
    lsech = 1;
    return;
  }
  // Pairs beyond `actdim` are copied but not read, so a caller may pass any value for them.
  const std::array<std::int32_t, 7> stn{stn1, stn2, stn3, stn4, stn5, stn6, stn7};
  const std::array<std::int32_t, 7> eln{eln1, eln2, eln3, eln4, eln5, eln6, eln7};
  pair_text<std::int32_t>(kName, actdim, sep, stn, eln, stnm, stelst, elad, stel, sech, lsech, errmes);
}

void hvagst(std::int32_t narg, std::int32_t /*dim*/, std::span<const std::int32_t> agsetn, std::int32_t start,
            std::int32_t /*mmnst*/, std::span<const std::string> stnam, std::string_view sep, std::string& chr,
            std::int32_t& lchar, std::string& errmes) {
  static constexpr char kName[] = "HVAGST";
  CallName cn(kName);
  // Set before the early return, so no arguments means length 0 with `chr` left as it was.
  lchar = 0;
  if (narg <= 0) return;
  const char sepch = sep.empty() ? ' ' : sep[0];
  const auto cap = static_cast<std::int32_t>(chr.size());
  std::string text;
  for (std::int32_t i = 1; i <= narg; ++i) {
    // `start` and `i` both count from 1, hence the -2: start 3 and i 1 read agsetn[2].
    const std::int32_t s = agsetn[static_cast<std::size_t>(start + i - 2)];
    if (s < 1 || static_cast<std::size_t>(s) > stnam.size())
      stop_with(kName, errmes, "E-Set number beyond the set names", prog_err_id);
    const std::string& nm = stnam[static_cast<std::size_t>(s - 1)];
    const std::string name = trimmed_name(nm, nm.size());
    // The name with the character after it, and the opening bracket before
    // the first one, must fit.
    const auto need = static_cast<std::int32_t>(text.size() + name.size()) + 1 + (i == 1 ? 1 : 0);
    // For COM and REG the need is 3 + 1 + 1 = 5 for "(COM,", then 5 + 3 + 1 = 9 for "(COM,REG)",
    // so a field of 9 is just enough.
    if (need > cap) {
      hv_to_out('t', 0, "\\\\n %% One integer with value ", str_from_int(need),
                "\\\\b  should not have been greater than ", str_from_int(cap), ".\\\\n");
      dcdev("E 3 110", errmes);
      error_stop(kName, errmes, user_err_id);
      return;
    }
    if (i == 1) text += '(';
    text += name;
    // This character is the 1 already counted in `need`, whether it is the separator or the
    // closing bracket.
    text += i < narg ? sepch : ')';
  }
  tf_assign(chr, text);
  lchar = static_cast<std::int32_t>(text.size());
}

}  // namespace hv
