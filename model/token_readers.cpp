// Reading tokens back from the cells of a token stream.
#include "model/token_readers.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"
#include "sys/token_records.h"

namespace hv {

namespace {

// Long operators by their three-letter stems.
constexpr std::array<std::string_view, 25> kLongOps = {
    "RSUM",  "VSUM",  "ESUM",  "EALL",  "BREAD", "EREAD", "BWRIT", "EWRIT", "BDISP",
    "EDISP", "BFARG", "EFARG", "BCOND", "ECOND", "RPROD", "EPROD", "MAXS",  "EMAXS",
    "MINS",  "EMINS", "ISUM",  "IPROD", "IMAXS", "IMINS", "BICE"};

// Integer kinds by their letters; the letters after which an offset cell
// follows.
constexpr std::string_view kIntLetters = "IJijESVACFedmn";
// Entry n belongs to letter n of kIntLetters. "I" and "J" both read as "in", differing only in
// that "J" has an offset cell after it, and "i"/"j" and "m"/"n" pair up the same way. The letter
// "o" is absent, so an offset cell cannot start a token.
constexpr std::array<std::string_view, 14> kIntKinds = {"in", "in", "i*", "i*", "el", "st", "vv",
                                                        "ar", "rv", "ln", "ex", "df", "mp", "mp"};
constexpr std::string_view kOffsetLetters = "Jjn";
// "O" and "X" both read as "op", but "X" tells mqnxpt2 that only the first three characters were
// stored.
constexpr std::string_view kCharLetters = "OXRfHLp";
constexpr std::array<std::string_view, 7> kCharKinds = {"op", "op", "rc", "fn", "hd", "lg", "$p"};

// Adds the text to a copy of errmes, leaving the caller's string alone. Callers return afterwards
// so that no half-read token is used.
void stop(std::string_view routine, std::string_view text, std::string& errmes) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
}

// The cell at `pos`, 4 characters. A position outside a memory store is an
// internal error.
std::string read_cell(const TokenStore& st, std::int32_t pos, std::string_view routine, std::string& errmes) {
  // Starting from four blanks pads a shorter element, and the copy below takes at most four
  // characters of a longer one.
  std::string cell(4, ' ');
  if (st.unit != 0) {
    mqgtrc(st.unit, pos, cell, errmes);
    return cell;
  }
  // Tests both the declared size and the span's real length, so a dim larger than the array cannot
  // lead past its end.
  if (pos < 1 || pos > st.dim || static_cast<std::size_t>(pos) > st.array.size()) {
    stop(routine, "E-Position outside the token store", errmes);
    return cell;
  }
  const std::string& e = st.array[static_cast<std::size_t>(pos - 1)];
  cell.replace(0, std::min<std::size_t>(4, e.size()), e, 0, std::min<std::size_t>(4, e.size()));
  return cell;
}

// Reports as MQNXTI even when mqnxpt2 calls it, since it covers any integer or offset cell that
// would lie past maxpos.
void maxpos_stop(std::int32_t stpos, std::int32_t maxpos, std::string_view curcon, std::string& errmes) {
  hv_to_out('t', 0, "MQNXTI. STPOS=", std::to_string(stpos), ", MAXPOS=", std::to_string(maxpos), ", CURCON=\"",
            std::string(tf_trim(curcon)), "\"");
  stop("MQNXTI", "E-MAXPOS too small", errmes);
}

bool is_kind(const TokenRead& tk, std::string_view kind) { return tk.tktp == kind; }

// A fresh token record for reading the parts of a reference.
TokenRead part_of(const TokenRead& tk) {
  // The part gets a text buffer as long as the caller's, so reading it does not disturb the kind,
  // text or operator already held in tk.
  TokenRead part;
  part.chr.assign(tk.chr.size(), ' ');
  return part;
}

}  // namespace

// Gathers what mqnxt4 needs to know about coefficients, variables and sets, so the readers work
// from the tables they are handed rather than from the model itself.
RefTables ref_tables_of_model() {
  const Mqmgcom1& m = mqmgcom1();
  RefTables t;
  t.csnind = m.csnind;
  t.mmnvc = m.mmnvc;
  t.vcnind = m.vcnind;
  t.numst = m.numst;
  t.stelst = m.stelst;
  t.stszub = m.ssz;
  t.stnam = m.stnam;
  return t;
}

