// The test program's coefficients, SLC file, Equations work file and
// end-solution file.
#include "sim_work.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cmf/result_units.h"
#include "core/textfield.h"
#include "har/array_view.h"
#include "har/blocked_1d.h"
#include "har/data_put.h"
#include "model/coef_pointers.h"
#include "model/coef_tables.h"
#include "model/coef_write.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "sys/fileio.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/platform_params.h"

namespace hv::simprog {

namespace {

// Coefficient numbers run from 1 to this count. The names list, the two-argument setters and the
// start-value array are written out for two, so a change here must be carried through to them.
constexpr std::int32_t kCoefs = 2;

struct CoefValues {
  // One value each: the arrays the model's callbacks hand out.
  std::array<std::array<float, 1>, kCoefs> current{}, updated{};
};

// The function-local static is built on first use and keeps its address until exit, so pointers
// the callbacks hand out stay valid for the whole run.
CoefValues& coef_values() {
  static CoefValues v;
  return v;
}

// Turns a number counted from 1 into an index from 0: coefficient 2 gives 1. Zero would wrap round
// to a huge index, so `n` must be at least 1.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Appends the four bytes of `v` in the machine's own byte order.
void put4(std::string& b, std::int32_t v) {
  char c[4];
  std::memcpy(c, &v, 4);
  b.append(c, 4);
}

}  // namespace

void install_coefficients(const double (&x0)[2]) {
  std::string e(70, ' ');
  allcs(kCoefs, e);
  Mqmgcom1& m = mqmgcom1();
  m.numcs = kCoefs;
  const char* names[] = {"X1", "X2"};
  for (std::int32_t c = 1; c <= kCoefs; ++c) {
    const std::size_t i = at(c);
    m.csnam[i] = tf_fit(names[i], 12);
    m.cstp[i] = 'r';
    m.csnind[i] = 0;
    m.csstnp[i] = 1;
    m.cschlen[i] = 0;
    m.csisallocated[i] = true;
    m.csucisallocated[i] = true;
    m.csvodurar[i] = 'n';
    m.csiufm[i] = 'y';
    m.csnud[i] = 'y';
    m.cscalc[i] = 'y';
    m.csmpdm[i] = 0;
    m.csow[i] = false;
  }
  // Stores the address of the value, not a copy, so a later set_current_values shows through it.
  // mgptrdim gives a slot counted from 1, hence the minus one.
  model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers& rp, Tpcsvcdpointers&, Tpcsvcipointers&,
                               std::string& err) {
    const auto r = static_cast<std::size_t>(mgptrdim("cs", csno, err) - 1);
    rp.prvalues[r].data = coef_values().current[at(csno)].data();
  };
  // Points into the separate `updated` array, so that storing the levels a pass reaches leaves the
  // current values as they are.
  model_callbacks().utp = [](std::int32_t csno, Tpcsvcrpointers& rp, Tpcsvcdpointers&, std::string& err) {
    const auto r = static_cast<std::size_t>(mgptrdim("cs", csno, err) - 1);
    rp.prvalues[r].data = coef_values().updated[at(csno)].data();
  };
  // Both sets start equal, so the updated values are defined before any pass has run.
  set_current_values(x0[0], x0[1]);
  set_updated_values(x0[0], x0[1]);
}

std::array<float, 2> current_values() {
  const CoefValues& v = coef_values();
  return {v.current[0][0], v.current[1][0]};
}

// The levels are narrowed to single precision here, so what current_values returns can differ from
// `x1` and `x2` by rounding.
void set_current_values(double x1, double x2) {
  coef_values().current[0][0] = static_cast<float>(x1);
  coef_values().current[1][0] = static_cast<float>(x2);
}

void set_updated_values(double x1, double x2) {
  coef_values().updated[0][0] = static_cast<float>(x1);
  coef_values().updated[1][0] = static_cast<float>(x2);
}

std::int32_t open_unit(const std::string& name, const char* status, const char* form) {
  const std::int32_t u = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, name, status, form, ok, e);
  if (!ok) {
    std::fprintf(stderr, "cannot open %s\n", name.c_str());
    std::exit(2);
  }
  return u;
}

void write_slc_file(const std::string& path) {
  std::string e(70, ' ');
  const std::int32_t u = open_unit(path, "new", "header");
  const std::vector<std::string> cscalc(kCoefs, "y");
  putcv(u, "CSCL", cscalc, kCoefs, 1, kCoefs, 1, "CSCALC", e);
  for (std::int32_t c = 1; c <= kCoefs; ++c) {
    // Coefficient 1 gives the header "0001".
    char h[8];
    std::snprintf(h, sizeof h, "%04d", static_cast<int>(c));
    mgwcuvv("cs", c, "har", u, h, tf_fit(mqmgcom1().csnam[at(c)], 12), false, false, e);
  }
  // The unit is recorded in the shared SLC state and not closed here, so later code can find the
  // open file.
  Mgslc1& s = mgslc1();
  s.slcun = u;
  s.slcop = true;
  s.kpslc = true;
}

std::int32_t write_equations_work_file(std::int32_t unit, const simfix::SimModel& m) {
  fio::rewind(unit);
  std::int32_t n = 0;
  for (const simfix::SimModel::Entry& en : m.matrix()) {
    // Each record is 12 bytes: the value's four, then row and column. A matrix without entries
    // writes no record and returns 0.
    std::string rec(4, '\0');
    std::memcpy(rec.data(), &en.value, 4);
    put4(rec, en.row);
    put4(rec, en.col);
    if (fio::write_record(unit, rec) != 0) {
      std::fprintf(stderr, "cannot write the Equations work file\n");
      std::exit(2);
    }
    ++n;
  }
  return n;
}

void write_end_solution(std::int32_t unit, const std::vector<float>& values) {
  std::string e(70, ' ');
  fio::rewind(unit);
  // The first record is 8 bytes, four blanks and the column number 0; the values follow through
  // wr1r1b, which is given the record length obtained from hvbnf1.
  std::string rec("    ");
  put4(rec, 0);
  fio::write_record(unit, rec);
  std::int32_t mmrlr = 0;
  hvbnf1("mmrlr", mmrlr, e);
  const auto n = static_cast<std::int32_t>(values.size());
  wr1r1b(unit, n, array_view<const float>(values), 1, n, mmrlr, "    ", e);
}

}  // namespace hv::simprog
