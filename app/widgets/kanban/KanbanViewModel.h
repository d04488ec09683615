#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/KanbanWidgetData.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// A kanban board: its columns (220 wide in the small size, 260 otherwise) with their colour, count
// and cards.
class KanbanViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double columnWidth READ columnWidth NOTIFY changed)
    // [{ id, label, color, countText, items: [{ id, title, subtitle, detail, icon }] }]
    Q_PROPERTY(QVariantList columns READ columns NOTIFY changed)

  public:
    explicit KanbanViewModel(QObject* parent = nullptr);

    void setData(model::KanbanWidgetData data);

    double columnWidth() const { return small() ? 220 : 260; }
    QVariantList columns() const;

  protected:
    void readPayload(const WidgetPayload& payload) override;

  private:
    model::KanbanWidgetData m_data;
};

} // namespace tarvik::widgets
