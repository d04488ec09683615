#pragma once
// The web widget's view model: its pages, which one shows, the footer and the expand button, and
// how each page's address becomes the URL its web view loads.
#include "model/widgets/WebWidgetData.h"
#include "widgets/common/WidgetViewModel.h"

#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace tarvik::widgets::web {

class WebWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool drawsAsBrowserCell READ drawsAsBrowserCell NOTIFY changed)
    Q_PROPERTY(QStringList pageUrls READ pageUrls NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(int initialPageIndex READ initialPageIndex NOTIFY changed)
    Q_PROPERTY(int selectedPage READ selectedPage WRITE setSelectedPage NOTIFY changed)
    Q_PROPERTY(int currentPageIndex READ currentPageIndex NOTIFY changed)
    Q_PROPERTY(bool showsFooter READ showsFooter NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY changed)
    Q_PROPERTY(bool selectionEnabled READ selectionEnabled WRITE setSelectionEnabled NOTIFY changed)
    Q_PROPERTY(bool hasExpand READ hasExpand WRITE setHasExpand NOTIFY changed)
    Q_PROPERTY(bool pagesInteractive READ pagesInteractive NOTIFY changed)
    Q_PROPERTY(bool showsExpandButton READ showsExpandButton NOTIFY changed)
    Q_PROPERTY(QString browserStartURL READ browserStartURL NOTIFY changed)
    Q_PROPERTY(QString userAgent READ userAgent NOTIFY changed)

  public:
    explicit WebWidgetModel(QObject* parent = nullptr);

    void setData(const model::WebWidgetData& data);

    bool drawsAsBrowserCell() const { return m_data.drawsAsBrowserCell(); }
    QStringList pageUrls() const;
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    int initialPageIndex() const;
    int selectedPage() const { return m_selectedPage; }
    void setSelectedPage(int page) { assign(m_selectedPage, page); }
    int currentPageIndex() const;
    bool showsFooter() const;
    QString footerText() const;
    bool interactive() const { return m_interactive; }
    void setInteractive(bool on) { assign(m_interactive, on); }
    bool selectionEnabled() const { return m_selectionEnabled; }
    void setSelectionEnabled(bool on) { assign(m_selectionEnabled, on); }
    bool hasExpand() const { return m_hasExpand; }
    void setHasExpand(bool on) { assign(m_hasExpand, on); }
    bool pagesInteractive() const { return fullContent() || m_interactive || m_selectionEnabled; }
    bool showsExpandButton() const { return m_interactive && !fullContent() && m_hasExpand; }
    // The payload's url trimmed (tabs and spaces, not line breaks); empty for none or "about:blank".
    QString browserStartURL() const;
    QString userAgent() const { return m_data.userAgent.value_or(QString()); }

    Q_INVOKABLE void applyInitialPage() { setSelectedPage(initialPageIndex()); }

    // A page address to what its web view loads: {valid, url, hostsChrome}. Invalid: the address
    // gives no URL, or not an http(s) one.
    Q_INVOKABLE static QVariantMap resolvePage(const QString& urlString, const QString& assetId,
                                               bool hostsChrome);

  protected:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

  private:
    model::WebWidgetData m_data;
    std::vector<model::WebWidgetPage> m_pages;
    int m_selectedPage = 0;
    bool m_interactive = false;
    bool m_selectionEnabled = false;
    bool m_hasExpand = false;
};

} // namespace tarvik::widgets::web
