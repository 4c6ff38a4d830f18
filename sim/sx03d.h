// Block triangular form of a matrix with a zero-free diagonal (`sx03d`
// with its worker `sx03e`): Tarjan's strongly connected components on the
// directed graph with an edge from row i to each column index of row i,
// searched without recursion. Arrays are 1-based views: icn(licn); ip,
// lenr, ior, ib (n each); iw (3n).
#pragma once

#include <cstdint>

namespace hv {

// ior(p): the original index placed at position p; num blocks, block k
// starting at position ib(k). n <= 0: num = 0, nothing touched.
void sx03d(std::int32_t n, const std::int32_t* icn, std::int32_t licn, const std::int32_t* ip,
           const std::int32_t* lenr, std::int32_t* ior, std::int32_t* ib, std::int32_t& num, std::int32_t* iw);

// The worker: arp is sx03d's ior (and the per-row scan counter meanwhile);
// lowl, numb, prev are n each.
void sx03e(std::int32_t n, const std::int32_t* icn, std::int32_t licn, const std::int32_t* ip,
           const std::int32_t* lenr, std::int32_t* arp, std::int32_t* ib, std::int32_t& num, std::int32_t* lowl,
           std::int32_t* numb, std::int32_t* prev);

}  // namespace hv
