// Heading lines with parameters and left, centre and right pieces.
#include "har/wrparl.h"

#include <algorithm>
#include <string_view>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

constexpr char kName[] = "WRPARL";

// One level of the line being built: its own buffer as wide as the line,
// the characters written so far and the first position it may not reach.
struct Level {
  std::string buf;
  std::int32_t wpos = 0;
  std::int32_t rlim = 0;
  explicit Level(std::int32_t linlen)
      : buf(static_cast<std::size_t>(std::max<std::int32_t>(linlen, 0)), ' '), rlim(linlen) {}

  // Copies plain text at the write position, as far as the right limit.
  void copy(std::string_view text) {
    const std::int32_t room = std::max<std::int32_t>(0, rlim - wpos);
    const std::int32_t n = std::min<std::int32_t>(room, static_cast<std::int32_t>(text.size()));
    buf.replace(static_cast<std::size_t>(wpos), static_cast<std::size_t>(n), text.substr(0, static_cast<std::size_t>(n)));
    wpos += n;
  }
};

struct Params {
  std::span<const std::string> pars;
  std::int32_t numpar;
  std::span<const std::int32_t> lenpar;
  std::int32_t linlen;
};

// Parameter number of the digits in `t`, or 0 when they are not a
// reference to one of the parameters.
std::int32_t parameter_number(std::string_view t, const Params& p) {
  if (t.empty() || t.size() > 9) return 0;
  std::int32_t n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return (n >= 1 && n <= p.numpar) ? n : 0;
}

void place(char letter, const Level& piece, Level& out, const Params& p, std::string& errmes) {
  const std::string_view text(piece.buf.data(), static_cast<std::size_t>(piece.wpos));
  switch (letter) {
    case 'L':
      out.copy(text);
      break;
    case 'C': {
      const std::int32_t start = std::max<std::int32_t>(0, (p.linlen - piece.wpos) / 2);
      const std::int32_t n = std::min<std::int32_t>(piece.wpos, static_cast<std::int32_t>(out.buf.size()) - start);
      if (n > 0) out.buf.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(n), text.substr(0, static_cast<std::size_t>(n)));
      break;
    }
    case 'R': {
      const std::int32_t start = std::max<std::int32_t>(out.rlim - piece.wpos, out.wpos);
      const std::int32_t n = std::min<std::int32_t>(piece.wpos, out.rlim - start);
      if (n > 0) out.buf.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(n), text.substr(0, static_cast<std::size_t>(n)));
      out.rlim = std::max<std::int32_t>(start, out.wpos);
      break;
    }
    default:
      tf_set_message(errmes, "E - Invalid format at nested level");
      error_stop(kName, errmes, prog_err_id);
      break;
  }
}

// The next item of `text` from `pos`: the first "%L(", else the first
// "%C(", else the first "%R(", else the first "%" (npos when none).
std::size_t next_item(std::string_view text, std::size_t pos) {
  for (const char* opening : {"%L(", "%C(", "%R("}) {
    const std::size_t at = text.find(opening, pos);
    if (at != std::string_view::npos) return at;
  }
  return text.find('%', pos);
}

// Formats `text` into `out` at nesting level `level`: plain text up to the
// next item, then the item (a nested piece, a parameter or plain text).
void format_level(std::string_view text, std::int32_t level, Level& out, const Params& p, std::string& errmes) {
  std::size_t pos = 0;
  while (pos < text.size() && out.wpos < out.rlim) {
    const std::size_t at = next_item(text, pos);
    if (at == std::string_view::npos) {
      out.copy(text.substr(pos));
      return;
    }
    out.copy(text.substr(pos, at - pos));
    if (out.wpos >= out.rlim) return;
    const std::string_view rest = text.substr(at);
    const bool opening = rest.size() >= 3 && rest[2] == '(' && (rest[1] == 'L' || rest[1] == 'C' || rest[1] == 'R');
    if (opening) {
      if (level >= kWrparlMaxLevel) {
        out.copy(rest.substr(0, 3));
        pos = at + 3;
        continue;
      }
      if (rest.size() - 1 < 5) {
        // Too near the end to hold a close: the rest is plain text.
        out.copy(rest);
        return;
      }
      const char close[] = {'%', rest[1], ')', '\0'};
      const std::size_t end = text.find(close, at + 3);
      if (end == std::string_view::npos) {
        out.copy(rest.substr(0, 3));
        pos = at + 3;
        continue;
      }
      if (end > at + 3) {
        Level inner(p.linlen);
        format_level(text.substr(at + 3, end - at - 3), level + 1, inner, p, errmes);
        place(rest[1], inner, out, p, errmes);
      }
      pos = end + 3;
      continue;
    }
    // A parameter reference runs from the "%" to the next blank.
    std::size_t blank = text.find(' ', at + 1);
    if (blank == std::string_view::npos) blank = text.size();
    const std::int32_t n = parameter_number(text.substr(at + 1, blank - at - 1), p);
    if (n > 0) {
      const std::string& par = p.pars[static_cast<std::size_t>(n - 1)];
      const std::int32_t len = std::clamp<std::int32_t>(p.lenpar[static_cast<std::size_t>(n - 1)], 0,
                                                        static_cast<std::int32_t>(par.size()));
      out.copy(std::string_view(par).substr(0, static_cast<std::size_t>(len)));
      pos = blank;
    } else {
      out.copy("%");
      pos = at + 1;
    }
  }
}

}  // namespace

std::string wrparl_line(std::string_view format, std::span<const std::string> pars, std::int32_t numpar,
                        std::span<const std::int32_t> lenpar, std::int32_t linlen, std::string& errmes) {
  const std::int32_t np = std::clamp<std::int32_t>(
      numpar, 0, static_cast<std::int32_t>(std::min(pars.size(), lenpar.size())));
  const Params p{pars, np, lenpar, linlen};
  Level top(linlen);
  format_level(tf_trim(format), 1, top, p, errmes);
  const std::size_t keep = static_cast<std::size_t>(std::max<std::int32_t>(linlen - 1, 0));
  return std::string(tf_trim(std::string_view(top.buf).substr(0, keep)));
}

void wrparl(std::int32_t luout, std::int32_t dparl, std::span<const std::string> parlin, std::int32_t stlin,
            std::int32_t numlin, std::span<const std::string> pars, std::int32_t numpar,
            std::span<const std::int32_t> lenpar, std::int32_t linlen, std::string& errmes) {
  CallName cn(kName);
  if (numlin < stlin) return;
  tstlei(1, stlin, "E 1 110", errmes);
  tstlei(numlin, dparl, "E 1 120", errmes);
  tstlei(dparl, static_cast<std::int32_t>(parlin.size()), "E 1 130", errmes);
  for (std::int32_t i = stlin; i <= numlin; ++i) {
    const std::string line = wrparl_line(parlin[static_cast<std::size_t>(i - 1)], pars, numpar, lenpar, linlen, errmes);
    hv_to_out('u', luout, line.empty() ? std::string_view(" ") : std::string_view(line));
  }
}

}  // namespace hv
