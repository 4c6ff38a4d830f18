// The duplicate-header policy and the files to delete at the end of a run.
#include "sys/end_policies.h"

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/switches.h"

namespace hv {
namespace {

// Keeps two end-of-run policies, each routine choosing its work by an action word. Single letters
// and unit numbers live in the run-control record, while the longer file names live in one
// EndPoliciesState. Settings made at the start are consulted when a duplicate header turns up or
// when the run ends.
constexpr std::size_t kNameLength = 512;
// Stored in the slot when no file is to be deleted, and handed back to a caller who asks.
constexpr std::int32_t kNoUnit = -1000;

bool error_pending(const std::string& errmes) { return starts_with(errmes, "E"); }

// Keeps the caller's field length: a three-character field given 'd' becomes 'd' and two blanks.
// An empty field grows to one character.
void put_out(std::string& field, char c) {
  const std::size_t len = field.empty() ? 1 : field.size();
  field.assign(len, ' ');
  field[0] = c;
}

// An error already pending wins: its message is kept and no second stop is raised.
void stop_unless_pending(std::string& errmes, std::string_view text, std::int32_t error_class) {
  if (error_pending(errmes)) return;
  tf_set_message(errmes, text);
  error_stop("HVDPHS", errmes, error_class);
}

}  // namespace

EndPoliciesState::EndPoliciesState()
    : dup_first_file(kNameLength, ' '), dro_ok_name(kNameLength, ' '), dro_err_name(kNameLength, ' ') {}

EndPoliciesState& end_policies_state() {
  // Built on first use and then shared by both routines for the rest of the run.
  static EndPoliciesState state;
  return state;
}

void hvdphs(std::string_view action, std::string& dupfat, std::string& dupocc, std::int32_t dupun,
            std::string& errmes) {
  static constexpr char kName[] = "HVDPHS";
  CallName cn(kName);
  RunControl& rc = hvrun();
  EndPoliciesState& st = end_policies_state();
  const std::string_view act = tf_trim(action);

  if (act == "s") {
    const std::string_view fat = tf_trim(dupfat);
    if (fat == "d" || fat == "k" || fat == "w" || fat == "i") {
      rc.pos(16) = fat[0];
    } else {
      // The fallback is stored before the stop, so the position holds a valid letter even when a
      // pending error lets the run go on.
      rc.pos(16) = 'd';
      stop_unless_pending(errmes, "E-Unexpected DUPFAT value to set", prog_err_id);
    }
    // Setting the policy also forgets the file remembered from earlier duplicates.
    st.dup_first_file.assign(kNameLength, ' ');
    const std::string_view occ = tf_trim(dupocc);
    if (occ == "y" || occ == "n") {
      rc.pos(18) = occ[0];
    } else if (!occ.empty()) {
      rc.pos(18) = 'n';
      stop_unless_pending(errmes, "E-Unexpected DUPOCC value to set", prog_err_id);
    }
    return;
  }

  if (act == "o") {
    rc.pos(18) = dupocc.empty() ? ' ' : dupocc[0];
    // The first file with a known name stays remembered. If the inquiry yields no name, the field
    // remains blank and a later duplicate can fill it.
    if (tf_len_trim(st.dup_first_file) == 0) {
      fio::UnitInquiry inq;
      if (fio::inquire_unit(dupun, inq) == 0 && inq.opened && tf_len_trim(inq.name) > 0) {
        st.dup_first_file = tf_fit(inq.name, kNameLength);
      }
    }
    put_out(dupfat, rc.pos(16));
    // The file is kept at the stop: one written beside its name takes it.
    if (rc.pos(16) == 'k') keep_fresh_output_of_unit(dupun);
    // With 'w' or 'i' the run continues, and the "m" action can mention the duplicates at the end.
    if ((rc.pos(16) == 'd' || rc.pos(16) == 'k') && !error_pending(errmes)) {
      tf_set_message(errmes, "E-Duplicate headers");
      error_stop("HVDPHS", errmes, user_err_id);
    }
    return;
  }

  if (act == "?") {
    // The letters are copied out before they are checked. With 'x' at position 16 the caller
    // receives 'x', while the record is set to 'd'.
    put_out(dupfat, rc.pos(16));
    put_out(dupocc, rc.pos(18));
    const char fat = rc.pos(16);
    if (fat != 'd' && fat != 'k' && fat != 'w' && fat != 'i') {
      rc.pos(16) = 'd';
      stop_unless_pending(errmes, "E-Unexpected value in HVRCON(16:16)", prog_err_id);
    }
    const char occ = rc.pos(18);
    if (occ != 'y' && occ != 'n') {
      rc.pos(18) = 'n';
      stop_unless_pending(errmes, "E-Unexpected value in HVRCON(18:18)", prog_err_id);
    }
    return;
  }

  if (act == "m") {
    const char fat = rc.pos(16);
    // Under 'd' and 'k' the duplicate itself raises the error, so the closing warning is left to
    // the other letters.
    if (rc.pos(18) != 'y' || fat == 'd' || fat == 'k') return;
    hv_to_out('t', 0, " ");
    hv_to_out('t', 0, "%%WARNING. There have been duplicate headers on at least one file.");
    if (tf_len_trim(st.dup_first_file) > 0) {
      hv_to_out('t', 0, "First such file is");
      hv_to_out('t', 0, std::string(tf_trim(st.dup_first_file)));
    }
    hv_to_out('t', 0, "See the LOG file (if is one) for details.");
    hv_to_out('t', 0, " ");
    hvwrn("in", 1);
    // An existing message of any kind is kept; the warning goes into a blank field.
    if (tf_len_trim(errmes) == 0) tf_set_message(errmes, "W-Have been duplicate headers");
    return;
  }

  stop_unless_pending(errmes, "E-Unexpected ACTION=" + std::string(action), prog_err_id);
}

void hvdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, std::string& drofil, std::string& errmes) {
  static constexpr char kName[] = "HVDFRO";
  CallName cn(kName);
  RunControl& rc = hvrun();
  EndPoliciesState& st = end_policies_state();
  const std::string_view act = tf_trim(action);
  const bool ok_file = act == "so" || act == "?o";
  const bool err_file = act == "se" || act == "?e";
  if (!ok_file && !err_file) {
    if (error_pending(errmes)) return;
    tf_set_message(errmes, "E-Unexpected ACTION " + std::string(action));
    error_stop("HVDFRO", errmes, prog_err_id);
    return;
  }
  // Position and slot go together: 20 with 6 for the file deleted after a good end, 22 with 7 for
  // the one deleted after an error.
  const int pos = ok_file ? 20 : 22;
  const int slot = ok_file ? 6 : 7;
  std::string& name = ok_file ? st.dro_ok_name : st.dro_err_name;
  if (act[0] == 's') {
    if (dfro) {
      rc.pos(pos) = 'y';
      rc.slot(slot) = dfroun;
      name = tf_fit(drofil, kNameLength);
    } else {
      rc.pos(pos) = 'n';
      rc.slot(slot) = kNoUnit;
      name.assign(kNameLength, ' ');
    }
    return;
  }
  // Any letter but 'y' counts as no. The name is then blanked at its own length, and the unit is
  // still returned from the slot.
  dfro = rc.pos(pos) == 'y';
  if (dfro) {
    tf_assign(drofil, name);
  } else {
    drofil.assign(drofil.size(), ' ');
  }
  dfroun = rc.slot(slot);
}

}  // namespace hv
