// The Command-file reader and its statement grammar.
#include "cmf/cmrdf.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "cmf/cmmat.h"
#include "cmf/hvcm.h"
#include "cmf/hvisex.h"
#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/platform_params.h"

namespace hv {

namespace {

constexpr char kCmrdf[] = "CMRDF";

// The prototypes split into words once per call; first words are found
// through a sorted list of their lower-cased alternatives.
struct Prototypes {
  std::vector<std::vector<std::string_view>> words;  // per prototype
  // Per prototype word: 1 for "*", 2 for "...", 0 otherwise.
  std::vector<std::vector<char>> wild;
  struct Alt {
    std::string key;  // lower-cased alternative
    std::int32_t proto;
    std::string_view spelled;
  };
  std::vector<Alt> first_alts;            // sorted by key
  std::vector<std::int32_t> wild_first;   // prototypes whose first word is "*" or "..."
};

// Character classes of the reader, looked up by the byte: 1 ends a word
// (blank, tab, "=", ";"), 2 is a control character (0 to 31 and 127).
constexpr std::array<unsigned char, 256> kCharClass = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c <= 31; ++c) t[static_cast<std::size_t>(c)] = 2;
  t[127] = 2;
  t[static_cast<unsigned char>(' ')] = 1;
  t[static_cast<unsigned char>('=')] = 1;
  t[static_cast<unsigned char>(';')] = 1;
  t[static_cast<unsigned char>('\t')] = 1 | 2;
  return t;
}();

inline bool ends_word(char c) { return (kCharClass[static_cast<unsigned char>(c)] & 1) != 0; }
inline bool is_control(char c) { return (kCharClass[static_cast<unsigned char>(c)] & 2) != 0; }

void prog_stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kCmrdf, errmes, prog_err_id);
}

Prototypes build_prototypes(std::int32_t nscmd, std::span<const std::string> scmd, std::string& errmes) {
  Prototypes p;
  p.words.resize(static_cast<std::size_t>(std::max(0, nscmd)));
  for (std::int32_t i = 0; i < nscmd; ++i) {
    p.words[static_cast<std::size_t>(i)] = blank_words(scmd[static_cast<std::size_t>(i)]);
    const auto& w = p.words[static_cast<std::size_t>(i)];
    std::vector<char>& kinds = p.wild.emplace_back();
    for (const std::string_view x : w) kinds.push_back(x == "*" ? 1 : x == "..." ? 2 : 0);
    if (w.empty()) {
      prog_stop(errmes, "E-first word of a prototype command not found");
      return p;
    }
    if (w[0] == "*" || w[0] == "...") {
      p.wild_first.push_back(i);
      continue;
    }
    std::size_t b = 0;
    for (;;) {
      const std::size_t bar = w[0].find('|', b);
      const std::string_view alt = w[0].substr(b, bar == std::string_view::npos ? std::string_view::npos : bar - b);
      p.first_alts.push_back({lower_ascii(alt), i, alt});
      if (bar == std::string_view::npos) break;
      b = bar + 1;
    }
  }
  std::stable_sort(p.first_alts.begin(), p.first_alts.end(),
                   [](const Prototypes::Alt& a, const Prototypes::Alt& b) { return a.key < b.key; });
  return p;
}

