/*
 * Checks the symbol table and the lookups that Symbols makes from it. The table itself is tested
 * for strict order, then names are resolved from two sources: a fixed list in the code and the
 * JSON seed file named by a build macro. The last test turns to glyph(), which must give an empty
 * string for a name it does not know. The tests share no state and can run in any order.
 */
#include "kit/symbols/Symbols.h"
#include "kit/symbols/SymbolTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(Symbols, TableIsSortedAndUnique) {
    // Strictly less between neighbours proves order and uniqueness in one pass, since two equal
    // symbols would fail as well.
    const auto& t = symbols::kTable;
    // Starts at 1 so that t[i - 1] exists; a table with one entry has nothing to compare.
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
    // EXPECT rather than ASSERT, so one run reports each name that fails to resolve.
    for (const char* n : names)
        EXPECT_TRUE(Symbols::isKnown(QString::fromLatin1(n))) << n;
}

// Every symbol the seeded development server names (cells, providers, its icon catalogues).
TEST(Symbols, EveryNameTheSeededServerUsesResolves) {
    // QStringLiteral needs a literal, so the macro must expand to a quoted path.
    QFile file(QStringLiteral(TARVIK_SEED_JSON));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonDocument seed = QJsonDocument::fromJson(file.readAll());
    ASSERT_TRUE(seed.isObject());
    QStringList names;
    // A std::function because the lambda calls itself by name, which an auto variable could not do
    // in its own initialiser.
    std::function<void(const QJsonValue&, const QString&)> walk = [&](const QJsonValue& v,
                                                                      const QString& key) {
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                walk(it.value(), it.key());
        } else if (v.isArray()) {
            // The elements inherit the key of the array, so "icons": ["cart", "flag"] yields both
            // names. Objects inside an array go on with their own keys instead.
            for (const QJsonValue& e : v.toArray())
                walk(e, key);
        } else if (v.isString() &&
                   (key == u"icon"_s || key == u"iconName"_s || key == u"icon_name"_s || key == u"icons"_s)) {
            names << v.toString();
        }
    };
    walk(seed.object(), QString());
    // Without this the loop below would pass on a seed in which no icon key was found.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& n : names)
        EXPECT_TRUE(Symbols::isKnown(n)) << n.toStdString();
}

TEST(Symbols, UnknownNamesDrawNothing) {
    Symbols symbols(nullptr);
    // Near misses matter here: other case, a trailing space and an accented letter must not be
    // folded into "xmark".
    for (const QString& n : {u""_s, u"no.such.symbol"_s, u"XMARK"_s, u"xmark "_s, u"ẋmark"_s})
        EXPECT_TRUE(symbols.glyph(n).isEmpty()) << n.toStdString();
    // The exact spelling does give a glyph, so the empty results above are not just an object that
    // draws nothing.
    EXPECT_EQ(symbols.glyph(u"xmark"_s), QString(QChar(0xE5CD)));
}

} // namespace
} // namespace tarvik::kit
