#pragma once
// What the web widget's QML reaches: whether pages can be shown here, the widget profile, each
// cell's translation language (with a revision that changes with the stores) and page addresses.
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvik::widgets::web {

class WebWidgets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // False from the start where the engine is not set up or its code is not there, and turns false
    // once a try to enter its code fails: what draws pages then shows what it shows without them.
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(QObject* profile READ profile CONSTANT)
    // The profile of experience pages (their scheme's handler over the bundle cache).
    Q_PROPERTY(QObject* experienceProfile READ experienceProfile CONSTANT)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

  public:
    static WebWidgets* instance();
    static WebWidgets* create(QQmlEngine*, QJSEngine*);

    bool available() const;
    QObject* profile() const;
    QObject* experienceProfile() const;
    int revision() const { return m_revision; }

    // `page`, a QML file that draws web pages (and may name the engine's types), once the engine's
    // code is entered: entered now when it is not yet; empty where there is none or it fails to
    // enter (`available` turns false just after).
    Q_INVOKABLE QUrl enginePage(const QUrl& page) const;
    // The language a cell's page is given (null for none).
    Q_INVOKABLE QVariant translationLanguage(const QString& assetId) const;
    // {valid, url, hostsChrome} (see WebWidgetModel::resolvePage).
    Q_INVOKABLE QVariantMap resolvePage(const QString& urlString, const QString& assetId,
                                        bool hostsChrome) const;

    // The stores changed (the translation store calls this through its signal).
    void bump();

  Q_SIGNALS:
    void availableChanged();
    void revisionChanged();

  private:
    explicit WebWidgets(QObject* parent = nullptr);
    int m_revision = 0;
};

} // namespace tarvik::widgets::web
