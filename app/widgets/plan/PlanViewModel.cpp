/*
 * Turns a plan payload into a one-line summary and a list of step rows ready for the view. The
 * rows, the hidden count and the "more" text all derive from visibleSteps(), so they agree on
 * where the list is cut. Nothing is cached: each read works from the current data and limit, and a
 * new limit is announced through the shared change signal.
 */
#include "widgets/plan/PlanViewModel.h"

#include "widgets/common/WidgetLook.h"

#include <QVariantMap>

#include <algorithm>

namespace tarvik::widgets {

PlanViewModel::PlanViewModel(QObject* parent)
    : WidgetViewModel(parent) {}

void PlanViewModel::readPayload(const WidgetPayload& payload) {
    const auto* data = payload.as<model::PlanWidgetData>();
    // Without plan data the cell becomes an empty plan, so steps of an earlier payload do not
    // linger.
    m_data = data ? *data : model::PlanWidgetData{};
}

void PlanViewModel::setData(model::PlanWidgetData data) {
    m_data = std::move(data);
    recordSet();
}

void PlanViewModel::setMaxVisibleSteps(int limit) {
    // Any negative number lifts the limit and reads back as -1. Zero is a real limit: no step
    // rows, with every step counted as hidden.
    setLimit(limit < 0 ? std::nullopt : std::optional<int>(limit));
}

void PlanViewModel::setLimit(std::optional<int> limit) {
    if (limit == m_limit)
        return;
    m_limit = limit;
    Q_EMIT changed();
}

PlanViewModel::Summary PlanViewModel::summary() const {
    // A current step wins over the completed count, so the summary and currentLabel() speak of the
    // same step.
    if (m_data.currentStep())
        return Summary::Running;
    // An empty plan has 0 of 0 steps completed, so without the emptiness check it would count as
    // all done.
    if (!m_data.steps.empty() && m_data.completedCount() == qint64(m_data.steps.size()))
        return Summary::AllDone;
    return Summary::None;
}

QString PlanViewModel::currentLabel() const {
    const auto step = m_data.currentStep();
    return step ? step->label() : QString();
}

std::vector<model::PlanStep> PlanViewModel::visibleSteps() const {
    // setLimit() can store a negative number, which counts as 0 here; cast to size_t unclamped it
    // would turn huge and show every step. With 5 steps and a limit of 3, three are returned,
    // hiddenCount() is 2 and the text is "+2 more".
    if (!m_limit || size_t(std::max(*m_limit, 0)) >= m_data.steps.size())
        return m_data.steps;
    return {m_data.steps.begin(), m_data.steps.begin() + std::max(*m_limit, 0)};
}

int PlanViewModel::hiddenCount() const {
    return int(m_data.steps.size() - visibleSteps().size());
}

QString PlanViewModel::moreText() const {
    return tr("+%1 more").arg(hiddenCount());
}

// The match is exact and case-sensitive; a status not listed here, an empty one included, draws as
// not started.
PlanViewModel::StepState PlanViewModel::stepState(const QString& status) {
    if (status == QLatin1String("completed"))
        return StepState::Completed;
    if (status == QLatin1String("in_progress"))
        return StepState::InProgress;
    if (status == QLatin1String("failed"))
        return StepState::Failed;
    if (status == QLatin1String("skipped"))
        return StepState::Skipped;
    return StepState::NotStarted;
}

QString PlanViewModel::statusSymbol(StepState state) {
    // The states are all listed without a default, so a compiler that warns about switches can
    // point out one added later.
    switch (state) {
    case StepState::Completed:
        return QStringLiteral("checkmark.circle.fill");
    case StepState::Failed:
        return QStringLiteral("xmark.circle.fill");
    case StepState::Skipped:
        return QStringLiteral("arrow.right.circle");
    case StepState::InProgress:
    case StepState::NotStarted:
        break;
    }
    return {};
}

int PlanViewModel::labelTone(StepState state) {
    switch (state) {
    case StepState::Completed:
        return WidgetTone::Secondary;
    case StepState::InProgress:
        return WidgetTone::Primary;
    case StepState::Failed:
        return WidgetTone::Failure;
    case StepState::Skipped:
    case StepState::NotStarted:
        break;
    }
    return WidgetTone::Tertiary;
}

QVariantList PlanViewModel::steps() const {
    const auto shown = visibleSteps();
    // Taken from the sizes, not the limit, since a limit larger than the plan hides nothing.
    const bool someHidden = shown.size() < m_data.steps.size();
    QVariantList rows;
    rows.reserve(qsizetype(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& s = shown[i];
        const StepState state = stepState(s.status());
        QVariantMap m;
        m.insert(QStringLiteral("id"), s.id());
        m.insert(QStringLiteral("label"), s.label());
        m.insert(QStringLiteral("detail"), s.detail().value_or(QString()));
        // Stored as a plain number, which script can compare with the StepState values.
        m.insert(QStringLiteral("stepState"), int(state));
        m.insert(QStringLiteral("symbol"), statusSymbol(state));
        m.insert(QStringLiteral("labelTone"), labelTone(state));
        m.insert(QStringLiteral("semibold"), state == StepState::InProgress);
        m.insert(QStringLiteral("struck"), state == StepState::Skipped);
        // The last row shown has a divider only when a "more" row follows. With 3 of 5 steps shown
        // all three have one; with 3 of 3 only the first two do.
        m.insert(QStringLiteral("divider"), i + 1 < shown.size() || someHidden);
        rows.push_back(m);
    }
    return rows;
}

} // namespace tarvik::widgets
