#pragma once

// The one JSON coding layer of the application. Every record reads and writes through it.
//
// Reading: a record declares `static T decode(const KeyedReader&)` (read from a JSON object) or
// `static T decode(const ValueReader&)` (read from any value). Keys are looked up by their record
// spelling; with key conversion on, a JSON member matches when its snake_case → camelCase conversion
// equals the record key's conversion, or when it equals the record key exactly, so "is_archived",
// "isArchived" and a record key "is_infrastructure" all find their members. Members of maps are data
// and are never converted.
//   required: `r.decode<QString>("id")`           missing → keyNotFound, null → valueNotFound
//   optional: `r.decode<std::optional<T>>("x")`    missing or null → nullopt; wrong kind → typeMismatch
//   lenient:  `r.lenient<T>("x")`                  any failure → nullopt
//
// Writing: a record declares `void encode(KeyedWriter&) const` (an object) or
// `void encode(ValueWriter&) const` (any value). `w.encode("externalId", v)` writes "external_id" with
// conversion on; absent optionals are left out, never written as null.
//
// Readers are cheap views over a parsed document: keep none beyond the reader it came from. Writers
// are views of one slot of the value being written: write through one at a time, in order.
//
// This header names Boost.JSON's types but does not define them: code that builds or looks into
// `boost::json` values itself includes "CodingJSON.h".

#include "Codecs.h"
#include "CodingOptions.h"
#include "FunctionRef.h"
#include "JSONParse.h"
#include "JoinedUtf8.h"
#include "Writers.h"

#include <QByteArray>

#include <boost/json/fwd.hpp>

#include <optional>
#include <string_view>

namespace tarvik::model {

// --- the decoder and encoder ---------------------------------------------------------------------------

class JSONDecoder {
  public:
    explicit JSONDecoder(DecoderOptions options = {})
        : m_options(options) {}
    const DecoderOptions& options() const { return m_options; }

    template <class T> T decode(const boost::json::value& document) const {
        return Codec<T>::decode(ValueReader(document, m_options, PathNode{}));
    }
    // Parses into a document of its own, released at once after the read; invalid JSON fails as
    // parseJSON does. Nothing decoded keeps a value of the document. The records read a flat tape of
    // the bytes made by a fast parser, with no tree of values built first; bytes that parser refuses
    // (numbers past the double or 64-bit range, lone surrogate escapes, invalid JSON) are read from a
    // parsed document as by parseJSON, so every document reads alike either way.
    template <class T> T decode(std::string_view bytes) const { return decodeBytes<T>(bytes, false); }
    template <class T> T decode(const QByteArray& bytes) const {
        return decodeBytes<T>(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                              hasReadPadding(bytes));
    }

  private:
    template <class T> T decodeBytes(std::string_view bytes, bool padded) const {
        std::optional<T> out;
        readDocument(bytes, padded, [&](const ValueReader& root) { out.emplace(Codec<T>::decode(root)); });
        return std::move(*out);
    }
    void readDocument(std::string_view bytes, bool padded, FunctionRef<void(const ValueReader&)> read) const;
    DecoderOptions m_options;
};

class JSONEncoder {
  public:
    explicit JSONEncoder(EncoderOptions options = {})
        : m_options(options) {}
    const EncoderOptions& options() const { return m_options; }

    // The value as a Boost.JSON document (using it needs the value type, from "CodingJSON.h").
    template <class T, class Document = boost::json::value> Document encodeValue(const T& value) const {
        Document out;
        ValueWriter w(out, m_options);
        Codec<T>::encode(value, w);
        return out;
    }
    // Compact UTF-8 JSON.
    template <class T> QByteArray encode(const T& value) const {
        return writeDocument([&](ValueWriter& w) { Codec<T>::encode(value, w); });
    }
    static QByteArray serialize(const boost::json::value& value);

  private:
    QByteArray writeDocument(FunctionRef<void(ValueWriter&)> write) const;
    EncoderOptions m_options;
};

// The shared decoder: snake_case keys converted, dates by the flexible rule. Made once, shared by
// every thread; its settings never change. `apiJSONDecoder` is its other name.
const JSONDecoder& sharedJSONDecoder();
inline const JSONDecoder& apiJSONDecoder() {
    return sharedJSONDecoder();
}
// The shared encoder: keys converted to snake_case, dates as seconds since 2001.
const JSONEncoder& sharedJSONEncoder();
inline const JSONEncoder& apiJSONEncoder() {
    return sharedJSONEncoder();
}
// Keys as written, flexible dates: for records read with their own keys.
const JSONDecoder& plainJSONDecoder();
// Keys as written: the request writer (a fresh one per request is equivalent; it holds no state).
const JSONEncoder& plainJSONEncoder();

// The flexible date rule on its own: ISO text (fraction first) or seconds since 2001.
TKDate decodeFlexibleDate(const ValueReader& v);

} // namespace tarvik::model
