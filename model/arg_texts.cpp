// Argument texts of array components from element positions (`hvatc3i8`)
// and from set and element pairs (`hvses3`).
#include "model/arg_texts.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

// Longest element name, in characters. hvatc3i8 stops if the table's names may be longer, and cuts
// supplied names to this length.
constexpr std::size_t kMaxElementName = 40;

// `type` picks the kind of stop: user_err_id where the caller's field is too short for the text,
// prog_err_id for inconsistent tables or arguments.
[[noreturn]] void stop_with(const char* routine, std::string& errmes, std::string_view text, std::int32_t type) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, type);
  std::abort();
}

// Trimmed, at least one character.
std::string trimmed_name(std::string_view name, std::size_t maxlen) {
  // The cut comes before the trim, so maxlen counts characters of the stored field, padding
  // included.
  std::string_view n = name.substr(0, std::min(name.size(), maxlen));
  n = tf_trim(n);
  // A blank name still yields one character, so its argument keeps a visible place between the
  // separators.
  if (n.empty()) return std::string(1, ' ');
  return std::string(n);
}

// The digits of a position, stopping in the number converter when they do
// not fit the room left.
std::string number_text(std::int64_t v, std::size_t room, std::string& errmes) {
  // The converter takes its limit from the field's length, so the field is made exactly as wide as
  // the room left, and empty when none is left.
  std::string field(std::max<std::size_t>(room, 1), ' ');
  if (room == 0) field.clear();
  std::int32_t len = 0;
  if (v >= 0) {
    hvpi8tc(v, false, field, len, errmes);
    return field.substr(0, static_cast<std::size_t>(len));
  }
  // Negative positions bypass the converter and its room check; the length check in hvatc3i8's
  // append catches a text that is too long.
  return std::to_string(v);
}

}  // namespace

// Builds the text in a local string and copies it to chr only at the end, so a stop on the way
// leaves chr untouched.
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
  // The incoming length of chr is the field's width, so the caller must size the string before the
  // call.
  const std::size_t cap = chr.size();
  if (narg <= 0) {
    tf_assign(chr, "1");
    lchar = 1;
    return;
  }
  std::string text;
  // Checks before adding, which keeps text.size() at or below cap; the subtraction cap -
  // text.size() further down relies on that.
  auto append = [&](std::string_view piece) {
    if (text.size() + piece.size() > cap) stop_with(kName, errmes, "E-CHAR too short", user_err_id);
    text += piece;
  };
  if (narg >= 2) append("(");
  // Advances only for sets with code "e", so argeltnamarray holds names for those arguments alone,
  // in argument order.
  std::size_t nextname = 0;
  for (std::int32_t i = 0; i < narg; ++i) {
    const std::int64_t pos = argposi8[static_cast<std::size_t>(i)];
    bool asnumber = !usesetandeltinfo;
    std::string name;
    if (usesetandeltinfo) {
      const std::int32_t s = argset[static_cast<std::size_t>(i)];
      // A set number outside stelst gets a blank code and so ends up as a number instead of a
      // stop.
      const char code = s >= 1 && static_cast<std::size_t>(s) <= stelst.size() ? stelst[static_cast<std::size_t>(s - 1)] : ' ';
      if (code == 'k') {
        // With REG's first name at 3, position 2 gives 3 + 2 - 1 = 4, the fourth name of stel.
        const std::int64_t at = eladi8[static_cast<std::size_t>(s - 1)] + pos - 1;
        if (at < 1 || static_cast<std::size_t>(at) > stel.size())
          stop_with(kName, errmes, "E-Element position beyond the element names", prog_err_id);
        name = trimmed_name(stel[static_cast<std::size_t>(at - 1)],
                            std::min<std::size_t>(kMaxElementName, static_cast<std::size_t>(std::max(lenstringsinstel, 1))));
      } else if (code == 'e') {
        if (!useargeltnam) stop_with(kName, errmes, "E-STELST=\"e\" not allowed here", prog_err_id);
        if (nextname >= argeltnamarray.size())
          stop_with(kName, errmes, "E-Too few element names supplied", prog_err_id);
        name = trimmed_name(argeltnamarray[nextname++], kMaxElementName);
      } else {
        asnumber = true;
      }
    }
    if (asnumber) {
      append(number_text(pos, cap - text.size(), errmes));
    } else {
      // Quotes go on after trimming, and both count towards the room in chr.
      if (addquo) name = "\"" + name + "\"";
      append(name);
    }
    if (i + 1 < narg) append(sep);
  }
  if (narg >= 2) append(")");
  tf_assign(chr, text);
  lchar = static_cast<std::int32_t>(text.size());
}

