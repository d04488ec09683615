#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/PlanWidgetData.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::widgets {

// A plan cell: in the small size one summary line (the running step, or that every step is done);
// otherwise the steps up to a limit, with a "more" row for the rest.
class PlanViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The most step rows; negative for no limit.
    Q_PROPERTY(int maxVisibleSteps READ maxVisibleSteps WRITE setMaxVisibleSteps NOTIFY changed)
    Q_PROPERTY(int summary READ summaryValue NOTIFY changed)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY changed)
    // [{ id, label, detail, stepState, symbol, labelTone, semibold, struck, divider }]
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY changed)
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)

  public:
    enum class Summary { None, Running, AllDone };
    Q_ENUM(Summary)
    // How a step's status draws.
    enum class StepState { Completed, InProgress, Failed, Skipped, NotStarted };
    Q_ENUM(StepState)

    explicit PlanViewModel(QObject* parent = nullptr);

    void setData(model::PlanWidgetData data);
    int maxVisibleSteps() const { return m_limit ? *m_limit : -1; }
    void setMaxVisibleSteps(int limit);
    void setLimit(std::optional<int> limit);

    Summary summary() const;
    int summaryValue() const { return int(summary()); }
    QString currentLabel() const;
    // The steps shown: all without a limit or when they fit, else the first `limit`.
    std::vector<model::PlanStep> visibleSteps() const;
    QVariantList steps() const;
    int hiddenCount() const;
    QString moreText() const;

    static StepState stepState(const QString& status);
    // The symbol of a state; empty for the spinner (in progress) and the hollow circle (not started).
    static QString statusSymbol(StepState state);
    // WidgetTone of a step's label.
    static int labelTone(StepState state);

  protected:
    void readPayload(const WidgetPayload& payload) override;

  private:
    model::PlanWidgetData m_data;
    std::optional<int> m_limit;
};

} // namespace tarvik::widgets
