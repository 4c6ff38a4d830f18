// Column-order text of one coefficient, and positions carried from a
// subset up to its big set.
#include "model/col_order_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/format.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/arg_texts.h"
#include "model/component_values.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/string_store.h"
#include "model/subset_relation.h"

namespace hv {
namespace {

constexpr std::size_t kLineLength = 1024;
constexpr std::size_t kLabelLength = 256;
constexpr std::int32_t kChainLength = 60;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void stop_with(std::string_view routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

// The way from a set up to a bigger one: the chain of SUBSET declarations
// and how positions travel along it (maps for a set of type "n", offsets
// otherwise).
struct Lift {
  bool ready = false;
  char sttp = 'n';
  std::int32_t level = 0;
  std::array<std::int32_t, kChainLength> chain{};
};

void find_lift(std::int32_t small, std::int32_t big, std::int32_t numsstouse, Lift& lift, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // VoduRar declarations are passed over when neither set is a VoduRar one.
  const bool skip = m.stvodurar[at(small)] == 'n' && m.stvodurar[at(big)] == 'n';
  if (!mqsmis_model(small, big, skip, numsstouse, lift.level, lift.chain, "MGSS2BS chain", errmes))
    not_a_subset_stop("MGSS2BS", small, big, errmes);
  lift.sttp = m.sttp[at(small)];
  lift.ready = true;
}

std::int32_t carry(const Lift& lift, std::int32_t pos) {
  return static_cast<std::int32_t>(carry_up_chain(lift.sttp, lift.level, lift.chain, pos));
}

const fmt::Descriptor& real_form() {
  static const fmt::Descriptor d = *fmt::parse_descriptor("(1PG15.8E2)");
  return d;
}
const fmt::Descriptor& double_form() {
  static const fmt::Descriptor d = *fmt::parse_descriptor("(1PG20.11E2)");
  return d;
}

// One write of `mgwctxa`: the per-index lists and the loop nest.
class ColumnWriter {
 public:
  ColumnWriter(std::int32_t csno, std::int32_t outunit, std::int32_t numsstouse, std::string& errmes)
      : csno_(csno), outunit_(outunit), numsstouse_(numsstouse), errmes_(errmes) {}

  std::int32_t nind = 0;
  std::array<std::int32_t, 15> fullargsetno{}, named{}, loopsize{}, namedpos{}, argpos{};
  std::array<bool, 15> ranges{};

  // The loops of indices k down to 1; index k's position in its argument
  // set follows each pass of its loop.
  void run(std::int32_t k) {
    const auto u = at(k);
    for (std::int32_t i = 1; i <= loopsize[u]; ++i) {
      if (ranges[u]) namedpos[u] = i;
      if (k <= nind) {
        if (!lifts_[u].ready) {
          // What `mgss2bs` works out for this index, once per write.
          CallName cn("MGSS2BS");
          find_lift(named[u], fullargsetno[u], numsstouse_, lifts_[u], errmes_);
        }
        argpos[u] = carry(lifts_[u], namedpos[u]);
      }
      if (k == 1) {
        line();
      } else {
        run(k - 1);
      }
    }
  }

 private:
  // The piece of the labels for position `pos` of index k's argument set,
  // as `hvses3` writes it for that element alone; empty when the position
  // lies outside the set.
  std::string_view piece(std::int32_t k, std::int32_t pos) {
    std::vector<std::string>& cache = pieces_[at(k)];
    if (cache.empty()) cache.resize(static_cast<std::size_t>(std::max(mqmgcom1().ssz[at(fullargsetno[at(k)])], 0)));
    if (pos < 1 || static_cast<std::size_t>(pos) > cache.size()) return {};
    std::string& p = cache[at(pos)];
    if (p.empty()) {
      const Mqmgcom1& m = mqmgcom1();
      const Dxinc3& d3 = dxinc3();
      const std::array<std::int32_t, 1> set{fullargsetno[at(k)]}, elt{pos};
      std::string one(kLabelLength, ' ');
      std::int32_t len = 0;
      hvses3(1, ",", 15, set, elt, m.mmnst, m.stnam, std::string_view(m.stelst.data(), m.stelst.size()), m.stadd,
             d3.mmel, d3.stel, one, len, errmes_);
      p = one.substr(1, static_cast<std::size_t>(len - 2));  // without its brackets
    }
    return p;
  }

  // The labels of the current component, as `hvses3` builds them over all
  // indices: put together from the pieces of each element, which are made
  // once per write.
  std::string_view label_text() {
    if (nind == 0) return " ";
    label_.assign(1, '(');
    for (std::int32_t k = 1; k <= nind; ++k) {
      const std::string_view p = piece(k, argpos[at(k)]);
      if (p.empty() || label_.size() + p.size() + 1 > kLabelLength) {
        // Out of the ordinary: the whole text from `hvses3` itself.
        const Mqmgcom1& m = mqmgcom1();
        const Dxinc3& d3 = dxinc3();
        label_.assign(kLabelLength, ' ');
        std::int32_t len = 0;
        hvses3(nind, ",", 15, fullargsetno, argpos, m.mmnst, m.stnam,
               std::string_view(m.stelst.data(), m.stelst.size()), m.stadd, d3.mmel, d3.stel, label_, len, errmes_);
        return std::string_view(label_.data(), static_cast<std::size_t>(len));
      }
      label_ += p;
      label_ += k < nind ? ',' : ')';
    }
    return label_;
  }

  void line() {
    const Mqmgcom1& m = mqmgcom1();
    if (!opened_) {
      // The values are first needed here, as the first component is written.
      tp_ = m.cstp[at(csno_)];
      chlen_ = m.cschlen[at(csno_)];
      if (tp_ != 's') src_.open(csno_, "cs", errmes_);
      opened_ = true;
    }
    const std::string_view labels = label_text();
    text_.clear();
    if (tp_ == 's') {
      std::int64_t end = 0;
      get1vchcs(csno_, argpos, static_cast<std::int64_t>(kLineLength), 1, value_, end, errmes_);
      text_ += " \"";
      text_.append(value_.data(), static_cast<std::size_t>(std::max(chlen_, 0)));
      text_ += "\" !  ";
    } else {
      float rv = 0.0f;
      double dv = 0.0;
      std::int32_t iv = 0;
      src_.fetch(argpos, rv, dv, iv, errmes_);
      text_ += "  ";
      if (src_.isreal()) {
        text_ += fmt::edit_real(static_cast<double>(rv), real_form());
      } else if (src_.isdouble()) {
        text_ += fmt::edit_real(dv, double_form());
      } else {
        // At most 10 characters fit before the marker.
        text_ += std::to_string(iv);
        text_.resize(12, ' ');
      }
      text_ += "!    ";
    }
    text_ += labels;
    if (text_.size() > kLineLength) text_.resize(kLineLength);
    hv_to_out('u', outunit_, text_);
  }

  std::int32_t csno_;
  std::int32_t outunit_;
  std::int32_t numsstouse_;
  std::string& errmes_;
  bool opened_ = false;
  char tp_ = 'r';
  std::int32_t chlen_ = 0;
  ComponentSource src_;
  std::array<Lift, 15> lifts_{};
  std::array<std::vector<std::string>, 15> pieces_;
  std::string label_;
  std::array<char, kLineLength> value_{};
  std::string text_;
};

}  // namespace

void not_a_subset_stop(std::string_view routine, std::int32_t small, std::int32_t big, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  hv_to_out('t', 0, "Set \"", tf_trim(m.stnam[at(small)]), "\" is not a subset of set \"", tf_trim(m.stnam[at(big)]),
            "\".");
  stop_with(routine, errmes, "E-Not a subset");
}

void mgss2bs(std::int32_t smallsetposno, std::int32_t smallsetno, std::int32_t bigsetno, std::int32_t numsstouse,
             std::int32_t& bigsetposno, std::string& errmes) {
  CallName cn("MGSS2BS");
  Lift lift;
  find_lift(smallsetno, bigsetno, numsstouse, lift, errmes);
  bigsetposno = carry(lift, smallsetposno);
}

void mgwctxa(std::int32_t csno, std::int32_t dimargarrays, std::span<const std::int32_t> thiswrarg,
             std::span<const std::int32_t> thiswrseteltisin, std::int32_t outunit, std::int32_t numsstouse,
             std::string& errmes) {
  static constexpr char kName[] = "MGWCTXA";
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  ColumnWriter w(csno, outunit, numsstouse, errmes);
  w.nind = m.csnind[at(csno)];
  if (dimargarrays > 15) stop_with(kName, errmes, "E-DimArgArrays too large");
  // Indices beyond the statement's lists cannot be addressed.
  const std::int32_t nlists = std::min<std::int32_t>(std::min(w.nind, dimargarrays), 15);
  w.loopsize.fill(1);
  w.namedpos.fill(1);
  w.argpos.fill(1);
  for (std::int32_t k = 1; k <= nlists; ++k) {
    const auto u = at(k);
    w.fullargsetno[u] = m.csstn[static_cast<std::size_t>(m.csstnp[at(csno)] + k - 2)];
    const std::int32_t arg = thiswrarg[u];
    w.ranges[u] = arg > 0;
    w.named[u] = arg > 0 ? arg : thiswrseteltisin[u];
    w.loopsize[u] = arg > 0 ? m.ssz[at(arg)] : 1;
    w.namedpos[u] = arg > 0 ? 1 : -arg;
  }

  // The header: the loop sizes, the kind and the name.
  std::string header;
  for (std::int32_t k = 1; k <= nlists; ++k) {
    std::string digits(12, ' ');
    std::int32_t len = 0;
    hvpitc(w.loopsize[at(k)], digits, len, errmes);
    header += digits.substr(0, static_cast<std::size_t>(len));
    header += "  ";
  }
  std::string name(tf_trim(m.csnam[at(csno)]));
  if (name.empty()) name = " ";
  bool known = true;
  switch (m.cstp[at(csno)]) {
    case 'r':
      header += "real col_order coefficient " + name + " ;";
      break;
    case 'i':
      header += "integer col_order coefficient " + name + " ;";
      break;
    case 's':
      header += "strings length " + std::to_string(m.cschlen[at(csno)]) + " col_order coefficient " + name + " ;";
      break;
    default:
      known = false;
  }
  if (header.size() > kLineLength) header.resize(kLineLength);
  if (known) hv_to_out('u', outunit, "\\\\n ", header, "\\\\n");
  if (w.nind > 11) stop_with(kName, errmes, "E-Not implemented for NIND>11");
  w.nind = nlists;
  w.run(std::max(nlists, 1));
}

}  // namespace hv
