// Binary files written by other compilers: compact-marker and
// four-byte-marker framings, the framing test, the record-by-record
// conversion and the converted copy in the TEMP folder.
#include "sys/binconv.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "sys/creation.h"
#include "sys/fileio.h"
#include "sys/interruption.h"
#include "sys/oscmd.h"
#include "sys/output_check.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {

// Checks binary record files in two framings and converts them from one to the other. hvtclf does
// the work: it opens the input, examines its first byte, then goes from record to record,
// comparing the trailing marker with the leading one and, if asked, writing the record in the
// output framing. It uses get_rl and wr_lse for compact markers. hvlahcvb calls it twice, first as
// a quick test and then to fill a temporary file; hvcvbf and hvlahtbf do their part only when a
// run switch allows it. Callers must look at both flags: doneok says a verdict was reached, result
// which one.
constexpr std::size_t kChunk = 1 << 16;
constexpr std::int32_t kConversionAttempts = 30;

// Errors are told from other message text by a leading 'E', as in "E-Rewind error"; an empty
// message is tested first so that errmes[0] is not looked at.
bool pending(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// The compiler families of the two framings, as the messages name them.
constexpr const char* kCompactFamily = "LF90";
constexpr const char* kFourByteFamily = "LF95/Intel/GNU";

const char* family(bool compact) { return compact ? kCompactFamily : kFourByteFamily; }

std::string not_of_framing(bool compact) {
  return std::string("This is not a binary file written by a program compiled with ") + family(compact);
}

// Reads exactly n bytes; 0, ios_eof for a short read, or an error status.
int read_exact(std::int32_t unit, void* buf, std::size_t n) {
  // Compact markers below 64 have no extension bytes, so get_rl asks for zero bytes here and no
  // read is issued.
  if (n == 0) return fio::ios_ok;
  return fio::read_bytes(unit, buf, n);
}

// A failed write goes straight to error_stop with the caller's routine name, so the callers need
// no status check of their own.
void write_or_stop(std::int32_t unit, std::string_view bytes, const char* routine, std::string& errmes) {
  const int ios = fio::write_bytes(unit, bytes);
  if (ios != fio::ios_ok) error_stop(routine, errmes, write_err_id, ios, unit);
}

// Lowest byte first, by shifts on the unsigned value, so the result does not depend on the
// machine's byte order: 300 gives 2C 01 00 00.
std::string le32(std::int32_t v) {
  std::string b(4, '\0');
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xffu);
  return b;
}

// The bytes are widened to unsigned before shifting, because a high byte of 0x80 or more would not
// fit a signed int when moved up 24 bits. FC FF FF FF comes back as -4, which hvtclf rejects as a
// length.
std::int32_t from_le32(const unsigned char* b) {
  const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                          (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return static_cast<std::int32_t>(u);
}

}  // namespace

int compact_extra_bytes(std::uint32_t v) {
  // The head byte holds 6 bits of the value and each extension byte 8 more, so the limits are
  // 2^6-1, 2^14-1 and 2^22-1.
  if (v <= 63) return 0;
  if (v <= 16383) return 1;
  if (v <= 4194303) return 2;
  return 3;
}

std::string compact_marker(std::uint32_t v, bool leading) {
  const int k = compact_extra_bytes(v);
  // The low two bits of the head carry the number of extension bytes, the upper six the value
  // modulo 64. For 100 that is 36*4+1 = 0x91, followed by the extension byte 0x01.
  std::string head(1, static_cast<char>(((v % 64) * 4 + static_cast<std::uint32_t>(k)) & 0xffu));
  std::string ext;
  for (int i = 1; i <= k; ++i) {
    // The first extension byte starts above the six bits kept in the head, the next ones 8 bits
    // higher each.
    const int shift = i == 1 ? 6 : (i == 2 ? 14 : 22);
    ext += static_cast<char>((v >> shift) & 0xffu);
  }
  if (leading) return head + ext;
  // A trailing marker is the mirror image, so its head is the last byte of the record: 102 is
  // written as 01 99.
  std::reverse(ext.begin(), ext.end());
  return ext + head;
}

