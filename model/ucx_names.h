// Run-wide names and placeholder views of a model program: the name of the
// UC5/6/7 work file of one multi-step solution in one subinterval
// (`getucxfilename`: the Command file's name up to a "." after its last
// "/", "-" subinterval, "-" solution, ".uc5" to ".uc7"; solution 4 ".uc8"
// without its number), and the initialisers that point every value view
// of a coefficient-pointer record at a one-element placeholder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv {

// One array view: data address and, per dimension, bounds and stride.
template <class T>
struct ArrayView {
  T* data = nullptr;
  std::int32_t rank = 0;
  std::array<std::int64_t, 7> lower{}, upper{}, stride{};
};

struct Tpcscpointers {
  ArrayView<char> pcvalues1;
};
struct Tpcsvcipointers {
  std::array<ArrayView<std::int32_t>, 15> pivalues;  // pivalues1 .. pivalues15
};
struct Tpcsvcrpointers {
  std::array<ArrayView<float>, 15> prvalues;
};
struct Tpcsvcdpointers {
  std::array<ArrayView<double>, 15> pdvalues;
};

// The one-element placeholders of ranks 1 to 7 (`tempca`r .. `tempda`r).
struct Placeholders {
  std::array<char, 7> tempca{};
  std::array<std::int32_t, 7> tempia{};
  std::array<float, 7> tempra{};
  std::array<double, 7> tempda{};
};
Placeholders& placeholders();

void mginitcp(Tpcscpointers& cscp, std::string& errmes);
void mginitipv3(Tpcsvcipointers& cvip, std::string& errmes);
void mginitspv3(Tpcsvcrpointers& cvrp, std::string& errmes);
void mginitdpv3(Tpcsvcdpointers& cvdp, std::string& errmes);

// `filename` receives the name, blank-padded or cut to its length.
void getucxfilename(std::int32_t kmstsl, std::int32_t ksint, std::string& filename, std::string& errmes);

}  // namespace hv