// Maps the five integer forms to their general names, such as IPROD to RPROD, and leaves other
// operators as they are.
void fold_operator(std::string& tkop) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFold = {
      {{"BICE", "BCE"}, {"IMAXS", "MAXS"}, {"IMINS", "MINS"}, {"IPROD", "RPROD"}, {"ISUM", "RSUM"}}};
  const std::string_view op = tf_trim(tkop);
  for (const auto& [from, to] : kFold) {
    if (op == from) {
      tf_assign(tkop, to);
      return;
    }
  }
}

// Decodes an integer whose first cell the caller has already read into curcon. The letter in front
// is ignored, so the same code serves numbers and offsets. If a second cell is needed, curcon is
// left holding that one.
void mqnxti(const TokenStore& store, std::int32_t stpos, std::int32_t maxpos, std::string& curcon,
            std::int32_t& tkint, std::int32_t& nread, std::string& errmes) {
  if (stpos > maxpos) {
    maxpos_stop(stpos, maxpos, curcon, errmes);
    return;
  }
  const std::string first = tf_fit(curcon, 4);
  std::size_t k = 1;
  bool negative = false;
  // A sign takes the first content position, so in "S-12" the digits start at index 2.
  if (first[1] == '-' || first[1] == '+') {
    negative = first[1] == '-';
    k = 2;
  }
  std::string digits;
  // A star in the last position means the number goes on in the next cell. "S12*" and "34  " give
  // "12" and "34", read as 1234.
  if (first[3] == '*') {
    if (stpos + 1 > maxpos) {
      maxpos_stop(stpos + 1, maxpos, curcon, errmes);
      return;
    }
    digits = first.substr(k, 3 - k);
    curcon = read_cell(store, stpos + 1, "MQNXTI", errmes);
    // When there is no blank, find returns npos and all four characters are taken, as in "3456".
    digits += curcon.substr(0, curcon.find(' '));
    nread = 2;
  } else {
    const std::string rest = first.substr(k);
    digits = rest.substr(0, rest.find(' '));
    nread = 1;
  }
  std::int32_t v = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      stop("MQNXTI", "E-Unexpected character in integer", errmes);
      return;
    }
    // Two digits from a first cell and four from a second make at most 999999, so the sum cannot
    // overflow.
    v = 10 * v + (c - '0');
  }
  tkint = negative ? -v : v;
}

// Collects a text from its first cell, already in curcon, and from the star cells after it. It has
// to look one cell ahead to find the end, so curcon may finish on a cell of the next token, which
// nread does not count.
void mqnxtc(const TokenStore& store, std::int32_t stpos, std::int32_t maxpos, std::string& curcon, std::string& chr,
            std::int32_t& lchar, std::int32_t& nread, std::string& errmes) {
  if (stpos > maxpos) {
    stop("MQNXTC", "E-MAXPOS too small", errmes);
    return;
  }
  // Blanks the whole buffer, so nothing of an earlier, longer text remains after the new one.
  chr.assign(chr.size(), ' ');
  nread = 1;
  lchar = 0;
  const std::size_t room = chr.size();
  for (;;) {
    const std::string cell = tf_fit(curcon, 4);
    for (std::size_t k = 1; k < 4; ++k) {
      const std::size_t at = static_cast<std::size_t>(lchar) + k - 1;
      if (at < room) chr[at] = cell[k];
    }
    lchar += 3;
    // At maxpos the token ends without a look ahead, so a cell beyond the limit is never read.
    if (stpos + nread > maxpos) break;
    curcon = read_cell(store, stpos + nread, "MQNXTC", errmes);
    // A cell without the star belongs to the next token and is left for the next call.
    if (curcon[0] != '*') break;
    if (static_cast<std::size_t>(lchar) >= room) {
      stop("MQNXTC", "E-No room for continuation", errmes);
      return;
    }
    ++nread;
  }
  // The length grows by three per cell, so the room must cover whole cells: a text of 253
  // characters needs 255.
  if (static_cast<std::size_t>(lchar) > room) {
    stop("MQNXTC", "E-CHAR not long enough", errmes);
    return;
  }
  // Only a one-cell text is padded with NULs, so "R12" and a NUL shrink to length 2. Blank padding
  // is kept, and "SQRT" stays at 6.
  if (chr[static_cast<std::size_t>(lchar - 1)] == '\0') {
    while (lchar > 0 && chr[static_cast<std::size_t>(lchar - 1)] == '\0') --lchar;
  }
}

