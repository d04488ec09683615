#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tarvik::model {

// The one base of errors a user sees: its description is the text meant for the user. Every
// layer's errors that reach a screen derive from it; what() is the description in UTF-8.
class DescribedError : public std::exception {
  public:
    virtual QString errorDescription() const = 0;
    const char* what() const noexcept override;

  private:
    mutable QByteArray m_what;
};

// A described error that is only its text ("Invalid response from server").
class UserFacingError : public DescribedError {
  public:
    explicit UserFacingError(QString description)
        : m_description(std::move(description)) {}
    QString errorDescription() const override { return m_description; }
    const QString& description() const { return m_description; }

  private:
    QString m_description;
};

} // namespace tarvik::model
