/*
 * Checks that revealsSecret finds a listed secret in parsed JSON, in keys, nested strings and
 * numbers as well as in top-level strings.
 */
#include "services/secrets/SecretReveal.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

namespace tarvik::services {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(SecretRevealTest, AnyTextOfTheValueThatHoldsASecretRevealsIt) {
    const QStringList secrets{u"hunter2-secret"_s, u"42"_s, u""_s};
    struct Case {
        const char* json;
        bool reveals;
    };
    // The long secret is found inside longer text, but 42 only as a whole value: 1426 must not
    // match, though the bare number 42 does.
    for (const Case& c :
         {Case{R"("hunter2-secret")", true}, Case{R"({"a":["x","..hunter2-secret.."]})", true},
          Case{R"({"hunter2-secret":1})", true}, Case{R"("42")", true}, Case{"42", true},
          Case{R"("1426")", false}, Case{R"("hunter2")", false}, Case{R"({"a":null})", false},
          Case{"true", false}, Case{R"("")", false}})
        EXPECT_EQ(revealsSecret(boost::json::parse(c.json), secrets), c.reveals) << c.json;
    EXPECT_FALSE(revealsSecret(boost::json::parse(R"("hunter2-secret")"), {}));
}

} // namespace
} // namespace tarvik::services