// Reads one token, choosing the integer or text decoder by the first letter, and sets nxtpos to
// the cell after it. An index with an offset counts as one token.
void mqnxpt2(const TokenStore& store, std::int32_t stpos, std::int32_t maxpos, TokenRead& tk, std::string& errmes) {
  if (stpos > maxpos) {
    // A cell past MAXPOS is refused by the decoder of its kind, which
    // names itself; one outside the store has no kind to go by.
    if (store.unit == 0 && stpos >= 1 && stpos <= store.dim && static_cast<std::size_t>(stpos) <= store.array.size()) {
      std::string curcon = read_cell(store, stpos, "MQNXPT2", errmes);
      const char letter = curcon[0];
      if (letter != '\0' && kIntLetters.find(letter) != std::string_view::npos) {
        maxpos_stop(stpos, maxpos, curcon, errmes);
        return;
      }
      if (letter != '\0' && kCharLetters.find(letter) != std::string_view::npos) {
        stop("MQNXTC", "E-MAXPOS too small", errmes);
        return;
      }
      stop("MQNXPT2", "E-Unexpected next token: \"" + curcon + "\"", errmes);
      return;
    }
    stop("MQNXPT2", "E-MAXPOS too small", errmes);
    return;
  }
  std::string curcon = read_cell(store, stpos, "MQNXPT2", errmes);
  // A copy is kept because the decoders overwrite curcon with later cells, while messages should
  // show the first.
  const std::string cell = curcon;
  const char letter = cell[0];
  std::int32_t n = 0;
  // Clears the operator for every kind but keeps its width, so a caller may test it without
  // looking at the kind first.
  tk.tkop.assign(std::max<std::size_t>(tk.tkop.size(), 1), ' ');
  if (const std::size_t i = kIntLetters.find(letter); letter != '\0' && i != std::string_view::npos) {
    tk.tktp = kIntKinds[i];
    mqnxti(store, stpos, maxpos, curcon, tk.tkint, n, errmes);
    // Integer kinds report a length of 1 although the text buffer is not touched.
    tk.lchar = 1;
    tk.tkos = 0;
    if (kOffsetLetters.find(letter) != std::string_view::npos) {
      // The offset starts after all cells of the number, which may be one or two.
      const std::int32_t pos = stpos + n;
      if (pos > maxpos) {
        maxpos_stop(pos, maxpos, cell, errmes);
        return;
      }
      std::string off = read_cell(store, pos, "MQNXPT2", errmes);
      if (off[0] != 'o') {
        stop("MQNXPT2", "E-Expected offset", errmes);
        return;
      }
      std::int32_t n2 = 0;
      mqnxti(store, pos, maxpos, off, tk.tkos, n2, errmes);
      // For "n5", "o10*" and "00" the number takes one cell and the offset two, so nxtpos is stpos
      // + 3.
      n += n2;
    }
  } else if (const std::size_t j = kCharLetters.find(letter); letter != '\0' && j != std::string_view::npos) {
    tk.tktp = kCharKinds[j];
    mqnxtc(store, stpos, maxpos, curcon, tk.chr, tk.lchar, n, errmes);
    tk.tkint = 0;
    tk.tkos = 0;
  } else {
    stop("MQNXPT2", "E-Unexpected next token: \"" + cell + "\"", errmes);
    return;
  }
  tk.nxtpos = stpos + n;
  if (tk.tktp == "op") {
    tf_assign(tk.tkop, std::string_view(tk.chr).substr(0, static_cast<std::size_t>(tk.lchar)));
    if (letter == 'X') {
      const std::string stem = tf_fit(tk.tkop, 3);
      // The three-letter stems in the table are all different, so "RSU" can only mean RSUM. An
      // operator added to the table needs a stem of its own.
      const auto it = std::find_if(kLongOps.begin(), kLongOps.end(),
                                   [&](std::string_view op) { return op.substr(0, 3) == stem; });
      if (it == kLongOps.end()) {
        stop("MQNXPT2", "E-Unexpected operator:" + tk.tkop, errmes);
        return;
      }
      tf_assign(tk.tkop, *it);
    }
  }
}

