#pragma once
// Which language each cell is shown in: a default language, per-cell overrides (the empty code means
// untranslated) and the codes the server can translate into. Kept in the app settings
// ("canvas.translation.language", ".overrides", ".offered", JSON texts for the map and the list).
// Main thread.
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace tarvik::model {
class Settings;
}

namespace tarvik::widgets::web {

class TranslationStore : public QObject {
    Q_OBJECT
  public:
    static constexpr QLatin1String languageKey{"canvas.translation.language"};
    static constexpr QLatin1String overridesKey{"canvas.translation.overrides"};
    static constexpr QLatin1String offeredKey{"canvas.translation.offered"};

    // Reads the three settings; refreshServerCodes is a separate step (nothing starts here).
    explicit TranslationStore(model::Settings& settings, QObject* parent = nullptr);

    static TranslationStore* shared();
    static void setShared(TranslationStore* store);

    std::optional<QString> defaultLanguage() const { return m_default; }
    const std::map<QString, QString>& overrides() const { return m_overrides; }
    QStringList serverCodes() const { return m_serverCodes; }

    std::optional<QString> language(const QString& assetId) const;
    void setOverride(const std::optional<QString>& code, const QString& assetId);
    void setDefaultLanguage(const std::optional<QString>& code);
    void clearOverrides();
    // The user's own languages first, then the server's codes, each code once.
    QStringList offeredLanguages() const;
    QStringList offeredLanguages(const QStringList& uiLanguages) const;
    static QString languageName(const QString& code);

    // GET <server>/widget/translate/languages with no token; keeps the 2- and 3-letter codes.
    // Every failure is silent and keeps the codes of earlier runs.
    void refreshServerCodes(QNetworkAccessManager& network, const QString& serverURL);
    // The answer's rule on its own (none: keep what there is).
    static std::optional<QStringList> acceptedCodes(const QByteArray& body);

  Q_SIGNALS:
    void changed();
    void refreshed();

  private:
    void writeOverrides();
    model::Settings& m_settings;
    std::optional<QString> m_default;
    std::map<QString, QString> m_overrides;
    QStringList m_serverCodes;
};

} // namespace tarvik::widgets::web
