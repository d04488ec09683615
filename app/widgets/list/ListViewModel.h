#pragma once

#include "widgets/common/WidgetViewModel.h"
#include "widgets/list/ListRowLook.h"

#include "model/widgets/ListWidgetData.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// A list cell by its size: nothing at the icon size, a one-line summary at the row size, compact
// rows at the small size and full rows from medium up, each with the quick-add row when adding is
// allowed. Which callbacks the owner gave decides which affordances exist.
class ListViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int maxVisibleItems READ maxVisibleItems WRITE setMaxVisibleItems NOTIFY changed)
    // The cell's id, which only the anchors of marked rows carry.
    Q_PROPERTY(QString assetId READ assetId WRITE setAssetId NOTIFY assetIdChanged)
    // Labels of annotated items, keyed by the item's external id.
    Q_PROPERTY(
        QVariantMap annotatedItemLabels READ annotatedItemLabels WRITE setAnnotatedItemLabels NOTIFY changed)
    Q_PROPERTY(bool hasSelect READ hasSelect WRITE setHasSelect NOTIFY changed)
    Q_PROPERTY(bool hasAction READ hasAction WRITE setHasAction NOTIFY changed)
    Q_PROPERTY(bool hasAnnotate READ hasAnnotate WRITE setHasAnnotate NOTIFY changed)
    Q_PROPERTY(bool hasQuickAdd READ hasQuickAdd WRITE setHasQuickAdd NOTIFY changed)

    Q_PROPERTY(int layout READ layoutValue NOTIFY changed)
    Q_PROPERTY(int rowStyle READ rowStyleValue NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The names of a row's members, for a delegate that reads them one by one.
    Q_PROPERTY(QStringList rowMembers READ rowMembers CONSTANT)
    Q_PROPERTY(bool showsEmpty READ showsEmpty NOTIFY changed)
    Q_PROPERTY(bool showsQuickAdd READ showsQuickAdd NOTIFY changed)
    Q_PROPERTY(bool quickAddSeparator READ quickAddSeparator NOTIFY changed)
    // The row size's summary.
    Q_PROPERTY(QString firstTitle READ firstTitle NOTIFY changed)
    Q_PROPERTY(QString firstSubtitle READ firstSubtitle NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY changed)

  public:
    enum class Layout { Nothing, Summary, Small, Full };
    Q_ENUM(Layout)

    explicit ListViewModel(QObject* parent = nullptr);

    void setData(model::ListWidgetData data);
    int maxVisibleItems() const { return m_maxVisible; }
    void setMaxVisibleItems(int n);
    QString assetId() const { return m_assetId; }
    void setAssetId(const QString& id);
    QVariantMap annotatedItemLabels() const { return m_labels; }
    void setAnnotatedItemLabels(const QVariantMap& labels);
    bool hasSelect() const { return m_hasSelect; }
    void setHasSelect(bool v);
    bool hasAction() const { return m_hasAction; }
    void setHasAction(bool v);
    bool hasAnnotate() const { return m_hasAnnotate; }
    void setHasAnnotate(bool v);
    bool hasQuickAdd() const { return m_hasQuickAdd; }
    void setHasQuickAdd(bool v);

    Layout layout() const;
    int layoutValue() const { return int(layout()); }
    // Full when any item of the whole list has a non-empty subtitle, else single (full layout).
    ListRow::Style rowStyle() const;
    int rowStyleValue() const { return int(rowStyle()); }
    // How many items the small and full layouts show.
    int visibleCount() const;
    // One map per visible item: the row look plus item (WidgetItem), tap, rowHeight, separator,
    // separatorInset, url (openable link or ""), viewDetail and actions (WidgetItemActions, empty
    // without an action callback).
    QVariantList rows() const;
    static QStringList rowMembers();
    bool showsEmpty() const;
    bool showsQuickAdd() const;
    bool quickAddSeparator() const;
    QString firstTitle() const;
    QString firstSubtitle() const;
    QString countText() const;
    bool listEmpty() const { return m_data.items.empty(); }

  Q_SIGNALS:
    void assetIdChanged();

  protected:
    void readPayload(const WidgetPayload& payload) override;

  private:
    model::ListWidgetData m_data;
    int m_maxVisible = 5;
    QString m_assetId;
    QVariantMap m_labels;
    bool m_hasSelect = false;
    bool m_hasAction = false;
    bool m_hasAnnotate = false;
    bool m_hasQuickAdd = false;
};

} // namespace tarvik::widgets
