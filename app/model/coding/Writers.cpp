#include "CodingJSON.h"

#include <boost/json/monotonic_resource.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvik::model {

// --- writers -----------------------------------------------------------------------------------------

void ValueWriter::null() {
    *m_slot = nullptr;
}

void ValueWriter::boolean(bool b) {
    *m_slot = b;
}

void ValueWriter::int64(qint64 i) {
    *m_slot = static_cast<std::int64_t>(i);
}

void ValueWriter::number(double d) {
    if (!std::isfinite(d))
        throw EncodingError({}, "Unable to encode " + std::to_string(d) + " directly in JSON.");
    *m_slot = d;
}

void ValueWriter::text(const QString& s) {
    // Most texts are ASCII: those are copied into the slot's string as they are, with no UTF-8 copy
    // of their own made first.
    const QChar* units = s.constData();
    const auto size = static_cast<std::size_t>(s.size());
    std::size_t ascii = 0;
    while (ascii < size && units[ascii].unicode() < 0x80)
        ++ascii;
    if (ascii == size) {
        boost::json::string& out = m_slot->emplace_string();
        out.resize(size);
        char* bytes = out.data();
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(units[i].unicode());
        return;
    }
    const QByteArray bytes = s.toUtf8();
    utf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void ValueWriter::utf8(std::string_view s) {
    m_slot->emplace_string().assign(s);
}

void ValueWriter::setJSON(const boost::json::value& json) {
    *m_slot = json;
}

KeyedWriter ValueWriter::object() {
    return KeyedWriter(m_slot->emplace_object(), *m_options);
}

ArrayWriter ValueWriter::array(std::size_t capacity) {
    auto& a = m_slot->emplace_array();
    a.reserve(capacity);
    return ArrayWriter(a, *m_options);
}

ValueWriter ArrayWriter::append() {
    return ValueWriter(m_array->emplace_back(nullptr), *m_options);
}

namespace {

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// The key as it is written. Records write the same few names over and over: each is converted once
// per thread and kept (the names come from the records' code, so the table stays small; it starts
// again should it ever grow large).
std::string_view writtenKeyOf(std::string_view key, const EncoderOptions& options) {
    if (!options.convertKeys || hasNoUpperCase(key))
        return key;
    thread_local std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> converted;
    if (const auto found = converted.find(key); found != converted.end())
        return found->second;
    if (converted.size() >= 4096)
        converted.clear();
    return converted.emplace(std::string(key), convertToSnakeCase(key)).first->second;
}

} // namespace

ValueWriter KeyedWriter::member(std::string_view key) {
    return ValueWriter((*m_object)[writtenKeyOf(key, *m_options)], *m_options);
}

void KeyedWriter::encodeJSON(std::string_view key, boost::json::value value) {
    (*m_object)[writtenKeyOf(key, *m_options)] = std::move(value);
}

MapWriter::MapWriter(ValueWriter& w)
    : m_object(&w.json().emplace_object())
    , m_options(&w.options()) {}

ValueWriter MapWriter::member(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    return ValueWriter((*m_object)[std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))],
                       *m_options);
}

void Codec<TKDate>::encode(TKDate d, ValueWriter& w) {
    switch (w.options().dates) {
    case DateEncoding::referenceSeconds:
        return w.number(d.secondsSinceReferenceDate);
    case DateEncoding::unixSeconds:
        return w.number(d.unixSeconds());
    case DateEncoding::unixMilliseconds:
        return w.number(d.unixSeconds() * 1000.0);
    case DateEncoding::iso8601:
        return w.text(formatISO8601(d, false));
    }
    w.null();
}

QByteArray JSONEncoder::writeDocument(FunctionRef<void(ValueWriter&)> write) const {
    // The document lives only until it is serialised: its values are taken from one arena, given
    // back at once at the end, without a visit to each of them.
    boost::json::monotonic_resource arena;
    const boost::json::storage_ptr storage(&arena);
    boost::json::value document(storage);
    ValueWriter w(document, m_options);
    write(w);
    return serialize(document);
}

QByteArray JSONEncoder::serialize(const boost::json::value& value) {
    // Written straight into the bytes handed back, which grow as needed: no second copy of a large
    // document.
    boost::json::serializer serializer;
    serializer.reset(&value);
    QByteArray out;
    qsizetype used = 0;
    qsizetype room = 4096;
    while (!serializer.done()) {
        out.resize(used + room);
        const auto part = serializer.read(out.data() + used, static_cast<std::size_t>(room));
        used += static_cast<qsizetype>(part.size());
        room = std::max<qsizetype>(room, used);
    }
    out.truncate(used);
    return out;
}

} // namespace tarvik::model