void mqnxpt(const TokenStore& store, std::int32_t stpos, std::int32_t maxpos, TokenRead& tk, std::string& errmes) {
  mqnxpt2(store, stpos, maxpos, tk, errmes);
  if (tk.tktp == "op") fold_operator(tk.tkop);
}

namespace {

// Also the name reported for errors met through mqnxt3, which does its reading in mqnxt4.
constexpr char kMqnxt4[] = "MQNXT4";

// Reads the index arguments of a reference from `tk.nxtpos` on.
void read_arguments(std::string_view caller, const TokenStore& store, std::int32_t maxpos, const RefTables& t,
                    RefToken& tk, std::string& errmes) {
  // The count comes from the tables or from the token itself, and it indexes the per-argument
  // arrays below, so it is checked before the first of them is written.
  if (tk.tkvnie > static_cast<std::int32_t>(kMaxRefArgs)) {
    stop(kMqnxt4, "E-TKVNIE too large", errmes);
    return;
  }
  TokenRead a = part_of(tk);
  // Mappings go into two arrays in step, so the shorter one sets the limit.
  const std::int32_t dstmap = static_cast<std::int32_t>(std::min(tk.stmap.size(), tk.mapos.size()));
  for (std::int32_t k = 1; k <= tk.tkvnie; ++k) {
    const std::size_t x = static_cast<std::size_t>(k - 1);
    tk.nstmap[x] = 0;
    // An argument is any number of mappings followed by one index, index pointer or element, and
    // only the last of these leaves the loop.
    for (;;) {
      mqnxpt2(store, tk.nxtpos, maxpos, a, errmes);
      tk.nxtpos = a.nxtpos;
      // Overwritten on each pass, so after the mappings these hold the number and offset of the
      // index or element that ends the argument.
      tk.ieint[x] = a.tkint;
      tk.ieos[x] = a.tkos;
      tk.isinel[x] = ' ';
      if (is_kind(a, "mp")) {
        // nstmap counts the mappings of this argument and tstmap those of all arguments so far.
        // Two on the first argument and one on the second give 2 and 1, with tstmap at 3, and
        // stmap lists them without gaps.
        tk.nstmap[x] += 1;
        tk.tstmap += 1;
        // Checks the new total against the limit before the two entries are stored.
        incpar(tk.tstmap, dstmap, tk.dname, errmes);
        tk.stmap[static_cast<std::size_t>(tk.tstmap - 1)] = a.tkint;
        tk.mapos[static_cast<std::size_t>(tk.tstmap - 1)] = a.tkos;
        continue;
      }
      if (is_kind(a, "in") || is_kind(a, "i*")) {
        // Keeps a plain index apart from an index pointer, as ieint holds just a number for both.
        tk.isinel[x] = is_kind(a, "in") ? 'i' : '*';
        tk.elstn[x] = 0;
        break;
      }
      // An element number means nothing without its set, so an "st" token must come next, and it
      // is consumed here as part of the argument.
      if (is_kind(a, "el")) {
        tk.isinel[x] = 'e';
        TokenRead s = part_of(tk);
        mqnxpt2(store, tk.nxtpos, maxpos, s, errmes);
        if (!is_kind(s, "st")) {
          stop(kMqnxt4, "E-Expect set following element", errmes);
          return;
        }
        tk.nxtpos = s.nxtpos;
        const std::int32_t set = s.tkint;
        tk.elstn[x] = set;
        // One set number indexes all three tables, so the shortest of them limits it as well as
        // numst does.
        const std::int32_t known = static_cast<std::int32_t>(std::min({t.stelst.size(), t.stszub.size(), t.stnam.size()}));
        if (set < 1 || set > t.numst || set > known) {
          hv_to_out('t', 0, "\\\\n ELSTN(", std::to_string(k), ")=", std::to_string(set), " is out of range.");
          stop(kMqnxt4, "E-ELSTN out of range", errmes);
          return;
        }
        const std::size_t sx = static_cast<std::size_t>(set - 1);
        const std::string name(tf_trim(t.stnam[sx]));
        // Caller "merqo" needs a set marked 'f' and "mgdx" one marked 'k'; the other mark is
        // refused either way.
        const char want = caller == "merqo" ? 'f' : 'k';
        if (t.stelst[sx] != want) {
          hv_to_out('t', 0, "tkint1=", std::to_string(set), ", stelst(tkint1)=", std::string(1, t.stelst[sx]));
          if (want == 'f') {
            hv_to_out('t', 0, "\\\\n Set '", name, "' does not have fixed elements.");
            stop(kMqnxt4, "E-STELST not fixed", errmes);
          } else {
            hv_to_out('t', 0, "\\\\n Set '", name, "' does not have known elements.");
            stop(kMqnxt4, "E-STELST not known", errmes);
          }
          return;
        }
        // Elements count from 1 to the set's size, and that size is consulted only after the set's
        // mark has been accepted.
        if (tk.ieint[x] < 1 || tk.ieint[x] > t.stszub[sx]) {
          hv_to_out('t', 0, "\\\\n Element number ", std::to_string(tk.ieint[x]), " is out of range for set '", name,
                    "'.");
          stop(kMqnxt4, "E-IEINT(INDREC) out of range", errmes);
          return;
        }
        break;
      }
      hv_to_out('t', 0, "\\\\n Expect at least one more argument of this coeff/var");
      hv_to_out('t', 0, "   so expect TKTP1=mp,in,i* or el");
      hv_to_out('t', 0, " INDREC=", std::to_string(k), ", TKVNIE=", std::to_string(tk.tkvnie));
      stop(kMqnxt4, "E-Unexpected TKTP1: " + a.tktp, errmes);
      return;
    }
  }
}

// The index and set after a sum-like operator, and whether a condition
// follows.
void read_operator_scope(const TokenStore& store, std::int32_t maxpos, RefToken& tk, std::string& errmes) {
  static constexpr std::array<std::string_view, 12> kScoped = {"ALL",  "BCE",  "BICE",  "IMAXS", "IMINS", "IPROD",
                                                               "ISUM", "MAXS", "MINS", "RPROD", "RSUM",  "VSUM"};
  const std::string_view op = tf_trim(tk.tkop);
  // Other operators, such as "+" or EREAD, have no scope here, so tkindn, tksetn and tkcond keep
  // the zero values mqnxt4 gave them.
  if (std::find(kScoped.begin(), kScoped.end(), op) == kScoped.end()) return;
  TokenRead a = part_of(tk);
  // These two are followed by neither index nor set, so only the look for a condition remains.
  if (op != "BCE" && op != "BICE") {
    mqnxpt2(store, tk.nxtpos, maxpos, a, errmes);
    if (is_kind(a, "in")) {
      tk.tkindn = a.tkint;
    } else if (is_kind(a, "i*")) {
      // The sign tells the two apart: index 4 gives 4 and index pointer 4 gives -4.
      tk.tkindn = -a.tkint;
    } else {
      stop(kMqnxt4, "E-Index expected", errmes);
      return;
    }
    tk.nxtpos = a.nxtpos;
    mqnxpt2(store, tk.nxtpos, maxpos, a, errmes);
    if (!is_kind(a, "st")) {
      stop(kMqnxt4, "E-Set expected", errmes);
      return;
    }
    tk.tksetn = a.tkint;
    tk.nxtpos = a.nxtpos;
  }
  mqnxpt2(store, tk.nxtpos, maxpos, a, errmes);
  // Only a look ahead: nxtpos is not moved, so the caller meets BCOND again as its next token.
  // Some token must therefore follow within maxpos, or mqnxpt2 stops.
  tk.tkcond = is_kind(a, "op") && tf_trim(a.tkop) == "BCOND";
}

}  // namespace

