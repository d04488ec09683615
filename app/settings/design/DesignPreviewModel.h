#pragma once

#include "api/wire/BrandRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace tarvik::settings::design {

class DesignPageModel;

// The live preview: the mode ("grid", "opened", "link") and theme pickers, and the brand the
// server's preview pages show, which follows the page's brand at once the first time and 0.3 s
// after the last change later on.
class DesignPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of a design page")
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString theme READ theme WRITE setTheme NOTIFY modeChanged)
    Q_PROPERTY(bool editable READ editable NOTIFY editableChanged)
    Q_PROPERTY(QString cellStyle READ cellStyle NOTIFY shownChanged)
    Q_PROPERTY(QString sceneStyle READ sceneStyle NOTIFY shownChanged)
    // Moves on with each settled brand, so bindings to the addresses re-read.
    Q_PROPERTY(int revision READ revision NOTIFY shownChanged)
    // Previews are drawn by web views (false where the program has no web engine, and from the
    // moment its code fails to enter).
    Q_PROPERTY(bool webViews READ webViews NOTIFY webViewsChanged)

  public:
    static constexpr std::chrono::milliseconds kSettleDelay{300};

    explicit DesignPreviewModel(DesignPageModel& page);

    const QString& mode() const { return m_mode; }
    const QString& theme() const { return m_theme; }
    void setMode(const QString& mode);
    void setTheme(const QString& theme);
    // The link-style pickers show only while the page edits a design of its own.
    bool editable() const;
    QString cellStyle() const;
    QString sceneStyle() const;
    int revision() const { return m_revision; }
    bool webViews() const;
    // The brand the previews show: the settled one, else the page's.
    api::Brand shown() const;

    // The preview came on screen: the theme follows the appearance of that moment.
    Q_INVOKABLE void appear(bool dark);
    Q_INVOKABLE QUrl exampleAddress(const QString& kind, bool tile) const;
    Q_INVOKABLE QUrl linkAddress(const QString& subject) const;
    Q_INVOKABLE void pickLinkStyle(const QString& key, const QString& style);
    // The one private (off the record) web profile of every preview.
    Q_INVOKABLE QObject* webProfile() const;
    // The QML file of a preview's web view, once the engine's code is entered (entered now when it
    // is not yet); empty where previews are not drawn by web views.
    Q_INVOKABLE QUrl webViewPage() const;
    // A navigation inside a preview stays on the server's own pages; any other http(s) address
    // goes to the browser.
    Q_INVOKABLE bool isServerPage(const QUrl& url) const;
    Q_INVOKABLE void openOutside(const QUrl& url) const;
    // The grid's scale for a width.
    Q_INVOKABLE double scaleFor(double width) const;

  Q_SIGNALS:
    void modeChanged();
    void shownChanged();
    void editableChanged();
    void webViewsChanged();

  private:
    void follow();
    QCoro::Task<void> settle(quint64 generation, api::Brand brand);
    QString server() const;

    DesignPageModel& m_page;
    QString m_mode = QStringLiteral("grid");
    QString m_theme = QStringLiteral("light");
    std::optional<api::Brand> m_settled;
    QString m_key;
    quint64 m_generation = 0;
    int m_revision = 0;
};

} // namespace tarvik::settings::design
