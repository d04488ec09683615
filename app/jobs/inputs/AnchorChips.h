#pragma once

#include "model/assets/Asset.h"
#include "model/workspace/ScheduleConfig.h"
#include "store/state/SharedValue.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::jobs::inputs {

// What a chip shows for an anchor: a symbol name, a hex colour and a label.
struct AnchorChipDisplay {
    QString icon;
    QString color;
    QString label;
    friend bool operator==(const AnchorChipDisplay&, const AnchorChipDisplay&) = default;
};

// The rules of the anchor chips above the composer's text: how an anchor names a cell or an item
// of it, its badge letter, and removal.
namespace AnchorChips {

inline constexpr auto unknownIcon = "doc";
inline constexpr auto unknownColor = "8B949E";

// The key of "item[<key>]" or "row[<key>]" (at least one character, no line break, brackets
// allowed inside); nothing for any other text or none.
std::optional<QString> itemKey(const std::optional<QString>& anchor);

// The cell's own look, or of the item the key names (by external id, else by position), or the
// key itself when it names nothing; "Unknown" when the cell is not among `assets`.
AnchorChipDisplay chipDisplay(const model::AnchorRef& anchor, const std::vector<model::Asset>& assets);

// The anchor's name when it has one, else the letter of its position ("A", …, "Z", "AA").
QString badgeLetter(const model::AnchorRef& anchor, qsizetype position);

// Every anchor equal to `anchor` (all four fields) taken out, the others in their order.
std::vector<model::AnchorRef> removing(std::vector<model::AnchorRef> anchors, const model::AnchorRef& anchor);

} // namespace AnchorChips

// The chips of the composer's anchors, in list order (identified by position). Removing one writes
// the list back through `anchorsEdited`; the composer owns the list.
class AnchorChipRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composer")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Roles {
        BadgeRole = Qt::UserRole + 1, // the badge letter
        IconRole,                     // symbol name
        ColorRole,                    // hex text
        LabelRole,                    // the cell's or item's name
    };

    explicit AnchorChipRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_anchors.size()); }
    const std::vector<model::AnchorRef>& anchors() const { return m_anchors; }
    void setAnchors(std::vector<model::AnchorRef> anchors);
    void setAssets(store::SharedValue<std::vector<model::Asset>> assets);

    // The chip's remove button: every anchor equal to the one at `row` goes.
    Q_INVOKABLE void remove(int row);

  Q_SIGNALS:
    void countChanged();
    void anchorsEdited(const std::vector<model::AnchorRef>& anchors);

  private:
    std::vector<model::AnchorRef> m_anchors;
    store::SharedValue<std::vector<model::Asset>> m_assets;
    std::vector<AnchorChipDisplay> m_displays;
    void rebuild();
};

} // namespace tarvik::jobs::inputs
