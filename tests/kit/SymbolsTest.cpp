#include "kit/symbols/Symbols.h"
#include "kit/symbols/SymbolTable.h"

#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <algorithm>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(Symbols, TableIsSortedAndUnique) {
    const auto& t = symbols::kTable;
    for (std::size_t i = 1; i < t.size(); ++i)
        EXPECT_LT(t[i - 1].symbol, t[i].symbol) << t[i].symbol;
}

TEST(Symbols, EveryNameTheKitDrawsResolves) {
    // The names the kit's own views draw, and those a seeded workspace uses.
    const char* names[] = {"exclamationmark.triangle.fill",
                           "checkmark.circle.fill",
                           "info.circle.fill",
                           "person.crop.circle.badge.plus",
                           "xmark",
                           "checkmark",
                           "checkmark.circle",
                           "magnifyingglass",
                           "xmark.circle.fill",
                           "paintpalette.fill",
                           "person.2.fill",
                           "link",
                           "arrowshape.turn.up.right",
                           "doc.on.doc",
                           "arrow.uturn.backward",
                           "archivebox",
                           "cube",
                           "doc.text",
                           "sparkles",
                           "books.vertical",
                           "cart",
                           "checklist",
                           "flag",
                           "hammer",
                           "house",
                           "paintpalette",
                           "snowflake",
                           "folder",
                           "person",
                           "person.2"};
    for (const char* n : names)
        EXPECT_TRUE(Symbols::isKnown(QString::fromLatin1(n))) << n;
}

TEST(Symbols, UnknownNamesDrawNothing) {
    Symbols symbols(nullptr);
    for (const QString& n : {u""_s, u"no.such.symbol"_s, u"XMARK"_s, u"xmark "_s, u"ẋmark"_s})
        EXPECT_TRUE(symbols.glyph(n).isEmpty()) << n.toStdString();
    EXPECT_EQ(symbols.glyph(u"xmark"_s), QString(QChar(0xE5CD)));
}

} // namespace
} // namespace tarvik::kit
