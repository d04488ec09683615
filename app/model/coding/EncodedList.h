#pragma once

// Values encoded once and written again as they stand. A long list that goes into more than one
// document (the same cells in two files) is encoded element by element into an EncodedList; a record
// that holds one is written member by member by an ObjectBytesWriter, which puts the list's bytes in
// place. The document's bytes are those the encoder gives the whole record at once.

#include "Coding.h"
#include "Record.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace tarvik::model {

// The elements of a list, each kept as the compact JSON its encoder made of it. Copying one shares
// its bytes.
class EncodedList {
  public:
    // Encoded by the shared encoder unless another is given.
    EncodedList()
        : EncodedList(sharedJSONEncoder()) {}
    explicit EncodedList(const JSONEncoder& encoder)
        : m_encoder(&encoder) {}

    const JSONEncoder& encoder() const { return *m_encoder; }
    std::size_t size() const { return m_ends.size(); }
    QByteArrayView at(std::size_t index) const;
    void reserve(std::size_t count) { m_ends.reserve(count); }

    // Encodes the value and appends it; nothing is appended when it cannot be encoded (EncodingError).
    template <class T> void encode(const T& value) {
        appendEncoded([&](ValueWriter& w) { Codec<T>::encode(value, w); });
    }
    // Appends an element of another list as it was encoded there; the lists' encoders must be the
    // same (std::invalid_argument otherwise).
    void append(const EncodedList& other, std::size_t index);

    // The list as a JSON array, appended to `out`.
    void writeArray(QByteArray& out) const;

  private:
    void appendEncoded(FunctionRef<void(ValueWriter&)> write);

    const JSONEncoder* m_encoder;
    QByteArray m_bytes;
    std::vector<qsizetype> m_ends; // where each element ends in m_bytes
};

// A JSON object written straight to bytes, one member after the other, as the encoder would write the
// whole object: the same keys (converted as it converts them), the same order and the same bytes.
// Absent optionals are left out. Each key is written once: the writer keeps no table of them.
class ObjectBytesWriter {
  public:
    explicit ObjectBytesWriter(const JSONEncoder& encoder)
        : m_encoder(&encoder) {}

    template <class T> void encode(std::string_view key, const T& value) {
        if constexpr (MaybeAbsent<T>) {
            if (!value.has_value())
                return;
            writeMember(key, [&] { m_bytes.append(m_encoder->encode<typename T::value_type>(*value)); });
        } else {
            writeMember(key, [&] { m_bytes.append(m_encoder->encode(value)); });
        }
    }
    // The list's bytes as they stand; its encoder must be this writer's (std::invalid_argument
    // otherwise).
    void encode(std::string_view key, const EncodedList& list);

    // The object's bytes; the writer is done.
    QByteArray take();

  private:
    template <class Write> void writeMember(std::string_view key, const Write& write) {
        writeKey(key);
        write();
    }
    void writeKey(std::string_view key);

    const JSONEncoder* m_encoder;
    QByteArray m_bytes = QByteArray(1, '{');
};

// A record of listed fields (TK_RECORD_CODING, with no write steps of its own) as compact JSON,
// written by an ObjectBytesWriter: its fields in list order, as encodeRecord writes them.
template <class T> QByteArray encodeRecordBytes(const JSONEncoder& encoder, const T& record) {
    static_assert(!HasAfterEncode<T>,
                  "a record with write steps of its own is written through a KeyedWriter");
    ObjectBytesWriter w(encoder);
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    if constexpr (std::decay_t<decltype(f)>::direction != FieldDirection::readOnly)
                        w.encode(f.key, record.*(f.member));
                }(),
                ...);
        },
        T::tkFieldList());
    return w.take();
}

} // namespace tarvik::model
