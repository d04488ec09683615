#pragma once
// The view model of a browser cell: its start address, the address field's text and focus, the
// toolbar actions, and the hand-over of the asset's web view to this cell's host. When the cell goes
// away its cookies are written at once.
//
// QML: `BrowserCell { host: hostView; assetId: …; pageURL: …; userAgent: … }` beside a
// BrowserHostView whose `onClaimed: (view) => cell.claimed(view)`.
#include "widgets/web/browser/BrowserCellState.h"
#include "widgets/web/browser/BrowserHostView.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets::web {

class BrowserCoordinator;

class BrowserCell : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString assetId READ assetId WRITE setAssetId NOTIFY inputsChanged)
    // The payload's url as the server sent it, and its user agent ("" for none).
    Q_PROPERTY(QString pageURL READ pageURL WRITE setPageURL NOTIFY inputsChanged)
    Q_PROPERTY(QString userAgent READ userAgent WRITE setUserAgent NOTIFY inputsChanged)
    Q_PROPERTY(BrowserHostView* host READ host WRITE setHost NOTIFY inputsChanged)
    Q_PROPERTY(BrowserCellState* state READ state CONSTANT)
    Q_PROPERTY(QString draftURL READ draftURL WRITE setDraftURL NOTIFY draftURLChanged)
    Q_PROPERTY(bool urlFocused READ urlFocused WRITE setUrlFocused NOTIFY urlFocusedChanged)
    // The empty-page note shows: no page and nothing loading.
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY stateChanged)
    Q_PROPERTY(bool canReload READ canReload NOTIFY stateChanged)

  public:
    explicit BrowserCell(QObject* parent = nullptr);
    ~BrowserCell() override;

    // The payload url trimmed of tabs and spaces (not line breaks); none for empty or "about:blank".
    static std::optional<QString> startURL(const QString& pageURL);

    QString assetId() const { return m_assetId; }
    void setAssetId(const QString& id);
    QString pageURL() const { return m_pageURL; }
    void setPageURL(const QString& url);
    QString userAgent() const { return m_userAgent; }
    void setUserAgent(const QString& agent);
    BrowserHostView* host() const { return m_host; }
    void setHost(BrowserHostView* host);
    BrowserCellState* state() const { return m_state; }
    QString draftURL() const { return m_draftURL; }
    void setDraftURL(const QString& text);
    bool urlFocused() const { return m_urlFocused; }
    void setUrlFocused(bool focused);
    bool showsPlaceholder() const { return !m_state->hasURL() && !m_state->isLoading(); }
    bool canReload() const { return m_state->hasURL(); }
    BrowserCoordinator* coordinator() const { return m_coordinator; }

    // The address field's Return: loads the typed address (http or https; a bare host gets
    // "https://") and gives up the focus. False, with text and focus kept, when it is no such address.
    Q_INVOKABLE bool submit();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void stop();
    // The host received the web view.
    Q_INVOKABLE void claimed(QObject* view);

    void classBegin() override {}
    void componentComplete() override;

  Q_SIGNALS:
    void inputsChanged();
    void draftURLChanged();
    void urlFocusedChanged();
    void stateChanged();

  private:
    void ensureView();
    void followPage();
    void act(const char* method);

    QString m_assetId;
    QString m_pageURL;
    QString m_userAgent;
    QPointer<BrowserHostView> m_host;
    BrowserCellState* m_state;
    BrowserCoordinator* m_coordinator;
    QString m_draftURL;
    bool m_urlFocused = false;
    bool m_complete = false;
};

} // namespace tarvik::widgets::web
