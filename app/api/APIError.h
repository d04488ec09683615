#pragma once

#include "model/core/DescribedError.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace tarvik::api {

// The base of errors a screen shows (defined with the records, so every layer shares it).
using DescribedError = model::DescribedError;

// A transfer that did not give an answer: no connection, a time-out, a TLS failure, or a cancel by
// the caller. Requests pass it on unchanged; the cancel is kept apart from the time-out because later
// code drops cancelled work silently but reports a time-out.
class TransferError final : public DescribedError {
  public:
    enum class Kind {
        cancelled, // the caller cancelled the call
        timedOut,  // no progress within the request's time-out, or the total limit passed
        failed,    // any other failure of the transport (connection, DNS, TLS, protocol)
    };

    TransferError(Kind kind, QNetworkReply::NetworkError code, QString description);

    Kind kind() const { return m_kind; }
    QNetworkReply::NetworkError code() const { return m_code; }
    QString errorDescription() const override { return m_description; }

  private:
    Kind m_kind;
    QNetworkReply::NetworkError m_code;
    QString m_description;
};

// The error type of the API client.
class APIError final : public DescribedError {
  public:
    enum class Kind { networkError, serverError, invalidURL, invalidResponse, unauthorized };

    static APIError networkError(QString underlyingDescription);
    static APIError serverError(QString message);
    static APIError invalidURL() { return APIError(Kind::invalidURL, {}); }
    static APIError invalidResponse() { return APIError(Kind::invalidResponse, {}); }
    static APIError unauthorized() { return APIError(Kind::unauthorized, {}); }

    Kind kind() const { return m_kind; }
    // The server's or the call's text of a serverError; the underlying description of a networkError.
    const QString& message() const { return m_message; }
    QString errorDescription() const override;

    bool operator==(const APIError& other) const {
        return m_kind == other.m_kind && m_message == other.m_message;
    }

  private:
    APIError(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message)) {}
    Kind m_kind;
    QString m_message;
};

// The server refused a world, scene or member call. The reason comes from `refusalMessage`.
class Refusal final : public DescribedError {
  public:
    explicit Refusal(QString reason)
        : m_reason(std::move(reason)) {}
    // The refusal of a reply: its "error" text, or "The server refused (status N).".
    static Refusal of(const QByteArray& body, int status);

    const QString& reason() const { return m_reason; }
    QString errorDescription() const override { return m_reason; }

  private:
    QString m_reason;
};

// A failed scene settings call: the status (0 when the answer was not HTTP) and the server's text.
class SettingsCallError final : public DescribedError {
  public:
    SettingsCallError(qint64 status, QString message)
        : m_status(status)
        , m_message(std::move(message)) {}

    qint64 status() const { return m_status; }
    const QString& message() const { return m_message; }
    QString errorDescription() const override { return m_message; }

  private:
    qint64 m_status;
    QString m_message;
};

// The description of any failure a call can throw, for logs and screens: the user-facing text of our
// own errors, "Network error: " and the transport's text for a transfer that gave no answer, the
// description of a decoding error, what() of anything else.
QString describeError(const std::exception& error);
QString describeError(const std::exception_ptr& error);
// The failure written out for a log line as its case and payload ("serverError(\"Down\")",
// "unauthorized", "timedOut(5, \"...\")"), where describeError gives the text a person reads.
QString errorCaseText(const std::exception_ptr& error);
// Whether a failure is the caller's own cancel of a transfer (dropped silently, unlike a time-out).
bool isCancellation(const std::exception_ptr& error);

} // namespace tarvik::api
