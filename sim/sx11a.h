// Maximum transversal by bipartite matching (`sx11a_interface`, module
// `sx11_methods`) with its graph algorithms (module `graphgenbp`): the
// square pattern becomes an explicit bipartite graph (groups 1..order, the
// lists given by start positions; members order+1..2*order), an initial
// matching comes from the Karp-Sipser heuristic (`karpsipserinits`,
// `findmates`, without recursion) and is completed to a maximum matching
// by the multi-source BFS with tree grafting and direction-optimising
// search (`ms_bfs_graft`). The interface works both on the pattern's own
// lists and the members' lists built from them, the same graph without
// an explicit copy. Every array comes from the sparse LU's allocator and
// is freed before the interface returns; the interface's and the search's
// work arrays keep their memory for the next call (`LuMemory::kept`).
#pragma once

#include <cstdint>

#include "sim/lu_alloc.h"

namespace hv {

struct BipartiteGraph {
  std::int32_t n = 0;      // vertices: 2 * order
  std::int32_t nrows = 0;  // group vertices: order
  std::int32_t m = 0;      // adjacency entries: 2 * matrix entries
  lu::LuArray<std::int32_t> vtx_pointer;  // n+1, from 1
  lu::LuArray<std::int32_t> endv;         // m
};

// icn(1..licn): the member of each entry, group after group; group g at
// ip(g) .. ip(g+1)-1, the last group to licn. lenr is not used. For every
// member i matched to group g, iperm(i) = g; other entries of iperm are
// left as they are. numnz: matched pairs (the structural rank).
void sx11a_interface(std::int32_t n, const std::int32_t* icn, std::int32_t licn, const std::int32_t* ip,
                     const std::int32_t* lenr, std::int32_t* iperm, std::int32_t& numnz);

// Builds the graph of the pattern (as step 2 of the interface).
void build_bipartite_graph(std::int32_t n, const std::int32_t* icn, std::int32_t licn, const std::int32_t* ip,
                           BipartiteGraph& g);

// Initial matching into mate (2*order, cleared first); the unmatched group
// vertices with a neighbour go to unmatchedu (order entries) in increasing
// order and their number is returned.
std::int32_t karpsipserinits(const BipartiteGraph& g, lu::LuArray<std::int32_t>& unmatchedu,
                             lu::LuArray<std::int32_t>& mate);

// Maximum matching from matei into mate; matched_rows: matched groups.
void ms_bfs_graft(const BipartiteGraph& g, const lu::LuArray<std::int32_t>& matei, lu::LuArray<std::int32_t>& mate,
                  std::int32_t& matched_rows);

}  // namespace hv
