/*
 * Pins the text that describeError gives for different kinds of failure, and the separate form
 * that errorCaseText gives for the log. A table of ready-made exception pointers goes through
 * describeError row by row, with no server or service involved, since the function takes nothing
 * but the pointer. A second test puts the refused connection of the first row through the log
 * form.
 */
#include "api/APIError.h"
#include "model/coding/DecodingError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvik;
using namespace tarvik::api;

namespace {

// One row of the table: a label shown when the check fails, the failure as a caller would have
// caught it, and the text expected for it.
struct DescribeCase {
    const char* name;
    // An exception_ptr can hold any thrown type, which lets the table include an int, and a null
    // pointer for the case without a failure.
    std::exception_ptr error;
    QString expected;
};

} // namespace

// The one text a screen puts after its own prefix: a transport failure reads as the client's network
// case, and the client's own errors, refusals and everything else keep their texts.
TEST(DescribeErrorTest, EachFailureReadsAsItsText) {
    // Only the message reaches the text: the 409 of the settings call and the decoding path
    // (scenes, 3) are left out. The int 42 derives from no exception class and has no message to
    // show, hence "unknown error"; the null pointer gives an empty text.
    const DescribeCase cases[] = {
        {"refused connection",
         std::make_exception_ptr(TransferError(TransferError::Kind::failed,
                                               QNetworkReply::ConnectionRefusedError,
                                               QStringLiteral("Connection refused"))),
         QStringLiteral("Network error: Connection refused")},
        {"time-out",
         std::make_exception_ptr(TransferError(TransferError::Kind::timedOut, QNetworkReply::TimeoutError,
                                               QStringLiteral("Operation timed out"))),
         QStringLiteral("Network error: Operation timed out")},
        {"unknown host",
         std::make_exception_ptr(TransferError(TransferError::Kind::failed, QNetworkReply::HostNotFoundError,
                                               QStringLiteral("Host nowhere.invalid not found"))),
         QStringLiteral("Network error: Host nowhere.invalid not found")},
        {"client network case",
         std::make_exception_ptr(APIError::networkError(QStringLiteral("The client has gone away."))),
         QStringLiteral("Network error: The client has gone away.")},
        {"server error", std::make_exception_ptr(APIError::serverError(QStringLiteral("Down"))),
         QStringLiteral("Server error: Down")},
        {"invalid URL", std::make_exception_ptr(APIError::invalidURL()),
         QStringLiteral("Invalid server URL")},
        {"invalid response", std::make_exception_ptr(APIError::invalidResponse()),
         QStringLiteral("Invalid response from server")},
        {"unauthorized", std::make_exception_ptr(APIError::unauthorized()),
         QStringLiteral("Session expired. Please sign in again.")},
        {"refusal", std::make_exception_ptr(Refusal(QStringLiteral("Not a member"))),
         QStringLiteral("Not a member")},
        {"settings call", std::make_exception_ptr(SettingsCallError(409, QStringLiteral("Name taken"))),
         QStringLiteral("Name taken")},
        {"user-facing",
         std::make_exception_ptr(model::UserFacingError(QStringLiteral("The file could not be read."))),
         QStringLiteral("The file could not be read.")},
        {"decoding",
         std::make_exception_ptr(model::DecodingError(model::DecodingError::Kind::dataCorrupted,
                                                      {"scenes", "3"}, "Invalid date: 2025-03-04")),
         QStringLiteral("Invalid date: 2025-03-04")},
        {"other exception", std::make_exception_ptr(std::runtime_error("disk full")),
         QStringLiteral("disk full")},
        {"not an exception", std::make_exception_ptr(42), QStringLiteral("unknown error")},
        {"no failure", std::exception_ptr(), QString()},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each row that differs.
    for (const auto& c : cases)
        EXPECT_EQ(describeError(c.error), c.expected) << c.name;
}

// The log's case text still names the transfer as it came, without the screen's prefix.
TEST(DescribeErrorTest, TheLogCaseOfATransferKeepsItsOwnText) {
    const auto refused = std::make_exception_ptr(TransferError(TransferError::Kind::failed,
                                                               QNetworkReply::ConnectionRefusedError,
                                                               QStringLiteral("Connection refused")));
    // The 1 is the numeric value of ConnectionRefusedError in Qt; kind, code and quoted message
    // together make up the case text.
    EXPECT_EQ(errorCaseText(refused), QStringLiteral("failed(1, \"Connection refused\")"));
}
