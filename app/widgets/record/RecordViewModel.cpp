/*
 * Prepares a record payload for its view: badge, highlights, pairs, items and footer become maps
 * and lists that script can read. Outside full content the cell has a budget of rows.
 * reservedRows() takes the fixed parts off it, visibleItemCount() claims its share next, and
 * visiblePairCount() gets what is left, so a change in one moves the ones after it. recompute()
 * tells the badge's look apart from the rest, only when it differs from what was last told.
 */
#include "widgets/record/RecordViewModel.h"

#include "widgets/common/WidgetLook.h"

#include <QUrl>
#include <QVariantMap>

#include <algorithm>

namespace tarvik::widgets {

RecordViewModel::RecordViewModel(QObject* parent)
    : WidgetViewModel(parent) {}

void RecordViewModel::readPayload(const WidgetPayload& payload) {
    const auto* data = payload.as<model::RecordWidgetData>();
    // Without record data every part is emptied, so nothing of the previous record stays.
    m_data = data ? *data : model::RecordWidgetData{};
}

void RecordViewModel::setData(model::RecordWidgetData data) {
    m_data = std::move(data);
    recordSet();
}

void RecordViewModel::setMaxVisibleItems(int n) {
    assign(m_maxVisible, n);
}

// Highlights cost two rows however many there are, and the footer at most two. A badge, three
// highlights and five footer lines reserve 1 + 2 + 2 = 5.
int RecordViewModel::reservedRows() const {
    int rows = m_data.badge ? 1 : 0;
    if (m_data.highlights && !m_data.highlights->empty())
        rows += 2;
    if (m_data.footer)
        rows += std::min(int(m_data.footer->size()), 2);
    return rows;
}

int RecordViewModel::visibleItemCount() const {
    const int total = itemTotal();
    if (total == 0)
        return 0;
    if (fullContent())
        return total;
    // One row is held back when there are pairs. With a limit of 8, 2 reserved rows and some
    // pairs, 5 rows are left: 12 items show 5, and 3 items show all 3. A spent budget still shows
    // one item.
    const int r = m_maxVisible - reservedRows() - (pairTotal() > 0 ? 1 : 0);
    return r <= 0 ? 1 : std::min(r, total);
}

int RecordViewModel::visiblePairCount() const {
    const int total = pairTotal();
    if (total == 0)
        return 0;
    if (fullContent())
        return total;
    // This builds on the item count, so visibleItemCount() must not call back here; it looks only
    // at whether pairs exist.
    int rows = m_maxVisible - reservedRows() - visibleItemCount();
    if (rows < 2)
        rows = 1;
    // Pairs are shorter than the 28-point rows the budget counts in (48-point rows above small).
    const int n = int((small() ? rows * 28.0 : rows * 48.0) / 28.0);
    // With a limit of 8, 2 reserved rows and 3 items, 3 rows are left: 3 pairs in the small size,
    // or 3 * 48 / 28 = 5 above it. The early return for no pairs keeps the clamp's upper bound at
    // 1 or more.
    return std::clamp(n, 1, total);
}

bool RecordViewModel::pictureUrl(const std::optional<QString>& text) {
    // Callers dereference the text once this returns true, so an absent one has to fail here.
    if (!text)
        return false;
    const QUrl url(*text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A relative path has no scheme and fails, as does a file URL or a web address without a host.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString RecordViewModel::heroUrl() const {
    // The large picture belongs to full content only; elsewhere the text is empty even when the
    // address would pass.
    return fullContent() && pictureUrl(m_data.avatarUrl) ? *m_data.avatarUrl : QString();
}

namespace {
// One shape serves both the record's own badge and the badges of its items.
QVariantMap pill(const model::ListWidgetBadge& b) {
    QVariantMap m;
    m.insert(QStringLiteral("icon"), b.icon.value_or(QString()));
    m.insert(QStringLiteral("text"), b.text);
    m.insert(QStringLiteral("color"), payloadColor(b.color, QStringLiteral("8B949E")));
    return m;
}
} // namespace

QColor RecordViewModel::badgeColor() const {
    return payloadColor(m_data.badge ? m_data.badge->color : std::nullopt, QStringLiteral("8B949E"));
}

void RecordViewModel::recompute() {
    const QString icon = badgeIcon();
    // The resolved colour is compared, not the payload's text, so two spellings of one colour
    // raise no signal.
    const QRgb color = badgeColor().rgba();
    if (icon == m_toldBadgeIcon && color == m_toldBadgeColor)
        return;
    m_toldBadgeIcon = icon;
    m_toldBadgeColor = color;
    Q_EMIT badgeToneChanged();
}

QVariant RecordViewModel::badge() const {
    // Without a badge the invalid variant reaches script as undefined, which a view can test for.
    return m_data.badge ? QVariant(pill(*m_data.badge)) : QVariant();
}

QVariantList RecordViewModel::highlights() const {
    QVariantList list;
    if (!m_data.highlights)
        return list;
    for (const auto& h : *m_data.highlights) {
        const TrendLook trend = trendLook(h.trend());
        const auto color = h.color();
        const auto trendValue = h.trendValue();
        QVariantMap m;
        m.insert(QStringLiteral("id"), h.id());
        m.insert(QStringLiteral("label"), h.label());
        m.insert(QStringLiteral("value"), h.value());
        m.insert(QStringLiteral("icon"), h.icon().value_or(QString()));
        m.insert(QStringLiteral("iconColor"), payloadColor(color, QStringLiteral("8B949E")));
        // Lets the view tell the white fallback below from a white that the payload asked for.
        m.insert(QStringLiteral("hasColor"), color.has_value());
        m.insert(QStringLiteral("valueColor"), payloadColor(color, QStringLiteral("FFFFFF")));
        m.insert(QStringLiteral("showsTrend"), trendValue.has_value());
        m.insert(QStringLiteral("trendIcon"), trend.icon);
        m.insert(QStringLiteral("trendColor"), trend.color);
        m.insert(QStringLiteral("trendValue"), trendValue.value_or(QString()));
        list.push_back(m);
    }
    return list;
}

QVariantList RecordViewModel::pairs() const {
    return m_data.pairs ? pairRows(*m_data.pairs, visiblePairCount()) : QVariantList();
}

int RecordViewModel::pairsHidden() const {
    return pairTotal() - visiblePairCount();
}

QString RecordViewModel::itemsTitle() const {
    return m_data.itemsTitle ? m_data.itemsTitle->toUpper() : QString();
}

QString RecordViewModel::showingText() const {
    const int shown = visibleItemCount();
    const int total = itemTotal();
    // With 5 of 12 items shown the text is "showing 5 of 12"; with none hidden it is empty.
    if (total - shown < 1)
        return {};
    return tr("showing %1 of %2").arg(shown).arg(total);
}

QVariantList RecordViewModel::items() const {
    QVariantList list;
    if (!m_data.items)
        return list;
    const int n = visibleItemCount();
    for (int i = 0; i < n; ++i) {
        // The index relies on visibleItemCount() never going above itemTotal().
        const auto& it = (*m_data.items)[size_t(i)];
        QVariantMap m;
        const auto subtitle = it.subtitle();
        const auto avatarUrl = it.avatarUrl();
        m.insert(QStringLiteral("id"), it.id());
        m.insert(QStringLiteral("title"), it.title());
        m.insert(QStringLiteral("subtitle"), subtitle.value_or(QString()));
        m.insert(QStringLiteral("hasSubtitle"), subtitle.has_value());
        // A badge takes the place of the detail text, so a row never carries both.
        m.insert(QStringLiteral("detail"), it.badge ? QString() : it.detail().value_or(QString()));
        m.insert(QStringLiteral("icon"), it.icon().value_or(QString()));
        // An address that pictureUrl() turns down becomes empty text, so the view gets no picture
        // to load.
        m.insert(QStringLiteral("avatarUrl"), pictureUrl(avatarUrl) ? *avatarUrl : QString());
        m.insert(QStringLiteral("badge"), it.badge ? QVariant(pill(*it.badge)) : QVariant());
        // Only rows between shown items are divided: with 5 shown, the first four have a divider,
        // even if more items are hidden.
        m.insert(QStringLiteral("divider"), i + 1 < n);
        list.push_back(m);
    }
    return list;
}

QVariantList RecordViewModel::footer() const {
    QVariantList list;
    if (!m_data.footer)
        return list;
    // Every line is listed; the cap of two in reservedRows() concerns only the row budget.
    for (const auto& f : *m_data.footer) {
        QVariantMap m;
        m.insert(QStringLiteral("id"), f.id);
        m.insert(QStringLiteral("label"), f.label);
        m.insert(QStringLiteral("value"), f.value);
        m.insert(QStringLiteral("emphasized"), f.emphasized.value_or(false));
        list.push_back(m);
    }
    return list;
}

} // namespace tarvik::widgets
