/*
 * Stateless helpers that turn a brand's loosely typed fields into texts, card lists, colours and
 * preview addresses. The card builders share one pattern: read the draft's value with a default,
 * list the server's choices, append the value if it is absent, then mark the matching card. The
 * address builders send the whole field dictionary as JSON in the query, so a preview page gets
 * the brand with the request. Missing or unreadable values mostly become a default or an empty
 * result instead of an error.
 */
#include "settings/design/DesignRules.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"

#include <QUrlQuery>

#include <boost/json.hpp>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::design {

namespace {

// The fallback replaces only a value that brandString does not give; a stored empty text is
// returned as it is.
QString textOr(const Brand& brand, const QString& key, const QString& fallback) {
    return brand.brandString(key).value_or(fallback);
}

// Tab is named separately because Unicode classes it as a control character, not as a space
// separator.
bool isSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isBlank(QChar c) {
    return isSpace(c) || c == u'\n' || c == u'\r' || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
}

// The second loop stops at start, so a text made up wholly of matching characters gives an empty
// result rather than a negative length.
template <class Pred> QString trimBy(const QString& text, Pred pred) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && pred(text.at(start)))
        ++start;
    while (end > start && pred(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// "clean white" becomes "Clean white."; an empty text returns early so that it does not turn into
// a lone ".".
QString sentence(const QString& says) {
    if (says.isEmpty())
        return {};
    return says.left(1).toUpper() + says.mid(1) + u"."_s;
}

std::optional<QString> serverSays(const BrandState::Options& options, const QString& id) {
    for (const auto& base : options.bases)
        if (base.id == id)
            return base.says;
    return std::nullopt;
}

QUrl pageURL(const QString& server, const QString& path,
             const std::vector<std::pair<QString, QString>>& items) {
    // An empty server leaves just "/design/…", which parses as a relative address. The scheme and
    // host tests are what turn that into the invalid result.
    QUrl url(server + path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return {};
    QUrlQuery query;
    for (const auto& [name, value] : items)
        // A "%" of the text is data, not the start of an escape.
        query.addQueryItem(name, QString(value).replace(u'%', u"%25"_s));
    url.setQuery(query);
    return url;
}

} // namespace

// Empty parts keep their place between the bars: a draft with only the accent "#315fc5" gives
// "#315fc5|paper||".
QString checkKey(const std::optional<Brand>& draft) {
    if (!draft)
        return {};
    return QStringList{textOr(*draft, u"accent"_s, {}), textOr(*draft, u"base"_s, u"paper"_s),
                       textOr(*draft, u"ground"_s, {}), textOr(*draft, u"groundDark"_s, {})}
        .join(u'|');
}

std::optional<QString> familyName(const QString& display) {
    QString family = display.section(u',', 0, 0);
    // Quotes go before trimming, so spaces just inside them are trimmed too: "' Archivo ', serif"
    // gives "Archivo".
    family.remove(u'"').remove(u'\'');
    family = family.trimmed();
    if (family.isEmpty())
        return std::nullopt;
    return family;
}

QString trimSpaces(const QString& text) {
    return trimBy(text, isSpace);
}

// The list is static, so the returned reference stays valid after the call. An unknown id gets the
// first entry, so "paper" has to stay at the front.
const GroundPreset& groundPreset(const QString& id) {
    static const std::vector<GroundPreset> presets{
        {u"paper"_s, u"Paper"_s, u"F2EEE5"_s, u"1B1B1D"_s, u"1E1C16"_s, u"ECE8DF"_s,
         u"warm paper in light, the app's own dark in dark"_s},
        {u"white"_s, u"White"_s, u"FFFFFF"_s, u"16181D"_s, u"111214"_s, u"ECECEC"_s,
         u"clean white in light, neutral black in dark"_s},
        {u"stone"_s, u"Stone"_s, u"EBEBE8"_s, u"121314"_s, u"131415"_s, u"E8E8E5"_s,
         u"cool concrete grey in light, graphite in dark"_s},
        {u"dark"_s, u"Dark first"_s, u"121212"_s, u"EDEDED"_s, u"0C0C0C"_s, u"EDEDED"_s,
         u"dark for every viewer, in light mode too"_s},
    };
    for (const auto& preset : presets)
        if (preset.id == id)
            return preset;
    return presets.front();
}

QString fontNote(const QString& family) {
    static const std::vector<std::pair<QString, QString>> notes{{u"Inter"_s, u"Plain and exact"_s},
                                                                {u"Fraunces"_s, u"Warm, bookish"_s},
                                                                {u"Instrument Serif"_s, u"Editorial"_s},
                                                                {u"Archivo"_s, u"Wide, loud"_s}};
    for (const auto& [name, note] : notes)
        if (name == family)
            return note;
    return {};
}

std::vector<GroundCard> groundCards(const BrandState::Options& options, const Brand& draft) {
    const QString current = textOr(draft, u"base"_s, u"paper"_s);
    QStringList ids;
    for (const auto& base : options.bases)
        ids << base.id;
    // A draft may hold a ground the server does not list; adding it last ensures that a card is
    // switched on.
    if (!ids.contains(current))
        ids << current;
    std::vector<GroundCard> cards;
    for (const QString& id : std::as_const(ids)) {
        GroundCard card;
        card.preset = groundPreset(id);
        // For an id without a preset, groundPreset returns the "paper" entry, id included.
        // Restoring the real id keeps the card from passing for "paper"; its colours and name
        // remain those of "paper".
        card.preset.id = id;
        // The server's wording wins over the built-in one, which serves only where the server
        // gives none.
        card.says = sentence(serverSays(options, id).value_or(card.preset.says));
        card.on = id == current;
        cards.push_back(std::move(card));
    }
    return cards;
}

// "display" may hold a whole font list, so it is cut to its first family before it is compared
// with the server's plain names. A missing or empty value counts as "Inter".
std::vector<FontCard> fontCards(const BrandState::Options& options, const Brand& draft) {
    const QString current =
        familyName(draft.brandString(u"display"_s).value_or(QString())).value_or(u"Inter"_s);
    QStringList families(options.display.begin(), options.display.end());
    if (!families.contains(current))
        families << current;
    std::vector<FontCard> cards;
    for (const QString& family : std::as_const(families))
        cards.push_back({family, fontNote(family), family == current});
    return cards;
}

// A name from the server comes first, then the three built-in names, then the number itself: 20
// reads "20px" when the server does not name it.
QString cornerName(qint64 radius, const BrandState::Options& options) {
    for (const auto& choice : options.radius)
        if (choice.id == radius)
            return choice.name;
    switch (radius) {
    case 0:
        return u"Square"_s;
    case 8:
        return u"Soft"_s;
    case 14:
        return u"Round"_s;
    default:
        return QString::number(radius) + u"px"_s;
    }
}

std::vector<CornerCard> cornerCards(const BrandState::Options& options, const Brand& draft) {
    const qint64 current = draft.brandRadius();
    std::vector<qint64> radii;
    for (const auto& choice : options.radius)
        radii.push_back(choice.id);
    if (std::find(radii.begin(), radii.end(), current) == radii.end())
        radii.push_back(current);
    std::vector<CornerCard> cards;
    for (qint64 r : radii)
        cards.push_back({r, cornerName(r, options), r == current});
    return cards;
}

QString bodyFontLine(const Brand& draft) {
    return u"Text is %1, whichever you pick."_s.arg(textOr(draft, u"text"_s, u"Inter"_s));
}

// A draft without a "text" field already reads as Inter in bodyFontLine, so the offer needs a
// stored value that differs.
bool offersUseInter(const Brand& draft) {
    const auto text = draft.brandString(u"text"_s);
    return text && *text != u"Inter"_s;
}

// Works on a copy of the "preview" object and writes it back whole, so styles under other keys
// survive. A "preview" that is not an object is replaced by a fresh one.
void setLinkStyle(Brand& brand, const QString& key, const std::optional<QString>& style) {
    boost::json::object preview;
    if (const auto* value = brand.fields.find(u"preview"_s); value && value->json().is_object())
        preview = value->json().get_object();
    if (style)
        preview[key.toStdString()] = style->toStdString();
    else
        preview.erase(key.toStdString());
    if (preview.empty())
        brand.setBrandField(u"preview"_s, std::nullopt);
    else
        brand.setBrandField(u"preview"_s, boost::json::value(std::move(preview)));
}

QString linkStyle(const Brand& brand, const QString& key) {
    // Every key other than "scene" falls back to "closer".
    const QString fallback = key == u"scene"_s ? u"board"_s : u"closer"_s;
    const auto* value = brand.fields.find(u"preview"_s);
    if (!value || !value->json().is_object())
        return fallback;
    const auto* style = value->json().get_object().if_contains(key.toStdString());
    if (!style || !style->is_string())
        return fallback;
    const auto& s = style->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Besides filling the "b" item of the addresses, this text is what DesignPreviewModel compares to
// tell whether the brand changed.
QString brandText(const model::AnyCodableMap& fields) {
    try {
        return QString::fromUtf8(
            model::JSONEncoder::serialize(model::plainJSONEncoder().encodeValue(fields)));
    } catch (...) {
        return u"{}"_s;
    }
}

QUrl exampleURL(const QString& server, const model::AnyCodableMap& fields, const QString& theme,
                const QString& kind, bool tile) {
    std::vector<std::pair<QString, QString>> items{{u"theme"_s, theme}, {u"kind"_s, kind}};
    if (tile)
        items.emplace_back(u"cell"_s, u"tile"_s);
    items.emplace_back(u"b"_s, brandText(fields));
    return pageURL(server, u"/design/example"_s, items);
}

QUrl linkPreviewURL(const QString& server, const model::AnyCodableMap& fields, const QString& subject) {
    return pageURL(server, u"/design/link-preview"_s, {{u"of"_s, subject}, {u"b"_s, brandText(fields)}});
}

// A width of 179 gives 0.5 and 716 gives 1, so the grid is never enlarged; a negative width counts
// as 0.
double previewScale(double width) {
    return std::min(1.0, std::max(0.0, width) / 358.0);
}

const QStringList& presetAccents() {
    static const QStringList presets{u"#315fc5"_s, u"#a84638"_s, u"#7656c8"_s, u"#2e7d4f"_s,
                                     u"#a87515"_s, u"#0f7c86"_s, u"#8e3b6b"_s};
    return presets;
}

std::optional<QString> hexFromColor(const QColor& color) {
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    if (!rgb.isValid())
        return std::nullopt;
    // Turns a component from 0 to 1 into 0 to 255: 0.5 gives 127.5, rounded to 128 and written
    // "80". Padding to two digits below keeps 5 as "05", so the text keeps its six digits. Alpha
    // is left out.
    const auto digit = [](double component) {
        return static_cast<int>(std::round(std::clamp(component, 0.0, 1.0) * 255.0));
    };
    return u"#%1%2%3"_s.arg(digit(rgb.redF()), 2, 16, QChar(u'0'))
        .arg(digit(rgb.greenF()), 2, 16, QChar(u'0'))
        .arg(digit(rgb.blueF()), 2, 16, QChar(u'0'));
}

namespace {
struct Components {
    int r, g, b;
};
// "#a84638" gives 168, 70 and 56. Text that does not parse as hexadecimal reads as 0, which is
// black.
Components hexComponents(QString hex) {
    hex.remove(u'#');
    bool ok = false;
    const quint64 n = hex.toULongLong(&ok, 16);
    const quint64 v = ok ? n : 0;
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}
} // namespace

// Distance is the straight line through red, green and blue. "#3264cd" differs from the preset
// "#315fc5" by 1, 5 and 8, about 9.5, and is dropped. "#4d5fc5" differs by exactly 28 in red and
// is kept, because the limit itself does not count as near.
QStringList awayFromPresets(const QStringList& colours) {
    QStringList kept;
    for (const QString& colour : colours) {
        const Components c = hexComponents(colour);
        bool near = false;
        for (const QString& preset : presetAccents()) {
            const Components p = hexComponents(preset);
            const double d = std::sqrt(
                double((c.r - p.r) * (c.r - p.r) + (c.g - p.g) * (c.g - p.g) + (c.b - p.b) * (c.b - p.b)));
            if (d < 28) {
                near = true;
                break;
            }
        }
        if (!near)
            kept << colour;
    }
    return kept;
}

std::optional<QString> paletteLogo(const std::map<QString, QString>& logo) {
    // The slots are looked up in order of preference; walking the map would follow its sorted keys
    // and meet "dark" first.
    for (const auto* slot : {"light", "mark", "dark"})
        if (auto it = logo.find(QString::fromLatin1(slot)); it != logo.end())
            return it->second;
    return std::nullopt;
}

// The links are a multi-line text, so line breaks count as blank there, while the website is
// trimmed of spaces and tabs only.
bool hasNothingToRead(const QString& website, const QString& links, qsizetype files) {
    return trimSpaces(website).isEmpty() && trimBy(links, isBlank).isEmpty() && files == 0;
}

// A filled website counts once, then each link line that is not just spaces, then the files: a
// website, the links "x\n \ny" and 2 files make 1 + 2 + 2 = 5.
int sourceCount(const QString& website, const QString& links, qsizetype files) {
    int count = trimSpaces(website).isEmpty() ? 0 : 1;
    for (const QString& line : links.split(u'\n', Qt::SkipEmptyParts))
        if (!trimSpaces(line).isEmpty())
            ++count;
    return count + static_cast<int>(files);
}

// Only exactly 1 takes the singular, so 0 reads "0 sources".
QString readingStatus(int sources) {
    return u"Reading %1 source%2\u2026"_s.arg(sources).arg(sources == 1 ? QString() : u"s"_s);
}

QString filesLabel(qsizetype files) {
    if (files == 0)
        return u"Add logos, a brand guide, screenshots or anything you like the look of"_s;
    return u"%1 file%2 to read"_s.arg(files).arg(files == 1 ? QString() : u"s"_s);
}

} // namespace tarvik::settings::design
