// The subset relation through chains of SUBSET declarations.
#include "model/subset_relation.h"

#include <algorithm>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"
#include "model/subset_map_store.h"
#include "model/vodurar_flags.h"

namespace hv {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

bool vodurar_subset(std::int32_t i) {
  char flag = 'n';
  std::string errmes(kErrmesLength, ' ');
  mqsssp(i, flag, errmes);
  return flag == 'y';
}

// SSVODURAR, when no one has made it yet: every subset of the tables' room
// an ordinary one.
void ensure_ssvodurar(std::int32_t numss) {
  Mqmgcom1& m = mqmgcom1();
  if (m.ssvodurar.empty()) m.ssvodurar.assign(static_cast<std::size_t>(std::max(m.mmnss, numss)), 'n');
}

struct Search {
  std::int32_t setno;
  bool ignorevodurarss;
  std::int32_t numss;
  std::span<const std::int32_t> lt, bg;
  std::int32_t dssdc;
  std::string_view dname;
  std::int32_t ssdcsk;
  std::span<std::int32_t> dec;

  std::int32_t& entry(std::int32_t lev) const { return dec[at(ssdcsk + lev)]; }

  // Declaration j may fill chain level `lev` (1-based).
  bool eligible(std::int32_t j, std::int32_t lev) const {
    if (ignorevodurarss && vodurar_subset(j)) return false;
    const std::int32_t b = bg[at(j)];
    if (b == 0 || b == setno) return false;
    for (std::int32_t k = 1; k < lev; ++k)
      if (lt[at(entry(k))] == b) return false;
    return true;
  }

  // The next chain in depth-first order (`mqsmns`).
  bool next(std::int32_t& curlev, std::string& errmes) const {
    if (numss == 0) return false;
    ensure_ssvodurar(numss);
    if (curlev < 0) {
      tf_set_message(errmes, "E-CURLEV must not be negative");
      error_stop("MQSMNS", errmes, user_err_id);
    }
    const std::int32_t current = curlev == 0 ? setno : bg[at(entry(curlev))];
    for (std::int32_t j = 1; j <= numss; ++j) {
      if (lt[at(j)] == current && eligible(j, curlev + 1)) {
        ++curlev;
        incpar(ssdcsk + curlev, dssdc, dname, errmes);
        entry(curlev) = j;
        return true;
      }
    }
    while (curlev > 0) {
      const std::int32_t top = entry(curlev);
      for (std::int32_t j = top + 1; j <= numss; ++j) {
        if (lt[at(j)] == lt[at(top)] && eligible(j, curlev)) {
          entry(curlev) = j;
          return true;
        }
      }
      --curlev;
    }
    return false;
  }
};

}  // namespace

void mqsmis(std::int32_t setno1, std::int32_t setno2, bool ignorevodurarss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn, bool& answer,
            std::int32_t& level, std::int32_t dssdc, std::string_view dname, std::int32_t ssdcsk,
            std::span<std::int32_t> ssdecn, std::string& errmes) {
  callinfo_push("MQSMIS");
  answer = false;
  if (setno1 == setno2) {
    answer = true;
    level = 0;
    callinfo_pop("MQSMIS");
    return;
  }
  for (std::int32_t i = 1; i <= numss; ++i) {
    if (ignorevodurarss && vodurar_subset(i)) continue;
    if (ssltsn[at(i)] == setno1 && ssbgsn[at(i)] == setno2) {
      incpar(ssdcsk + 1, dssdc, dname, errmes);
      answer = true;
      level = 1;
      ssdecn[at(ssdcsk + 1)] = i;
      callinfo_pop("MQSMIS");
      return;
    }
  }
  const Search s{setno1, ignorevodurarss, numss, ssltsn, ssbgsn, dssdc, dname, ssdcsk, ssdecn};
  std::int32_t curlev = 0;
  while (s.next(curlev, errmes)) {
    if (ssbgsn[at(s.entry(curlev))] == setno2) {
      answer = true;
      level = curlev;
      break;
    }
  }
  callinfo_pop("MQSMIS");
}

bool mqsmis_model(std::int32_t setno1, std::int32_t setno2, bool ignorevodurarss, std::int32_t numss,
                  std::int32_t& level, std::span<std::int32_t> chain, std::string_view dname, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  bool answer = false;
  level = 0;
  mqsmis(setno1, setno2, ignorevodurarss, numss, m.ssltsn, m.ssbgsn, answer, level,
         static_cast<std::int32_t>(chain.size()), dname, 0, chain, errmes);
  return answer;
}

std::int64_t carry_up_chain(char sttp, std::int32_t level, std::span<const std::int32_t> chain, std::int64_t k) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc6& d6 = dxinc6();
  for (std::int32_t c = 1; c <= level; ++c) {
    const std::int32_t s = chain[at(c)];
    k = sttp == 'n' ? d6.ssmp[static_cast<std::size_t>(m.ssmpst[at(s)] + k - 2)] : k + m.ssios[at(s)];
  }
  return k;
}

}  // namespace hv