// The prototypes whose first word `word` matches (a leading part of exactly
// one alternative): their number (counting stops at 2), the first in table
// order and its matched alternative.
int match_first(const Prototypes& p, std::string_view word, std::int32_t& proto, std::string_view& spelled) {
  char buf[64];
  std::string big;
  std::string_view key;
  if (word.size() <= sizeof buf) {
    for (std::size_t i = 0; i < word.size(); ++i) buf[i] = to_lower_ascii(word[i]);
    key = std::string_view(buf, word.size());
  } else {
    big = lower_ascii(word);
    key = big;
  }
  // Prototypes with an alternative that the word leads, and how many of
  // their alternatives it leads (a prototype counts only with exactly one).
  struct Hit {
    std::int32_t proto;
    int count;
    std::string_view spelled;
  };
  Hit hits[8];
  std::size_t nhits = 0;
  std::vector<Hit> more;
  auto add = [&](std::int32_t pr, std::string_view sp) {
    for (std::size_t i = 0; i < nhits; ++i)
      if (hits[i].proto == pr) return void(++hits[i].count);
    for (Hit& h : more)
      if (h.proto == pr) return void(++h.count);
    if (nhits < std::size(hits)) {
      hits[nhits++] = {pr, 1, sp};
    } else {
      more.push_back({pr, 1, sp});
    }
  };
  auto it = std::lower_bound(p.first_alts.begin(), p.first_alts.end(), key,
                             [](const Prototypes::Alt& a, std::string_view k) { return std::string_view(a.key) < k; });
  for (; it != p.first_alts.end() && std::string_view(it->key).substr(0, key.size()) == key; ++it)
    add(it->proto, it->spelled);
  for (std::int32_t w : p.wild_first) add(w, word);
  int n = 0;
  proto = -1;
  auto count = [&](const Hit& h) {
    if (h.count != 1) return;
    ++n;
    if (proto < 0 || h.proto < proto) {
      proto = h.proto;
      spelled = h.spelled;
    }
  };
  for (std::size_t i = 0; i < nhits; ++i) count(hits[i]);
  for (const Hit& h : more) count(h);
  return std::min(n, 2);
}

// The reader's state for one call.
struct Reader {
  Reader(Hvcm& c, const Prototypes& p, bool pre, bool& ok, std::string& e)
      : cm(c), protos(p), prelim(pre), doneok(ok), errmes(e) {}
  Hvcm& cm;
  const Prototypes& protos;
  bool prelim;
  bool& doneok;
  std::string& errmes;
  std::int32_t nextfree = 1;
  std::int32_t lineno = 0;
  bool expect_first = true;
  std::int32_t proto = -1;
  std::int32_t nextword = 0;  // number (from 1) of the prototype word to match next
  bool skip = false;
  bool verbal = false;
  bool ctrlz_seen = false;
  std::int32_t ctrlz_pos = 0, ctrlz_line = 0;
  std::string lastword;
  char marker = '\1';
  bool finished = false;
  std::string work;  // the line being cleaned or stripped of its comment
  str echo;          // the line as echoed, its buffer kept from line to line
  // The last first word looked up and what it matched: statements of one
  // kind follow each other, and the match depends on the word alone.
  std::string first_seen;
  bool first_cached = false;
  int first_n = 0;
  std::int32_t first_proto = -1;
  std::string_view first_spelled;
  bool first_spelled_is_word = false;

  // Characters into cmch from nextfree on (storing pass), with the capacity
  // test; both passes advance nextfree.
  void append(std::string_view s) {
    if (!prelim) {
      const std::int32_t need = nextfree - 1 + static_cast<std::int32_t>(s.size());
      if (need > cm.mmcmch) incpar(need, cm.mmcmch, "MMCMCH", errmes);
      std::copy(s.begin(), s.end(), cm.cmch.begin() + (nextfree - 1));
    }
    nextfree += static_cast<std::int32_t>(s.size());
  }

  void statement_error(std::string_view text, std::string_view word) {
    doneok = false;
    if (!prelim) hv_to_out('t', 0, " %% ", std::string(text), " '", std::string(word), "'");
    skip = true;
  }

  void complete() {
    if (!prelim) cm.cmen[static_cast<std::size_t>(cm.ncm - 1)] = nextfree - 1;
    verbal = false;
    expect_first = true;
  }

  void first_word(std::string_view word) {
    if (!first_cached || std::string_view(first_seen) != word) {
      first_seen.assign(word);
      first_proto = -1;
      first_spelled = {};
      first_n = match_first(protos, word, first_proto, first_spelled);
      // A wildcard first word is stored as spelled in the line itself.
      first_spelled_is_word = first_spelled.data() == word.data();
      first_cached = true;
    }
    const int n = first_n;
    const std::int32_t p = first_proto;
    const std::string_view spelled = first_spelled_is_word ? word : first_spelled;
    if (n >= 2) return statement_error("Ambiguous keyword", word);
    if (n == 0) return statement_error("Unknown keyword", word);
    proto = p;
    verbal = protos.words[static_cast<std::size_t>(p)][0] == "verbal";
    cm.ncm += 1;
    if (!prelim) {
      if (cm.ncm > cm.mmcm) incpar(cm.ncm, cm.mmcm, "MMCM", errmes);
      cm.cmst[static_cast<std::size_t>(cm.ncm - 1)] = nextfree;
    }
    append(spelled);
    expect_first = false;
    nextword = 2;
  }

