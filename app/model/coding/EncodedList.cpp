#include "EncodedList.h"

#include "CodingJSON.h"

#include <boost/json/monotonic_resource.hpp>

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace tarvik::model {

namespace {

void requireSameEncoder(const JSONEncoder& a, const JSONEncoder& b) {
    if (&a != &b)
        throw std::invalid_argument("Encoded JSON is written again only by the encoder that made it.");
}

} // namespace

QByteArrayView EncodedList::at(std::size_t index) const {
    const qsizetype begin = index == 0 ? 0 : m_ends[index - 1];
    return QByteArrayView(m_bytes).sliced(begin, m_ends[index] - begin);
}

void EncodedList::appendEncoded(FunctionRef<void(ValueWriter&)> write) {
    // An element's values come from a small arena on the stack and its text goes straight onto the
    // list's bytes, through a buffer on the stack: most elements allocate nothing of their own.
    alignas(std::max_align_t) unsigned char values[8192];
    boost::json::monotonic_resource arena(values, sizeof values);
    const boost::json::storage_ptr storage(&arena);
    boost::json::value element(storage);
    ValueWriter w(element, m_encoder->options());
    write(w);
    boost::json::serializer serializer;
    serializer.reset(&element);
    char text[4096];
    while (!serializer.done()) {
        const std::string_view part = serializer.read(text, sizeof text);
        m_bytes.append(part.data(), qsizetype(part.size()));
    }
    m_ends.push_back(m_bytes.size());
}

void EncodedList::append(const EncodedList& other, std::size_t index) {
    requireSameEncoder(*m_encoder, *other.m_encoder);
    m_bytes.append(other.at(index));
    m_ends.push_back(m_bytes.size());
}

void EncodedList::writeArray(QByteArray& out) const {
    // Room for the members that follow as well, so that the document is not moved for them.
    const qsizetype size = m_bytes.size() + qsizetype(m_ends.size()) + 2;
    out.reserve(out.size() + size + size / 8);
    out.append('[');
    for (std::size_t i = 0; i < m_ends.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(at(i));
    }
    out.append(']');
}

void ObjectBytesWriter::encode(std::string_view key, const EncodedList& list) {
    requireSameEncoder(*m_encoder, list.encoder());
    writeMember(key, [&] { list.writeArray(m_bytes); });
}

void ObjectBytesWriter::writeKey(std::string_view key) {
    if (m_bytes.size() > 1)
        m_bytes.append(',');
    // The key is written as the encoder's own writer writes it: converted, then escaped as any text.
    const bool asIs = !m_encoder->options().convertKeys || hasNoUpperCase(key);
    const std::string converted = asIs ? std::string() : convertToSnakeCase(key);
    const std::string_view written = asIs ? key : std::string_view(converted);
    m_bytes.append(JSONEncoder::serialize(boost::json::value(boost::json::string_view(written))));
    m_bytes.append(':');
}

QByteArray ObjectBytesWriter::take() {
    m_bytes.append('}');
    return std::move(m_bytes);
}

} // namespace tarvik::model
