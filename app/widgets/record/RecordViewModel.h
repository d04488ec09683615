#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/RecordWidgetData.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// A record cell fitted into a row budget: the badge, highlights and footer are always drawn and
// reserve rows; items come next and the pairs take what the items leave. Full content draws all.
class RecordViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int maxVisibleItems READ maxVisibleItems WRITE setMaxVisibleItems NOTIFY changed)

    // An http(s) picture address in full content, else "".
    Q_PROPERTY(QString heroUrl READ heroUrl NOTIFY changed)
    // null or { icon, text, color }.
    Q_PROPERTY(QVariant badge READ badge NOTIFY changed)
    // The badge part by part; its symbol and colour told only when they change (a cell's badge mostly
    // keeps them, and each read of a colour in script makes a copy of it for the collector).
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(QString badgeIcon READ badgeIcon NOTIFY badgeToneChanged)
    Q_PROPERTY(QColor badgeColor READ badgeColor NOTIFY badgeToneChanged)
    // How many of each part the view draws: a view that only asks whether a part shows reads these,
    // where reading the part itself would build all its rows again.
    Q_PROPERTY(bool hasBadge READ hasBadge NOTIFY changed)
    Q_PROPERTY(int highlightCount READ highlightCount NOTIFY changed)
    Q_PROPERTY(int pairCount READ visiblePairCount NOTIFY changed)
    Q_PROPERTY(int itemCount READ visibleItemCount NOTIFY changed)
    Q_PROPERTY(int footerCount READ footerCount NOTIFY changed)
    // [{ id, label, value, icon, iconColor, hasColor, valueColor, trendIcon, trendColor, trendValue,
    //    showsTrend }]
    Q_PROPERTY(QVariantList highlights READ highlights NOTIFY changed)
    Q_PROPERTY(QVariantList pairs READ pairs NOTIFY changed)
    Q_PROPERTY(int pairsHidden READ pairsHidden NOTIFY changed)
    // The items' title in upper case, or "".
    Q_PROPERTY(QString itemsTitle READ itemsTitle NOTIFY changed)
    // "showing 1 of 10", or "" when nothing is left out.
    Q_PROPERTY(QString showingText READ showingText NOTIFY changed)
    // Whether each is there, read without making a script copy of the text.
    Q_PROPERTY(bool hasItemsTitle READ hasItemsTitle NOTIFY changed)
    Q_PROPERTY(bool hasShowingText READ hasShowingText NOTIFY changed)
    // [{ id, title, subtitle, detail, icon, avatarUrl, badge }]
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    // [{ id, label, value, emphasized }]
    Q_PROPERTY(QVariantList footer READ footer NOTIFY changed)

  public:
    explicit RecordViewModel(QObject* parent = nullptr);

    void setData(model::RecordWidgetData data);
    int maxVisibleItems() const { return m_maxVisible; }
    void setMaxVisibleItems(int n);

    int reservedRows() const;
    int visibleItemCount() const;
    int visiblePairCount() const;

    QString heroUrl() const;
    QVariant badge() const;
    QString badgeText() const { return m_data.badge ? m_data.badge->text : QString(); }
    QString badgeIcon() const { return m_data.badge ? m_data.badge->icon.value_or(QString()) : QString(); }
    QColor badgeColor() const;
    bool hasBadge() const { return m_data.badge.has_value(); }
    int highlightCount() const { return m_data.highlights ? int(m_data.highlights->size()) : 0; }
    int footerCount() const { return m_data.footer ? int(m_data.footer->size()) : 0; }
    QVariantList highlights() const;
    QVariantList pairs() const;
    int pairsHidden() const;
    QString itemsTitle() const;
    QString showingText() const;
    bool hasItemsTitle() const { return !itemsTitle().isEmpty(); }
    bool hasShowingText() const { return !showingText().isEmpty(); }
    QVariantList items() const;
    QVariantList footer() const;

    // A picture address worth loading: a parsed http or https URL.
    static bool pictureUrl(const std::optional<QString>& text);

  Q_SIGNALS:
    void badgeToneChanged();

  protected:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

  private:
    int itemTotal() const { return m_data.items ? int(m_data.items->size()) : 0; }
    int pairTotal() const { return m_data.pairs ? int(m_data.pairs->size()) : 0; }

    model::RecordWidgetData m_data;
    int m_maxVisible = 5;
    // The badge's symbol and colour as last told.
    QString m_toldBadgeIcon;
    QRgb m_toldBadgeColor = badgeColor().rgba();
};

} // namespace tarvik::widgets
