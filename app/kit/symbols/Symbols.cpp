/*
 * Turns a symbol name into a one-character text by binary search in a compiled table. QML reaches
 * the shared instance through create(), while glyphFor() is static and needs none. Both glyph()
 * and isKnown() rest on that lookup, so they agree on which names exist.
 */
#include "Symbols.h"

#include "kit/KitServices.h"
#include "kit/symbols/SymbolTable.h"

#include <QJSEngine>

#include <algorithm>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

Symbols* Symbols::create(QQmlEngine*, QJSEngine*) {
    auto* s = &KitServices::installed().symbols();
    // KitServices holds this object; without the call the QML engine could take it as its own and
    // delete it.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

std::optional<char16_t> Symbols::glyphFor(QStringView name) {
    if (name.isEmpty() || name.size() > 80)
        return std::nullopt;
    // Symbol names are ASCII; anything else is unknown.
    std::string key;
    key.reserve(std::size_t(name.size()));
    for (QChar c : name) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        key.push_back(char(c.unicode()));
    }
    const auto& table = symbols::kTable;
    // The table must stay sorted by symbol in byte order. The search stops at the first entry not
    // below the key, which may be another name, hence the equality check.
    auto it = std::lower_bound(table.begin(), table.end(), std::string_view(key),
                               [](const symbols::Entry& e, std::string_view k) { return e.symbol < k; });
    if (it == table.end() || it->symbol != key)
        return std::nullopt;
    return it->glyph;
}

QString Symbols::fontFamily() {
    return u"Material Icons"_s;
}

QString Symbols::glyph(const QString& name) const {
    const auto g = glyphFor(name);
    return g ? QString(QChar(*g)) : QString();
}

} // namespace tarvik::kit