  void later_word(std::string_view word) {
    const auto& pw = protos.words[static_cast<std::size_t>(proto)];
    if (nextword > static_cast<std::int32_t>(pw.size())) {
      prog_stop(errmes, "E-Word not found in prototype command");
      return;
    }
    const std::string_view target = pw[static_cast<std::size_t>(nextword - 1)];
    const char kind = protos.wild[static_cast<std::size_t>(proto)][static_cast<std::size_t>(nextword - 1)];
    std::string_view match = word;
    if (kind == 0 && cmmat_alternatives(word, target, match) != 1) return statement_error("Unexpected input", word);
    if (!prelim && nextfree > cm.mmcmch) incpar(nextfree, cm.mmcmch, "MMCMCH", errmes);
    append(" ");
    append(match);
    if (match.size() == 1 && match[0] == ';') return complete();
    if (kind != 2) ++nextword;
  }

  // The words of a line as hvgnw3 finds them with "=" and ";" as words of
  // their own and quoted words honoured (an unmatched quote is left to
  // hvgnw3, which reports it; the rest of the line then yields no word).
  void words_of(std::string_view text) {
    const std::size_t len = text.size();
    std::size_t i = 0;
    std::string_view last;
    // The last word read is kept for the report of an incomplete statement.
    struct Keep {
      std::string& to;
      std::string_view& from;
      ~Keep() {
        if (!from.empty()) to.assign(from);
      }
    } keep{lastword, last};
    for (;;) {
      while (i < len && (text[i] == ' ' || text[i] == '\t')) ++i;
      if (i >= len) return;
      std::size_t e = i + 1;
      const char c0 = text[i];
      if (c0 == '"') {
        const std::size_t q = text.find('"', i + 1);
        if (q == std::string_view::npos) {
          bool found = false;
          std::int32_t ts = 0, te = 0;
          hvgnw3(text, static_cast<std::int32_t>(i + 1), true, "=;", true, found, ts, te, errmes);
          return;
        }
        e = q + 1;
      } else if (c0 != '=' && c0 != ';') {
        while (e < len && !ends_word(text[e])) ++e;
      }
      const std::string_view word = text.substr(i, e - i);
      i = e;
      last = word;
      if (skip) {
        if (word.size() == 1 && word[0] == ';') {
          skip = false;
          expect_first = true;
        }
        continue;
      }
      if (expect_first) {
        first_word(word);
      } else {
        later_word(word);
      }
    }
  }

