#pragma once

// The list that holds most of a large document (a scene's cells), found in the document's bytes with
// where each of its elements ends, before anything is parsed: its elements can then be parsed one at a
// time as they are read, and the words and texts of the whole document are never held at once. Used by
// the readers of the coding layer only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvik::model::detail {

struct LongList {
    std::size_t open = 0;  // the offset of its '['
    std::size_t close = 0; // the offset of its ']'
    // The arrays and objects that open before it, in the document's order.
    std::size_t containersBefore = 0;
    // Where each element ends: the offset of the ',' or the ']' after it. An element lies between the
    // separator before it (or the '[') and its end, with the spaces around it.
    std::vector<std::uint32_t> ends;

    std::size_t size() const { return ends.size(); }
    std::size_t elementStart(std::size_t i) const { return (i ? ends[i - 1] : open) + 1; }
    std::string_view element(std::string_view bytes, std::size_t i) const {
        return bytes.substr(elementStart(i), ends[i] - elementStart(i));
    }
};

// The largest list of the document that opens within its first `listDepth` levels (0: the document
// itself) and spans at least `minBytes`. None when there is none, and none for bytes the scan cannot
// vouch for: brackets that do not pair, a text left open, nesting that may pass `maxDepth` levels, a
// document of 4 GiB or more. A list's elements are not checked: each is checked as it is parsed.
std::optional<LongList> findLongList(std::string_view bytes, std::size_t minBytes, std::size_t listDepth,
                                     std::size_t maxDepth);

// The ways of looking at the bytes: the fastest this machine runs, or one named (for the tests), which
// find the same.
enum class LongListScan { fastest, bytes, sse2, avx2, avx512 };
bool machineRuns(LongListScan scan);
std::optional<LongList> findLongList(std::string_view bytes, std::size_t minBytes, std::size_t listDepth,
                                     std::size_t maxDepth, LongListScan scan);

} // namespace tarvik::model::detail
