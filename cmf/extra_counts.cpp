// Extra-statement counts.
#include "cmf/extra_counts.h"

#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/textfield.h"

namespace hv {

namespace {
// Counts the open extra statements by their first word, without changing their marks. An xset
// statement is read on word by word, and xset_word_subsets tells from each word how many subsets
// the statement implies, until one decides. Those subsets join the count of the xsubset
// statements, and the total is formed last.
constexpr char kMgcexs[] = "MGCEXS";

// What one word of an xset statement adds to the subsets: -1 when it does
// not decide.
int xset_word_subsets(std::string_view w) {
  // The "=" test comes before the "-" test, so a word such as "a=b-c" gives 2, not 1.
  if (w.find('=') != std::string_view::npos) return 2;
  if (w.find('-') != std::string_view::npos) return 1;
  // Only the start of the word is compared, in either case, so "Intersection" also gives 2.
  if ((w.size() >= 5 && eq_ic(w.substr(0, 5), "union")) || (w.size() >= 9 && eq_ic(w.substr(0, 9), "intersect")))
    return 2;
  // The closing ";" must decide, with 0, because -1 would make the caller ask for another word.
  if (w == ";") return 0;
  return -1;
}
}  // namespace

void mgcexs(bool iscmdf, Hvcm& cm, ExtraCounts& c, const Mgdebg& debug, std::string& errmes) {
  CallName cn(kMgcexs);
  // The counts are cleared before the early return, so old values in c never survive a call.
  c = ExtraCounts();
  if (!iscmdf) return;
  std::string word(128, ' ');
  for (std::int32_t i = 1; i <= cm.ncm; ++i) {
    if (cm.st(i) < 0) continue;
    std::int32_t nextp = 0;
    cmgnwc(cm, word, i, 1, nextp, 0, errmes);
    const std::string_view w = tf_trim(word);
    if (w == "xfile") {
      ++c.nexfl;
    } else if (w == "xsubset") {
      ++c.nexss;
    } else if (w == "xwrite") {
      ++c.nexwr;
    } else if (w == "xdisplay") {
      ++c.nexds;
    } else if (w == "xtransfer") {
      ++c.nextr;
    } else if (w == "xset") {
      ++c.nexst;
      // The loop has no limit of its own: it ends at the first deciding word, at the latest at a
      // ";" that stands as a separate word.
      for (std::int32_t k = 1;; ++k) {
        cmgnwc(cm, word, i, 1, nextp, k, errmes);
        const int add = xset_word_subsets(tf_trim(word));
        if (add < 0) continue;
        c.nexss += add;
        break;
      }
    }
  }
  // One xset that implies 2 subsets and one xwrite give 1 + 2 + 1 = 4.
  c.nexig = c.nexfl + c.nexst + c.nexss + c.nexwr + c.nexds + c.nextr;
  if (debug.on(81)) {
    hv_to_out('t', 0, " NEXFL=", str_from_int(c.nexfl), ", NEXIG=", str_from_int(c.nexig));
    hv_to_out('t', 0, " NEXST=", str_from_int(c.nexst), ", NEXSS=", str_from_int(c.nexss));
    hv_to_out('t', 0, " NEXWR=", str_from_int(c.nexwr), ", NEXDS=", str_from_int(c.nexds));
    hv_to_out('t', 0, " NEXTR=", str_from_int(c.nextr));
  }
}

}  // namespace hv
