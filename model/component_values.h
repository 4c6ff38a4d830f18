// One component's value of a coefficient ("cs") or variable ("vc"), given
// the element positions of its indices, whichever way the array is held:
// by its own rank up to 7, as a 7-dimensional array whose last dimension
// combines indices 7 and up (`MAXDIMPTRMGPROG` 7, 8 to 12 indices), or as
// one flat run (inside the interpreter, or through a pointer of rank 8 to
// 11).
//
// - `mgget1vri`: the value of one component; real, double or integer by
//   the kind (`isreal`, `isdouble`, neither for an integer; a string
//   coefficient gives nothing).
// - `ComponentSource`: the same, with the pointers, rank and set sizes
//   looked up once for a walk over many components (`open`), then one
//   `fetch` per component; `mgget1vri` is `open` and `fetch` together.
// - `mgca78` .. `mgca712`: the combined 7th index for 8 .. 12 indices.
// - `get1vria` / `get1vriap`: one value of a flat run, by element
//   positions or by flat position, checked against the run's size.
//
// Element positions are 15-entry lists, entry k (1-based) element k-1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/ucx_names.h"

namespace hv {

class ComponentSource {
 public:
  // Kinds, pointers, rank and argument-set sizes of object csvcno; an
  // unknown kind word stops the run.
  void open(std::int32_t csvcno, std::string_view csvctp, std::string& errmes);
  // The value of the component at `argarray`; only the output of the
  // object's kind is written.
  void fetch(std::span<const std::int32_t> argarray, float& realvalue, double& doublevalue, std::int32_t& intvalue,
             std::string& errmes) const;
  bool isreal() const { return isreal_; }
  bool isdouble() const { return isdouble_; }
  bool isint() const { return isint_; }

 private:
  std::string csvctp_;
  std::int32_t csvcno_ = 0;
  bool isreal_ = false, isdouble_ = false, isint_ = false;
  std::int32_t nind_ = 0;
  std::int32_t rank_ = 1;
  std::array<std::int32_t, 15> sizes_{};
  std::int64_t count_ = 1;  // the number of elements
  Tpcscpointers cscp_;
  Tpcsvcrpointers cvrp_;
  Tpcsvcdpointers cvdp_;
  Tpcsvcipointers cvip_;
};

void mgget1vri(std::int32_t csvcno, std::string_view csvctp, std::span<const std::int32_t> argarray, bool& isreal,
               bool& isdouble, float& realvalue, double& doublevalue, std::int32_t& intvalue, std::string& errmes);

std::int32_t mgca78(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8,
                    std::string& errmes);
std::int32_t mgca79(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                    std::string& errmes);
std::int32_t mgca710(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                     std::int32_t i10, std::string& errmes);
std::int32_t mgca711(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                     std::int32_t i10, std::int32_t i11, std::string& errmes);
std::int32_t mgca712(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                     std::int32_t i10, std::int32_t i11, std::int32_t i12, std::string& errmes);

// Exactly one use flag must be set; `dimarray` and `argposarray` hold
// `sizearrays` entries (at most 15).
void get1vria(bool usesinglearray, std::int32_t sizesinglearray, std::span<const float> singlearray,
              bool usedoublearray, std::int32_t sizedoublearray, std::span<const double> doublearray,
              bool useintarray, std::int32_t sizeintarray, std::span<const std::int32_t> intarray,
              std::int32_t sizearrays, std::span<const std::int32_t> dimarray,
              std::span<const std::int32_t> argposarray, float& singlevalue, double& doublevalue,
              std::int32_t& intvalue, std::string& errmes);

// `sizearrays` and `dimarray` are passed along and not read.
void get1vriap(bool usesinglearray, std::int64_t sizesinglearray, std::span<const float> singlearray,
               bool usedoublearray, std::int64_t sizedoublearray, std::span<const double> doublearray,
               bool useintarray, std::int64_t sizeintarray, std::span<const std::int32_t> intarray,
               std::int32_t sizearrays, std::span<const std::int64_t> dimarray, std::int64_t arrposition,
               float& singlevalue, double& doublevalue, std::int32_t& intvalue, std::string& errmes);

}  // namespace hv
