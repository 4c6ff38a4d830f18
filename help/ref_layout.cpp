// The layout of a manual reference into one or two message lines.
#include "help/ref_layout.h"

#include <algorithm>

#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"

namespace hv::manref {
namespace {

constexpr std::int32_t kMaxMargin = 21;  // the margins come from 21 blanks
// Closes the quoted title and the bracket opened by "[See "; the topic id, in brackets of its own,
// follows it.
constexpr std::string_view kClose = "\".]";

// A negative margin gives no blanks, and one above 21 gives 21.
std::string margin(std::int32_t m) {
  return std::string(static_cast<std::size_t>(std::clamp(m, 0, kMaxMargin)), ' ');
}

// Characters `from` (from 0) up to `to` (exclusive) of `text`, within it.
std::string_view part(std::string_view text, std::int32_t from, std::int32_t to) {
  const auto n = static_cast<std::int32_t>(text.size());
  from = std::clamp(from, 0, n);
  to = std::clamp(to, from, n);
  return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// The cut rule: columns M-6 to M-1 become `...".]`, column M on is dropped.
void cut_line(std::string& line, std::int32_t maxll) {
  // With maxll 80 this keeps 73 characters and adds 6, so the line ends in column 79. maxll must
  // be at least 7, or the size would wrap to a huge value.
  line.resize(static_cast<std::size_t>(maxll - 7), ' ');
  line += "...\".]";
}

// Never 0, so a blank line counts as one character.
std::int32_t trimmed_length(std::string_view line) {
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(tf_len_trim(line)));
}

}  // namespace

// Tries the layouts from best to worst: all on one line; the topic id alone on line two; the title
// broken between the lines; the title cut. The messages must arrive already sized, since their
// sizes are the room available.
void hvfmtmrtts(std::string_view manrefid, std::string_view secno, std::string_view longtext,
                std::int32_t reqmaxll, std::int32_t lhmargin1, std::string& manrefmess1,
                std::int32_t& lenmanrefmess1, std::int32_t lhmargin2, std::string& manrefmess2,
                std::int32_t& lenmanrefmess2, bool& writetwolines, std::string_view /*errmes*/) {
  writetwolines = false;
  // Blanks the text but keeps the size, which is checked below. Should a stop return, the caller
  // is left with blank messages and zero lengths.
  manrefmess1.assign(manrefmess1.size(), ' ');
  manrefmess2.assign(manrefmess2.size(), ' ');
  lenmanrefmess1 = 0;
  lenmanrefmess2 = 0;

  if (reqmaxll != 0 && (reqmaxll < defaultminll || reqmaxll > defaultmaxll)) {
    hv_to_out('t', 0, "HVFMTMRTTS: ReqMaxLL=", str_from_int(reqmaxll));
    error_stop("HVFMTMRTTS", "E-ReqMaxLL out of allowed range", prog_err_id);
    return;
  }
  const std::int32_t maxll = reqmaxll == 0 ? defaultmaxll : reqmaxll;
  if (static_cast<std::int32_t>(manrefmess1.size()) < maxll ||
      static_cast<std::int32_t>(manrefmess2.size()) < maxll) {
    error_stop("HVFMTMRTTS", "E-length of ManRefMess1/2 too small", prog_err_id);
    return;
  }

  // The head: margin, "[See ", Chapter or Section, the number, the fixed
  // text and the opening quotation mark.
  const std::string_view sec = tf_trim(secno);
  // A full stop in the number decides the word: "20" gives Chapter, "20.9" gives Section.
  std::string head = margin(lhmargin1) + "[See ";
  head += sec.find('.') != std::string_view::npos ? "Section" : "Chapter";
  head += " ";
  head += sec;
  head += " of the HOLVARD Manual, \"";
  const auto lhead = static_cast<std::int32_t>(head.size());

  // The title and the topic id (at least one character of each).
  const std::int32_t ltitle = trimmed_length(longtext);
  const std::string title = tf_fit(longtext, static_cast<std::size_t>(ltitle));
  const std::int32_t lid = trimmed_length(manrefid);
  std::string topic = "[TopicID:" + tf_fit(manrefid, static_cast<std::size_t>(lid)) + "]";
  topic = tf_fit(topic, lentidm);
  // Measured after the fit to `lentidm`, so that the width tests below count what is really
  // appended.
  const std::int32_t ltopic = static_cast<std::int32_t>(tf_len_trim(topic));
  topic.resize(static_cast<std::size_t>(ltopic));

  const std::int32_t m2 = std::clamp(lhmargin2, 0, kMaxMargin);
  const std::int32_t close = static_cast<std::int32_t>(kClose.size());
  std::string line1, line2;
  if (lhead + ltitle + close + ltopic <= maxll) {
    line1 = head + title + std::string(kClose) + topic;
  } else {
    writetwolines = true;
    if (lhead + ltitle + close <= maxll) {
      line1 = head + title + std::string(kClose);
      line2 = margin(lhmargin1) + topic;
    } else {
      // The columns left for the title after the head. When there are none the search below
      // doesn't run, and the whole title goes to line two.
      const std::int32_t room = maxll - lhead;
      const std::int32_t maxbreaklen = room > 0 ? std::min(ltitle, room) : 0;
      std::int32_t b = 0;  // the last blank among the searched characters, from 1
      for (std::int32_t i = maxbreaklen; i >= 1; --i) {
        if (title[static_cast<std::size_t>(i - 1)] == ' ') {
          b = i;
          break;
        }
      }
      bool cut = false;
      if (b == 0) {
        line1 = head;
        // The head ends in the opening quotation mark, which moves to line two with the title; the
        // 1 in the tests below counts it.
        line1.back() = ' ';
        line2 = margin(m2) + "\"" + title + std::string(kClose);
        if (m2 + 1 + ltitle + close + ltopic <= maxll) {
          line2 += topic;
        } else {
          // If only the topic id is too much for the line, it is left out and the title stays
          // whole.
          cut = m2 + 1 + ltitle + close > maxll;
        }
      } else {
        // The blank at the break goes to neither line. With "Reusing pivots" and room 10, b is 8:
        // line one gets "Reusing" and line two the remaining 6 characters.
        const std::int32_t rest = ltitle - b;
        if (m2 + rest + close + ltopic <= maxll) {
          line1 = head + std::string(part(title, 0, b - 1));
          // Breaks at the last free column, even inside a word, which takes room - b characters
          // off line two and so keeps the topic id. If that isn't enough, the break returns to the
          // blank and the topic id is dropped.
          line2 = margin(m2) + std::string(part(title, b, ltitle)) + std::string(kClose) + topic;
        } else if (m2 + (ltitle - room) + close + ltopic <= maxll) {
          line1 = head + std::string(part(title, 0, room));
          line2 = margin(m2) + std::string(part(title, room, ltitle)) + std::string(kClose) + topic;
        } else {
          line1 = head + std::string(part(title, 0, b - 1));
          line2 = margin(m2) + std::string(part(title, b, ltitle)) + std::string(kClose);
          cut = m2 + rest + close > maxll;
        }
      }
      if (cut) cut_line(line2, maxll);
    }
  }

  tf_assign(manrefmess1, line1);
  tf_assign(manrefmess2, line2);
  // Taken from the built lines, so that the check below sees their true lengths. When everything
  // fits on line one, the second length is still 1; `writetwolines` tells whether there is a
  // second line.
  lenmanrefmess1 = trimmed_length(line1);
  lenmanrefmess2 = trimmed_length(line2);
  if (lenmanrefmess1 > maxll || lenmanrefmess2 > maxll) {
    hv_to_out('t', 0, "lenManRefMess1=", str_from_int(lenmanrefmess1), "\\\\nManRefMess1=",
              std::string(tf_trim(line1)));
    hv_to_out('t', 0, "lenManRefMess2=", str_from_int(lenmanrefmess2), "\\\\nManRefMess2=",
              std::string(tf_trim(line2)));
    error_stop("HVFMTMRTTS", "E-lenManReffMess1/2 too big, something went wrong", prog_err_id);
  }
}

}  // namespace hv::manref
