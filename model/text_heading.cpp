// Headings of arrays written to text files.
#include "model/text_heading.h"

#include <algorithm>
#include <cstdlib>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/arg_texts.h"
#include "har/size_text.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"

namespace hv {

namespace {

// The heading itself. `single` follows "(a single " for a scalar, `phrase`
// goes between the arguments and the size, `size_words` before the size on
// its own line.
void write_heading(std::int32_t txun, std::string_view csname, std::int32_t nind, std::span<const std::int32_t> num,
                   std::string_view setsep, std::string_view wrlabel, std::span<const std::int32_t> stn,
                   std::span<const std::int32_t> eln, std::string_view scalar, std::string_view phrase,
                   std::string_view size_words, std::string& errmes) {
  // These two model tables supply the set and element names from which hvses3 builds the argument
  // text below.
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& el = dxinc3();
  // The first line and its underline are fields of this width.
  constexpr std::size_t kField = 128;
  std::string name(tf_trim(csname));
  if (name.empty()) name = " ";
  std::string first = " ! Values of " + name;
  // Stays empty while the size fits on the first line, and its emptiness later decides whether a
  // separate size line is written.
  std::string size_line;
  std::size_t l = 0;
  if (nind < 1) {
    // The underline stays under the name.
    l = first.size();
    first += scalar;
  } else {
    std::string sech(128, ' ');
    std::int32_t lsech = 0;
    hvses3(nind, setsep, nind, stn, eln, m.mmnst, m.stnam, std::string_view(m.stelst.data(), m.stelst.size()),
           m.stadd, el.mmel, el.stel, sech, lsech, errmes);
    // The buffer is 128 blanks wide, so only the lsech characters that hvses3 reports as used are
    // appended.
    first += sech.substr(0, static_cast<std::size_t>(lsech));
    // Taken before the size phrase is added, so the underline covers the name and arguments but
    // not the size.
    l = first.size();
    std::string sz(128, ' ');
    std::int32_t lsz = 0;
    std::int32_t n = nind;
    hvcxsz3(n, nind, num, sz, lsz, errmes);
    // With l = 40, a size text of 10 gives 70 and stays on the first line, while one of 19 gives
    // 79 and moves to its own line.
    const std::string size_text = sz.substr(0, static_cast<std::size_t>(lsz));
    // The test counts 20 for the size phrase whatever its words.
    if (l + size_text.size() + 20 <= 78)
      first += std::string(phrase) + size_text;
    else
      size_line = std::string(size_words) + size_text;
  }
  if (first.size() > kField) first.resize(kField);
  std::string dashes = " !" + std::string(kField - 2, '-');
  // For a scalar named ABCD, l is 13 + 4 = 17, so the underline is " !" and 15 dashes and ends
  // under the D.
  dashes.resize(std::min(l, kField));
  hv_to_out('u', txun, "\\\\n !\\\\n", tf_trim(first), "\\\\n", dashes, "\\\\n !");
  if (!size_line.empty()) hv_to_out('u', txun, size_line, "\\\\n !");
  const std::string label(tf_trim(tf_trim_left(wrlabel)));
  if (!label.empty()) {
    // A label of 74 characters plus the five of " ! [" and "]" makes a line of 79. Longer labels
    // lose the brackets and are cut once the line reaches 128 characters.
    std::string line = label.size() <= 74 ? " ! [" + label + "]" : " ! " + label;
    if (line.size() > 128) line.resize(128);
    hv_to_out('u', txun, line, "\\\\n !");
  }
}

}  // namespace

void mghwct(std::int32_t txun, std::string_view csname, std::int32_t nind, std::span<const std::int32_t> num,
            std::string_view setsep, std::string_view wrlabel, std::span<const std::int32_t> stn,
            std::span<const std::int32_t> eln, std::string& errmes) {
  // This limit applies to mghwct only, since mghwct2 passes any nind on. The abort after
  // error_stop ensures that no heading is written even if that call returns.
  if (nind > 7) {
    std::string msg = errmes;
    tf_set_message(msg, "E-Cannot handle NIND>7. Use MGHWCT2 instead?");
    error_stop("MGHWCT", msg, prog_err_id);
    std::abort();
  }
  write_heading(txun, csname, nind, num, setsep, wrlabel, stn, eln, "  (a single number)", " - an array of size ",
                " ! This array is of size ", errmes);
}

void mghwct2(std::int32_t txun, std::string_view csname, std::string_view csvcdatatype, std::int32_t nind,
             std::span<const std::int32_t> num, std::string_view setsep, std::string_view wrlabel,
             std::span<const std::int32_t> setnoarray, std::span<const std::int32_t> eltnoarray,
             std::string& errmes) {
  // The trimmed code must match one lower-case letter exactly, so "R" or "real" ends in the error
  // branch.
  const std::string_view t = tf_trim(csvcdatatype);
  std::string word, article;
  if (t == "r") {
    word = "real";
    article = "a real";
  } else if (t == "i") {
    word = "integer";
    article = "an integer";
  } else if (t == "s") {
    word = "string";
    article = "a string";
  } else {
    std::string msg = errmes;
    tf_set_message(msg, "E-Unexpected type: " + std::string(csvcdatatype));
    error_stop("MGHWCT2", msg, prog_err_id);
    std::abort();
  }
  // For "i" the scalar wording becomes "  (a single integer)" and the array wording " - an integer
  // array of size ". The article is needed only in the second, as the others already have "a" or
  // "This".
  write_heading(txun, csname, nind, num, setsep, wrlabel, setnoarray, eltnoarray, "  (a single " + word + ")",
                " - " + article + " array of size ", " ! This " + word + " array is of size ", errmes);
}

}  // namespace hv
