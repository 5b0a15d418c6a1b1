// Number markers: keeping the numbers Word shows for numbered paragraphs.
//
// Word numbers list paragraphs automatically, so the numbers are not in the
// text: a list may start at 5, or be labelled "Art. 1", "Art. 2". Before a
// document is converted, each paragraph whose number can be computed from its
// own level alone (level 0, decimal format, a level text without "%2"…"%9")
// gets a marker run at its start: "tarvela-number-" + a random UUID drawn
// once per document + "-" + a sequence number + "END". The marker table maps
// each marker to the label Word shows ("5.", "Art. 3"); after conversion the
// marker becomes that label. Instances (w:numId) count on across the document,
// so two lists sharing an id continue each other.
//
// Paragraphs are visited in document order, inside tables and text boxes too;
// of content a producer wrote twice as alternatives (mc:Choice/mc:Fallback)
// only the branch that is read is counted.
//
// Thread-safety: pure functions; never throws except on memory exhaustion.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <pugixml.hpp>

#include "ingest/docx/numbering.h"

namespace tarvela::docx {

// Marker text → label.
using MarkerTable = std::unordered_map<std::u16string, std::u16string>;

// The marker text of sequence number `sequence` under `uuid`.
std::string numberMarker(std::string_view uuid, std::size_t sequence);

// Inserts the marker runs into a parsed document part and returns the table.
MarkerTable injectNumberMarkers(pugi::xml_document& document, const Numbering& numbering, std::string_view uuid);

}  // namespace tarvela::docx
