/*
 * Derives the jobs section's cards, counters and body state from one data record and three view
 * settings. The record is replaced whole, by readPayload or setData, and the getters compute their
 * results from it on each call. Server totals are optional and may exceed the jobs delivered, so
 * visibleCount and total are kept apart, and the choice of body and of the closing tile rests on
 * them.
 */
#include "widgets/jobs/JobsWidgetViewModel.h"

#include "model/assets/Asset.h"
#include "model/workspace/Job.h"

#include <QVariantMap>

#include <algorithm>

namespace tarvik::widgets {

JobsWidgetViewModel::JobsWidgetViewModel(QObject* parent)
    : WidgetViewModel(parent) {}

void JobsWidgetViewModel::readPayload(const WidgetPayload& payload) {
    const auto* data = payload.as<model::JobsWidgetData>();
    m_data = data ? *data : model::JobsWidgetData{};
}

void JobsWidgetViewModel::setData(model::JobsWidgetData data) {
    m_data = std::move(data);
    recordSet();
}

void JobsWidgetViewModel::setLoading(bool v) {
    assign(m_loading, v);
}
void JobsWidgetViewModel::setHasViewAll(bool v) {
    assign(m_hasViewAll, v);
}
void JobsWidgetViewModel::setMaxVisible(int n) {
    assign(m_maxVisible, n);
}

// A negative limit counts as 0, so the result is a valid bound for indexing the items.
int JobsWidgetViewModel::visibleCount() const {
    return std::min(std::max(m_maxVisible, 0), int(m_data.items.size()));
}

qint64 JobsWidgetViewModel::total() const {
    return m_data.totalItems ? *m_data.totalItems : qint64(m_data.items.size());
}

// Both must be zero: with a limit of 0 and 5 jobs no card is visible, yet the section is not
// empty.
bool JobsWidgetViewModel::isEmpty() const {
    return visibleCount() == 0 && total() == 0;
}

// The jobs to review are what remains of the open ones: 10 open, 3 running and 1 blocked leave 6,
// giving "3 running", "1 needs you", "6 to review" and "0 done". Without an open total the
// delivered items are counted instead.
QStringList JobsWidgetViewModel::summaryParts() const {
    const qint64 open = m_data.totalOpen ? *m_data.totalOpen : qint64(m_data.items.size());
    const qint64 running = m_data.totalRunning.value_or(0);
    const qint64 blocked = m_data.totalBlocked.value_or(0);
    // Counters near the integer limits saturate instead of wrapping.
    qint64 review = 0;
    if (__builtin_sub_overflow(open, running, &review) || __builtin_sub_overflow(review, blocked, &review))
        review = 0;
    QStringList parts;
    if (running > 0)
        parts << QString::number(running) + QStringLiteral(" running");
    if (blocked > 0)
        parts << (blocked == 1 ? QStringLiteral("1 needs you")
                               : QString::number(blocked) + QStringLiteral(" need you"));
    if (review > 0)
        parts << QString::number(review) + QStringLiteral(" to review");
    // Added even at zero, so the summary is never blank.
    parts << QString::number(m_data.totalDone.value_or(0)) + QStringLiteral(" done");
    return parts;
}

QString JobsWidgetViewModel::summaryText() const {
    return summaryParts().join(QStringLiteral(" \u00B7 "));
}

QString JobsWidgetViewModel::privateText() const {
    // An absent, zero or negative count gives no text.
    if (!m_data.totalPrivateHidden || *m_data.totalPrivateHidden < 1)
        return {};
    return tr("%1 private").arg(*m_data.totalPrivateHidden);
}

// Loading matters only while there is nothing to show; a reload with jobs present keeps the strip
// instead of falling back to placeholders.
JobsWidgetViewModel::Body JobsWidgetViewModel::body() const {
    if (isEmpty())
        return m_loading ? Body::Placeholders : Body::Empty;
    return Body::Strip;
}

QVariantList JobsWidgetViewModel::cards() const {
    QVariantList cards;
    const int n = visibleCount();
    for (int i = 0; i < n; ++i) {
        const auto& item = m_data.items[size_t(i)];
        const model::Job job = item.asJob(QString());
        QVariantMap m;
        m.insert(QStringLiteral("id"), job.id);
        m.insert(QStringLiteral("title"), job.title);
        m.insert(QStringLiteral("preview"), job.lastMessage.value_or(QString()));
        m.insert(QStringLiteral("state"), job.runStatus.value_or(QString()));
        m.insert(QStringLiteral("running"), job.isRunning());
        m.insert(QStringLiteral("done"), job.isDone());
        m.insert(QStringLiteral("count"), job.messageCount);
        m.insert(QStringLiteral("agentIcon"), job.agentIcon.value_or(QString()));
        m.insert(QStringLiteral("agentColor"), job.agentColor.value_or(QString()));
        m.insert(QStringLiteral("userName"), job.userName.value_or(QString()));
        m.insert(QStringLiteral("createdAt"), job.createdAt.unixSeconds());
        QStringList icons;
        // Cells without an icon are skipped and repeated icons kept once, in order of first
        // appearance.
        for (const auto& cell : item.iconAssets())
            if (cell.icon && !icons.contains(*cell.icon))
                icons << *cell.icon;
        m.insert(QStringLiteral("cellIcons"), icons);
        cards.push_back(m);
    }
    return cards;
}

// The limit is compared with the total, not with the delivered items: at a limit of 10, a total of
// 10 shows no tile and 11 does.
bool JobsWidgetViewModel::showsViewAllTile() const {
    return body() == Body::Strip && m_hasViewAll && qint64(std::max(m_maxVisible, 0)) < total();
}

} // namespace tarvik::widgets
