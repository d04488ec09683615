#include "api/DevServerFixture.h"
#include "kit/fonts/FontRegistry.h"
#include "kit/report/ContentReport.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;
using api::test::finish;

// What the kit asks of the seeded development server answers as a workspace server does.
class KitOnDevServer : public api::test::DevServerFixture {};

TEST_F(KitOnDevServer, TakesAReport) {
    auto outcome = finish(reportContent(*service, {u"s-launch"_s, std::nullopt, u"Spam"_s, u"again"_s}));
    EXPECT_FALSE(outcome->error);
}

TEST_F(KitOnDevServer, ServesSpecimenFonts) {
    QNetworkAccessManager network;
    FontRegistry fonts(&network, [this] { return env.serverURL; });
    auto outcome = finish(fonts.ensureRegistered(u"Fraunces"_s));
    ASSERT_TRUE(outcome->value);
    EXPECT_TRUE(outcome->value->has_value());
}

} // namespace
} // namespace tarvik::kit
