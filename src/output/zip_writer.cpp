/*
 * Builds the archive in two strings that grow together: one takes each entry's local header and
 * data, the other its central directory record, which repeats the header's values and adds the
 * entry's offset. After the last entry the directory is appended, then the end record that tells
 * readers where it starts. Sizes and offsets go into 32-bit fields, so the limits are checked
 * before the values are narrowed.
 */
#include "output/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "core/failure.h"

namespace tarvela {
namespace {

constexpr uint16_t kVersion = 20;
constexpr uint16_t kUtf8Names = 0x0800;
constexpr uint16_t kDosDate = 33;  // 1 January 1980
constexpr size_t kMaxEntries = 65'535;
// The largest value a 32-bit size or offset field can hold, kept in 64 bits so that sums are
// compared before they are cut down.
constexpr uint64_t kMaxOffset = 0xFFFFFFFFu;

void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// Lowest byte first, as ZIP requires on any machine: 0x04034B50 is written as 50 4B 03 04.
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

Failure zipLimit() { return Failure::zipLimit(); }

// Raw DEFLATE (no zlib header), as ZIP stores it. The output grows as it is
// produced, so a large entry that compresses well takes little memory.
std::string deflateRaw(std::string_view bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  std::string out;
  char chunk[1 << 16];
  size_t consumed = 0;
  int flush = Z_NO_FLUSH;
  int status = Z_OK;
  do {
    // zlib counts input in a uInt, so at most 1 GiB is passed at a time. Empty input selects
    // Z_FINISH on the first pass and still gives a complete stream.
    const size_t input = std::min<size_t>(bytes.size() - consumed, 1u << 30);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + consumed));
    stream.avail_in = static_cast<uInt>(input);
    consumed += input;
    flush = consumed == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled chunk may mean that more output is waiting, so deflate runs again until
    // it leaves room; the next input may only be set after that.
    do {
      stream.next_out = reinterpret_cast<Bytef*>(chunk);
      stream.avail_out = sizeof chunk;
      status = deflate(&stream, flush);
      out.append(chunk, sizeof chunk - stream.avail_out);
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::bad_alloc();
  return out;
}

}  // namespace

uint32_t crc32(std::string_view bytes) noexcept {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<uInt>(std::min<size_t>(bytes.size() - done, std::numeric_limits<uInt>::max()));
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), chunk);
    done += chunk;
  }
  return static_cast<uint32_t>(crc);
}

std::string writeZip(std::vector<ZipEntry> entries) {
  if (entries.size() > kMaxEntries) throw zipLimit();
  std::string out;
  std::string directory;
  for (ZipEntry& entry : entries) {
    if (entry.bytes.size() > kMaxOffset || entry.name.size() > 0xFFFF) throw zipLimit();
    const std::string data = entry.deflate ? deflateRaw(entry.bytes) : std::string();
    const std::string_view stored = entry.deflate ? std::string_view(data) : std::string_view(entry.bytes);
    const uint64_t offset = out.size();
    // The local header is 30 fixed bytes before the name.
    if (offset + 30 + entry.name.size() + stored.size() > kMaxOffset) throw zipLimit();
    // The checksum covers the uncompressed bytes even for a deflated entry, and must be taken
    // before they are released below.
    const uint32_t crc = crc32(entry.bytes);
    const uint16_t method = entry.deflate ? 8 : 0;

    put32(out, 0x04034B50);
    put16(out, kVersion);
    put16(out, kUtf8Names);
    put16(out, method);
    put16(out, 0);
    put16(out, kDosDate);
    put32(out, crc);
    put32(out, static_cast<uint32_t>(stored.size()));
    put32(out, static_cast<uint32_t>(entry.bytes.size()));
    put16(out, static_cast<uint16_t>(entry.name.size()));
    put16(out, 0);
    out += entry.name;
    out += stored;
    // Read before the swap empties the entry; the directory record still needs it.
    const uint32_t size = static_cast<uint32_t>(entry.bytes.size());
    std::string().swap(entry.bytes);

    put32(directory, 0x02014B50);
    put16(directory, kVersion);
    put16(directory, kVersion);
    put16(directory, kUtf8Names);
    put16(directory, method);
    put16(directory, 0);
    put16(directory, kDosDate);
    put32(directory, crc);
    // The stored size, worked out from how far the output grew: a 5-byte name with 10 bytes of
    // data adds 45, and 45 - 30 - 5 = 10.
    put32(directory, static_cast<uint32_t>(out.size() - offset - 30 - entry.name.size()));
    put32(directory, size);
    put16(directory, static_cast<uint16_t>(entry.name.size()));
    put16(directory, 0);  // extra
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, static_cast<uint32_t>(offset));
    directory += entry.name;
  }
  const uint64_t directoryOffset = out.size();
  // The end record takes 22 bytes, so this covers the whole finished archive.
  if (directoryOffset + directory.size() + 22 > kMaxOffset) throw zipLimit();
  out += directory;
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint16_t>(entries.size()));
  put16(out, static_cast<uint16_t>(entries.size()));
  put32(out, static_cast<uint32_t>(directory.size()));
  put32(out, static_cast<uint32_t>(directoryOffset));
  put16(out, 0);
  return out;
}

}  // namespace tarvela
