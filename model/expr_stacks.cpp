// The expression stacks and their allocators.
#include "model/expr_stacks.h"

#include <algorithm>
#include <new>
#include <tuple>
#include <utility>

#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

// Owns the one process-wide Mqstack and sizes its arrays. Each public allocator lists its family's
// arrays with their fill values and passes them, with the family's capacity and held flag, to
// stack_alloc, so one body decides how every family is prepared and regrown. The memory is
// obtained in create_all, which sizes all arrays of a family or reports failure. A family needs
// "p" before "d", and its arrays must stay as long as its capacity, because a regrow copies by
// that count.
Mqstack& mqstack() {
  static Mqstack s;
  return s;
}

// Assigns into the existing object, so references from mqstack() stay valid; the refuse hook is
// dropped too.
void reset_mqstack() {
  mqstack() = Mqstack{};
}

namespace {

constexpr std::int32_t kAllocStatus = 5014;
constexpr std::int32_t kDeallocStatus = 1;

// One array of a family with the value its new entries take.
template <class T>
struct Column {
  std::vector<T>& v;
  T fill;
};
// T is deduced from both members and must agree, so a string column needs a std::string fill and
// not a bare literal.
template <class T>
Column(std::vector<T>&, T) -> Column<T>;

template <class... T>
bool create_all(std::string_view routine, std::int32_t n, Column<T>&... cols) {
  const Mqstack& s = mqstack();
  // The hook sees the clamped size and runs before any array is touched.
  if (s.refuse && s.refuse(routine, n)) return false;
  const std::size_t entries = n < 1 ? 0 : static_cast<std::size_t>(n);
  try {
    (cols.v.assign(entries, cols.fill), ...);
  } catch (const std::bad_alloc&) {
    ((cols.v = {}), ...);
    return false;
  }
  return true;
}

// The one behaviour of every allocator of the family `cols`.
template <class... T>
void stack_alloc(std::string_view routine, std::string_view action, std::int32_t desval, std::int32_t minval,
                 std::int32_t& cap, bool& held, std::string& errmes, Column<T>... cols) {
  const std::string_view act = tf_trim(action);
  if (act != "p" && act != "d") {
    std::string msg = errmes;
    tf_set_message(msg, "E-Unexpected ACTION");
    error_stop(routine, msg, prog_err_id);
    return;
  }
  if (act == "p") {
    if (held) {
      error_stop(routine, errmes, alloc_err_id, kAllocStatus);
      return;
    }
    cap = std::max(desval, 0);
    if (!create_all(routine, cap, cols...)) {
      error_stop(routine, errmes, alloc_err_id, kAllocStatus);
      return;
    }
    // The flag, not the size, marks a family as prepared: "p" with -1 gives capacity 0 and still
    // allows a later "d".
    held = true;
    return;
  }
  if (!held) {
    error_stop(routine, errmes, dealloc_err_id, kDeallocStatus);
    return;
  }
  const std::int32_t old = cap;
  // The old arrays are moved out, not copied, and kept in saved until the new ones exist. Cleared
  // held means that a regrow failing at both sizes leaves the family unprepared.
  std::tuple<std::vector<T>...> saved(std::move(cols.v)...);
  ((cols.v = {}), ...);
  held = false;
  cap = std::max(desval, 0);
  if (!create_all(routine, cap, cols...)) {
    cap = std::max(minval, 0);
    if (!create_all(routine, cap, cols...)) {
      error_stop(routine, errmes, alloc_err_id, kAllocStatus);
      return;
    }
  }
  held = true;
  // Callers only grow; a smaller new size keeps what fits.
  const std::size_t keep = static_cast<std::size_t>(std::max(0, std::min(old, cap)));
  // saved and cols have the same order, so each old array is copied back into its own column.
  std::apply([&](auto&... kept) { ((std::copy_n(kept.begin(), keep, cols.v.begin())), ...); }, saved);
}

}  // namespace

void mqavek(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQAVEK", action, desval, minval, s.mmvesk, s.vesk_held, errmes,
              Column{s.vesk, std::string(kCellLength, ' ')});
}

// The three arrays share one capacity and grow together, so a value's type, length and complexity
// sit at the same index.
void mqavtk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQAVTK", action, desval, minval, s.mmvtsk, s.vtsk_held, errmes, Column{s.vtsk, ' '},
              Column{s.velsk, std::int32_t{0}}, Column{s.ecsk, ' '});
}

void mqaopk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQAOPK", action, desval, minval, s.mmopsk, s.opsk_held, errmes,
              Column{s.opsk, std::string(kOpskLength, ' ')}, Column{s.oelsk, std::int32_t{0}});
}

void mqaoek(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQAOEK", action, desval, minval, s.mmoesk, s.oesk_held, errmes,
              Column{s.oesk, std::string(kCellLength, ' ')});
}

void mqamok(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQAMOK", action, desval, minval, s.mmmosk, s.mosk_held, errmes, Column{s.mosk, ' '});
}

// The record has no top for this family; the expression walker counts its entries itself.
void mqaink(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQAINK", action, desval, minval, s.mminsk, s.insk_held, errmes, Column{s.innisk, std::int32_t{0}},
              Column{s.stnisk, std::int32_t{0}});
}

void mqanck(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQANCK", action, desval, minval, s.mmncsk, s.ncsk_held, errmes, Column{s.ncsk, std::int32_t{0}});
}

void mqaxvk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQAXVK", action, desval, minval, s.mxvesk, s.xvesk_held, errmes,
              Column{s.xvesk, std::string(kCellLength, ' ')});
}

void mqavnk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQAVNK", action, desval, minval, s.mmvnsk, s.vnsk_held, errmes, Column{s.vnsk, std::int32_t{0}});
}

void mqalbk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  Mqstack& s = mqstack();
  stack_alloc("MQALBK", action, desval, minval, s.mmlbsk, s.lbsk_held, errmes, Column{s.xlbsk, std::int32_t{0}},
              Column{s.xlbsklgno, std::int32_t{0}});
}

}  // namespace hv