// Reads a token together with what belongs to it: the arguments of a reference, the set of a
// position function, or the index and set of a sum. The two permitted callers differ in the sets
// they accept for elements and in whether a leading index pointer is allowed.
void mqnxt4(std::string_view caller, const TokenStore& store, std::int32_t stpos, std::int32_t maxpos,
            const RefTables& tables, RefToken& tk, std::string& errmes) {
  if (caller != "merqo" && caller != "mgdx") {
    stop(kMqnxt4, "E-unexpected caller: " + std::string(caller), errmes);
    return;
  }
  // The record may be reused from one token to the next, so these are cleared before the kinds
  // that never set them return.
  tk.tkindn = 0;
  tk.tksetn = 0;
  tk.tkcond = false;
  tk.tkvnie = 0;
  tk.tstmap = 0;
  mqnxpt2(store, stpos, maxpos, tk, errmes);
  if (is_kind(tk, "in") || is_kind(tk, "el") || is_kind(tk, "mp")) {
    tk.tktp = "ie";
    // Steps back to the token's first cell, because read_arguments must read it again as the
    // argument, together with any mappings in front of the index.
    tk.nxtpos = stpos;
  }
  if (is_kind(tk, "rv")) {
    // A positive number is looked up for its argument count. Otherwise the number is the count
    // negated, so -2 means two arguments and 0 none.
    if (tk.tkint >= 1) {
      if (static_cast<std::size_t>(tk.tkint) > tables.csnind.size()) {
        stop(kMqnxt4, "E-TKINT out of range", errmes);
        return;
      }
      tk.tkvnie = tables.csnind[static_cast<std::size_t>(tk.tkint - 1)];
    } else {
      tk.tkvnie = -tk.tkint;
    }
  } else if (is_kind(tk, "vv")) {
    // One number past the last variable is accepted and has no arguments, so it must be tested
    // before the range check that would refuse it.
    if (tk.tkint == tables.mmnvc + 1) {
      tk.tkvnie = 0;
    } else if (tk.tkint < 1 || tk.tkint > tables.mmnvc || static_cast<std::size_t>(tk.tkint) > tables.vcnind.size()) {
      stop(kMqnxt4, "E-TKINT out of range", errmes);
      return;
    } else {
      tk.tkvnie = tables.vcnind[static_cast<std::size_t>(tk.tkint - 1)];
    }
  } else if (is_kind(tk, "ie") || is_kind(tk, "$p")) {
    tk.tkvnie = 1;
  } else if (is_kind(tk, "i*")) {
    // Caller "mgdx" stops here, while "merqo" gets the pointer back as mqnxpt2 read it.
    if (caller == "mgdx") stop(kMqnxt4, "E-Index pointers not expected here", errmes);
    return;
  } else if (is_kind(tk, "op")) {
    read_operator_scope(store, maxpos, tk, errmes);
    return;
  } else {
    // Other kinds, such as sets and numeric texts, are complete after one token.
    return;
  }
  if (tk.tkvnie > 0) read_arguments(caller, store, maxpos, tables, tk, errmes);
  // The set comes after the argument in the stream, so it can be read only once read_arguments has
  // moved nxtpos past that argument.
  if (is_kind(tk, "$p")) {
    TokenRead s = part_of(tk);
    mqnxpt2(store, tk.nxtpos, maxpos, s, errmes);
    if (!is_kind(s, "st")) {
      stop(kMqnxt4, "E-Expect set for $POS", errmes);
      return;
    }
    tk.tksetn = s.tkint;
    tk.nxtpos = s.nxtpos;
  }
}

void mqnxt3(std::string_view caller, const TokenStore& store, std::int32_t stpos, std::int32_t maxpos,
            const RefTables& tables, RefToken& tk, std::string& errmes) {
  mqnxt4(caller, store, stpos, maxpos, tables, tk, errmes);
  // Folding comes last, after mqnxt4 has read the scope under the stored name, so ISUM returns as
  // RSUM with its index, set and condition flag in place.
  if (tk.tktp == "op") fold_operator(tk.tkop);
}

}  // namespace hv