  // A raw line of a verbal description: long lines are broken by markers.
  void raw_line(std::string_view before_comment) {
    std::string t(tf_trim(before_comment));
    if (t.empty()) t = " ";
    std::size_t s = 0;
    while (t.size() - s > 79) {
      std::size_t at = 0;
      for (std::size_t col = s + 79; col >= s + 50; --col) {
        if (t[col - 1] == ' ') {
          at = col;
          break;
        }
      }
      if (at != 0) {
        t[at - 1] = marker;
        s = at;
      } else {
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(s + 48), marker);
        s += 49;
      }
    }
    append(t);
    if (t.back() == ';') return complete();
    append(std::string_view(&marker, 1));
  }

  void control_z_report(std::int32_t pos, std::int32_t line) {
    hv_to_out('t', 0, "\\\\n %% Found a Control-Z character in the Command file\\\\n   at character position ",
              str_from_int(pos), " of line number ", str_from_int(line),
              ".\\\\n   Please remove this character and try again.\\\\n");
    hv_to_out('t', 0,
              "[Having such a character before the end of the file will  confuse some compilers and editors.]\\\\n");
    tf_set_message(errmes, "E-Control character in Command file");
    error_stop(kCmrdf, errmes, user_err_id);
  }

  void line(std::string_view record) {
    ++lineno;
    std::string_view raw = tf_trim(record.substr(0, std::min<std::size_t>(record.size(), rdwid)));
    if (raw.empty()) raw = " ";
    const std::int32_t n = static_cast<std::int32_t>(raw.size());
    if (ctrlz_seen && tf_len_trim(raw) > 0) return control_z_report(ctrlz_pos, ctrlz_line);

    // The line as cleaned of control characters (a tab becomes a blank).
    std::string_view cleaned = raw;
    const bool any_control = std::any_of(raw.begin(), raw.end(), is_control);
    if (any_control) {
      bool anycc = false;
      std::int32_t fstpos = 0;
      work.assign(raw.size(), ' ');
      hvrmcc(raw, "\t", "", work, anycc, fstpos, errmes);
      cleaned = work;
      if (anycc) {
        const char c = raw[static_cast<std::size_t>(fstpos - 1)];
        if (c == '\x1a' && fstpos == n) {
          ctrlz_seen = true;
          ctrlz_pos = fstpos;
          ctrlz_line = lineno;
        } else if (c == '\x1a') {
          return control_z_report(fstpos, lineno);
        } else {
          hv_to_out('t', 0, "\\\\n %% Found a Control Character in the Command file\\\\n   at character position ",
                    str_from_int(fstpos), " of line number ", str_from_int(lineno),
                    ".\\\\n   Please remove this character and try again.\\\\n");
          hv_to_out('t', 0, "   [The offending character has ICHAR value ",
                    str_from_int(static_cast<unsigned char>(c)), ".]\\\\n");
          tf_set_message(errmes, "E-Control character in Command file");
          error_stop(kCmrdf, errmes, user_err_id);
          return;
        }
      }
    }
    if (!prelim) {
      echo.mutable_chars().assign(tf_trim(cleaned));
      echo.mark_set(true);
      hv_to_out_1('t', 0, echo);
    }

    // Comment: only a line with a "!" needs the comment removal.
    std::int32_t c = hvisex_plain_length(cleaned);
    std::string_view text = cleaned;
    if (c < 0) {
      if (cleaned.data() != work.data()) work.assign(cleaned);
      hvisex(work, c, errmes);
      text = work;
    }
    if (c == 0) return;
    text = text.substr(0, static_cast<std::size_t>(c));
    if (!prelim && c > mwidok) {
      const std::string_view last = tf_trim(text.substr(static_cast<std::size_t>(c - 41)));
      hv_to_out('t', 0, "\\\\n %% This line of the Command file is too long.\\\\n  At most ", str_from_int(mwidok),
                " characters are allowed in each line.\\\\n The line in question ends with \\\\n  '",
                std::string(last), "'.");
      tf_set_message(errmes, "E-Line too long");
      error_stop(kCmrdf, errmes, user_err_id);
      return;
    }
    if (verbal && nextword > 3 && !skip) return raw_line(text);
    words_of(text);
  }
};

}  // namespace

void cmrdf(std::int32_t unit, std::int32_t nscmd, std::span<const std::string> scmd, bool prelim, bool& doneok,
           std::string& errmes) {
  CallName cn(kCmrdf);
  Hvcm& cm = hvcm();
  const Prototypes protos = build_prototypes(nscmd, scmd, errmes);
  if (!prelim) hv_to_out('t', 0, "\\\\n --> Reading the Command file.\\\\n");
  if (unit != 0) hvrew(unit, errmes);
  cm.ncm = 0;
  cm.store_changed();
  doneok = true;
  Reader r{cm, protos, prelim, doneok, errmes};
  std::string marker(1, ' ');
  std::int32_t mlen = 0;
  hvbnfc("npch", marker, mlen, errmes);
  r.marker = marker[0];

  if (unit == 0) {
    for (std::int32_t k = 1; k <= cm.numcmflines; ++k) r.line(cm.cmfline(k));
  } else {
    std::string rec;
    for (std::int32_t lineno = 1;; ++lineno) {
      const int ios = fio::read_record(unit, rec);
      if (ios < 0) break;
      if (ios == fio::ios_line_too_long) {
        fio::UnitInquiry ui;
        fio::inquire_unit(unit, ui);
        stop_long_input_line(kCmrdf, "Command file", ui.name, lineno, errmes);
      }
      if (ios > 0) {
        error_stop(kCmrdf, errmes, read_err_id, ios, unit);
        return;
      }
      r.line(rec);
    }
  }

  if (!r.expect_first) r.statement_error("Last command not complete", r.lastword);
  if (prelim) {
    if (!cm.cmst.empty()) cm.cmst[0] = r.nextfree - 1;
    return;
  }
  hv_to_out('t', 0, "\\\\n (Finished reading the command file.)");
  if (unit != 0) clseq(unit, "keep", errmes);
}

}  // namespace hv
