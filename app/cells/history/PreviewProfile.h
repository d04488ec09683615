#pragma once
// The browser profile of one version preview: off the record and its own (no cookies, storage or
// cache shared with any other page of the program), with the held-page handler for pages too large
// for loadHtml. HTMLPreview.qml makes one per view.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQuickWebEngineProfile;

namespace tarvik::widgets::web {
class HeldPageHandler;
}

namespace tarvik::cells {

class PreviewProfile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A QQuickWebEngineProfile, for the view's `profile`.
    Q_PROPERTY(QObject* profile READ profile CONSTANT)

  public:
    explicit PreviewProfile(QObject* parent = nullptr);

    QObject* profile() const;
    // Whether the view can take the text through loadHtml.
    Q_INVOKABLE bool fitsInline(const QString& html) const;
    // Holds the page for this profile, with `base` as its base address, and gives its address.
    Q_INVOKABLE QUrl hold(const QString& html, const QString& base);

  private:
    QQuickWebEngineProfile* m_profile;
    widgets::web::HeldPageHandler* m_pages;
};

} // namespace tarvik::cells
