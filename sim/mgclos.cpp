// The closure and shock scan of the Command file.
#include "sim/mgclos.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "cmf/lookup.h"
#include "core/textfield.h"
#include "model/mgbas1.h"

namespace hv {

namespace {

// The first untaken statement beginning with one of `words`, tried in
// order; taken. 0 when there is none.
std::int32_t first_of(Hvcm& cm, std::initializer_list<std::string_view> words, std::string& errmes) {
  for (std::string_view w : words) {
    std::int32_t num = 0;
    cmgnck(cm, w, num, errmes);
    if (num != 0) return num;
  }
  return 0;
}

// The words of statement `num` up to its ";" (not included).
std::vector<std::string> words_of(Hvcm& cm, std::int32_t num, std::string& errmes) {
  std::vector<std::string> words;
  std::string word(512, ' ');
  const auto len = static_cast<std::int32_t>(cm.text(num).size());
  std::int32_t pos = 1;
  while (pos <= len && !tf_trim(cm.text(num).substr(static_cast<std::size_t>(pos - 1))).empty()) {
    std::int32_t nextp = 0;
    cmgnwc(cm, word, num, pos, nextp, 0, errmes);
    if (tf_trim(word) == ";") break;
    words.emplace_back(tf_trim(word));
    pos = nextp;
  }
  return words;
}

// Gives back every statement whose first word is one of `firsts`.
void give_back_all(Hvcm& cm, std::initializer_list<std::string_view> firsts, std::string& errmes) {
  std::string word(512, ' ');
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    std::int32_t nextp = 0;
    cmgnwc(cm, word, k, 1, nextp, 0, errmes);
    for (std::string_view f : firsts)
      if (tf_equal_ic(tf_trim(word), f)) {
        if (cm.taken(k)) cm.give_back(k);
        break;
      }
  }
}

// "rate%" (any case) within the statement, the "%" at its fifth character
// or later.
bool holds_rate_percent(const Hvcm& cm, std::int32_t num) {
  const std::int32_t st = cm.start(num);
  for (std::int32_t p = st + 4; p <= cm.en(num); ++p) {
    if (cm.ch(p) != '%') continue;
    const std::string four{cm.ch(p - 4), cm.ch(p - 3), cm.ch(p - 2), cm.ch(p - 1)};
    if (tf_equal_ic(four, "rate")) return true;
  }
  return false;
}

// Values after "=" given as "coefficient", or as "select", one word,
// "coefficient".
bool shock_from_coefficient(const std::vector<std::string>& w) {
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] != "=") continue;
    if (i + 1 < w.size() && tf_equal_ic(w[i + 1], "coefficient")) return true;
    if (i + 1 < w.size() && tf_equal_ic(w[i + 1], "select") && i + 3 < w.size() &&
        tf_equal_ic(w[i + 3], "coefficient"))
      return true;
  }
  return false;
}

}  // namespace

void mgclos(bool& doclos, bool& doshck, bool& isfnlv, Hvcm& cm, std::string& errmes) {
  isfnlv = false;
  std::int32_t num =
      first_of(cm, {"exogenous", "endogenous", "modify", "rest", "swap", "use", "take"}, errmes);
  if (num == 0) {
    doclos = false;
    doshck = false;
  } else {
    cm.give_back(num);
    doclos = true;
    num = first_of(cm,
                   {"final_level", "tfinal_level", "change", "achange", "tchange", "percent_change",
                    "apercent_change", "tpercent_change"},
                   errmes);
    if (num != 0) {
      isfnlv = true;
    } else {
      while (!isfnlv) {
        std::int32_t s = 0;
        cmgnck(cm, "shock", s, errmes);
        if (s == 0) break;
        if (cm.en(s) >= cm.start(s) + 4 && holds_rate_percent(cm, s)) isfnlv = true;
      }
      give_back_all(cm, {"shock"}, errmes);
      num = first_of(cm, {"shock", "ashock", "tshock"}, errmes);
    }
    if (num == 0) {
      doshck = false;
    } else {
      doshck = true;
      cm.give_back(num);
      while (!isfnlv) {
        const std::int32_t s = first_of(cm, {"shock", "ashock", "tshock"}, errmes);
        if (s == 0) break;
        if (shock_from_coefficient(words_of(cm, s, errmes))) isfnlv = true;
      }
      give_back_all(cm, {"shock", "ashock", "tshock"}, errmes);
    }
  }
  if (mgbas1().autohomosimtodo != ' ') doclos = doshck = isfnlv = true;
}

}  // namespace hv
