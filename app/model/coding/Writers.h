#pragma once

// The writers of a value, a list, an object and a map, each a view of one slot of the value being
// written (see Coding.h, which records include).

#include "CodingOptions.h"
#include "KeyConversion.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <string>
#include <string_view>
#include <type_traits>

namespace tarvik::model {

class KeyedWriter;
class ArrayWriter;

// One slot of the value being written: a member of an object, an element of an array or the whole
// document. Each write replaces what the slot held.
class ValueWriter {
  public:
    ValueWriter(boost::json::value& slot, const EncoderOptions& options)
        : m_slot(&slot)
        , m_options(&options) {}

    const EncoderOptions& options() const { return *m_options; }
    // The slot itself, for code that builds a Boost.JSON value in place.
    boost::json::value& json() { return *m_slot; }

    void null();
    void boolean(bool b);
    void int64(qint64 i);
    void number(double d); // EncodingError for a value with no JSON form (infinity, NaN)
    void text(const QString& s);
    void utf8(std::string_view s);
    void setJSON(const boost::json::value& json);
    KeyedWriter object();                        // the slot becomes an empty object
    ArrayWriter array(std::size_t capacity = 0); // the slot becomes an empty array

  private:
    boost::json::value* m_slot;
    const EncoderOptions* m_options;
};

class ArrayWriter {
  public:
    ArrayWriter(boost::json::array& array, const EncoderOptions& options)
        : m_array(&array)
        , m_options(&options) {}
    // Appends an element (null until written) and gives its slot, good until the next append.
    ValueWriter append();
    template <class T> void append(const T& value) {
        auto slot = append();
        Codec<T>::encode(value, slot);
    }

  private:
    boost::json::array* m_array;
    const EncoderOptions* m_options;
};

class KeyedWriter {
  public:
    KeyedWriter(boost::json::object& object, const EncoderOptions& options)
        : m_object(&object)
        , m_options(&options) {}

    const EncoderOptions& options() const { return *m_options; }
    boost::json::object& json() { return *m_object; }

    // The key as it is written: converted to snake_case when the encoder converts keys.
    std::string writtenKey(std::string_view key) const {
        return m_options->convertKeys ? convertToSnakeCase(key) : std::string(key);
    }
    // The slot of a record key's member (made null when absent), good until the next member is made.
    ValueWriter member(std::string_view key);
    template <class T> void encode(std::string_view key, const T& value);
    void encodeJSON(std::string_view key, boost::json::value value);
    void encodeNull(std::string_view key) { member(key).null(); }

  private:
    boost::json::object* m_object;
    const EncoderOptions* m_options;
};

// A std::optional or the like, whose absence leaves a member out.
template <class T>
concept MaybeAbsent = !std::is_same_v<T, boost::json::value> && requires(const T& t) {
    t.has_value();
    *t;
};

template <class T> void KeyedWriter::encode(std::string_view key, const T& value) {
    if constexpr (MaybeAbsent<T>) {
        if (!value.has_value())
            return;
        auto slot = member(key);
        Codec<typename T::value_type>::encode(*value, slot);
    } else {
        auto slot = member(key);
        Codec<T>::encode(value, slot);
    }
}

// The members of a map, written under their names as they stand.
class MapWriter {
  public:
    explicit MapWriter(ValueWriter& w);
    ValueWriter member(const QString& name); // good until the next member is made

  private:
    boost::json::object* m_object;
    const EncoderOptions* m_options;
};

} // namespace tarvik::model
