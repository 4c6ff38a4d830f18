// The in-memory Command file: statement marks and the keyword index.
#include "cmf/hvcm.h"

#include <algorithm>

#include "core/textfield.h"

namespace hv {

// Keeps the process's one Command file record and its index of statements by first word. The sign
// of a statement's start carries its taken mark, so the text can be read in either state.
// ensure_index builds the lists in file order; take changes only the sign, while give_back must
// also move the index's starting places back.
Hvcm& hvcm() {
  static Hvcm record;
  return record;
}

void reset_hvcm() { hvcm() = Hvcm(); }

std::string_view Hvcm::text(std::int32_t k) const {
  const std::int32_t s = start(k);
  const std::int32_t e = en(k);
  // An end before the start gives an empty text. Otherwise a start of 11 and an end of 15 give 5
  // characters from cmch[10].
  if (e < s) return {};
  return std::string_view(cmch.data() + (s - 1), static_cast<std::size_t>(e - s + 1));
}

namespace {

std::string first_word_key(std::string_view text) {
  std::size_t b = 0;
  while (b < text.size() && text[b] == ' ') ++b;
  std::size_t e = b;
  while (e < text.size() && text[e] != ' ') ++e;
  return lower_ascii(text.substr(b, e - b));
}

}  // namespace

void Hvcm::ensure_index() {
  // The size test also forces a rebuild when ncm has changed while built is still true.
  if (index.built && index.key_of.size() == static_cast<std::size_t>(ncm)) return;
  index = Index();
  index.key_of.resize(static_cast<std::size_t>(ncm));
  for (std::int32_t k = 1; k <= ncm; ++k) {
    const std::string key = first_word_key(text(k));
    // A new key gets the current number of lists, which is the position its list takes in the next
    // step.
    auto [it, fresh] = index.key_number.try_emplace(key, static_cast<std::int32_t>(index.lists.size()));
    if (fresh) index.lists.emplace_back();
    index.lists[static_cast<std::size_t>(it->second)].stmts.push_back(k);
    index.key_of[static_cast<std::size_t>(k - 1)] = it->second;
  }
  index.built = true;
}

void Hvcm::take(std::int32_t k) {
  std::int32_t& v = cmst[static_cast<std::size_t>(k - 1)];
  if (v > 0) v = -v;
}

void Hvcm::give_back(std::int32_t k) {
  std::int32_t& v = cmst[static_cast<std::size_t>(k - 1)];
  if (v < 0) v = -v;
  if (!index.built || static_cast<std::size_t>(k) > index.key_of.size()) return;
  // Starting places may lie too early but never too late, or a search from them would miss this
  // statement.
  index.first_open = std::min(index.first_open, k);
  KeyList& l = index.lists[static_cast<std::size_t>(index.key_of[static_cast<std::size_t>(k - 1)])];
  // The list is in ascending order, so a binary search finds k: in {2, 5, 9}, giving back 5 lowers
  // a first_open of 3 to 1.
  const auto at = std::lower_bound(l.stmts.begin(), l.stmts.end(), k);
  l.first_open = std::min(l.first_open, static_cast<std::size_t>(at - l.stmts.begin()));
}

}  // namespace hv
