// A small writer of ZIP archives held in memory.
//
// Entries are written in the order given, each either stored or compressed
// with DEFLATE, with UTF-8 names (flag 0x0800), the fixed time 00:00 on
// 1 January 1980 (so the same entries always give the same bytes) and no
// ZIP64 records. The archive cannot pass 65,535 entries or 4 GiB.
//
// Errors: Failure "ZIP_LIMIT" when the entries would pass those limits;
// nothing is returned then.
//
// Thread-safety: pure function.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

struct ZipEntry {
  std::string name;   // UTF-8
  std::string bytes;
  bool deflate = false;
};

// Each entry's bytes are released as soon as they are written.
std::string writeZip(std::vector<ZipEntry> entries);

// The IEEE 802.3 CRC-32 that ZIP uses.
uint32_t crc32(std::string_view bytes) noexcept;

}  // namespace tarvela
