#pragma once

#include "widgets/table/TableViewModel.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QQmlComponent;

namespace tarvik::widgets {

// The texts of one part of a table cell, placed from its view model without a delegate per row or
// cell (a scene makes hundreds of tables): the pinned column (its header and each row's first cell)
// or the main columns (their headers and each row's shown cells), one text item per text, with the
// tint of annotated rows behind them. The pinned part is as wide as its widest text, at most the
// pinned column's greatest width; the main part as wide as its columns.
//
//   TableCells { model: vm; part: TableCells.Main; fontFamily: ...; pixelSize: 11;
//                primaryColor: ...; secondaryColor: ...; tintColor: ... }
class TableCells : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::TableViewModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(Part part READ part WRITE setPart NOTIFY partChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY styleChanged)
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY styleChanged)
    // Headers and pinned cells.
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY styleChanged)
    // Cells of the main columns.
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor NOTIFY styleChanged)
    // Behind annotated rows.
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY styleChanged)

  public:
    enum Part { Pinned, Main };
    Q_ENUM(Part)

    // Space left and right of each text inside its cell.
    static constexpr double kInset = 8;

    explicit TableCells(QQuickItem* parent = nullptr);

    TableViewModel* model() const { return m_model; }
    void setModel(TableViewModel* model);
    Part part() const { return m_part; }
    void setPart(Part part);
    QString fontFamily() const { return m_family; }
    void setFontFamily(const QString& family);
    int pixelSize() const { return m_pixelSize; }
    void setPixelSize(int size);
    QColor primaryColor() const { return m_primary; }
    void setPrimaryColor(const QColor& c);
    QColor secondaryColor() const { return m_secondary; }
    void setSecondaryColor(const QColor& c);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& c);

    // The text items, header first, then row by row (for tests).
    const std::vector<QQuickItem*>& texts() const { return m_texts; }

  Q_SIGNALS:
    void modelChanged();
    void partChanged();
    void styleChanged();

  protected:
    void componentComplete() override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

  private:
    enum class Style { Header, Pinned, PinnedSemibold, Body };
    struct Placed {
        QString text;
        Style style;
        double x;
        double y;
        double width; // the cell's width; for the pinned part the most it may take
        double height;
    };

    // Lays the texts out again before the next frame (inputs often change several at a time).
    void invalidate();
    void rebuild();
    std::vector<Placed> placed() const;
    QQuickItem* makeText();
    QFont font(Style style) const;

    QPointer<TableViewModel> m_model;
    QMetaObject::Connection m_connection;
    Part m_part = Main;
    QString m_family;
    int m_pixelSize = 11;
    QColor m_primary = Qt::black;
    QColor m_secondary = Qt::darkGray;
    QColor m_tint = Qt::transparent;

    QPointer<QQmlComponent> m_textComponent;
    std::vector<QQuickItem*> m_texts;
    // Texts no cell has now, hidden until a larger table needs them.
    std::vector<QQuickItem*> m_spareTexts;
    // Rows behind which the tint goes (their top and height).
    std::vector<QRectF> m_tints;
};

} // namespace tarvik::widgets
