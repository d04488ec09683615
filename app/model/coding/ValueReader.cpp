/*
 * Reads one value of a document as the C++ type the caller asks for, from one of two forms: with
 * m_tape set, m_value points at a tape word; without it, at a parsed Boost.JSON value. The typed
 * readers check the kind first, then fetch the payload through whichever form is present.
 * Containers are handed on to KeyedReader or ArrayReader along with the options and the path node.
 * A failure leaves as a DecodingError carrying the path to the value, and limits on depth are
 * measured from that same node.
 */
#include "CodingJSON.h"
#include "JSONTape.h"
#include "ReadingSupport.h"

#include <cmath>
#include <limits>

namespace tarvik::model {

using namespace reading;

// Parent links lead from the value outwards, so the parts are gathered innermost first and
// reversed on return: key "b" in element 2 of "a" is gathered as b, 2, a and returned as a, 2, b.
// Nodes of another type add nothing. The strings are copies, so the path outlives the nodes.
std::vector<std::string> PathNode::toPath() const {
    std::vector<std::string> out;
    for (const PathNode* n = this; n; n = n->parent) {
        if (n->type == Type::key)
            out.emplace_back(n->key);
        else if (n->type == Type::index)
            out.push_back(std::to_string(n->index));
    }
    return {out.rbegin(), out.rend()};
}

// --- ValueReader -------------------------------------------------------------------------------------

void ValueReader::fail(DecodingError::Kind kind, std::string description) const {
    // The path is built only here, on failure, so a successful read pays nothing for it.
    throw DecodingError(kind, codingPath(), std::move(description));
}

void ValueReader::typeMismatch(std::string_view expected) const {
    // A null gets a kind of its own, so that whoever catches the error can tell an empty value
    // from one of the wrong type.
    if (isNull())
        fail(DecodingError::Kind::valueNotFound,
             "Expected " + std::string(expected) + " but found null instead.");
    fail(DecodingError::Kind::typeMismatch,
         "Expected to decode " + std::string(expected) + " but found " +
             (m_tape ? kindName(tapeKind(m_value)) : kindName(boostValue())) + " instead.");
}

// These checks cast m_value without looking at m_tape, so they hold only for a reader without a
// tape. They are defined here because the header has only a forward declaration of
// boost::json::value.
bool ValueReader::parsedIsNull() const {
    return boostValue().is_null();
}
bool ValueReader::parsedIsString() const {
    return boostValue().is_string();
}
bool ValueReader::parsedIsNumber() const {
    return boostValue().is_number();
}
bool ValueReader::parsedIsBool() const {
    return boostValue().is_bool();
}
bool ValueReader::parsedIsObject() const {
    return boostValue().is_object();
}
bool ValueReader::parsedIsArray() const {
    return boostValue().is_array();
}

// A maxDepth of 0 means no limit, and the constructors test for that before they call this. A
// value exactly at maxDepth passes.
void ValueReader::checkDepth() const {
    if (depthOf(m_node) > m_options->maxDepth)
        fail(DecodingError::Kind::dataCorrupted, DecodingError::kNestedTooDeeply);
}

std::size_t ValueReader::depthLeft() const {
    return depthLeftAt(*m_options, m_node);
}

const boost::json::value& ValueReader::copiedJSON() const {
    return m_tape->copy(tapeWord(m_value), depthLeft());
}

boost::json::value ValueReader::keptJSON() const {
    if (m_tape)
        return m_tape->toJSON(tapeWord(m_value), depthLeft());
    // The tape is given the depth that is left as it builds its tree, but the copy below takes no
    // limit, so the parsed value is measured first.
    requireDepthAtMost(boostValue(), depthLeft(), m_node);
    return model::keptJSON(boostValue());
}

std::optional<QByteArray> ValueReader::packedBytes() const {
    if (!m_tape)
        return std::nullopt;
    const auto* w = tapeWord(m_value);
    switch (tapeKind(m_value)) {
    case '"': {
        // packedUtf8 takes a list of parts: this local optional serves as a list of one.
        const std::optional<std::string_view> text = m_tape->text(w);
        return m_tape->packedUtf8(std::span(&text, 1));
    }
    case '[':
    case '{':
        return m_tape->packedJSON(w, depthLeft());
    default:
        return std::nullopt;
    }
}

// The constructor checked only how deep the value itself lies. The caller receives the whole tree
// and may walk it without further readers, so what nests below is measured here, on each call.
const boost::json::value& ValueReader::boundedJSON() const {
    requireDepthAtMost(boostValue(), depthLeft(), m_node);
    return boostValue();
}

KeyedReader ValueReader::object() const {
    if (!isObject())
        typeMismatch("an object");
    return KeyedReader(m_value, m_tape, *m_options, m_node);
}

ArrayReader ValueReader::array() const {
    if (!isArray())
        typeMismatch("an array");
    if (m_tape)
        return ArrayReader(m_value, m_tape, *m_options, m_node);
    return ArrayReader(boostValue().get_array(), *m_options, m_node);
}

bool ValueReader::boolean() const {
    if (!isBool())
        typeMismatch("Bool");
    // The kind is already known to be t or f, so one comparison decides.
    return m_tape ? tapeKind(m_value) == 't' : boostValue().get_bool();
}

namespace {

enum class NumberKind { none, int64, uint64, floating };

// Brings both forms down to one set of kinds, so that int64 and number switch once. A value that
// is no number gives none, which they turn into a type mismatch.
NumberKind numberKind(const void* value, const detail::JSONTape* tape) {
    if (tape) {
        switch (tapeKind(value)) {
        case 'l':
            return NumberKind::int64;
        case 'u':
            return NumberKind::uint64;
        case 'd':
            return NumberKind::floating;
        default:
            return NumberKind::none;
        }
    }
    switch (boostValue(value).kind()) {
    case boost::json::kind::int64:
        return NumberKind::int64;
    case boost::json::kind::uint64:
        return NumberKind::uint64;
    case boost::json::kind::double_:
        return NumberKind::floating;
    default:
        return NumberKind::none;
    }
}

} // namespace

qint64 ValueReader::int64() const {
    switch (numberKind(m_value, m_tape)) {
    case NumberKind::int64:
        return m_tape ? JSONTape::int64(tapeWord(m_value)) : boostValue().get_int64();
    case NumberKind::uint64: {
        const auto u = m_tape ? JSONTape::uint64(tapeWord(m_value)) : boostValue().get_uint64();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail(DecodingError::Kind::dataCorrupted,
                 "Parsed JSON number <" + std::to_string(u) + "> does not fit in Int64.");
        return static_cast<qint64>(u);
    }
    // A double is accepted when it holds a whole number: 3.0 reads as 3, while 2.5 fails. The
    // range must be tested before the cast, since converting a double outside the range of the
    // integer is undefined behaviour.
    case NumberKind::floating: {
        const double d = m_tape ? JSONTape::number(tapeWord(m_value)) : boostValue().get_double();
        // ±2^63 are exactly representable: 2^63 is the first value past the range, and -2^63 as a
        // double is what every integer text just below the range ("-9223372036854775809") rounds to,
        // while the smallest int64 written as an integer never arrives as a double.
        if (!std::isfinite(d) || std::trunc(d) != d || d <= -9223372036854775808.0 ||
            d >= 9223372036854775808.0)
            fail(DecodingError::Kind::dataCorrupted,
                 "Parsed JSON number <" + doubleText(d) + "> does not fit in Int64.");
        return static_cast<qint64>(d);
    }
    case NumberKind::none:
        break;
    }
    typeMismatch("Int64");
}

// Narrows what int64 accepts, so 7.0 reads as 7 here too. 2147483648 fails with the message below,
// but a number past 64 bits fails earlier with the one for Int64.
int ValueReader::int32() const {
    const qint64 v = int64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        fail(DecodingError::Kind::dataCorrupted,
             "Parsed JSON number <" + std::to_string(v) + "> does not fit in Int.");
    return static_cast<int>(v);
}

// Integers past 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
double ValueReader::number() const {
    switch (numberKind(m_value, m_tape)) {
    case NumberKind::int64:
        return static_cast<double>(m_tape ? JSONTape::int64(tapeWord(m_value)) : boostValue().get_int64());
    case NumberKind::uint64:
        return static_cast<double>(m_tape ? JSONTape::uint64(tapeWord(m_value)) : boostValue().get_uint64());
    case NumberKind::floating: {
        // A number past the double range ("1e400") parses as infinity: not a number a record can keep
        // or write back.
        const double d = m_tape ? JSONTape::number(tapeWord(m_value)) : boostValue().get_double();
        if (!std::isfinite(d))
            fail(DecodingError::Kind::dataCorrupted,
                 "Parsed JSON number <" + doubleText(d) + "> does not fit in Double.");
        return d;
    }
    case NumberKind::none:
        break;
    }
    typeMismatch("Double");
}

std::string_view ValueReader::utf8() const {
    if (!isString())
        typeMismatch("String");
    if (m_tape)
        return m_tape->text(tapeWord(m_value));
    // The view points into the parsed string and copies nothing, so it must not outlive that
    // value.
    const auto& s = boostValue().get_string();
    return {s.data(), s.size()};
}

QString ValueReader::text() const {
    return textOf(m_tape, utf8());
}

TKDate decodeFlexibleDate(const ValueReader& v) {
    if (v.isString()) {
        const std::string_view utf8 = v.utf8();
        // A text past 64 bytes is no date here, as it never was.
        if (utf8.size() <= 64)
            if (auto d = parseISO8601Flexible(utf8))
                return *d;
        // Reached by texts that do not parse and by those over the length limit alike.
        v.fail(DecodingError::Kind::dataCorrupted, "Invalid date: " + std::string(utf8));
    }
    if (v.isNumber())
        return TKDate::fromReference(v.number());
    // A null ends here too, as dataCorrupted and not the valueNotFound that typeMismatch would
    // give.
    v.fail(DecodingError::Kind::dataCorrupted, "Expected ISO 8601 string or Double for Date");
}

TKDate ValueReader::date() const {
    switch (m_options->dates) {
    case DateDecoding::flexible:
        return decodeFlexibleDate(*this);
    case DateDecoding::referenceSeconds:
        return TKDate::fromReference(number());
    case DateDecoding::unixSeconds:
        return TKDate::fromUnix(number());
    case DateDecoding::unixMilliseconds:
        // Dividing by a double keeps the fraction: 1500 becomes 1.5 seconds.
        return TKDate::fromUnix(number() / 1000.0);
    case DateDecoding::iso8601: {
        const QString t = text();
        if (auto d = parseISO8601(t, false))
            return *d;
        fail(DecodingError::Kind::dataCorrupted, "Expected date string to be ISO8601-formatted.");
    }
    }
    // Each case above returns or throws, so only a value outside the enumeration gets here.
    fail(DecodingError::Kind::dataCorrupted, "Unknown date rule");
}

boost::json::value keptJSON(const boost::json::value& json) {
    // The empty storage pointer selects the default memory resource, so the copy does not depend
    // on the one the source was allocated from.
    boost::json::value copy(json, {});
    // Numbers are replaced in place and lists keep their length: [1, 1e400] becomes [1, null].
    forEachNumber(copy, [](boost::json::value& number) {
        if (number.is_double() && !std::isfinite(number.get_double()))
            number = nullptr;
    });
    return copy;
}

// Takes keptJSON and not json(), whose result for a tape lasts only until the decode ends, while a
// record keeps its value longer.
boost::json::value Codec<boost::json::value>::decode(const ValueReader& v) {
    return v.keptJSON();
}

} // namespace tarvik::model
