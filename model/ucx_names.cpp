// UC5/6/7 file names and placeholder views.
#include "model/ucx_names.h"

#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

// One shared instance, built on the first call and kept until the program ends, so views pointed
// at its elements stay valid between calls.
Placeholders& placeholders() {
  static Placeholders p;
  return p;
}

namespace {
// Makes a view of a single element. All seven dimensions get bounds 1 to 1 and stride 1, also
// those above the rank, so none keeps values from an earlier use.
template <class T>
void point_at(ArrayView<T>& v, T* element, std::int32_t rank) {
  v.data = element;
  v.rank = rank;
  for (std::size_t d = 0; d < 7; ++d) {
    v.lower[d] = 1;
    v.upper[d] = 1;
    v.stride[d] = 1;
  }
}
}  // namespace

void mginitcp(Tpcscpointers& cscp, std::string& errmes) {
  (void)errmes;
  point_at(cscp.pcvalues1, &placeholders().tempca[0], 1);
}

// View r gets rank r and its own element r - 1, for r from 1 to 7. The real and double versions
// below do the same.
void mginitipv3(Tpcsvcipointers& cvip, std::string& errmes) {
  (void)errmes;
  for (std::int32_t r = 1; r <= 7; ++r)
    point_at(cvip.pivalues[static_cast<std::size_t>(r - 1)], &placeholders().tempia[static_cast<std::size_t>(r - 1)], r);
}

void mginitspv3(Tpcsvcrpointers& cvrp, std::string& errmes) {
  (void)errmes;
  for (std::int32_t r = 1; r <= 7; ++r)
    point_at(cvrp.prvalues[static_cast<std::size_t>(r - 1)], &placeholders().tempra[static_cast<std::size_t>(r - 1)], r);
}

void mginitdpv3(Tpcsvcdpointers& cvdp, std::string& errmes) {
  (void)errmes;
  for (std::int32_t r = 1; r <= 7; ++r)
    point_at(cvdp.pdvalues[static_cast<std::size_t>(r - 1)], &placeholders().tempda[static_cast<std::size_t>(r - 1)], r);
}

// The caller sets the length of filename beforehand, since the result is fitted to it. With
// Command file "/a.b/run.cmf" and subinterval 3, solution 2 gives "/a.b/run-3-2.uc6" and solution
// 4 gives "/a.b/run-3.uc8".
void getucxfilename(std::int32_t kmstsl, std::int32_t ksint, std::string& filename, std::string& errmes) {
  CallName cn("GETUCXFILENAME");
  static constexpr const char* kSuffix[] = {".uc5", ".uc6", ".uc7", ".uc8"};
  if (kmstsl < 1 || kmstsl > 4) {
    // The message is built in a copy, so the caller's errmes keeps its text.
    std::string msg = errmes;
    tf_set_message(msg, "E-Unexpected KMSTSL");
    error_stop("GetUCXFileName", msg, prog_err_id);
    return;
  }
  std::string base(tf_trim(hvbas1().cmdfil));
  // Only a "." within the last path component ends the base.
  const std::size_t slash = base.rfind('/');
  const std::size_t dot = base.rfind('.');
  // For "/a.b/run" the last "." lies before the last "/", so nothing is cut. A "." at position 0
  // is kept too, or the base would be empty.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot > 0) base.resize(dot);
  std::string name = base;
  name += '-';
  name += std::to_string(ksint);
  if (kmstsl <= 3) {
    name += '-';
    name += static_cast<char>('0' + kmstsl);
  }
  name += kSuffix[kmstsl - 1];
  filename = tf_fit(name, filename.size());
}

}  // namespace hv
