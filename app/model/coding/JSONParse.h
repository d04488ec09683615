#pragma once

// Bytes parsed into a Boost.JSON document, the one way the coding layer parses when it builds a tree
// of values: a lone surrogate escape reads as U+FFFD, an exponent past any double's range as the fast
// parser reads it, and a zero written with one as zero. (Using the document needs the value type, from
// "CodingJSON.h".)

#include <QByteArray>

#include <boost/json/fwd.hpp>

#include <cstddef>
#include <string_view>

namespace tarvik::model {

// Parses bytes into a JSON document; invalid JSON is a dataCorrupted DecodingError at the top.
boost::json::value parseJSON(std::string_view bytes);
boost::json::value parseJSON(const QByteArray& bytes);

// A decode reads bytes in place, without a copy, when this many allocated bytes follow them: so a
// QByteArray that padForReading made room in (a reply's body, a file read whole). A large document
// then needs no second block its size while it is parsed.
inline constexpr std::size_t kReadPadding = 64;
bool hasReadPadding(const QByteArray& bytes);
void padForReading(QByteArray& bytes);

namespace detail {

// Deep enough for any real cell's free-form values; the parser keeps its own stack, and the bound
// keeps the recursive walks over a document (decoding, copying, freeing) bounded too.
inline constexpr std::size_t kMaxJSONDepth = 256;
// A document nested deeper than that is parsed again with this bound, and its readers then refuse
// every value past kMaxJSONDepth: a cell nested too deep fails alone, like any malformed cell, and
// the document's other values read as ever.
inline constexpr std::size_t kMaxDocumentDepth = 4096;

// parseJSON into `storage`, nested at most `maxDepth` deep.
boost::json::value parseOrFail(std::string_view bytes, const boost::json::storage_ptr& storage,
                               std::size_t maxDepth = kMaxJSONDepth);

// Whether the bytes nest arrays and objects more than `limit` deep (texts skipped; nothing else of
// JSON is checked).
bool nestsDeeperThan(std::string_view bytes, std::size_t limit);

} // namespace detail

} // namespace tarvik::model
