// Whether one set lies within another through the model's SUBSET
// declarations (`mqsmis`), and the chain of declarations that proves it.
// The search (`mqsmns`) walks every chain that visits no set twice, lower
// declaration numbers first and deeper chains before their siblings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// answer: setno1 is contained in setno2 over declarations 1..numss (those
// flagged VoduRar skipped when ignorevodurarss). level: 0 for the same set,
// else the chain's length; the chain goes to ssdecn(ssdcsk+1 ..) (1-based
// in a stack of dssdc entries named dname in the capacity report).
void mqsmis(std::int32_t setno1, std::int32_t setno2, bool ignorevodurarss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn, bool& answer,
            std::int32_t& level, std::int32_t dssdc, std::string_view dname, std::int32_t ssdcsk,
            std::span<std::int32_t> ssdecn, std::string& errmes);

// The search step of `mqsmis`: given a chain of curlev declarations from
// setno in ssdecn(ssdcsk+1 ..), the next chain in depth-first order (a
// longer one when the top can be extended, else the next sibling of the top
// or of a level below); found false when there is none. curlev 0 starts a
// new search; a negative one stops with "E-CURLEV must not be negative".
void mqsmns(std::int32_t setno, std::int32_t& curlev, bool ignorevodurarss, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn, std::int32_t dssdc,
            std::string_view dname, std::int32_t ssdcsk, std::span<std::int32_t> ssdecn, bool& found,
            std::string& errmes);

// The same over the model's own subset tables.
bool mqsmis_model(std::int32_t setno1, std::int32_t setno2, bool ignorevodurarss, std::int32_t numss,
                  std::int32_t& level, std::span<std::int32_t> chain, std::string_view dname, std::string& errmes);

// Position k of a set of type sttp carried up the chain chain(1..level) of
// subsets: through their subset maps for an ordinary set ("n"), by their
// offsets for an intertemporal one.
std::int64_t carry_up_chain(char sttp, std::int32_t level, std::span<const std::int32_t> chain, std::int64_t k);

}  // namespace hv
