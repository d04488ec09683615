#pragma once

#include "widgets/document/LaidOutText.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tarvik::widgets {

class DocumentWidgetModel;

// What a note tile draws of its blocks, placed: texts (each with its place, colour, opacity and the
// box it is cut to) and bars (quote bars, rules).
struct NoteTilePicture {
    struct Text {
        std::shared_ptr<const LaidOutText> text;
        QPointF at;
        QColor color;
        qreal opacity = 1;
        QRectF clip; // empty: not cut
    };
    struct Bar {
        QRectF rect;
        qreal radius = 0;
        QColor color;
    };
    QList<Bar> bars;
    QList<Text> texts;

    void draw(QPainter* painter) const;
};

// Lays one of a note tile's texts out (rich text, in a font of the note-tile style and its key, at
// a width) and gives the height it takes.
using NoteTileTextLayOut =
    std::function<qreal(const QString& text, const QFont& font, const QString& fontKey, qreal width)>;
// The texts a note tile's body `width` × `height` lays out for `rows`, in order, each handed to
// `layOut`. Usable on any thread: a worker lays a tile's texts out before the tile shows them.
void forEachNoteTileText(const QVariantList& rows, qreal width, qreal height,
                         const NoteTileTextLayOut& layOut);

// The blocks of a note tile laid out from the top in one item and drawn in one node: headings (cut
// to two lines), paragraphs, list rows with their markers, quotes with their bar, rules and gaps.
// Blocks are laid out until one passes the item's bottom edge: what lies below is cut off anyway.
// Code boxes, pictures and tables are left to the markdown block view: the shown ones are listed in
// `others`, and the children made for them (objectName "noteTileOther", each with the `index` of its
// entry) are placed where they come, at their own height. Links are underlined text that does
// nothing: the item takes no press.
class NoteTileBody : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The note whose rows are drawn (none, or one that is not a note tile: nothing is drawn).
    Q_PROPERTY(
        tarvik::widgets::DocumentWidgetModel* document READ document WRITE setDocument NOTIFY documentChanged)
    // Rows given directly, drawn while no document is set.
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor quoteColor READ quoteColor WRITE setQuoteColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor markerColor READ markerColor WRITE setMarkerColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor ruleColor READ ruleColor WRITE setRuleColor NOTIFY colorsChanged)
    // The height of the blocks laid out (more than the item's when the last one passes its edge).
    // Told only when it changes: a note handed over whose blocks take the same height runs none of
    // the bindings on it.
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged)
    // The shown blocks drawn by other items, in order.
    Q_PROPERTY(QVariantList others READ others NOTIFY othersChanged)
    // The texts of the blocks laid out, in order (rich text as the rows hold it).
    Q_PROPERTY(QStringList texts READ texts NOTIFY laidOut)

  public:
    static constexpr qreal kSpacing = 6;

    explicit NoteTileBody(QQuickItem* parent = nullptr);

    DocumentWidgetModel* document() const { return m_document; }
    void setDocument(DocumentWidgetModel* document);
    QVariantList rows() const { return m_rows; }
    void setRows(const QVariantList& rows);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QColor quoteColor() const { return m_quoteColor; }
    void setQuoteColor(const QColor& color);
    QColor markerColor() const { return m_markerColor; }
    void setMarkerColor(const QColor& color);
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor& color);
    QColor ruleColor() const { return m_ruleColor; }
    void setRuleColor(const QColor& color);
    qreal contentHeight() const { return m_contentHeight; }
    QVariantList others() const { return m_others; }
    QStringList texts() const { return m_texts; }

  Q_SIGNALS:
    void documentChanged();
    void rowsChanged();
    void colorsChanged();
    void othersChanged();
    void contentHeightChanged();
    void laidOut();

  protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

  private:
    void relayout();
    void documentRowsChanged();
    QVariantList shownRows() const;
    void layOutOnce();
    void setColor(QColor& field, const QColor& color);

    QPointer<DocumentWidgetModel> m_document;
    QVariantList m_rows;
    QColor m_textColor = Qt::black;
    QColor m_quoteColor = Qt::black;
    QColor m_markerColor = Qt::black;
    QColor m_barColor = Qt::black;
    QColor m_ruleColor = Qt::black;

    QVariantList m_laidRows; // the rows of the last layout
    std::shared_ptr<const NoteTilePicture> m_picture;
    qreal m_contentHeight = 0;
    QVariantList m_others;
    QStringList m_texts;
    bool m_laying = false;
    bool m_again = false;
};

} // namespace tarvik::widgets
