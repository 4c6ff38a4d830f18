// Shared pieces of the WRITE and DISPLAY parsers.
#include "extra/write_parse.h"

#include <span>

#include "core/textfield.h"
#include "extra/parser_services.h"
#include "extra/scanner.h"
#include "model/engine_counts.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"
#include "model/token_cells.h"

namespace hv {

Mqsrwd1& mqsrwd1() {
  static Mqsrwd1 s;
  return s;
}

std::int32_t TokenArea::put(std::string_view tktp, std::int32_t tkint, std::string_view tkchar, std::string& errmes,
                            std::int32_t* nrec) {
  const std::int32_t pos = tprec + 1;
  std::int32_t n = 0;
  mqttk1(mqunits().recun, kRecords, "MMREC", std::span<std::string>(rec), pos, tktp, tkint, tkchar, n, errmes);
  tprec += n;
  if (nrec != nullptr) *nrec = n;
  return pos;
}

PeekedToken peek_token(StatementReader& r, bool keep_error) {
  PeekedToken p;
  std::string token(255, ' ');
  std::int32_t ltoken = 0;
  mqssrp(r.errmes());
  mqsnt2(false, p.type, p.sttok, token, ltoken, r.cm(), r.cmdnum(), r.cmchen(), r.extras(), r.errmes());
  if (!(keep_error && p.type == 'e')) mqsrrp(r.errmes());
  p.text = token.substr(0, static_cast<std::size_t>(std::max<std::int32_t>(ltoken, 0)));
  return p;
}

void syntax_at(StatementReader& r, std::int32_t pos, std::string_view text) {
  mqsse2(mqsdec().rdlno, pos, r.cm(), r.cmdnum(), r.extras(), r.errmes());
  r.say(text);
}

void semantic_at(StatementReader& r, std::int32_t pos, std::string_view text) {
  mqsme2(mqsdec().rdlno, pos, r.cm(), r.cmdnum(), r.extras(), r.errmes());
  r.say(text);
}

void room_for_index_names(std::int32_t need, std::string& /*errmes*/) {
  Dxinc5& d = dxinc5();
  const auto n = static_cast<std::size_t>(need);
  if (d.innam.size() < n) d.innam.resize(std::max(n, d.innam.size() * 2), std::string(12, ' '));
  if (d.mmnin < static_cast<std::int32_t>(d.innam.size())) d.mmnin = static_cast<std::int32_t>(d.innam.size());
}

}  // namespace hv
