// Drive, file and folder tests, file deletion helpers and on/off settings of
// the suite. On Linux a path has no drive in the Windows sense: drive letters
// are still parsed from the text, and every drive answers as an available
// local drive. The suite's registry key "\Software\HOLVARD" of the current
// user is read from the environment: value NAME is the variable with NAME
// upper-cased (for example "UseSparse" -> USESPARSE), holding a decimal
// 32-bit integer (a Boolean: true when not 0); any other text counts as a
// value of another type.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

enum class THKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

// ---- drives -----------------------------------------------------------------------
// 1 for A..Z (either case), -1 for any other character.
int SysDriveCharNo(char c);
// Drive letter of a path ("C:x", "\\?\C:", "\??\C:"), or '\0'.
char SysGetDriveLetter(const std::string& path);
bool SysDiskInDrive(char letter);
// 0 for a connected network drive; here a local drive answers 2250 (not
// connected), a '\0' letter or a depth above 5 gives -1.
int SysNetworkDriveStatus(char letter, int depth = 0);
bool SysDriveAvailable(char letter);
bool SysDriveNotUnAvailable(char letter);

// ---- files and folders ---------------------------------------------------------------
// '*' and '?' in the last path component are wildcards.
bool SysFileExistsWC(const std::string& path);
bool SysDirectoryExistsWC(const std::string& path);
// True when a probe file can be created (and is removed again) in the folder.
bool SysDirectoryWriteable(const std::string& folder);
// 0 and the last path component as title; -1 with an empty title for an empty path.
int SysGetFileTitle(const std::string& path, std::string& title);
// No Windows folder on Linux: empty.
std::string SysGetWinDir();

// ---- registry (environment) ----------------------------------------------------------
uint32_t SysGetReg3264Hive(int view);
bool SysRegKeyExists(THKey root, const std::string& keyPath, int accessIx, int view);
bool SysRegValueExists(THKey root, const std::string& keyPath, const std::string& valueName, int accessIx, int view);
bool SysGetRegBoolVal(THKey root, const std::string& keyPath, const std::string& valueName, bool def, int accessIx,
                      int view);
bool RegValueExists(THKey root, const std::string& keyPath, const std::string& valueName, int accessIx, int view);
bool GetRegBoolVal(THKey root, const std::string& keyPath, const std::string& valueName, bool def, int accessIx,
                   int view);
// The suite's on/off settings under "\Software\HOLVARD".
bool IsHVRegKeySetA(const std::string& name, bool& exists, bool def);
bool IsHVRegKeySet(const std::string& name, bool def);

// ---- everyday forms -------------------------------------------------------------------
char GetDriveLetter(const std::string& path);
bool DriveNotUnAvailable(char letter);
bool FileExistsWC(const std::string& path);
bool DirectoryExistsWC(const std::string& path);
// An existing entry that is not a folder (links followed when asked), or a
// wildcard match.
bool FileExists(const std::string& fileName, bool followLinks = true);
bool DirectoryExists(const std::string& folder, bool followLinks = true);
bool DirectoryWriteable(const std::string& folder, bool followLinks = true);
// True when both names reach one file: when both exist, the same device and
// file number (links followed, hard links included); else the same place
// once links and dots are resolved by the system (a name still to be made).
bool SameFile(const std::string& a, const std::string& b);
// 0 when the user could open the existing file for writing, else the
// system's reason (an errno value).
int WriteAccessError(const std::string& fileName);

// State of the unit: the system call behind WriteAccessError (access with
// the effective user's rights), which a test may replace to see a refusal
// that its own user would not meet.
struct WinHelpersState {
    int (*WriteAccess)(const char* name) = nullptr;
};
WinHelpersState& WinHelpers();

// Gives the owner write permission; false when the file does not exist.
bool UnprotectFile(const std::string& fileName);
// True when the file is gone afterwards (also when it never existed).
bool ForceDeleteFile(const std::string& fileName);

}  // namespace vx
