#pragma once

#include <QCoro/QCoroTask>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QQmlEngine;
class QJSEngine;

namespace tarvik::kit {

// Web font families for type specimens, fetched once per family through the font proxy of the
// account's own server ("/_fonts/css2?family=") and registered for this process from memory.
// A family is fetched at most once per run: its first completed fetch, a font name or a failure,
// is remembered. The font file must come from the server's own origin. Main thread.
class FontRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Moves on with every family that becomes known, so bindings to nameFor() re-read.
    Q_PROPERTY(int revision READ revision NOTIFY registered)

  public:
    FontRegistry(QNetworkAccessManager* network, std::function<QString()> serverURL,
                 QObject* parent = nullptr);
    // Aborts the fetches still in flight.
    ~FontRegistry() override;
    static FontRegistry* create(QQmlEngine*, QJSEngine*);

    // The registered family name for the family; none when its fetch failed. Fetches on the first
    // call for a family only.
    QCoro::Task<std::optional<QString>> ensureRegistered(QString family);
    // The remembered result; none for an unknown family as for a failed one.
    std::optional<QString> knownName(const QString& family) const;
    bool isKnown(const QString& family) const { return m_names.contains(family); }

    // The family parameter sent for a family: a fixed value for the known ones, otherwise the
    // family with spaces as "+".
    static QString familyParameter(const QString& family);
    // The platform-font stand-in shown until (or instead of) the real font.
    static QFont substituteFont(const QString& family, double pointSize);

    // QML: starts a fetch when the family is not known yet; `registered` follows.
    Q_INVOKABLE void request(const QString& family);
    // The registered family name, or the empty text.
    Q_INVOKABLE QString nameFor(const QString& family) const { return knownName(family).value_or(QString()); }
    Q_INVOKABLE QFont substitute(const QString& family, double pointSize) const {
        return substituteFont(family, pointSize);
    }
    int revision() const { return m_revision; }

  Q_SIGNALS:
    void registered(const QString& family);

  private:
    QCoro::Task<std::optional<QString>> fetchFontCSS(QString family);
    QCoro::Task<QByteArray> get(QUrl url, bool browserAgent);

    QNetworkAccessManager* m_network;
    std::function<QString()> m_serverURL;
    QHash<QString, std::optional<QString>> m_names;
    std::shared_ptr<QSet<QNetworkReply*>> m_inFlight = std::make_shared<QSet<QNetworkReply*>>();
    int m_revision = 0;
};

// The font file's family name after registering it from memory; none when it is not a font.
std::optional<QString> registerFontData(const QByteArray& data);

} // namespace tarvik::kit
