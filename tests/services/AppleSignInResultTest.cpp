/*
 * Checks how appleSignInStep() turns the answer of the Apple sheet, a credential or a failure,
 * into what the screen does next: nothing, show an error or sign in. The table covers that choice
 * with its error text, and the second test covers the data a sign-in carries along. Both work on
 * plain values, without a server or stored state.
 */
#include "services/auth/AppleSignInResult.h"

#include <gtest/gtest.h>

using namespace tarvik::services;
using Kind = AppleSignInStep::Kind;

namespace {

// Name and email stay unset, as in a repeated sign-in. Passing std::nullopt gives an Apple ID
// credential that has no token.
AppleAuthorizationCredential appleID(std::optional<QByteArray> token) {
    AppleAuthorizationCredential credential;
    credential.isAppleIDCredential = true;
    credential.identityToken = std::move(token);
    return credential;
}

} // namespace

TEST(AppleSignInResultTest, WhatTheScreenDoesWithEachAnswer) {
    AppleAuthorizationCredential savedPassword; // another kind of credential, token or not
    // With a token present, the refusal can come only from isAppleIDCredential, which is left at
    // its default here.
    savedPassword.identityToken = QByteArray("tok");
    struct Case {
        const char* name;
        AppleAuthorizationResult result;
        Kind kind;
        QString error;
    };
    // Of the failure codes, 1001 alone is silent. Its neighbours 1000 and 1002 both show their
    // text, so the code has to be matched exactly and not as a range.
    const Case cases[] = {
        {"cancelled sheet shows nothing",
         AppleAuthorizationFailure{1001, QStringLiteral("The operation couldn't be completed.")},
         Kind::nothing,
         {}},
        {"other error shows its text", AppleAuthorizationFailure{1000, QStringLiteral("Unknown failure")},
         Kind::showError, QStringLiteral("Unknown failure")},
        {"code next to cancel is an error",
         AppleAuthorizationFailure{1002, QStringLiteral("Invalid response")}, Kind::showError,
         QStringLiteral("Invalid response")},
        {"not an Apple ID credential", savedPassword, Kind::showError,
         QStringLiteral("Failed to get Apple credential")},
        {"Apple ID without a token", appleID(std::nullopt), Kind::showError,
         QStringLiteral("Failed to get Apple credential")},
        {"Apple ID with a token signs in", appleID(QByteArray("tok")), Kind::signIn, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppleSignInStep step = appleSignInStep(c.result, QStringLiteral("nonce"));
        EXPECT_EQ(step.kind, c.kind);
        // Compared for the steps without an error too, where the text has to be empty.
        EXPECT_EQ(step.error, c.error);
    }
}

TEST(AppleSignInResultTest, SignInCarriesTheCredentialAndTheRawNonce) {
    // The token goes on as the bytes the sheet gave, even when they are not UTF-8.
    AppleAuthorizationCredential first = appleID(QByteArray("\xff\x00tok", 5));
    first.fullName = AppleNameParts{QStringLiteral("Ada"), QStringLiteral("Lovelace")};
    first.email = QStringLiteral("ada@example.com");
    const AppleSignInStep step = appleSignInStep(first, QStringLiteral("raw-nonce"));
    ASSERT_EQ(step.kind, Kind::signIn);
    // The length 5 counts the zero byte. Without it the literal would end at that byte and just
    // the first one would be compared.
    EXPECT_EQ(step.identityToken, QByteArray("\xff\x00tok", 5));
    ASSERT_TRUE(step.fullName);
    EXPECT_EQ(step.fullName->givenName, QStringLiteral("Ada"));
    EXPECT_EQ(step.fullName->familyName, QStringLiteral("Lovelace"));
    EXPECT_EQ(step.email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(step.rawNonce, QStringLiteral("raw-nonce"));

    // A second sign-in with the same Apple ID brings neither name nor address: still a sign-in.
    const AppleSignInStep again = appleSignInStep(appleID(QByteArray("tok")), std::nullopt);
    ASSERT_EQ(again.kind, Kind::signIn);
    EXPECT_FALSE(again.fullName);
    EXPECT_FALSE(again.email);
    // A missing nonce is passed on as missing; it neither becomes an empty text nor stops the
    // sign-in.
    EXPECT_FALSE(again.rawNonce);
}
