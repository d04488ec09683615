#pragma once

// The reader of one value of a document, whatever its kind (see Coding.h, which records include).

#include "CodingOptions.h"
#include "DecodingError.h"
#include "TKDate.h"

#include <QByteArray>
#include <QString>

#include <boost/json/fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::model {

class KeyedReader;
class ArrayReader;
class JSONDecoder;
namespace detail {
class JSONTape;
}

class ValueReader {
  public:
    ValueReader(const boost::json::value& value, const DecoderOptions& options, PathNode node)
        : m_value(&value)
        , m_options(&options)
        , m_node(node) {
        if (options.maxDepth)
            checkDepth();
    }

    // The value as a Boost.JSON value: the parsed value itself, or, for a value read straight from the
    // bytes, a copy made on the first call and held until the decode ends.
    const boost::json::value& json() const {
        return m_tape                ? copiedJSON()
               : m_options->maxDepth ? boundedJSON()
                                     : *static_cast<const boost::json::value*>(m_value);
    }
    // A copy of the value for keeping, in the default storage; numbers past the double range, which
    // have no JSON form, become null at any depth.
    boost::json::value keptJSON() const;
    // For a value read straight from the bytes, as AnyCodable keeps a text, a list or a map without a
    // tree of its own: a text's UTF-8, or a list's or map's compact JSON in the held form (see
    // JSONTape::packedJSON), in a large document packed in the blocks its texts share. None for a value
    // of the parsed form, another kind, or a map that gives a name twice.
    std::optional<QByteArray> packedBytes() const;
    const DecoderOptions& options() const { return *m_options; }
    const PathNode& node() const { return m_node; }
    std::vector<std::string> codingPath() const { return m_node.toPath(); }

    bool isNull() const { return m_tape ? wordKind() == 'n' : parsedIsNull(); }
    bool isString() const { return m_tape ? wordKind() == '"' : parsedIsString(); }
    bool isNumber() const {
        if (!m_tape)
            return parsedIsNumber();
        const char k = wordKind();
        return k == 'l' || k == 'u' || k == 'd';
    }
    bool isBool() const {
        if (!m_tape)
            return parsedIsBool();
        const char k = wordKind();
        return k == 't' || k == 'f';
    }
    bool isObject() const { return m_tape ? wordKind() == '{' : parsedIsObject(); }
    bool isArray() const { return m_tape ? wordKind() == '[' : parsedIsArray(); }

    template <class T> T decode() const { return Codec<T>::decode(*this); }
    // A failed try leaves nothing behind: the reader is unchanged and can be tried again.
    template <class T> std::optional<T> tryDecode() const {
        try {
            return Codec<T>::decode(*this);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }

    KeyedReader object() const;
    ArrayReader array() const;

    bool boolean() const;
    qint64 int64() const;
    int int32() const;
    double number() const;
    QString text() const;
    std::string_view utf8() const;
    TKDate date() const;

    [[noreturn]] void fail(DecodingError::Kind kind, std::string description) const;
    [[noreturn]] void typeMismatch(std::string_view expected) const;

  private:
    friend class KeyedReader;
    friend class ArrayReader;
    friend class JSONDecoder;
    ValueReader(const void* value, const detail::JSONTape* tape, const DecoderOptions& options, PathNode node)
        : m_value(value)
        , m_tape(tape)
        , m_options(&options)
        , m_node(node) {
        if (options.maxDepth)
            checkDepth();
    }
    // Throws when the value lies deeper than the options' maxDepth.
    void checkDepth() const;
    // How many levels the value's own members may nest below it: unbounded but for a deep document.
    std::size_t depthLeft() const;
    const boost::json::value& copiedJSON() const;
    // The parsed value, once it is known to lie within the options' maxDepth.
    const boost::json::value& boundedJSON() const;
    const boost::json::value& boostValue() const { return *static_cast<const boost::json::value*>(m_value); }
    // The kind of the tape's word (see JSONTape), with a tape.
    char wordKind() const { return static_cast<char>(*static_cast<const std::uint64_t*>(m_value) >> 56); }
    // The kind checks of a parsed value.
    bool parsedIsNull() const;
    bool parsedIsString() const;
    bool parsedIsNumber() const;
    bool parsedIsBool() const;
    bool parsedIsObject() const;
    bool parsedIsArray() const;

    // A Boost.JSON value, or with a tape the tape's word that starts the value.
    const void* m_value;
    const detail::JSONTape* m_tape = nullptr;
    const DecoderOptions* m_options;
    PathNode m_node;
};

} // namespace tarvik::model
