/*
 * Turns tool records and thrown failures into the plain values that are passed on: a manifest, an
 * error word, a readable text or a JSON object. A ToolError holds its kind, one text and the
 * seconds, and builds its message from them on demand. errorDescription() uses that message when
 * it sorts a caught exception by its type.
 */
#include "device/tools/ToolRecords.h"

#include "model/coding/DecodingError.h"
#include "model/core/DescribedError.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

ProviderManifest ProviderManifest::of(const ToolProvider& provider) {
    ProviderManifest manifest{provider.type, provider.displayName, provider.icon, {}};
    manifest.tools.reserve(provider.tools.size());
    // A time-out of 90.7 seconds is listed as 90, and 0.5 as 0.
    for (const Tool& tool : provider.tools)
        manifest.tools.push_back({tool.name, static_cast<qint64>(std::trunc(tool.timeout))});
    return manifest;
}

QString wholeSecondsText(double seconds) {
    return QString::number(static_cast<qint64>(std::trunc(seconds)));
}

QString ToolError::errorType() const {
    switch (m_kind) {
    case Kind::unknownTool:
        return u"unknown_tool"_s;
    case Kind::timeout:
        return u"timeout"_s;
    case Kind::permissionDenied:
        return u"permission"_s;
    case Kind::notFound:
        return u"not_found"_s;
    case Kind::invalidInput:
        return u"invalid_input"_s;
    case Kind::internal:
        break;
    }
    return u"internal"_s;
}

QString ToolError::message() const {
    switch (m_kind) {
    case Kind::unknownTool:
        return u"Unknown tool: "_s + m_text;
    case Kind::timeout:
        return u"Tool '"_s + m_text + u"' timed out after "_s + wholeSecondsText(m_seconds) + u"s"_s;
    default:
        return m_text;
    }
}

// The returned pointer must outlive the call, so the UTF-8 bytes are kept in the mutable m_what; a
// later what() on the same object replaces them.
const char* ToolError::what() const noexcept {
    m_what = message().toUtf8();
    return m_what.constData();
}

// Rethrows to recover the type, so `error` must not be null. ToolError has to be caught before
// std::exception, its base, which would match it too.
QString errorDescription(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ToolError& e) {
        return e.message();
    } catch (const model::DescribedError& e) {
        return e.errorDescription();
    } catch (const model::DecodingError& e) {
        return QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}

namespace detail {

// A value of 5 becomes {"result": 5}; null and arrays are wrapped the same way.
JSONObject objectResult(boost::json::value value) {
    if (value.is_object())
        return std::move(value.get_object());
    JSONObject wrapped;
    wrapped["result"] = std::move(value);
    return wrapped;
}

} // namespace detail

} // namespace tarvik::device
