#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/KeyValueWidgetData.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// A key-value cell: in a cell, twice the list-item limit of pairs (at least one) and the count left
// out; in full content every pair.
class KeyValueViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int maxVisibleListItems READ maxVisibleListItems WRITE setMaxVisibleListItems NOTIFY changed)
    // The pairs shown, as KeyValueGrid takes them.
    Q_PROPERTY(QVariantList pairs READ pairs NOTIFY changed)
    Q_PROPERTY(int hidden READ hidden NOTIFY changed)

  public:
    explicit KeyValueViewModel(QObject* parent = nullptr);

    void setData(model::KeyValueWidgetData data);
    int maxVisibleListItems() const { return m_maxVisible; }
    void setMaxVisibleListItems(int n);

    int shownCount() const;
    QVariantList pairs() const;
    int hidden() const { return int(m_data.pairs.size()) - shownCount(); }

  protected:
    void readPayload(const WidgetPayload& payload) override;

  private:
    model::KeyValueWidgetData m_data;
    int m_maxVisible = 3;
};

} // namespace tarvik::widgets
