// The callbacks through which the library reaches the model's own
// coefficient arrays. `mgctp` hands out the value arrays of one
// coefficient: it points every view of the four pointer records at its
// placeholder, refuses a coefficient that is not allocated (in
// minimum-memory mode one this run parked comes back from its scratch file
// first, model/coef_alloc.h), and lets the
// model's `ssctp` point the view of the coefficient's type and rank at its
// array; a string-valued coefficient gets its own block of the string
// store (model/string_store.h). `mgutp` hands out a coefficient's updated
// values through the model's `utp`. `mgal1cv2` has the model allocate and fill
// one coefficient and records its element count, extents and stride
// multipliers (`CSSIZE`, `CSDIM`, `CSMULT`); `mgda1c` has it released.
// The model-specific routines are entered in `model_callbacks()` by the
// model's own module (run/trevo12_module.h); tests of other models enter
// their own arrays there.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/ucx_names.h"

namespace hv {

struct ModelCallbacks {
  // Points the view of coefficient csno's type and rank at its array.
  std::function<void(std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, Tpcsvcipointers& cvip,
                     std::string& errmes)>
      ssctp;
  // Allocates (when `doalloc`) and fills (when `doinit` and the Command
  // file asks for it) the array of coefficient csno, its extents the sizes
  // `ssz` of its sets (`ssal1c`).
  std::function<void(bool doalloc, bool doinit, std::int32_t csno, std::span<const std::int32_t> ssz,
                     std::string& errmes)>
      ssal1c;
  // Frees the array of coefficient csno where held and clears its
  // `CSISALLOCATED` entry (`ssda1c`).
  std::function<void(std::int32_t csno, std::string& errmes)> ssda1c;
  // Points the real and double views at coefficient csno's updated values.
  std::function<void(std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, std::string& errmes)> utp;
  // Points the real and double views at variable vcno's values.
  std::function<void(std::int32_t vcno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, std::string& errmes)> vtp;
  // Allocates the model's variables (`ssalvc`) and releases its updated
  // coefficients (`ssdauc`); a model without either leaves them empty.
  std::function<void(std::string& errmes)> ssalvc;
  std::function<void(std::string& errmes)> ssdauc;
};
ModelCallbacks& model_callbacks();

// `mgal1cv2` with both flags set.
void mgal1c(std::int32_t csno, std::string& errmes);

// With `doalloc`: a coefficient not yet allocated is allocated (and filled)
// by the model and its count, extents and multipliers recorded; an
// allocated one is left as it is. Without: an allocated coefficient is
// filled again; an unallocated one stops the run.
void mgal1cv2(bool doalloc, bool doinit, std::int32_t csno, std::string& errmes);

// Releases coefficient csno's array through the model.
void mgda1c(std::int32_t csno, std::string& errmes);

void mgctp(std::int32_t csno, Tpcscpointers& cscp, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp,
           Tpcsvcipointers& cvip, std::string& errmes);

// Points the real and double views at coefficient csno's updated values.
// In the interpreter an updated copy that is not allocated stops the run.
void mgutp(std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, std::string& errmes);

// The values of integer coefficient csno with one index (a set mapping),
// reached through mgctp.
std::int32_t* mgctp_ints(std::int32_t csno, std::string& errmes);

}  // namespace hv