void get_rl(std::int32_t rdun, bool silent, std::int32_t& rlen, std::int32_t& rl_size, std::int32_t& eof,
            std::string& errmes) {
  (void)silent;
  // The outputs start at -1, so a return before the marker is complete leaves rlen negative, never
  // a plausible length.
  rlen = -1;
  rl_size = -1;
  eof = 0;
  unsigned char head = 0;
  int ios = fio::read_bytes(rdun, &head, 1);
  // Only an end of file before the head byte is a normal end of the data; an end inside the
  // extension bytes is an error.
  if (ios < 0) {
    eof = 1;
    return;
  }
  if (ios > 0) {
    error_stop("get_rl", errmes, read_err_id, ios, rdun);
    return;
  }
  rl_size = head & 3;
  // Zero-filled, so extension bytes that the marker does not have add nothing to the sum below.
  // rl_size is at most 3 and cannot overrun the array.
  std::array<unsigned char, 3> e{};
  ios = read_exact(rdun, e.data(), static_cast<std::size_t>(rl_size));
  if (ios != 0) {
    // A file that ends inside a leading marker is cut short.
    if (ios < 0) {
      error_stop("get_rl", errmes, end_in_read_err_id, std::nullopt, rdun);
    } else {
      error_stop("get_rl", errmes, read_err_id, ios, rdun);
    }
    return;
  }
  // The head bytes 0x91 0x01 give 36 + 1*64 = 100. The largest possible sum is 2^30-1, which fits
  // the signed result.
  rlen = static_cast<std::int32_t>((head >> 2) + e[0] * 64u + e[1] * 16384u + e[2] * 4194304u);
}

void wr_lse(std::int32_t wrun, std::string_view action, std::int32_t rlen, std::int32_t& nextra,
            std::string& errmes) {
  const auto v = static_cast<std::uint32_t>(rlen);
  // Handed back because the caller needs it for the trailing marker, whose value includes the
  // extension bytes of the leading one.
  nextra = compact_extra_bytes(v);
  bool leading = false;
  if (tf_equal(action, "s")) {
    leading = true;
  } else if (!tf_equal(action, "e")) {
    tf_set_message(errmes, "E-Unexpected ACTION");
    error_stop("WR_LSE", errmes, prog_err_id);
    return;
  }
  write_or_stop(wrun, compact_marker(v, leading), "WR_LSE", errmes);
}

