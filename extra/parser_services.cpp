// Reading-position saves, look-aheads and name lookups of the parsers.
#include "extra/parser_services.h"

#include <span>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/scanner.h"
#include "model/mqmgcom1.h"
#include "model/semantic_error.h"
#include "model/vodurar_flags.h"

namespace hv {

void mqssrp(std::string& /*errmes*/) {
  Mqsdec& d = mqsdec();
  d.stlno = d.rdlno;
  d.stcpos = d.rdcpos;
  d.stlin = d.rdlin;
  d.stlen = d.rdlen;
  d.stok = true;
}

void mqsrrp(std::string& errmes) {
  Mqsdec& d = mqsdec();
  if (!d.stok) {
    tf_set_message(errmes, "E-values not stored");
    error_stop("MQSRRP", errmes, prog_err_id);
    return;
  }
  d.rdlno = d.stlno;
  d.rdcpos = d.stcpos;
  d.rdlin = d.stlin;
  d.rdlen = d.stlen;
  d.stok = false;
}

void mqsiq(std::int32_t nmchrq, bool& syer, bool& answer, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen,
           bool extras, std::string& errmes) {
  syer = false;
  answer = false;
  if (nmchrq < 1 || nmchrq > 3) {
    tf_set_message(errmes, "E-Unexpected value of NMCHRQ");
    error_stop("MQSIQ", errmes, prog_err_id);
    return;
  }
  static constexpr std::string_view kSequence[] = {"(", "ALL", ","};
  std::string token(255, ' ');
  for (std::int32_t k = 0; k < nmchrq; ++k) {
    char type = ' ';
    std::int32_t sttok = 0, ltoken = 0;
    mqsnt2(false, type, sttok, token, ltoken, cm, cmdnum, cmchen, extras, errmes);
    if (type == 'e') {
      syer = true;
      return;
    }
    const std::string_view t = tf_trim(token);
    const bool match = k == 1 ? type == 'n' && eq_ic(t, kSequence[1]) : type == 'o' && t == kSequence[k];
    if (!match) return;
  }
  answer = true;
}

void mqsxw(std::string_view token, char tktp, std::int32_t rdlno, std::int32_t sttok, std::string_view exword,
           std::int32_t infun, bool& syer, Hvcm& cm, std::int32_t cmdnum, bool extras, std::string& errmes) {
  syer = true;
  if (tktp == 'n' && eq_ic(tf_trim(token), tf_trim(exword))) {
    syer = false;
    return;
  }
  mqsse2(rdlno, sttok, cm, cmdnum, extras, errmes);
  hv_to_out('b', infun, " Expecting '", std::string(tf_trim(exword)), "'.");
}

void mqsmcv(std::string_view name, bool& found, char& which, std::int32_t& pos, char& vodurarch,
            std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  vodurarch = ' ';
  which = ' ';
  pos = 0;
  gicfd(name, m.mmncs, std::span<const std::string>(m.csnam), 1, m.numcs, found, pos, errmes);
  if (found) {
    which = 'c';
    mqscsp(pos, vodurarch, errmes);
    return;
  }
  gicfd(name, m.mmnvc, std::span<const std::string>(m.vcnam), 1, m.numvc, found, pos, errmes);
  if (found) {
    which = 'v';
  } else {
    pos = 0;
  }
}

}  // namespace hv