// Unlike hvatc3i8 it brackets a single argument too, uses one character as separator, and checks
// the length once, after the whole text is built.
void hvses3(std::int32_t actdim, std::string_view sep, std::int32_t /*dimstnelnarrays*/,
            std::span<const std::int32_t> stnarray, std::span<const std::int32_t> elnarray, std::int32_t /*mmnst*/,
            std::span<const std::string> stnm, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t /*mmel*/, std::span<const std::string> stel, std::string& sech, std::int32_t& lsech,
            std::string& errmes) {
  static constexpr char kName[] = "HVSES3";
  CallName cn(kName);
  if (actdim <= 0) {
    tf_assign(sech, " ");
    lsech = 1;
    return;
  }
  const char sepch = sep.empty() ? ' ' : sep[0];
  const std::size_t cap = sech.size();
  std::string text = "(";
  // Numbers the free indices by order of appearance; the value of the negative element is not
  // used. Elements -1, -1, 4 give (%1,%2,4) when the third set has no known names.
  std::int32_t nfree = 0;
  for (std::int32_t i = 0; i < actdim; ++i) {
    const std::int32_t s = stnarray[static_cast<std::size_t>(i)];
    const std::int32_t e = elnarray[static_cast<std::size_t>(i)];
    // Only element 0 needs a known set, for its name; a positive element of an unknown set is
    // written as a number.
    const bool sknown = s >= 1 && static_cast<std::size_t>(s) <= stnm.size();
    if (e == 0) {
      if (!sknown) stop_with(kName, errmes, "E-Set number beyond the set names", prog_err_id);
      text += trimmed_name(stnm[static_cast<std::size_t>(s - 1)], stnm[static_cast<std::size_t>(s - 1)].size());
    } else if (e < 0) {
      text += "%" + std::to_string(++nfree);
    } else if (sknown && static_cast<std::size_t>(s) <= stelst.size() && stelst[static_cast<std::size_t>(s - 1)] == 'k') {
      // sknown must come first, as it guarantees that s - 1 is a valid index. The sum below is
      // widened to 64 bits before adding, so it cannot overflow.
      const std::int64_t at = static_cast<std::int64_t>(elad[static_cast<std::size_t>(s - 1)]) + e - 1;
      if (at < 1 || static_cast<std::size_t>(at) > stel.size())
        stop_with(kName, errmes, "E-Element position beyond the element names", prog_err_id);
      const std::string& nm = stel[static_cast<std::size_t>(at - 1)];
      text += "\"" + trimmed_name(nm, nm.size()) + "\"";
    } else {
      // The text may already be longer than cap here, because the length is checked only after the
      // loop; the comparison stops the unsigned difference from wrapping.
      text += number_text(e, cap > text.size() ? cap - text.size() : 0, errmes);
    }
    text += i + 1 < actdim ? sepch : ')';
  }
  if (text.size() > cap) {
    // The text goes into sech before the stop, where hvatc3i8 stops without touching its field.
    tf_assign(sech, text);
    stop_with(kName, errmes, "E-SECH too small", prog_err_id);
  }
  tf_assign(sech, text);
  lsech = static_cast<std::int32_t>(text.size());
}

}  // namespace hv
