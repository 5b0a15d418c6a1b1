// The batch archive: several produced files in one ZIP, each stored
// uncompressed under a name that is safe to extract on any system.
//
// makeZip writes with zip_writer.h (UTF-8 names, the fixed date 1 January
// 1980, no ZIP64), every entry stored, after passing the names through
// safeEntryNames. The IEEE CRC-32 of the entries is crc32 in zip_writer.h.
//
// Safe names: NFC; control characters, lone surrogates and the characters
// < > : " / \ | ? * become "_", so no name can hold a folder or climb out of
// one; at most 160 characters (code points); no trailing dots or spaces; a
// name left empty becomes "document-" + its position (from 1); a name that
// Windows reserves for a device (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1–9,
// COM¹²³, LPT1–9, LPT¹²³, alone or followed by a space or a dot, in any
// case) or that starts with a dot gets "_" in front; and a name already
// given to an earlier entry, ignoring case, gets "-2", "-3", … before its
// extension.
//
// Errors: makeZip throws Failure "ZIP_LIMIT" beyond 65,535 entries or when
// the archive would pass 4 GiB; nothing is returned then.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <vector>

namespace tarvela {

struct ArchiveEntry {
  std::u16string name;
  std::string bytes;
};

// The archive of the entries, in order. Each entry's bytes are released as
// soon as they are written.
std::string makeZip(std::vector<ArchiveEntry> entries);

// The safe, unique names of `names`: same length and order.
std::vector<std::u16string> safeEntryNames(const std::vector<std::u16string>& names);

}  // namespace tarvela
