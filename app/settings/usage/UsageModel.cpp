/*
 * Fetches the spending figures of one place for one period and turns them into the texts and row
 * lists a page binds to. `setPlace` has to come before the first `appear`, because a load without
 * an id does nothing. From then on `appear` and a changed period both start `load`, which runs as
 * a coroutine and stores its answer in `m_stats`. The getters compute their lists from that answer
 * on every read, so `changed` is what makes the page read them again. A generation counter ties
 * each answer to the request that is still current.
 */
#include "settings/usage/UsageModel.h"

#include "settings/Logging.h"
#include "settings/usage/UsageTexts.h"

#include "api/APIError.h"
#include "api/endpoints/Sharing.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

UsageModel::UsageModel(SettingsServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {}

// Only stores the place; the next `load` picks it up.
void UsageModel::setPlace(model::UsageScope scope, const QString& id, const QString& title) {
    m_scope = scope;
    m_id = id;
    m_title = title;
}

QString UsageModel::period() const {
    return model::enumQText(m_period);
}

void UsageModel::setPeriod(const QString& period) {
    const auto next = model::enumFromText<model::UsagePeriod>(period);
    // An unknown text and the current period are both ignored, so pressing the chosen chip sends
    // no second request.
    if (!next || *next == m_period)
        return;
    m_period = *next;
    Q_EMIT periodChanged();
    load();
}

QVariantList UsageModel::periods() const {
    return {QVariantMap{{u"id"_s, u"day"_s}, {u"name"_s, tr("Today")}},
            QVariantMap{{u"id"_s, u"week"_s}, {u"name"_s, tr("This Week")}},
            QVariantMap{{u"id"_s, u"month"_s}, {u"name"_s, tr("This Month")}},
            QVariantMap{{u"id"_s, u"all"_s}, {u"name"_s, tr("All Time")}}};
}

// Empty before the first answer, which differs from a cost of zero: that reads $0.0000.
QString UsageModel::cost() const {
    return m_stats ? usage::money(m_stats->totals.estimatedCost) : QString();
}

QString UsageModel::inputTokens() const {
    return m_stats ? usage::tokens(m_stats->totals.inputTokens) : QString();
}

QString UsageModel::outputTokens() const {
    return m_stats ? usage::tokens(m_stats->totals.outputTokens) : QString();
}

QString UsageModel::requests() const {
    return m_stats ? QString::number(m_stats->totals.requestCount) : QString();
}

QVariantList UsageModel::scenes() const {
    QVariantList list;
    if (!m_stats || !m_stats->byScene)
        return list;
    for (const auto& s : *m_stats->byScene) {
        // An entry without a name is titled as private scenes already, so the badge is left for
        // named scenes that are private.
        list.push_back(QVariantMap{{u"title"_s, s.name.value_or(tr("Private scenes"))},
                                   {u"badge"_s, s.name && s.isPrivate ? tr("private") : QString()},
                                   {u"money"_s, usage::money(s.cost)},
                                   {u"line"_s, tr("%1 calls").arg(s.requestCount)}});
    }
    return list;
}

QVariantList UsageModel::people() const {
    QVariantList list;
    if (!m_stats || !m_stats->byUser)
        return list;
    for (const auto& u : *m_stats->byUser) {
        list.push_back(QVariantMap{
            {u"title"_s, u.name},
            {u"badge"_s, u.privateJobCount >= 1 ? tr("%1 private").arg(u.privateJobCount) : QString()},
            {u"money"_s, usage::money(u.cost)},
            {u"line"_s, u.jobCount == 1 ? tr("1 job") : tr("%1 jobs").arg(u.jobCount)}});
    }
    return list;
}

QVariantList UsageModel::providers() const {
    QVariantList list;
    if (!m_stats || !m_stats->byProvider)
        return list;
    for (const auto& p : *m_stats->byProvider) {
        const bool several = p.accounts && p.accounts->size() > 1;
        // `m_expanded` lives apart from `m_stats`, so an opened provider stays open when a new
        // answer replaces the figures.
        const bool open = m_expanded.contains(p.provider);
        QVariantList accounts;
        // Account rows are built only for opened providers; a closed one hands out an empty list.
        if (open && p.accounts) {
            for (const auto& a : *p.accounts)
                accounts.push_back(QVariantMap{{u"name"_s, model::accountDisplayName(a.name)},
                                               {u"money"_s, usage::money(a.cost)},
                                               {u"count"_s, QString::number(a.requestCount)}});
        }
        list.push_back(QVariantMap{{u"provider"_s, p.provider},
                                   {u"title"_s, usage::providerName(p.provider)},
                                   {u"estimated"_s, p.hasEstimates},
                                   {u"expandable"_s, several},
                                   {u"open"_s, open},
                                   {u"money"_s, usage::money(p.cost)},
                                   {u"line"_s, tr("%1 calls").arg(p.requestCount)},
                                   {u"accounts"_s, accounts}});
    }
    return list;
}

QVariantList UsageModel::days() const {
    QVariantList list;
    if (!m_stats || !m_stats->byDay)
        return list;
    const auto& all = *m_stats->byDay;
    // Scaled over the whole list, not just the rows shown: with 30 days, a cost peak in the 20th
    // entry still sets the width of the first 14 bars.
    const auto fractions = usage::barFractions(all);
    for (std::size_t i = 0; i < all.size() && i < usage::dayRows; ++i) {
        list.push_back(QVariantMap{{u"label"_s, all[i].shortDate()},
                                   {u"fraction"_s, fractions[i]},
                                   {u"money"_s, usage::money(all[i].cost)}});
    }
    return list;
}

QVariantList UsageModel::jobs() const {
    QVariantList list;
    if (!m_stats || !m_stats->byJob)
        return list;
    const auto& all = *m_stats->byJob;
    // One moment for all rows, from the injected clock when there is one, so the relative dates
    // agree with each other.
    const model::TKDate now = m_services.clock ? m_services.clock->now() : model::TKDate::systemNow();
    for (std::size_t i = 0; i < all.size() && i < usage::jobRows; ++i) {
        const auto& j = all[i];
        list.push_back(
            QVariantMap{{u"title"_s, j.title},
                        {u"line"_s, QString(model::modelShortName(j.model) + u" · "_s + j.relativeDate(now))},
                        {u"money"_s, usage::money(j.cost)}});
    }
    return list;
}

void UsageModel::toggleProvider(const QString& provider) {
    if (!m_stats || !m_stats->byProvider)
        return;
    for (const auto& p : *m_stats->byProvider) {
        if (p.provider != provider)
            continue;
        if (!p.accounts || p.accounts->size() <= 1)
            return;
        if (m_expanded.contains(provider))
            m_expanded.remove(provider);
        else
            m_expanded.insert(provider);
        Q_EMIT changed();
        return;
    }
}

void UsageModel::appear() {
    // A second `appear` without a `disappear` between them does not load again; coming back after
    // one does.
    if (m_shown)
        return;
    m_shown = true;
    load();
}

void UsageModel::disappear() {
    m_shown = false;
}

void UsageModel::load() {
    if (!m_services.api || m_id.isEmpty())
        return;
    // Any later load, for the same period too, outdates this one: with the week request as 1 and
    // today's as 2, the week answer finds 1 against 2 and is dropped.
    const quint64 generation = ++m_generation;
    m_loading = true;
    Q_EMIT changed();
    QPointer<UsageModel> self(this);
    // The lambda captures nothing and takes what it needs as parameters, which are copied into the
    // coroutine frame; captures would be gone once this statement ends, while the request still
    // runs.
    model::launch(
        this,
        [](QPointer<UsageModel> self, api::APIService* api, model::UsageScope scope, QString id,
           model::UsagePeriod period, quint64 generation) -> QCoro::Task<void> {
            std::optional<model::UsageStats> stats;
            QString failure;
            try {
                stats = co_await api::fetchUsage(*api, scope, id, period, api::UsageBreakdown::all);
            } catch (...) {
                failure = api::describeError(std::current_exception());
            }
            // The page may have closed during the request, so no member may be touched before this
            // check.
            if (!self)
                co_return;
            if (!stats)
                model::logError(u"[Usage] Failed to load: "_s + failure, std::nullopt, u"UsageDetailView"_s);
            // Only the period chosen last applies.
            if (generation != self->m_generation) {
                // `m_loading` is left alone here: it belongs to the newer request.
                Q_EMIT self->answerDropped();
                co_return;
            }
            if (stats)
                self->m_stats = std::move(stats);
            // Cleared after a failure too, so the page does not wait for figures that will not
            // come.
            self->m_loading = false;
            Q_EMIT self->changed();
            Q_EMIT self->loadEnded();
        }(self, m_services.api, m_scope, m_id, m_period, generation),
        u"usage load"_s);
}

} // namespace tarvik::settings
