#pragma once

#include "model/coding/Coding.h"

#include <QString>

#include <boost/json.hpp>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace tarvik::widgets {

// Reading the raw members that payloads keep as they came (events, pins, sessions, images). Keys
// are looked up the coding layer's way, so "job_id" is found as "jobId". Nothing here fails: a
// member of the wrong kind reads as absent.
class RawFields {
  public:
    explicit RawFields(const boost::json::object& object);
    // Null when `value` is not an object.
    static std::optional<RawFields> of(const boost::json::value& value);

    const boost::json::value* member(std::string_view key) const { return m_reader.findMember(key); }
    // The first of the keys that holds a text that is not blank (bytes that are not UTF-8 read as
    // U+FFFD); empty when none does.
    QString text(std::initializer_list<std::string_view> keys) const;
    // The first of the keys that holds a finite number.
    std::optional<double> number(std::initializer_list<std::string_view> keys) const;
    bool flag(std::string_view key) const;

  private:
    model::KeyedReader m_reader;
};

// A JSON string as text; bytes that are not UTF-8 read as U+FFFD.
QString rawText(const boost::json::string& s);

} // namespace tarvik::widgets