void hvtclf(std::string_view rdfltp, std::string_view rdflnm, std::string_view wrfltp, std::string_view wrflnm,
            bool silent, bool& doneok, bool& result, std::string& errmes) {
  static constexpr char kName[] = "HVTCLF";
  CallName cn(kName);
  doneok = false;
  result = false;
  std::string reason;

  bool in_compact = false, test = false;
  // The codes ending in q ask only for the quick test of the first record; the other code of each
  // pair reads the whole file.
  if (tf_equal(rdfltp, "laq") || tf_equal(rdfltp, "lah")) {
    in_compact = true;
    test = tf_equal(rdfltp, "laq");
  } else if (tf_equal(rdfltp, "fuq") || tf_equal(rdfltp, "fuj")) {
    test = tf_equal(rdfltp, "fuq");
  } else {
    tf_set_message(errmes, "E-Unexpected RDFLTP");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  bool output = true, out_compact = false;
  if (tf_equal(wrfltp, "lah")) {
    out_compact = true;
  } else if (tf_equal(wrfltp, "fuj")) {
    out_compact = false;
  } else if (tf_len_trim(wrfltp) == 0) {
    // With a blank write code the loop below still checks every record but opens and writes no
    // output.
    output = false;
  } else {
    tf_set_message(errmes, "E-Unexpected WRFLTP");
    error_stop(kName, errmes, prog_err_id);
    return;
  }

  // Both unit numbers are taken even when nothing is written, and finish gives both back.
  std::int32_t rdun = 0, wrun = 0;
  std::string desc(6, ' ');
  hvuni2("new", rdun, desc, errmes);
  desc.assign(6, ' ');
  hvuni2("new", wrun, desc, errmes);
  if (pending(errmes)) {
    peret(kName);
    return;
  }
  bool rd_open = false, wr_open = false;
  const std::string in_name(tf_trim(rdflnm)), out_name(tf_trim(wrflnm));

  // Common exit for every outcome that is a verdict, including an input that cannot be opened. It
  // shows the reason only for a negative result, closes just the units that were really opened,
  // and uses its own message field so that errmes is left alone.
  auto finish = [&]() {
    doneok = true;
    if (!result && !silent && !reason.empty()) hv_to_out('t', 0, "\\\\n " + tf_fit(reason, 80) + ".\\\\n");
    if (rd_open) {
      fio::close(rdun, fio::Disposal::keep);
      delete_file_handle(rdun);
    }
    if (wr_open) {
      fio::close(wrun, fio::Disposal::keep);
      delete_file_handle(wrun);
    }
    std::string m(70, ' ');
    hvuni2("end", rdun, desc, m);
    hvuni2("end", wrun, desc, m);
  };

  // The input, as an existing stream file for reading only.
  ic_filename(in_name);
  fio::OpenSpec in_spec;
  in_spec.unit = rdun;
  in_spec.name = in_name;
  in_spec.status = fio::Status::old;
  in_spec.access = fio::Access::stream;
  in_spec.form = fio::Form::unformatted;
  in_spec.action = fio::Action::read;
  if (fio::open(in_spec) != fio::ios_ok) {
    if (!silent) hv_to_out('t', 0, "Unable to open old file \\\\b" + in_name);
    finish();
    return;
  }
  // Set only after the open has succeeded, since finish closes and unlists whatever these flags
  // mark.
  rd_open = true;
  add_file_handle(rdun, "", "keep", in_name);

  // The output: created, or an existing version replaced in place.
  if (output) {
    ic_filename(out_name);
    fio::OpenSpec out_spec;
    out_spec.unit = wrun;
    out_spec.name = out_name;
    out_spec.status = fio::Status::replace;
    out_spec.access = fio::Access::stream;
    out_spec.form = fio::Form::unformatted;
    if (fio::open(out_spec) != fio::ios_ok) {
      if (!silent) hv_to_out('t', 0, "Unable to open new file \\\\b" + out_name);
      finish();
      return;
    }
    wr_open = true;
    add_file_handle(wrun, "", "keep", out_name);
    // Written before any record is read, so an input without records still yields an output
    // holding the lead byte alone.
    if (out_compact) write_or_stop(wrun, std::string(1, static_cast<char>(kCompactLeadByte)), kName, errmes);
  }

  // The first byte.
  unsigned char first = 0;
  int ios = fio::read_bytes(rdun, &first, 1);
  if (ios < 0) {
    reason = "This is an empty file";
    finish();
    return;
  }
  // No reason is set here, so finish shows nothing and the caller sees only a false result.
  if (ios > 0) {
    finish();
    return;
  }
  // The lead byte belongs to no record; once it is read, the stream stands at the first marker.
  if (in_compact) {
    if (first != kCompactLeadByte) {
      reason = not_of_framing(true);
      finish();
      return;
    }
  } else {
    // The four-byte framing has no lead byte. The byte just read, which served to detect an empty
    // file, is part of the first length and must be read again.
    ios = fio::rewind(rdun);
    if (ios != fio::ios_ok) {
      hv_to_out('t', 0, "\\\\n Error rewinding unit " + std::to_string(rdun) + ". IOSTAT=" + std::to_string(ios));
      tf_set_message(errmes, "E-Rewind error");
      error_stop(kName, errmes, read_err_id, ios, rdun);
      return;
    }
  }

  std::vector<char> buf(kChunk);
  for (;;) {
    // Leading length.
    std::int32_t n = 0, k_lead = 0;
    if (in_compact) {
      std::int32_t eof = 0;
      get_rl(rdun, silent, n, k_lead, eof, errmes);
      if (eof == 1) break;
    } else {
      unsigned char b[4];
      // A file that ends here, even after one to three bytes of a length, counts as complete and
      // leaves the loop with success.
      if (fio::read_bytes(rdun, b, 4) != fio::ios_ok) break;
      n = from_le32(b);
    }
    if (test) {
      // The verdict rests on the first record's length alone, and its data is not read. A sound
      // file whose first record has 8 bytes is therefore turned down by the test, though the full
      // read accepts it.
      result = n == 4;
      if (!result) reason = not_of_framing(in_compact);
      finish();
      return;
    }
    // This has to come before the cast to an unsigned count below, where -4 would turn into an
    // enormous number of bytes. Zero is a valid length and skips the copy loop.
    if (n < 0) {
      // No framing of this program has negative lengths.
      reason = not_of_framing(in_compact);
      finish();
      return;
    }
    std::int32_t k_out = 0;
    if (output) {
      if (out_compact) {
        wr_lse(wrun, "s", n, k_out, errmes);
      } else {
        write_or_stop(wrun, le32(n), kName, errmes);
      }
    }
    // The data, copied in pieces.
    std::size_t left = static_cast<std::size_t>(n);
    while (left > 0) {
      // Memory use stays at one buffer whatever the record length: 100000 bytes go through as
      // 65536 and then 34464.
      const std::size_t piece = std::min(left, kChunk);
      // Data that cannot be read in full, cut short or failing, ends the run
      // as a record that ends early.
      ios = fio::read_bytes(rdun, buf.data(), piece);
      if (ios != 0) {
        error_stop(kName, errmes, end_in_read_err_id, std::nullopt, rdun);
        return;
      }
      if (output) write_or_stop(wrun, std::string_view(buf.data(), piece), kName, errmes);
      left -= piece;
    }
    // The trailing marker.
    bool ok = true;
    if (in_compact) {
      // The trailing value counts the data plus the whole leading marker. It may need more bytes
      // than the leading one: 63 bytes of data have a one-byte marker, but the trailing value 64
      // takes two.
      const std::uint32_t m = static_cast<std::uint32_t>(n) + static_cast<std::uint32_t>(k_lead) + 1;
      // The head comes last here, so the marker's size cannot be read from it in advance; it is
      // worked out from the expected value.
      const std::size_t count = static_cast<std::size_t>(compact_extra_bytes(m)) + 1;
      std::array<unsigned char, 4> t{};
      ios = read_exact(rdun, t.data(), count);
      if (ios != 0) {
        error_stop(kName, errmes, end_in_read_err_id, std::nullopt, rdun);
        return;
      }
      const unsigned char head = t[count - 1];
      std::uint32_t v = head >> 2;
      const std::uint32_t scale[3] = {64u, 16384u, 4194304u};
      // Goes backwards from the byte next to the head, which has the lowest weight. For 01 99 the
      // head gives 38 and the byte before it 1*64, together 102.
      for (std::size_t j = 0; j + 1 < count; ++j) v += t[count - 2 - j] * scale[j];
      // The size bits of the head must agree as well as the value, otherwise a marker of another
      // length could pass.
      ok = static_cast<std::size_t>(head & 3) + 1 == count && v == m;
    } else {
      unsigned char b[4];
      ios = fio::read_bytes(rdun, b, 4);
      if (ios != 0) {
        error_stop(kName, errmes, end_in_read_err_id, std::nullopt, rdun);
        return;
      }
      ok = from_le32(b) == n;
    }
    if (!ok) {
      reason = not_of_framing(in_compact);
      finish();
      return;
    }
    if (output) {
      if (out_compact) {
        std::int32_t k = 0;
        // Uses the extension count of the marker just written, not that of the input, since the
        // two framings need not share it.
        wr_lse(wrun, "e", n + k_out + 1, k, errmes);
      } else {
        write_or_stop(wrun, le32(n), kName, errmes);
      }
    }
  }
  // Reached only when the loop ends where a leading length was due; the other ways out have
  // returned.
  result = true;
  finish();
}

void hvlahcvb(std::string_view filnam, bool echcon, bool& isconv, std::string& convnm, std::string& errmes) {
  static constexpr char kName[] = "HVLAHCVB";
  CallName cn(kName);
  isconv = false;
  if (convnm.empty()) convnm.assign(512, ' ');
  if (convnm.size() < filnam.size()) {
    tf_set_message(errmes, "E-CONVNM not long enough");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  // From here on convnm names a file that can be opened, the original, even if no conversion takes
  // place.
  tf_assign(convnm, filnam);

  std::string cmpile(6, ' ');
  hvccmp(cmpile, errmes);
  if (pending(errmes)) {
    peret(kName);
    return;
  }
  const std::string code(tf_trim(cmpile));
  const char *test_code = nullptr, *read_code = nullptr, *write_code = nullptr;
  bool foreign_compact = true;
  // The program's own framing decides which one is foreign: an LF90 program converts from
  // four-byte to compact markers, the others the opposite way.
  if (code == "LF90") {
    test_code = "fuq";
    read_code = "fuj";
    write_code = "lah";
    foreign_compact = false;
  } else if (code == "LF95" || code == "IF32" || code == "IF64" || code == "GF32" || code == "GF64" ||
             code == "GFUnix" || code == "IF64IT") {
    test_code = "laq";
    read_code = "lah";
    write_code = "fuj";
  } else {
    tf_set_message(errmes, "E-Unexpected CMPILE");
    error_stop(kName, errmes, prog_err_id);
    return;
  }

  bool doneok = false, result = false;
  hvtclf(test_code, filnam, "   ", " ", true, doneok, result, errmes);
  // Not in the foreign framing, or not readable: no error, the caller goes on with the original
  // name.
  if (!(doneok && result)) return;

  // Each attempt takes a new temporary file, and errmes is set only after the last one has failed.
  for (std::int32_t attempt = 1; attempt <= kConversionAttempts; ++attempt) {
    std::string tmp;
    {
      // The copy is the run's own from its making on; its name whole,
      // however long the TEMP folder's name.
      const InterruptionHold hold;
      const std::string made = own_temp_file(".tmg", errmes);
      tmp = tf_fit(made, std::max<std::size_t>(512, made.size()));
      add_made_file(tf_trim(tmp));
    }
    // The temporary name is padded to at least 512 characters, so a shorter caller's field is
    // widened instead of cutting the name.
    if (tmp.size() > convnm.size()) convnm.assign(tmp.size(), ' ');
    hvtclf(read_code, filnam, write_code, tmp, true, doneok, result, errmes);
    if (doneok && result) {
      isconv = true;
      tf_assign(convnm, tmp);
      if (echcon) {
        hv_to_out('t', 0, std::string("[File written by a program compiled with ") + family(foreign_compact) +
                              " \\\\b\"" + std::string(tf_trim(filnam)) + "\" has been converted to file \\\\b\"" +
                              std::string(tf_trim(tmp)) + "\" suitable for this program compiled with " +
                              family(!foreign_compact) + ".]");
      }
      return;
    }
    // A copy whose writing stopped early is of no use to anyone.
    fio::NameInquiry q;
    // An attempt that failed leaves its partial file behind; it is removed only if it exists and
    // is no longer open on a unit.
    if (fio::inquire_name(tf_trim(tmp), q) == fio::ios_ok && q.exists && !q.opened) {
      std::remove(std::string(tf_trim(tmp)).c_str());
    }
  }
  hv_to_out('t', 0, "ThisTry=" + std::to_string(kConversionAttempts + 1));
  tf_set_message(errmes, "E-Could not do file conversion");
  error_stop(kName, errmes, prog_err_id);
}

void hvcvbf(std::string_view filnam, bool& isconv, std::string& convnm, std::string& errmes) {
  static constexpr char kName[] = "HVCVBF";
  isconv = false;
  if (convnm.empty()) convnm.assign(512, ' ');
  if (convnm.size() < filnam.size()) {
    tf_set_message(errmes, "E-CONVNM not long enough");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  // Done before the switch is read, so with conversion off the caller still gets the original name
  // back.
  tf_assign(convnm, filnam);
  bool convlf = false, echcon = false;
  hvclf(convlf, echcon, errmes);
  if (convlf) hvlahcvb(filnam, echcon, isconv, convnm, errmes);
}

void hvlahtbf(std::string_view filnam, std::int32_t& omess, std::string& errmes) {
  static constexpr char kName[] = "HVLAHTBF";
  CallName cn(kName);
  bool testlf = false;
  hvtlf(testlf, errmes);
  if (!testlf) return;
  bool doneok = false, result = false;
  hvtclf("laq", filnam, "   ", " ", true, doneok, result, errmes);
  // omess is written only on a match; otherwise the caller's earlier value stands.
  if (doneok && result) omess = kOmessCompactFile;
}


}  // namespace hv
