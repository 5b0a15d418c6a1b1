// The asset store: resources compiled into the program, looked up by path.
//
// Every resource the program needs at run time without touching the disk or
// the network (the OCR language data, fonts, pages) is carried inside the
// executable's image as read-only data. A resource is found by its key, a
// path beginning with "/" such as "/ocr/lang/ita.traineddata". Lookup is an
// exact comparison against the compiled-in keys: a path that is not a key
// (including any "..", "//" or file-system path) yields nothing, so nothing
// outside the store is ever read through it.
//
// Entries are stored uncompressed; the returned views point into the
// program's read-only data and stay valid for the whole run.
//
// Thread-safety: immutable; every function may be called from any thread.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tarvela {

// The bytes of the entry with this key, or nullopt when there is none.
std::optional<std::string_view> asset(std::string_view path) noexcept;

// The keys of every entry, in the order they were compiled in.
std::vector<std::string_view> assetKeys();

}  // namespace tarvela
