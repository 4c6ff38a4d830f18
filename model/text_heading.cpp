// Headings of arrays written to text files.
#include "model/text_heading.h"

#include <cstdlib>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/arg_texts.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/size_text.h"

namespace hv {

void mghwct(std::int32_t txun, std::string_view csname, std::int32_t nind, std::span<const std::int32_t> num,
            std::string_view setsep, std::string_view wrlabel, std::span<const std::int32_t> stn,
            std::span<const std::int32_t> eln, std::string& errmes) {
  if (nind > 7) {
    std::string msg = errmes;
    tf_set_message(msg, "E-Cannot handle NIND>7. Use MGHWCT2 instead?");
    error_stop("MGHWCT", msg, prog_err_id);
    std::abort();
  }
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& el = dxinc3();
  std::string name(tf_trim(csname));
  if (name.empty()) name = " ";
  std::string first = " ! Values of " + name;
  std::string size_line;
  if (nind < 1) {
    first += "  (a single number)";
  } else {
    std::string sech(128, ' ');
    std::int32_t lsech = 0;
    hvses3(nind, setsep, nind, stn, eln, m.mmnst, m.stnam, std::string_view(m.stelst.data(), m.stelst.size()),
           m.stadd, el.mmel, el.stel, sech, lsech, errmes);
    first += sech.substr(0, static_cast<std::size_t>(lsech));
    std::string sz(128, ' ');
    std::int32_t lsz = 0;
    std::int32_t d[7] = {1, 1, 1, 1, 1, 1, 1};
    for (std::int32_t k = 0; k < nind; ++k) d[k] = num[static_cast<std::size_t>(k)];
    hvcxsz(nind, d[0], d[1], d[2], d[3], d[4], d[5], d[6], sz, lsz, errmes);
    const std::string size_text = sz.substr(0, static_cast<std::size_t>(lsz));
    if (first.size() + size_text.size() + 20 <= 78)
      first += " - an array of size " + size_text;
    else
      size_line = " ! This array is of size " + size_text;
  }
  const std::size_t l = first.find(" - an array of size ") != std::string::npos ? first.find(" - an array of size ")
                                                                                 : first.size();
  std::string dashes = " !" + std::string(126, '-');
  dashes.resize(l);
  hv_to_out('u', txun, "\\\\n !\\\\n", first, "\\\\n", dashes, "\\\\n !");
  if (!size_line.empty()) hv_to_out('u', txun, size_line, "\\\\n !");
  const std::string label(tf_trim(tf_trim_left(wrlabel)));
  if (!label.empty()) {
    std::string line = label.size() <= 74 ? " ! [" + label + "]" : " ! " + label;
    if (line.size() > 128) line.resize(128);
    hv_to_out('u', txun, line, "\\\\n !");
  }
}

}  // namespace hv
