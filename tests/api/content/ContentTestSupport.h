#pragma once

#include "../APITestSupport.h"

#include "model/coding/DecodingError.h"

#include <boost/json.hpp>

#include <functional>
#include <string>

namespace tarvik::api::test {

namespace json = boost::json;

// What a finished call gave: a value, or an error of one of the client's kinds.
struct Failure {
    enum class Kind { none, api, decoding, transfer, other } kind = Kind::none;
    APIError::Kind apiKind = APIError::Kind::invalidResponse;
    QString message; // the server error's text

    static Failure of(const std::exception_ptr& error) {
        Failure f;
        if (!error)
            return f;
        try {
            std::rethrow_exception(error);
        } catch (const APIError& e) {
            f.kind = Kind::api;
            f.apiKind = e.kind();
            f.message = e.message();
        } catch (const model::DecodingError&) {
            f.kind = Kind::decoding;
        } catch (const TransferError& e) {
            f.kind = Kind::transfer;
            f.message = e.errorDescription();
        } catch (...) {
            f.kind = Kind::other;
        }
        return f;
    }
    bool isServerError(const QString& text) const {
        return kind == Kind::api && apiKind == APIError::Kind::serverError && message == text;
    }
    bool is(APIError::Kind k) const { return kind == Kind::api && apiKind == k; }
};

// One answer of the server and what the call is expected to make of it.
struct StatusCase {
    int status;
    std::string body; // raw bytes; empty for no body
    // The expected outcome: nullopt = success; otherwise a kind and, for serverError, the text.
    std::optional<Failure::Kind> failure;
    APIError::Kind apiKind = APIError::Kind::invalidResponse;
    QString message = {};
};

inline StatusCase ok(int status, std::string body) {
    return {status, std::move(body), std::nullopt};
}
inline StatusCase invalid(int status, std::string body = {}) {
    return {status, std::move(body), Failure::Kind::api, APIError::Kind::invalidResponse};
}
inline StatusCase serverError(int status, std::string body, QString message) {
    return {status, std::move(body), Failure::Kind::api, APIError::Kind::serverError, std::move(message)};
}
inline StatusCase undecodable(int status, std::string body) {
    return {status, std::move(body), Failure::Kind::decoding};
}

class ContentCallsTest : public APIServiceFixture {
  protected:
    // Every request to `pattern` gets this answer.
    void serve(const QByteArray& method, const QString& pattern, Response response) {
        server.route(method, pattern, [response](const Request&) { return response; });
    }
    void serve(const QByteArray& method, const QString& pattern, int status, const std::string& body) {
        serve(method, pattern,
              body.empty() ? Response::empty(status)
                           : Response::bytes(status, QByteArray::fromStdString(body), "application/json"));
    }
    Request lastRequest() const {
        const auto all = server.requests();
        return all.isEmpty() ? Request{} : all.back();
    }
    // The last request's body as JSON (null when it is not JSON).
    json::value lastBody() const {
        try {
            return lastRequest().json();
        } catch (...) {
            return nullptr;
        }
    }

    // Runs `call` against each case in turn and checks its outcome.
    template <class T>
    void checkStatuses(const QByteArray& method, const QString& pattern, const std::vector<StatusCase>& cases,
                       const std::function<QCoro::Task<T>()>& call) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
            serve(method, pattern, c.status, c.body);
            auto outcome = finish(call());
            const Failure f = Failure::of(outcome->error);
            if (!c.failure) {
                EXPECT_EQ(f.kind, Failure::Kind::none) << describeError(outcome->error).toStdString();
                continue;
            }
            EXPECT_EQ(f.kind, *c.failure) << describeError(outcome->error).toStdString();
            if (*c.failure == Failure::Kind::api) {
                EXPECT_EQ(f.apiKind, c.apiKind) << describeError(outcome->error).toStdString();
                if (c.apiKind == APIError::Kind::serverError) {
                    EXPECT_EQ(f.message, c.message);
                }
            }
        }
    }
};

} // namespace tarvik::api::test
