// The expression renderer: token pieces, line filling and the writers of
// the four modes.
#include "model/expr_render.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/aritherror.h"
#include "model/engine_counts.h"
#include "model/expr_stacks.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/set_tables.h"
#include "sys/token_records.h"
#include "sys/unit_io.h"

namespace hv {

namespace {

// Turns a stretch of tokens back into readable text lines. mqcndm2 checks the caller and mode,
// clears the mark stack and hands over to a Renderer, whose run loop reads one token at a time
// with mqnxt3. Each token becomes one or more text pieces; place or place_argument decides on a
// line break, put appends, and write_line sends the finished line where the mode says. The line
// buffer, next column and bracket shape live in the Renderer, while the marks that pair condition
// ends with their headers live in the global mqstack.
constexpr char kName[] = "MQCNDM2";
constexpr std::int32_t kDstmap = 50;
constexpr std::size_t kLine = static_cast<std::size_t>(kRenderLineLength);
// A longer argument piece starts a new line even if it would still fit on the current one.
constexpr std::size_t kMaxArgPiece = 37;
constexpr std::size_t kElementName = 12;

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls = prog_err_id) {
  // error_stop is handed errmes, so the text must be in it first; the abort keeps the noreturn
  // promise should error_stop come back.
  tf_set_message(errmes, text);
  error_stop(kName, errmes, cls);
  std::abort();
}

// A name of a table without trailing blanks, at least one character.
std::string name_of(std::string_view entry) {
  const std::size_t n = std::max<std::size_t>(1, tf_len_trim(entry));
  return std::string(entry.substr(0, std::min(n, entry.size())));
}

// A number as exactly two digits with a leading zero; "**" when it does
// not fit.
std::string two_digits(std::int32_t n) {
  if (n < 0 || n > 99) return "**";
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

std::string int_text(std::int32_t n) { return str_from_int(n).chars(); }

// One call of the renderer.
class Renderer {
 public:
  Renderer(bool merqo, std::string_view mode, std::int32_t outun, const RenderTables& t, std::string& errmes)
      : merqo_(merqo), mode_(mode), outun_(outun), t_(t), errmes_(errmes) {}

  void run(std::string_view caller, const TokenStore& store, std::int32_t stpos, std::int32_t endpos) {
    line_.assign(kLine, ' ');
    // chpos_ is the 1-based column of the next character, so 6 leaves five blanks in front.
    chpos_ = 6;
    brtype_ = 1;
    RefToken tk;
    // The reader fills these two arrays with mapping numbers and their offsets; they are sized
    // once and reused for each token.
    tk.stmap.assign(kDstmap, 0);
    tk.mapos.assign(kDstmap, 0);
    tk.dname = "DSTMAP declared locally in MQCNDM2";
    std::int32_t i = stpos;
    // The body may run before the test because mqcndm2 has already returned for an empty stretch.
    // Each token supplies the position of its successor, and the loop ends once that lies past
    // endpos.
    do {
      mqnxt3(caller, store, i, endpos, t_.ref, tk, errmes_);
      token(i, tk);
      i = tk.nxtpos;
    } while (endpos >= tk.nxtpos);
    // Still at column 6 means no text is waiting, so a stream of structural tokens alone writes no
    // line.
    if (chpos_ > 6) write_line(true);
  }

 private:
  // ---- pieces of one token ------------------------------------------------
  void token(std::int32_t pos, const RefToken& tk) {
    const std::string_view kind = tk.tktp;
    if (kind == "op") {
      op(pos, tk);
    } else if (kind == "st") {
      place(set_name(tk.tkint) + " ");
    } else if (kind == "rc") {
      if (tk.lchar > 0) place(tk.chr.substr(0, text_length(tk)));
    } else if (kind == "fn") {
      const std::string text = tk.chr.substr(0, text_length(tk));
      place(name_of(text));
    } else if (kind == "rv") {
      reference(tk, reference_name(tk.tkint));
    } else if (kind == "vv") {
      reference(tk, variable_name(tk.tkint));
    } else if (kind == "$p") {
      reference(tk, "$POS");
    } else if (kind == "ie") {
      // A bare index expression has no name and no brackets; reference() leaves both out for this
      // kind.
      reference(tk, "");
    } else {
      unrecognised(pos, tk);
    }
  }

  std::size_t text_length(const RefToken& tk) const {
    // Limits the length to what chr really holds, so a negative or oversized lchar cannot reach
    // beyond the text.
    return static_cast<std::size_t>(std::clamp<std::int32_t>(tk.lchar, 0, static_cast<std::int32_t>(tk.chr.size())));
  }

  void op(std::int32_t pos, const RefToken& tk) {
    const std::string w(tf_trim(tk.tkop));
    if (w == "(") {
      static constexpr char kOpen[] = {'{', '[', '('};
      place(std::string(1, kOpen[brtype_ - 1]));
      // brtype_ (1 to 3) is the shape of the next opening bracket, so four nested levels open as {
      // [ ( {.
      brtype_ = brtype_ % 3 + 1;
    } else if (w == ")") {
      // Indexed by the next opening shape, so the table is shifted by one: after "{" brtype_ is 2,
      // which closes with "}" and steps back to 1.
      static constexpr char kClose[] = {')', '}', ']'};
      static constexpr int kNext[] = {3, 1, 2};
      place(std::string(1, kClose[brtype_ - 1]));
      brtype_ = kNext[brtype_ - 1];
    } else if (w == "SM" || w == "*") {
      place(" * ");
    } else if (w == "R+" || w == "V+") {
      place(" + ");
    } else if (w == "R-" || w == "V-") {
      place(" - ");
    } else if (w == "RN" || w == "VN") {
      place("-");
    } else if (w == "RP") {
      place(" ");
    } else if (w == ":=") {
      place(" = ");
    } else if (w == "/") {
      place(" / ");
    } else if (w == "^") {
      place("^");
    } else if (w == "LE" || w == "LT" || w == "GE" || w == "GT" || w == "EQ" || w == "NE") {
      place(" " + w + " ");
    } else if (w == "NOT" || w == "AND" || w == "OR") {
      // The word is padded to three characters, so OR comes out with two blanks behind it.
      place(" " + tf_fit(w, 3) + " ");
    } else if (w == "ALL") {
      std::string add = "(ALL," + qualifier_index(tk.tkindn) + "," + set_name(tk.tksetn);
      // With a condition the bracket stays open and mark 'a' tells the later ECOND to close it;
      // without one it is closed here.
      if (tk.tkcond) {
        add += ": ";
        push_mark('a');
      } else {
        add += ") ";
      }
      place(add);
    } else if (w == "IN") {
      place("IN ");
    } else if (w == "RSUM" || w == "VSUM" || w == "RPROD" || w == "MAXS" || w == "MINS") {
      // The numbered form always reads "SUM".
      const std::string word =
          tk.tkindn <= 0 || w == "RSUM" || w == "VSUM" ? std::string("SUM") : w == "RPROD" ? std::string("PROD") : w;
      std::string add = word + "(" + qualifier_index(tk.tkindn) + "," + set_name(tk.tksetn);
      // A condition follows after the colon and mark 's' makes its ECOND print the comma;
      // otherwise the comma comes at once. The closing bracket is left to the ESUM, EPROD, EMAXS
      // or EMINS token.
      if (tk.tkcond) {
        add += ":";
        push_mark('s');
      } else {
        add += ",";
      }
      place(add);
    } else if (w == "BCE") {
      place(" IF(");
      push_mark('e');
    } else if (w == "BCOND") {
      // Checks only that some header has pushed a mark; the mark stays until ECOND removes it.
      if (mqstack().tpmosk < 1) stop(errmes_, "E-Expect TPMOSK > 0");
      place(" ");
    } else if (w == "ECOND") {
      Mqstack& s = mqstack();
      // An empty stack reads as a blank, which fails the test below just as an unknown mark does.
      const char top = s.tpmosk >= 1 ? s.mosk[static_cast<std::size_t>(s.tpmosk - 1)] : ' ';
      if (top != 'a' && top != 's' && top != 'e') stop(errmes_, "E-MOSK problem");
      --s.tpmosk;
      // Only a quantifier's bracket ends with its condition; a sum or an IF goes on to its next
      // part after a comma.
      place(top == 'a' ? " ) " : " , ");
    } else if (w == "ESUM" || w == "ECE" || w == "EPROD" || w == "EMAXS" || w == "EMINS") {
      place(")");
    } else if (w == "BEQ" || w == "EEQ" || w == "BFM" || w == "EFM" || w == "BUD" || w == "EUD" || w == "BFARG" ||
               w == "EFARG" || w == "EALL") {
      // These tokens print nothing, but a line filled through column 75 (chpos_ 76) is written out
      // now.
      if (chpos_ > kRenderLineLength) write_line(false);
    } else if (w == ",") {
      place(" , ");
    } else if (w == ";") {
      place(" ; ");
    } else if (w == "!") {
      place(" ! ");
    } else {
      unrecognised(pos, tk);
    }
  }

  // ---- references -----------------------------------------------------------
  void reference(const RefToken& tk, const std::string& name) {
    const std::string_view kind = tk.tktp;
    const bool one_arg = kind == "$p" || kind == "ie";
    // Both checks come before tkvnie is used as the bound for the per-argument arrays.
    if (tk.tkvnie < 0 || tk.tkvnie > static_cast<std::int32_t>(kMaxRefArgs)) stop(errmes_, "E-TKVNIE out of range");
    if (one_arg && tk.tkvnie != 1) stop(errmes_, "E-Expect 1");
    if (tk.tkvnie == 0) {
      place(name);
      return;
    }
    // The name and its bracket form one piece with the first argument, so no line break can
    // separate them. X(MAP(i),t+1) is placed as "X(MAP(i)," and then "t+1)".
    std::string piece = kind == "ie" ? std::string() : name + "(";
    std::int32_t first_map = 0;  // mappings of the earlier arguments
    for (std::int32_t p = 0; p < tk.tkvnie; ++p) {
      const std::size_t k = static_cast<std::size_t>(p);
      // stmap and mapos hold the mappings of all arguments in a row: with counts 2 and 1, the
      // second argument starts at index 2. The sums are checked against the total and both array
      // sizes before any read.
      const std::int32_t nmap = tk.nstmap[k];
      if (nmap < 0 || first_map + nmap > tk.tstmap || first_map + nmap > static_cast<std::int32_t>(tk.stmap.size()) ||
          first_map + nmap > static_cast<std::int32_t>(tk.mapos.size()))
        stop(errmes_, "E-STMAP out of range");
      for (std::int32_t m = 0; m < nmap; ++m)
        piece += coefficient_name(tk.stmap[static_cast<std::size_t>(first_map + m)], "E-STMAP out of range") + "(";
      const char isinel = tk.isinel[k];
      if (isinel == 'i') {
        piece += index_name(tk.ieint[k], "E-IEINT out of range");
      } else if (isinel == 'e') {
        piece += "\"" + std::string(tf_trim(element_name(tk.ieint[k], tk.elstn[k]))) + "\"";
      } else if (isinel == '*') {
        piece += "*" + two_digits(tk.ieint[k]);
      } else {
        // Unlike the other stops of this class, this one is classed as a user error.
        stop(errmes_, "E-Invalid ISINEL value", user_err_id);
      }
      if (tk.ieos[k] != 0) {
        if (isinel == 'e') stop(errmes_, "E-No offset with element");
        piece += signed_text(tk.ieos[k]);
      }
      // Mappings open outermost first and so close in reverse, each offset directly behind its own
      // bracket. Two mappings M1 and M2 with offsets 0 and 3 around i give M1(M2(i)+3).
      for (std::int32_t m = nmap - 1; m >= 0; --m) {
        piece += ")";
        const std::int32_t os = tk.mapos[static_cast<std::size_t>(first_map + m)];
        if (os != 0) piece += signed_text(os);
      }
      first_map += nmap;
      // The text after an argument depends on its place and kind: a comma between arguments, the
      // set name before the bracket for $POS, a blank for a bare index, a plain bracket otherwise.
      if (p + 1 < tk.tkvnie) {
        piece += ",";
      } else if (kind == "$p") {
        piece += " , " + set_name(tk.tksetn) + " )";
      } else if (kind == "ie") {
        piece += " ";
      } else {
        piece += ")";
      }
      place_argument(piece);
      piece.clear();
    }
    if (chpos_ > kRenderLineLength) write_line(false);
  }

  std::string signed_text(std::int32_t n) {
    // Twelve characters suffice for a sign and ten digits. The plus of a positive offset, as in
    // t+1, has to come from hvistc because the callers add none.
    std::string ch(12, ' ');
    std::int32_t len = 0;
    hvistc(n, ch, len, errmes_);
    return ch.substr(0, static_cast<std::size_t>(len));
  }

  // ---- names ----------------------------------------------------------------
  static bool inside(std::int32_t n, std::size_t size) { return n >= 1 && static_cast<std::size_t>(n) <= size; }

  std::string coefficient_name(std::int32_t n, std::string_view range_message) {
    // The caller supplies the message because mapping numbers and reference numbers share this
    // table but are reported differently.
    if (!inside(n, t_.csnam.size())) stop(errmes_, range_message);
    return name_of(t_.csnam[static_cast<std::size_t>(n - 1)]);
  }

  // The name of an "rv" reference; one without a coefficient is named by
  // the kind of statement being reported.
  std::string reference_name(std::int32_t n) {
    if (n >= 1) return coefficient_name(n, "E-TKINT out of range");
    if (merqo_) stop(errmes_, "E-Expecting tkint greater than 0");
    // Only the caller "mgdx" gets this far; the name then depends on currentigtp, which must be
    // set before rendering such a reference.
    const std::string& igtp = aritherror().currentigtp;
    if (igtp == "as") return "Assertion";
    if (igtp == "st") return "Data dependent set";
    stop(errmes_, "E-unexpected currentIGTP with tkint<0");
  }

  std::string variable_name(std::int32_t n) {
    // Tested before the range check because the zero variable lies just past the named ones: with
    // two variables it is number 3.
    if (n == t_.ref.mmnvc + 1) return "Zero";
    if (!inside(n, t_.vcnam.size())) stop(errmes_, "E-TKINT out of range");
    return name_of(t_.vcnam[static_cast<std::size_t>(n - 1)]);
  }

  std::string set_name(std::int32_t n) {
    if (!inside(n, t_.ref.stnam.size())) stop(errmes_, "E-TKSETN out of range");
    return name_of(t_.ref.stnam[static_cast<std::size_t>(n - 1)]);
  }

  std::string index_name(std::int32_t n, std::string_view range_message) {
    if (!inside(n, t_.innam.size())) stop(errmes_, range_message);
    return name_of(t_.innam[static_cast<std::size_t>(n - 1)]);
  }

  // The index of a qualifier or a sum-like operator; 0 or less is the
  // numbered index -n ("*" and two digits).
  std::string qualifier_index(std::int32_t n) {
    if (n <= 0) return "*" + two_digits(-n);
    return index_name(n, "E-TKINDN out of range");
  }

  std::string element_name(std::int32_t ieint, std::int32_t elstn) {
    if (!inside(elstn, t_.stadd.size())) stop(errmes_, "E-ELSTN out of range");
    // Computed in 64 bits so the sum cannot overflow before it is checked. Element 2 of a set
    // whose stadd is 3 is at position 4.
    const std::int64_t pos = static_cast<std::int64_t>(ieint) + t_.stadd[static_cast<std::size_t>(elstn - 1)] - 1;
    if (merqo_) {
      std::string rec(kElementName, ' ');
      // The position becomes a record number of the element file, so it has to be at least 1 and
      // fit 32 bits.
      if (pos < 1 || pos > INT32_MAX) stop(errmes_, "E-Unexpected eltpos");
      mqgtrc(mqunits().eltun, static_cast<std::int32_t>(pos), rec, errmes_);
      return rec;
    }
    // The position must lie within both the declared count mmel and the list actually supplied.
    if (pos < 1 || pos > t_.mmel || pos > static_cast<std::int64_t>(t_.stel.size())) stop(errmes_, "E-Unexpected eltpos");
    return tf_fit(t_.stel[static_cast<std::size_t>(pos - 1)], kElementName);
  }

  // ---- the mark stack -------------------------------------------------------
  void push_mark(char letter) {
    Mqstack& s = mqstack();
    // The stack is enlarged before the top moves, so the write below always has a slot.
    if (s.tpmosk >= s.mmmosk) mqamok("d", s.tpmosk + 1, s.mmmosk, errmes_);
    ++s.tpmosk;
    s.mosk[static_cast<std::size_t>(s.tpmosk - 1)] = letter;
  }

  // ---- placing ----------------------------------------------------------------
  void place(const std::string& add) {
    const std::int32_t numadd = static_cast<std::int32_t>(add.size());
    if (numadd > kRenderLineLength) stop(errmes_, "E-NUMADD too long");
    // A piece that would bring chpos_ past 75 goes to a new line. There chpos_ may reach 76, so
    // from column 6 a piece of 70 characters fits and one of 71 stops the run.
    if (chpos_ + numadd > kRenderLineLength) {
      write_line(false);
      if (chpos_ + numadd > kRenderLineLength + 1) stop(errmes_, "E-NUMADD too long");
    }
    put(add);
  }

  void place_argument(const std::string& piece) {
    const std::int32_t n = static_cast<std::int32_t>(piece.size());
    // Same limits as place, plus the early break for long pieces: 37 characters may share a line,
    // 38 may not.
    if (piece.size() > kMaxArgPiece || chpos_ + n > kRenderLineLength) {
      write_line(false);
      if (chpos_ + n > kRenderLineLength + 1) stop(errmes_, "E-NUMADD too long");
    }
    put(piece);
  }

  void put(const std::string& add) {
    if (add.empty()) return;
    // Overwrites as many characters as it adds, so line_ keeps its length; place and
    // place_argument have already made sure the piece fits.
    line_.replace(static_cast<std::size_t>(chpos_ - 1), add.size(), add);
    chpos_ += static_cast<std::int32_t>(add.size());
  }

  // Writes LINE(1:CHPOS-1) by the mode and starts a new line.
  void write_line(bool last) {
    // Keeps trailing blanks for the information file; the terminal and the file unit get the
    // trimmed form.
    const std::string text = line_.substr(0, static_cast<std::size_t>(chpos_ - 1));
    const std::string trimmed(tf_trim(text));
    if (mode_ == "TER" || mode_ == "BOT") hv_to_out('t', 0, " " + trimmed + "\\\\n");
    if (mode_ == "BOT" || mode_ == "INF") {
      unit_io::write_record(infun(), "     " + text);
      unit_io::write_record(infun(), "");
    }
    // The last line goes out without the escape, which leaves the caller to continue or end that
    // line.
    if (mode_ == "FIL") hv_to_out('f', outun_, last ? trimmed : trimmed + "\\\\n");
    // Old text beyond column 5 may stay, because only the columns before chpos_ are written and
    // put overwrites those.
    line_.replace(0, 5, 5, ' ');
    chpos_ = 6;
  }

  // ---- tokens not known -------------------------------------------------------
  void unrecognised(std::int32_t pos, const RefToken& tk) {
    if (mode_ != "FIL") {
      const char m = mode_ == "TER" ? 't' : 'b';
      // For INF and BOT the report goes to the information file's unit.
      const std::int32_t unit = mode_ == "TER" ? 0 : infun();
      hv_to_out(m, unit, "\\\\n %%W Record number ", int_text(pos), " ignored. TKTP is '",
                std::string(tf_trim(tk.tktp)), "'.");
      if (tk.tktp == "op") hv_to_out(m, unit, "  [TKOP=\"", std::string(tf_trim(tk.tkop)), "\"]");
    }
    // The warning is counted in every mode, FIL included, although that mode prints no report.
    hvwrn("in", 1);
    // An errmes without length is left empty; otherwise the message tells the caller that a token
    // was skipped, while rendering goes on.
    if (!errmes_.empty()) tf_set_message(errmes_, "W-Unexpected token encountered in MQCNDM2");
  }

  bool merqo_;
  std::string mode_;
  std::int32_t outun_;
  // Held by reference like errmes_, so both must outlive the renderer; it exists only within one
  // mqcndm2 call.
  const RenderTables& t_;
  std::string& errmes_;
  std::string line_;
  std::int32_t chpos_ = 6;
  int brtype_ = 1;
};

}  // namespace

// The name tables are spans that own nothing, so the model records must stay in place and keep
// their size while the result is in use.
RenderTables render_tables_of_model() {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& d3 = dxinc3();
  RenderTables t;
  t.ref = ref_tables_of_model();
  t.csnam = m.csnam;
  t.vcnam = m.vcnam;
  t.stadd = m.stadd;
  t.mmel = d3.mmel;
  t.stel = d3.stel;
  t.innam = dxinc5().innam;
  return t;
}

void mqcndm2(std::string_view caller, const TokenStore& store, std::int32_t stpos, std::int32_t endpos,
             std::string_view mode, std::int32_t outun, const RenderTables& tables, std::string& errmes) {
  CallName cn(kName);
  const std::string_view word = tf_trim(caller);
  const bool merqo = word == "merqo";
  if (!merqo && word != "mgdx") {
    // The stop works on a copy, so these argument checks leave the caller's errmes untouched.
    std::string msg = errmes;
    stop(msg, "E-unexpected caller: " + std::string(word));
  }
  Mqstack& s = mqstack();
  // The mark stack is set up on first use and kept for later calls; push_mark enlarges it when
  // needed.
  if (!s.mosk_held) mqamok("p", 50, 0, errmes);
  // Only the first three characters count, so "FILTER" is taken as "FIL".
  const std::string m3 = tf_fit(mode, 3);
  if (m3 != "INF" && m3 != "TER" && m3 != "BOT" && m3 != "FIL") {
    std::string msg = errmes;
    stop(msg, "E-Invalid MODE value: " + std::string(mode));
  }
  if (m3 == "FIL" && merqo) {
    std::string msg = errmes;
    stop(msg, "E-Invalid MODE value for merqo: " + std::string(mode));
  }
  // Drops marks left by an earlier rendering, which could otherwise satisfy an ECOND without a
  // header of its own.
  s.tpmosk = 0;
  // Comes after the argument checks, so a wrong caller or mode stops the run even for an empty
  // stretch.
  if (stpos > endpos) return;
  Renderer r(merqo, m3, outun, tables, errmes);
  r.run(word, store, stpos, endpos);
}

}  // namespace hv
