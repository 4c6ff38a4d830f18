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

// Turns a 1-based number into a vector index. n must be at least 1, since 0 would wrap to a huge
// index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The flag starts as 'n', and anything but 'y' in it afterwards counts as an ordinary subset.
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
  // Takes the larger of the tables' room and numss: room for 10 with 3 declarations gives 10
  // flags. A table that already has entries is left alone.
  if (m.ssvodurar.empty()) m.ssvodurar.assign(static_cast<std::size_t>(std::max(m.mmnss, numss)), 'n');
}

// Declaration j may fill chain level `lev` (1-based) of a search from
// `setno`: not skipped for its VoduRar flag, its bigger set neither 0 nor
// `setno` nor the smaller set of a declaration below that level.
bool eligible(std::int32_t j, std::int32_t lev, std::int32_t setno, bool ignorevodurarss,
              std::span<const std::int32_t> lt, std::span<const std::int32_t> bg, std::int32_t ssdcsk,
              std::span<const std::int32_t> dec) {
  if (ignorevodurarss && vodurar_subset(j)) return false;
  const std::int32_t b = bg[at(j)];
  if (b == 0 || b == setno) return false;
  // The smaller sets of the lower levels are the sets the chain has already left, so reaching one
  // again would close a loop.
  for (std::int32_t k = 1; k < lev; ++k)
    if (lt[at(dec[at(ssdcsk + k)])] == b) return false;
  return true;
}

}  // namespace

void mqsmns(std::int32_t setno, std::int32_t& curlev, bool ignorevodurarss, std::int32_t /*mmnss*/,
            std::int32_t numss, std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
            std::int32_t dssdc, std::string_view dname, std::int32_t ssdcsk, std::span<std::int32_t> ssdecn,
            bool& found, std::string& errmes) {
  CallName cn("MQSMNS");
  found = false;
  if (numss == 0) return;
  ensure_ssvodurar(numss);
  if (curlev < 0) {
    tf_set_message(errmes, "E-CURLEV must not be negative");
    error_stop("MQSMNS", errmes, user_err_id);
    return;
  }
  // Level 1 is stack entry ssdcsk + 1; with ssdcsk 5, levels 1 to 3 are the vector elements 5, 6
  // and 7.
  auto entry = [&](std::int32_t lev) -> std::int32_t& { return ssdecn[at(ssdcsk + lev)]; };
  auto ok = [&](std::int32_t j, std::int32_t lev) {
    return eligible(j, lev, setno, ignorevodurarss, ssltsn, ssbgsn, ssdcsk, ssdecn);
  };
  // Extend the chain from its top set.
  const std::int32_t current = curlev == 0 ? setno : ssbgsn[at(entry(curlev))];
  for (std::int32_t j = 1; j <= numss; ++j) {
    if (ssltsn[at(j)] == current && ok(j, curlev + 1)) {
      ++curlev;
      // Checked before the write, so a chain too deep for the stack stops instead of writing past
      // its end. With ssdcsk 5 and dssdc 7, level 3 needs entry 8 and stops.
      incpar(ssdcsk + curlev, dssdc, dname, errmes);
      entry(curlev) = j;
      found = true;
      return;
    }
  }
  // Else the next sibling of the top, or of a level below.
  while (curlev > 0) {
    const std::int32_t top = entry(curlev);
    // Starting just after the entry being replaced keeps declaration numbers rising, so no sibling
    // is tried twice. A sibling must leave from the same smaller set, or it would not join the
    // level below.
    for (std::int32_t j = top + 1; j <= numss; ++j) {
      if (ssltsn[at(j)] == ssltsn[at(top)] && ok(j, curlev)) {
        entry(curlev) = j;
        found = true;
        return;
      }
    }
    // This level has no sibling left, so the one below is tried. At curlev 0 the search is over
    // and found is still false.
    --curlev;
  }
}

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
  // A direct declaration is looked for before any search, so it wins over a longer chain with
  // lower numbers. With 1 in 2, 2 in 3 and 1 in 3, asking for 1 in 3 gives level 1 and declaration
  // 3, where the search would first meet the chain 1, 2.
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
  // The chain and curlev carry the whole state of the search from one step to the next, so neither
  // may be changed between calls. When the answer is no, level is not written here.
  std::int32_t curlev = 0;
  bool found = false;
  while (true) {
    mqsmns(setno1, curlev, ignorevodurarss, mqmgcom1().mmnss, numss, ssltsn, ssbgsn, dssdc, dname, ssdcsk, ssdecn,
           found, errmes);
    if (!found) break;
    if (ssbgsn[at(ssdecn[at(ssdcsk + curlev)])] == setno2) {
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
  // mqsmis leaves level alone when the answer is no, so the caller gets 0 in that case.
  level = 0;
  // The whole of chain serves as the stack, from offset 0, so its size limits the depth of the
  // search.
  mqsmis(setno1, setno2, ignorevodurarss, numss, m.ssltsn, m.ssbgsn, answer, level,
         static_cast<std::int32_t>(chain.size()), dname, 0, chain, errmes);
  return answer;
}

std::int64_t carry_up_chain(char sttp, std::int32_t level, std::span<const std::int32_t> chain, std::int64_t k) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc6& d6 = dxinc6();
  for (std::int32_t c = 1; c <= level; ++c) {
    const std::int32_t s = chain[at(c)];
    // Both the start and k count from 1, hence the 2 taken off: start 3 and k 2 read ssmp[3], the
    // second value of that map. Each result is the position looked up in the next declaration;
    // level 0 returns k unchanged.
    k = sttp == 'n' ? d6.ssmp[static_cast<std::size_t>(m.ssmpst[at(s)] + k - 2)] : k + m.ssios[at(s)];
  }
  return k;
}

}  // namespace hv
