#include "JSONParse.h"

#include "DecodingError.h"
#include "HeldNumbers.h"
#include "PreciseParse.h"
#include "QtArrayInternals.h"

#include <boost/json/monotonic_resource.hpp>

#include <cmath>
#include <optional>
#include <string>

namespace tarvik::model {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of a "\uXXXX" escape starting at `i`, or -1.
int escapedUnit(std::string_view s, std::size_t i) {
    if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u')
        return -1;
    int unit = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const int h = hexDigit(s[k]);
        if (h < 0)
            return -1;
        unit = unit * 16 + h;
    }
    return unit;
}

// The bytes with every unpaired surrogate escape ("\ud800" of a text cut mid-emoji) replaced by the
// escape of U+FFFD, which has the same length; nullopt when there is none.
std::optional<std::string> withLoneSurrogatesReplaced(std::string_view bytes) {
    std::optional<std::string> out;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
            continue;
        }
        if (c != '\\')
            continue;
        const int unit = escapedUnit(bytes, i);
        if (unit < 0) {
            ++i; // a one-character escape
            continue;
        }
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high) {
            const int next = escapedUnit(bytes, i + 6);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                i += 11; // a proper pair
                continue;
            }
        }
        if (high || low) {
            if (!out)
                out.emplace(bytes);
            out->replace(i, 6, "\\ufffd");
        }
        i += 5;
    }
    return out;
}

// The bytes with every exponent of ten or more digits (past any double's range, which the fast
// parser reads as zero or refuses, and which Boost.JSON refuses as an overflow) written as 999 with
// its sign: the number then reads as the fast parser reads it, zero for a zero or a negative
// exponent, and past the double range otherwise, like "1e400". Nullopt when there is none.
std::optional<std::string> withHugeExponentsClipped(std::string_view bytes) {
    std::optional<std::string> out;
    std::size_t copied = 0; // bytes of `bytes` already in `out`
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if ((c != 'e' && c != 'E') || i == 0 ||
            !((bytes[i - 1] >= '0' && bytes[i - 1] <= '9') || bytes[i - 1] == '.'))
            continue;
        std::size_t j = i + 1;
        if (j < bytes.size() && (bytes[j] == '+' || bytes[j] == '-'))
            ++j;
        const std::size_t digitsFrom = j;
        while (j < bytes.size() && bytes[j] == '0')
            ++j;
        const std::size_t significantFrom = j;
        while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9')
            ++j;
        if (j - significantFrom >= 10) {
            if (!out)
                out.emplace();
            out->append(bytes.substr(copied, digitsFrom - copied));
            out->append("999");
            copied = j;
        }
        i = j - 1;
    }
    if (out)
        out->append(bytes.substr(copied));
    return out;
}

boost::json::value parseDocument(std::string_view bytes, boost::system::error_code& ec,
                                 const boost::json::storage_ptr& storage, std::size_t maxDepth) {
    boost::json::parse_options options;
    options.max_depth = maxDepth;
    return detail::parsePrecisely(bytes, ec, storage, options);
}

// The parser reads a zero written with an exponent past the double range ("0e400") as zero times
// infinity, NaN; JSON has no other way to a NaN, and the number is zero.
void zeroForNaN(boost::json::value& json) {
    forEachNumber(json, [](boost::json::value& number) {
        if (number.is_double() && std::isnan(number.get_double()))
            number = std::copysign(0.0, number.get_double());
    });
}

} // namespace

namespace detail {

bool nestsDeeperThan(std::string_view bytes, std::size_t limit) {
    std::size_t depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

boost::json::value parseOrFail(std::string_view bytes, const boost::json::storage_ptr& storage,
                               std::size_t maxDepth) {
    boost::system::error_code ec;
    boost::json::value v = parseDocument(bytes, ec, storage, maxDepth);
    if (ec) {
        // A lone surrogate escape costs only its own character: it reads as U+FFFD. The parser reports
        // one before a closing quote as a plain syntax error, so any failure looks for them.
        // Both readers read every number alike: an exponent Boost.JSON cannot hold is written as one
        // that gives the fast parser's reading.
        auto mended = withLoneSurrogatesReplaced(bytes);
        if (auto clipped = withHugeExponentsClipped(mended ? std::string_view(*mended) : bytes))
            mended = std::move(clipped);
        if (mended) {
            ec = {};
            v = parseDocument(*mended, ec, storage, maxDepth);
        }
    }
    if (ec)
        throw DecodingError(DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON.");
    zeroForNaN(v);
    return v;
}

} // namespace detail

boost::json::value parseJSON(std::string_view bytes) {
    // One arena per document: parsing allocates from it and the whole document is released at once.
    // Values copied out of a document for keeping (raw JSON, untyped values) move to the default
    // storage, so no record keeps a document's arena alive.
    return detail::parseOrFail(bytes, boost::json::make_shared_resource<boost::json::monotonic_resource>());
}

boost::json::value parseJSON(const QByteArray& bytes) {
    return parseJSON(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool hasReadPadding(const QByteArray& bytes) {
    return detail::roomBehind(bytes) >= static_cast<qsizetype>(kReadPadding);
}

void padForReading(QByteArray& bytes) {
    if (!hasReadPadding(bytes))
        bytes.reserve(bytes.size() + static_cast<qsizetype>(kReadPadding));
}

} // namespace tarvik::model
