/*
 * Fetches one cell's facts and turns them into the rows, recipe steps and pill text that the sheet
 * binds to. setContext stores the ids that load then fetches with, so the context has to be set
 * first. The answer lands in m_facts or m_loadError, and the getters work their values out afresh
 * from m_facts on each read, leaving the wording to the functions of FactsRules. The single
 * changed signal covers all the properties, so one emit refreshes the whole sheet.
 */
#include "cells/facts/CellFactsModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/endpoints/CellFacts.h"
#include "cells/facts/FactsRules.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"

#include <QPointer>

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantList toneTexts(const std::vector<ToneText>& texts) {
    QVariantList out;
    for (const auto& t : texts)
        out.append(QVariantMap{{u"text"_s, t.text}, {u"tone"_s, t.tone}});
    return out;
}

// Each row goes in as one nested list, so three names a, b, c give [[a, b], [c]] rather than a
// flat list.
QVariantList chipRows(const QStringList& names) {
    QVariantList out;
    for (const auto& row : factsChipRows(names))
        out.append(row);
    return out;
}

} // namespace

// A null clock falls back to the system clock, so rows() can use m_clock without a check.
CellFactsModel::CellFactsModel(api::APIService* api, model::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_clock(clock ? clock : &model::Clock::system()) {}

void CellFactsModel::setContext(const QString& sceneId, const QString& assetId, const QString& assetName) {
    m_sceneId = sceneId;
    m_assetId = assetId;
    m_assetName = assetName;
    Q_EMIT changed();
}

// Raising the generation before the fetch starts makes any earlier fetch still waiting out of
// date.
void CellFactsModel::load() {
    model::launch(this, fetch(++m_generation), u"cell facts"_s);
}

// Without an API the preset failure text stands; an exception replaces it with its own
// description.
QCoro::Task<void> CellFactsModel::fetch(quint64 generation) {
    QPointer self(this);
    std::optional<api::CellFacts> facts;
    QString failure = tr("Not signed in");
    if (m_api) {
        try {
            facts = co_await api::fetchCellFacts(*m_api, m_assetId, m_sceneId);
        } catch (const std::exception& error) {
            failure = api::describeError(error);
        }
    }
    // self is tested first because m_generation can't be read once the model is gone. An answer
    // from an older load is dropped without touching the state.
    if (!self || generation != m_generation)
        co_return;
    if (facts) {
        m_facts = std::move(facts);
        m_loadError.reset();
    } else {
        // m_facts is left alone here, so after a failed reload the earlier facts stay on show
        // beside the error.
        m_loadError = u"Couldn't load this cell's facts: "_s + failure;
    }
    Q_EMIT changed();
}

QString CellFactsModel::kindSummary() const {
    return factsKindSummary(m_facts ? &*m_facts : nullptr);
}

QVariantList CellFactsModel::rows() const {
    if (!m_facts)
        return {};
    const auto& f = *m_facts;
    // One reading of the clock serves all rows, so the ages shown together agree.
    const model::TKDate now = m_clock->now();
    QVariantList rows;
    if (f.updated) {
        auto [time, status] = factsUpdatedText(*f.updated, now);
        std::vector<ToneText> texts{{time, QString()}};
        if (status)
            texts.push_back(*status);
        rows.append(
            QVariantMap{{u"label"_s, u"Updated"_s}, {u"kind"_s, u"texts"_s}, {u"texts"_s, toneTexts(texts)}});
    }
    // This row is present whenever facts are loaded; the other rows are left out when their data
    // is missing.
    const SourceValue source = factsSourceValue(f.source);
    if (!source.chips.isEmpty())
        rows.append(QVariantMap{{u"label"_s, u"Comes from"_s},
                                {u"kind"_s, u"chips"_s},
                                {u"chipRows"_s, chipRows(source.chips)},
                                {u"tint"_s, u"accent"_s}});
    else
        rows.append(QVariantMap{{u"label"_s, u"Comes from"_s},
                                {u"kind"_s, u"texts"_s},
                                {u"texts"_s, toneTexts({source.text.value_or(ToneText{})})}});
    if (!f.feeds.empty()) {
        QStringList names;
        for (const auto& ref : f.feeds)
            names << ref.name;
        rows.append(QVariantMap{{u"label"_s, u"Feeds"_s},
                                {u"kind"_s, u"chips"_s},
                                {u"chipRows"_s, chipRows(names)},
                                {u"tint"_s, u"orange"_s}});
    }
    if (f.lastRun)
        rows.append(QVariantMap{{u"label"_s, u"Last run"_s},
                                {u"kind"_s, u"texts"_s},
                                {u"texts"_s, toneTexts(factsLastRunTexts(*f.lastRun))}});
    if (f.lastChange) {
        const auto message = factsChangeMessage(*f.lastChange);
        // Without a message the value is an invalid QVariant, which QML can tell apart from a
        // text.
        rows.append(
            QVariantMap{{u"label"_s, u"Changed by"_s},
                        {u"kind"_s, u"stack"_s},
                        {u"texts"_s, toneTexts({{factsChangedByText(*f.lastChange, now), QString()}})},
                        {u"message"_s, message ? QVariant(*message) : QVariant()}});
    }
    return rows;
}

QStringList CellFactsModel::recipe() const {
    QStringList steps;
    if (m_facts)
        for (const auto& op : m_facts->ops)
            steps << factsRecipeStep(op);
    return steps;
}

QString CellFactsModel::recipeCount() const {
    return factsStepCount(m_facts ? qint64(m_facts->ops.size()) : 0);
}

void CellFactsModel::toggleRecipe() {
    m_showRecipe = !m_showRecipe;
    Q_EMIT changed();
}

void CellFactsModel::openVersionHistory() {
    m_showsHistory = true;
    Q_EMIT changed();
}

// Closing an already closed history emits nothing.
void CellFactsModel::closeVersionHistory() {
    if (!m_showsHistory)
        return;
    m_showsHistory = false;
    Q_EMIT changed();
}

} // namespace tarvik::cells
