#pragma once

#include "../APITestSupport.h"

#include "model/coding/DecodingError.h"

#include <boost/json.hpp>

namespace tarvik::api::test {

namespace json = boost::json;

// The endpoint tests: the fake server answers one route at a time; each check reads the request that
// the call sent.
class EndpointTest : public APIServiceFixture {
  protected:
    // The latest request sent since the last clear, which it starts; fails the test when none was sent.
    Request lastRequest() {
        const auto requests = server.requests();
        EXPECT_FALSE(requests.isEmpty()) << "no request was sent";
        server.clearRequests();
        return requests.isEmpty() ? Request{} : requests.back();
    }
    static json::value bodyOf(const Request& request) { return json::parse(request.body.toStdString()); }

    // The text the user would read for the task's failure; empty when it did not fail.
    template <class O> static QString failure(const std::shared_ptr<O>& outcome) {
        return outcome->error ? describeError(outcome->error) : QString();
    }
    template <class O> static std::optional<APIError::Kind> apiErrorKind(const std::shared_ptr<O>& outcome) {
        const auto e = outcome->template errorAs<APIError>();
        return e ? std::optional<APIError::Kind>(e->kind()) : std::nullopt;
    }
    template <class O> static bool isDecodingError(const std::shared_ptr<O>& outcome) {
        return outcome->template errorAs<model::DecodingError>().has_value();
    }
};

} // namespace tarvik::api::test
