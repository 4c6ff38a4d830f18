// Argument lists and component lists read word by word from a statement.
#include "cmf/cmgvcl.h"

#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/clas.h"
#include "sim/clcmp2.h"

namespace hv {

namespace {

// Reads statement items that run over several words. Both readers pass one word at a time to a
// parser, started with "s" and continued with "c", until it reports the end of the list. The
// argument reader uses up the word that ends its list; the component reader has to look one word
// ahead and sets nextp back when that word is not part of the list. The caller goes on at nextp.
constexpr std::size_t kArgWord = 80;
constexpr std::size_t kListWord = 256;

void stop(const char* caller, const std::string& errmes, std::string_view text, std::int32_t cls) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(caller, msg, cls);
}

}  // namespace

void cmgas(Hvcm& cm, std::int32_t cmdnum, std::int32_t beginp, std::int32_t& nextp, const ArgSetTables& sets,
           bool argeok, std::int32_t mmarg, std::int32_t& narg, std::span<std::int32_t> arg,
           std::span<std::string> arge, std::string& errmes) {
  CallName cn("CMGAS");
  std::string word(kArgWord, ' ');
  cmgnwc(cm, word, cmdnum, beginp, nextp, 0, errmes);
  const std::size_t open = word.find('(');
  // A program error, since the caller is expected to come here only for a word with "(".
  if (open == std::string::npos) return stop("CMGAS", errmes, "E-no (", prog_err_id);
  bool syntok = false, argok = false, fndend = false;
  std::int32_t endpos = 0;
  // Parsing begins at the parenthesis, leaving out a variable name before it; later words are
  // passed whole.
  clas("s", std::string_view(word).substr(open), sets.mmnst, sets.numst, sets.stnam, argeok, mmarg, narg, arg, arge,
       syntok, argok, fndend, endpos, false, errmes);
  for (;;) {
    // Tested before the end of the list, so a faulty last word is not accepted.
    if (!syntok || !argok) return stop("CMGAS", errmes, "E-Error reading set arguments", user_err_id);
    if (fndend) return;
    cmgnwc(cm, word, cmdnum, nextp, nextp, 0, errmes);
    clas("c", word, sets.mmnst, sets.numst, sets.stnam, argeok, mmarg, narg, arg, arge, syntok, argok, fndend, endpos,
         false, errmes);
  }
}

void cmgvcl(Hvcm& cm, std::int32_t cmdnum, std::int32_t beginp, std::int32_t& nextp, std::string& vnam, char& which,
            std::int32_t nvar, std::span<const std::string> var, std::span<const std::int32_t> vectle, bool levok,
            std::span<const std::string> cvclvn, std::int32_t mmcomp, std::string_view dname,
            std::span<std::int32_t> comps, std::int32_t& ncmp, bool& isinc, std::string& errmes) {
  CallName cn("CMGVCL");
  which = 'a';
  ncmp = 0;
  cmgnwc(cm, vnam, cmdnum, beginp, nextp, 0, errmes);
  const std::string name(tf_trim(vnam));
  bool found = false;
  std::int32_t v = 0;
  gicfd(name, nvar, var, 1, nvar, found, v, errmes);
  // Levels names are tried second, so a name found in var wins over the same name in cvclvn.
  if (!found && levok) gicfd(name, nvar, cvclvn, 1, nvar, found, v, errmes);
  if (!found) {
    cmsep(cm, "sm", cmdnum, cm.start(cmdnum) + beginp, errmes);
    hv_to_out('t', 0, " '", name,
              levok ? "' is not one of the variables (linear or levels)." : "' is not one of the variables.");
    return stop("CMGVCL", errmes, "E-Unknown variable", user_err_id);
  }
  const std::int32_t size = vectle[static_cast<std::size_t>(v - 1)];
  std::string word(kListWord, ' ');
  for (;;) {
    const std::int32_t p = nextp;
    cmgnwc(cm, word, cmdnum, p, nextp, 0, errmes);
    const std::string_view w = tf_trim(word);
    const char* action = "c";
    if (which == 'a') {
      // A first word without a leading digit belongs to the next item: the whole variable is
      // meant, and comps and isinc stay as they were. A word with a leading digit is always taken
      // as a component list.
      if (w.empty() || w.front() < '0' || w.front() > '9') {
        nextp = p;
        return;
      }
      which = 's';
      action = "s";
    }
    bool ok = false, fndend = false;
    std::int32_t endpos = 0;
    clcmp2(action, w, true, name, size, mmcomp, dname, comps, 0, 0, ncmp, ok, isinc, fndend, endpos, true, false, false, errmes);
    if (!ok) return stop("CMGVCL", errmes, "E- can not find components.", user_err_id);
    if (fndend) {
      // In "x 1-3 5 ;" the ";" ends the list and is handed back, so the caller can recognise the
      // end of its statement.
      nextp = p;
      return;
    }
  }
}

}  // namespace hv
