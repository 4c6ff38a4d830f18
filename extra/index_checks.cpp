// Intertemporal checks of index arguments, index token records and the IN
// test of a token stretch.
#include "extra/index_checks.h"

#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "extra/write_parse.h"
#include "help/manual_refs.h"
#include "model/mqmgcom1.h"
#include "model/subset_relation.h"
#include "model/token_cells.h"
#include "model/token_readers.h"

namespace hv {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

std::string quoted_set(std::int32_t s) { return "\"" + std::string(tf_trim(mqmgcom1().stnam[at(s)])) + "\""; }

}  // namespace

void mqsitch(std::int32_t setno, std::int32_t exsetn, char indexexptype, std::string_view thisindexname,
             char currentvodurar, std::int32_t sttok, StatementReader& r) {
  CallName cn("MQSITCH");
  std::string desc;
  switch (indexexptype) {
    case 'i':
      desc = "index \"" + std::string(tf_trim(thisindexname)) + "\"";
      break;
    case 'e':
      desc = "index expression";
      break;
    case 'E':
      desc = "first argument of $POS";
      break;
    default:
      tf_set_message(r.errmes(), std::string("E-Unexpected IndexExpType: ") + indexexptype);
      error_stop("MQSITCH", r.errmes(), prog_err_id);
      std::abort();
  }
  if (desc.size() > 64) desc.resize(64);
  desc = std::string(tf_trim(desc));
  if (setno <= 0 || exsetn <= 0) return;
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t s = setno, x = exsetn;
  const bool si = m.sttp[at(s)] == 'i', xi = m.sttp[at(x)] == 'i';
  const auto report = [&](const std::string& text) { semantic_at(r, sttok, text); };
  const std::string either = "    (either " + quoted_set(x) + " or a subset of " + quoted_set(x) + ")\\\\n";
  if (si && !xi) {
    report(" Expected " + desc + " to range over non-intertemporal set");
    r.say(either + "    but it is ranging over intertemporal set " + quoted_set(s) + ".");
    return;
  }
  if (xi && !si) {
    report(" Expected " + desc + " to range over intertemporal set");
    r.say(either + "    but it is ranging over non-intertemporal set " + quoted_set(s) + ".");
    return;
  }
  if (!si) return;
  const char es = m.stelst[at(s)], ex = m.stelst[at(x)];
  const auto stem = [&](std::int32_t k) { return "\"" + std::string(tf_trim(m.stistm[at(k)])) + "\""; };
  const auto fixed_report = [&] {
    report(" Expected " + desc);
    r.say("  to range over " + quoted_set(x) + " or a subset of " + quoted_set(x));
    r.say("   since set " + quoted_set(x) + " has fixed elements.");
    manreftt("hvd2.7.4", "[See section 7.4 of HVD-2.]", r.errmes());
  };
  if (es == 'i' && ex == 'i' && tf_trim(m.stistm[at(s)]) != tf_trim(m.stistm[at(x)])) {
    report(" Expected " + desc + " to range over a set with intertemporal element");
    r.say("  stem " + stem(x) + " (the intertemporal element stem for set " + quoted_set(x) + ")");
    r.say("   but it is ranging over the set " + quoted_set(s) + " with intertemporal element stem " + stem(s) +
          ".");
    manreftt("hvd2.7.4", "[See section 7.4 of HVD-2.]", r.errmes());
  }
  if (es == 'i' && ex == 'f') fixed_report();
  if (es == 'f' && ex == 'f') {
    bool answer = false;
    std::int32_t level = 0;
    std::vector<std::int32_t> chain(200);
    mqsmis(s, x, currentvodurar == 'n', m.numss, m.ssltsn, m.ssbgsn, answer, level, 200,
           "DSSDEC declared locally in MQSGA", 0, chain, r.errmes());
    if (!answer) fixed_report();
  }
}

void mqtio(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<std::string> array,
           std::int32_t stpos, bool ispt, std::int32_t tkint, std::int32_t tkos, std::int32_t& nrec,
           std::string& errmes) {
  if (tkos == 0) {
    mqttk(unit, dim, dname, array, stpos, ispt ? "i*" : "in", tkint, " ", nrec, errmes);
    return;
  }
  std::int32_t n1 = 0, n2 = 0;
  mqttk(unit, dim, dname, array, stpos, ispt ? "j*" : "jn", tkint, " ", n1, errmes);
  mqttk(unit, dim, dname, array, stpos + n1, "os", tkos, " ", n2, errmes);
  nrec = n1 + n2;
}

void mqrwis(std::int32_t mmvesk, std::span<const std::string> vesk, std::int32_t bcepos, std::int32_t ecopos,
            bool& answer, std::string& errmes) {
  if (ecopos < bcepos) {
    tf_set_message(errmes, "E-Unexpected BCE,ECO pos");
    error_stop("MQRWIS", errmes, prog_err_id);
    std::abort();
  }
  answer = false;
  const TokenStore store{0, mmvesk, vesk};
  std::int32_t p = bcepos;
  do {
    TokenRead tk;
    mqnxpt(store, p, ecopos, tk, errmes);
    if (tk.tktp == "op" && tf_trim(tk.tkop) == "IN") {
      answer = true;
      return;
    }
    p = tk.nxtpos;
  } while (p <= ecopos);
}

}  // namespace hv
