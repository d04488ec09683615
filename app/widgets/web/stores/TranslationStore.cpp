/*
 * Resolves a cell's language from its override or else the default, and writes changes to the
 * settings as they are made. The constructor loads what earlier runs stored; after that the
 * server's codes change only when a refresh brings an acceptable list that differs. changed()
 * tells of new state, while refreshed() marks the end of a refresh, with or without new codes.
 */
#include "widgets/web/stores/TranslationStore.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"
#include "model/coding/DecodingError.h"
#include "model/core/Settings.h"

#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

QPointer<TranslationStore> sharedStore;

QString qText(const boost::json::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
boost::json::string jsonText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// An absent setting and one that is not JSON both come out as none, so the constructor starts with
// the same empty state for either.
std::optional<boost::json::value> parsed(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    try {
        return model::parseJSON(text->toUtf8());
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
}

// An array of strings, or none.
std::optional<QStringList> stringList(const boost::json::value& v) {
    const auto* a = v.if_array();
    if (!a)
        return std::nullopt;
    QStringList out;
    for (const auto& e : *a) {
        // One element that is not a text rejects the whole list; an empty array gives an empty
        // list, not none.
        if (!e.is_string())
            return std::nullopt;
        out << qText(e.as_string());
    }
    return out;
}

} // namespace

TranslationStore::TranslationStore(model::Settings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {
    m_default = settings.text(QString(languageKey));
    if (const auto v = parsed(settings.text(QString(overridesKey)))) {
        if (const auto* o = v->if_object()) {
            std::map<QString, QString> map;
            // The map is taken whole or not at all: {"a":"fr","b":1} leaves the overrides empty
            // instead of keeping only "a".
            bool allText = true;
            for (const auto& [k, value] : *o) {
                if (!value.is_string()) {
                    allText = false;
                    break;
                }
                map.emplace(QString::fromUtf8(k.data(), static_cast<qsizetype>(k.size())),
                            qText(value.as_string()));
            }
            if (allText)
                m_overrides = std::move(map);
        }
    }
    if (const auto v = parsed(settings.text(QString(offeredKey))))
        m_serverCodes = stringList(*v).value_or(QStringList());
}

TranslationStore* TranslationStore::shared() {
    return sharedStore;
}

void TranslationStore::setShared(TranslationStore* store) {
    sharedStore = store;
}

std::optional<QString> TranslationStore::language(const QString& assetId) const {
    // With the default "de", an override "fr" gives "fr", an empty override gives none, and no
    // entry at all gives "de".
    if (auto it = m_overrides.find(assetId); it != m_overrides.end()) {
        if (it->second.isEmpty())
            return std::nullopt;
        return it->second;
    }
    return m_default;
}

// Writes the complete map each time, since the setting holds all overrides as one JSON object.
void TranslationStore::writeOverrides() {
    boost::json::object o;
    for (const auto& [k, v] : m_overrides) {
        const QByteArray key = k.toUtf8();
        o[std::string_view(key.constData(), static_cast<std::size_t>(key.size()))] = jsonText(v);
    }
    m_settings.setText(QString(overridesKey), QString::fromUtf8(model::JSONEncoder::serialize(o)));
}

void TranslationStore::setOverride(const std::optional<QString>& code, const QString& assetId) {
    // No code is kept as an empty text instead of erasing the entry; without the entry, language()
    // would fall back to the default and the cell would be translated again.
    m_overrides[assetId] = code.value_or(QString());
    writeOverrides();
    Q_EMIT changed();
}

void TranslationStore::setDefaultLanguage(const std::optional<QString>& code) {
    // Choosing the same value again neither writes to the settings nor raises changed().
    if (code == m_default)
        return;
    m_default = code;
    if (code)
        m_settings.setText(QString(languageKey), *code);
    else
        m_settings.remove(QString(languageKey));
    Q_EMIT changed();
}

void TranslationStore::clearOverrides() {
    if (m_overrides.empty())
        return;
    // Map and setting go together, so a restart does not bring the overrides back; from here each
    // cell follows the default language.
    m_overrides.clear();
    m_settings.remove(QString(overridesKey));
    Q_EMIT changed();
}

QStringList TranslationStore::offeredLanguages() const {
    return offeredLanguages(QLocale::system().uiLanguages());
}

QStringList TranslationStore::offeredLanguages(const QStringList& uiLanguages) const {
    QStringList joined;
    for (const QString& id : uiLanguages) {
        const QLocale locale(id);
        if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
            continue;
        // The two-letter code is preferred, so "de-AT" gives "de". A language that has none falls
        // back to the code Qt knows it by, such as a three-letter one.
        const QString code = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
        if (!code.isEmpty())
            joined << code.toLower();
        else
            joined << QLocale::languageToCode(locale.language()).toLower();
    }
    joined << m_serverCodes;
    QStringList out;
    // The set finds repeats while the list keeps the order of first appearance: user languages
    // "de-DE", "en-US" and server codes "en", "fr" give "de", "en", "fr".
    QSet<QString> seen;
    for (const QString& code : std::as_const(joined)) {
        if (seen.contains(code))
            continue;
        seen.insert(code);
        out << code;
    }
    return out;
}

QString TranslationStore::languageName(const QString& code) {
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language != QLocale::AnyLanguage) {
        const QLocale locale(language);
        const QString own = locale.nativeLanguageName();
        // Many languages write their own name in lower case, so "français" becomes "Français"; the
        // locale does this because capital letters differ between languages, as with the Turkish
        // i. Without a native name Qt's English name is used, and a code Qt does not know is shown
        // in capitals.
        if (!own.isEmpty())
            return locale.toUpper(own.left(1)) + own.mid(1);
        const QString name = QLocale::languageToString(language);
        if (!name.isEmpty())
            return name;
    }
    return code.toUpper();
}

std::optional<QStringList> TranslationStore::acceptedCodes(const QByteArray& body) {
    boost::json::value doc;
    try {
        doc = model::parseJSON(body);
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
    const auto* o = doc.if_object();
    const auto* languages = o ? o->if_contains("languages") : nullptr;
    if (!languages)
        return std::nullopt;
    const auto list = stringList(*languages);
    if (!list)
        return std::nullopt;
    QStringList kept;
    // Length is the only test: of "de", "yue" and "zh-Hant" the first two stay. If nothing stays
    // the answer is none, so an unusable list does not replace the codes held.
    for (const QString& code : *list)
        if (code.size() == 2 || code.size() == 3)
            kept << code;
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

void TranslationStore::refreshServerCodes(QNetworkAccessManager& network, const QString& serverURL) {
    // Strict mode makes a malformed address invalid instead of repairing it, and the host check
    // catches an empty server address, which leaves only the path. In both cases refreshed() is
    // raised before this method returns, so a caller has to connect to it first.
    const QUrl url(serverURL + u"/widget/translate/languages"_s, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        Q_EMIT refreshed();
        return;
    }
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    QPointer<TranslationStore> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply] {
        reply->deleteLater();
        if (!self)
            return;
        // Any answer counts, whatever its status; only a transport failure ends the refresh.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            const auto codes = acceptedCodes(reply->readAll());
            // The comparison includes the order of the codes. An equal list is not written again
            // and raises only refreshed().
            if (codes && *codes != self->m_serverCodes) {
                self->m_serverCodes = *codes;
                boost::json::array a;
                for (const QString& c : *codes)
                    a.push_back(jsonText(c));
                self->m_settings.setText(QString(offeredKey),
                                         QString::fromUtf8(model::JSONEncoder::serialize(a)));
                Q_EMIT self->changed();
            }
        }
        Q_EMIT self->refreshed();
    });
}

} // namespace tarvik::widgets::web
