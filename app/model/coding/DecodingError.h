#pragma once

#include <QString>

#include <exception>
#include <string>
#include <vector>

namespace tarvik::model {

// The one error type of every failed read. `codingPath` names the keys and list indexes from the
// top of the document to the failing value ("scenes", "3", "widgetData").
class DecodingError : public std::exception {
  public:
    enum class Kind {
        keyNotFound,   // a required key is missing
        valueNotFound, // a required value is null
        typeMismatch,  // the value has the wrong JSON kind
        dataCorrupted, // the value has the right kind but cannot be used (invalid JSON, date, enum text)
    };

    DecodingError(Kind kind, std::vector<std::string> codingPath, std::string description);

    Kind kind() const { return m_kind; }
    const std::vector<std::string>& codingPath() const { return m_path; }
    // The bare description ("Invalid date: 2025-03-04").
    const std::string& description() const { return m_description; }
    QString descriptionText() const { return QString::fromStdString(m_description); }
    // The path joined with "." ("scenes.3.widgetData"); empty at the top.
    std::string pathText() const;
    // Description with the path, for logs.
    const char* what() const noexcept override { return m_what.c_str(); }
    // A value nested past the readers' bound: the bytes are JSON, only too deep to read.
    bool isNestedTooDeeply() const {
        return m_kind == Kind::dataCorrupted && m_description == kNestedTooDeeply;
    }

    static constexpr const char* kNestedTooDeeply = "The value is nested too deeply.";

  private:
    Kind m_kind;
    std::vector<std::string> m_path;
    std::string m_description;
    std::string m_what;
};

// A value that has no JSON form (a non-finite number).
class EncodingError : public std::exception {
  public:
    EncodingError(std::vector<std::string> codingPath, std::string description);
    const std::vector<std::string>& codingPath() const { return m_path; }
    const std::string& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

  private:
    std::vector<std::string> m_path;
    std::string m_description;
    std::string m_what;
};

} // namespace tarvik::model
