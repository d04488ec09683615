#pragma once

#include "api/wire/BrandRecords.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

// The rules of the design page that need no state: what a draft's fields read as, the choice lists
// of its cards, the check key, the addresses of the preview pages and the texts that count things.
namespace tarvik::settings::design {

using api::Brand;
using api::BrandState;

// "accent|base|ground|groundDark" of the draft (a missing base reads "paper"); empty without a draft.
QString checkKey(const std::optional<Brand>& draft);

// The family before the first ",", without quotes or apostrophes, trimmed; none when empty.
std::optional<QString> familyName(const QString& display);

// Tabs and Unicode space separators trimmed from both ends; line breaks stay.
QString trimSpaces(const QString& text);

struct GroundPreset {
    QString id;
    QString name;
    QString lightGround, lightInk, darkGround, darkInk;
    QString says;
};
// The preset of a ground id, or the "paper" one.
const GroundPreset& groundPreset(const QString& id);
// A font family's note; empty when there is none.
QString fontNote(const QString& family);

struct GroundCard {
    GroundPreset preset; // with the card's own id
    QString says;        // shown as is: first letter upper-cased and "." added, or empty
    bool on = false;
};
struct FontCard {
    QString family;
    QString note;
    bool on = false;
};
struct CornerCard {
    qint64 radius = 0;
    QString name;
    bool on = false;
};
// The server's choices followed by the draft's value when the server does not offer it.
std::vector<GroundCard> groundCards(const BrandState::Options& options, const Brand& draft);
std::vector<FontCard> fontCards(const BrandState::Options& options, const Brand& draft);
std::vector<CornerCard> cornerCards(const BrandState::Options& options, const Brand& draft);
QString cornerName(qint64 radius, const BrandState::Options& options);
// "Text is <family>, whichever you pick." and whether "Use Inter" is offered.
QString bodyFontLine(const Brand& draft);
bool offersUseInter(const Brand& draft);

// Stores `style` under `key` of "preview" (none removes it; an emptied "preview" goes).
void setLinkStyle(Brand& brand, const QString& key, const std::optional<QString>& style);
// The link style shown for "cell" or "scene": the text under the key, else its default.
QString linkStyle(const Brand& brand, const QString& key);

// The field dictionary as JSON text; "{}" when it cannot be encoded.
QString brandText(const model::AnyCodableMap& fields);
// "<server>/design/example?theme=&kind=[&cell=tile]&b=" and "<server>/design/link-preview?of=&b=";
// an invalid address when the server address does not make one.
QUrl exampleURL(const QString& server, const model::AnyCodableMap& fields, const QString& theme,
                const QString& kind, bool tile);
QUrl linkPreviewURL(const QString& server, const model::AnyCodableMap& fields, const QString& subject);

// The preview grid's scale for an available width: min(1, width / 358).
double previewScale(double width);

// The preset accents, in order.
const QStringList& presetAccents();
// "#rrggbb" of a colour in sRGB, each component rounded half away from zero; none without an sRGB form.
std::optional<QString> hexFromColor(const QColor& color);
// The colours (of a logo) that are not within 28 of a preset, in order.
QStringList awayFromPresets(const QStringList& colours);
// The logo the accent picker reads its colours from: "light", else "mark", else "dark".
std::optional<QString> paletteLogo(const std::map<QString, QString>& logo);

// Start from: nothing typed or picked; the number of sources; the status while reading; the files label.
bool hasNothingToRead(const QString& website, const QString& links, qsizetype files);
int sourceCount(const QString& website, const QString& links, qsizetype files);
QString readingStatus(int sources);
QString filesLabel(qsizetype files);

} // namespace tarvik::settings::design
