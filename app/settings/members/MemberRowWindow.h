#pragma once

#include "settings/members/MemberListModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <utility>
#include <vector>

namespace tarvik::settings {

// The rows of a member card that lie on screen, laid out down the card. Each row's height follows
// its number of text lines (`rowHeights[lines - 1]`), with `separator` points between rows, so the
// card's height and every row's place are known without making the rows. The window holds the rows
// that meet [viewTop, viewBottom] (card coordinates; none until a view is set): scrolling adds and drops rows
// at its ends, and a changed member changes only its own row (rows between its old and new place when it
// moved).
class MemberRowWindow : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::settings::MemberListModel* rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QList<qreal> rowHeights READ rowHeights WRITE setRowHeights NOTIFY rowHeightsChanged)
    Q_PROPERTY(qreal separator READ separator WRITE setSeparator NOTIFY separatorChanged)
    Q_PROPERTY(qreal viewTop READ viewTop NOTIFY viewChanged)
    Q_PROPERTY(qreal viewBottom READ viewBottom NOTIFY viewChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(int first READ first NOTIFY windowChanged)
    Q_PROPERTY(int count READ count NOTIFY windowChanged)

  public:
    enum Roles {
        RowYRole = Qt::UserRole + 100, // the row's top in the card (its separator included)
        RowHeightRole,                 // separator and row
        SourceRowRole,                 // the row's place in the card
    };

    explicit MemberRowWindow(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    MemberListModel* rows() const { return m_rows; }
    void setRows(MemberListModel* rows);
    QList<qreal> rowHeights() const { return m_heights; }
    void setRowHeights(const QList<qreal>& heights);
    qreal separator() const { return m_separator; }
    void setSeparator(qreal separator);
    qreal viewTop() const { return m_viewTop; }
    qreal viewBottom() const { return m_viewBottom; }
    // The part of the card on screen, in the card's coordinates (both ends at once, so that a long
    // scroll moves the window in one step).
    Q_INVOKABLE void setView(qreal top, qreal bottom);
    qreal contentHeight() const { return m_y.empty() ? 0 : m_y.back(); }
    int first() const { return m_first; }
    int count() const { return m_count; }

    // The top of the card's row `row` (its separator included); the card's height past the end.
    Q_INVOKABLE qreal rowY(int row) const;
    // The text lines of a row: the title, the second line, the guest mark.
    static int lineCount(const MemberRowData& row);

  Q_SIGNALS:
    void rowsChanged();
    void rowHeightsChanged();
    void separatorChanged();
    void viewChanged();
    void contentHeightChanged();
    void windowChanged();

  private:
    int sourceCount() const;
    // Counts the lines of the card rows [from, to] again; true when any count changed.
    bool countLines(int from, int to);
    // Places the rows by their line counts.
    void place();
    void restart(MemberListModel* rows);
    // The card rows [first, first + count) that meet the view.
    std::pair<int, int> rowsInView() const;
    // Moves the window to the rows now in view, then tells the rows of [changedFrom, changedTo]
    // (card rows) that their data changed.
    void refresh(int changedFrom, int changedTo);

    QPointer<MemberListModel> m_rows;
    QList<qreal> m_heights;
    qreal m_separator = 0;
    qreal m_viewTop = 0;
    qreal m_viewBottom = 0;   // nothing in view until told
    std::vector<int> m_lines; // each row's text lines
    std::vector<qreal> m_y;   // row tops, then the card's height
    int m_first = 0;
    int m_count = 0;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace tarvik::settings
