#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tarvik::widgets {

// A rich text laid out at one width, ready to draw: its glyphs in runs, each with its colour.
struct LaidOutText {
    struct Run {
        QGlyphRun glyphs;
        QColor color; // invalid: the text's own colour
    };
    QList<Run> runs;
    // Underlines and strike-outs.
    struct Line {
        QRectF rect;
        QColor color; // invalid: the text's own colour
    };
    QList<Line> lines;
    QSizeF size; // the width its lines take, and its height
    qsizetype glyphCount = 0;

    // Draws the runs with `painter` at its origin, in `color` where a run has none of its own.
    void draw(QPainter* painter, const QColor& color) const;
};

// `text` (rich text, as a QML Text in RichText format reads it) laid out in `font`, wrapped at
// `width` as a wrapped Text wraps it. Laid-out texts are shared: a text laid out once in the same
// font at the same width is taken from a cache bounded by the glyphs it holds.
std::shared_ptr<const LaidOutText> laidOutRichText(const QString& text, const QFont& font, qreal width);
// The same with the font's key (QFont::key()) made once by the caller.
std::shared_ptr<const LaidOutText> laidOutRichText(const QString& text, const QFont& font,
                                                   const QString& fontKey, qreal width);

// The glyphs the cache of laid-out texts holds, and emptying it (for measurements).
qsizetype laidOutTextCacheGlyphs();
void clearLaidOutTextCache();

// A wrapped rich text of a note tile, drawn from its shared layout: a tile handed to another note
// whose text was laid out before (the grid scrolled back, another tile showed it) lays nothing out.
// Its implicit height is the text's; its width is given. The software renderer draws its glyphs
// straight into the window as it draws a Text's; a hardware one draws them from a texture.
class NoteTileText : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Room left of and above the text, inside the item: the text wraps at the width less the left
    // padding, and the implicit size takes both in.
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY paddingChanged)
    // The lines laid out (for tests).
    Q_PROPERTY(int glyphCount READ glyphCount NOTIFY laidOut)

  public:
    explicit NoteTileText(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal leftPadding() const { return m_leftPadding; }
    void setLeftPadding(qreal padding);
    qreal topPadding() const { return m_topPadding; }
    void setTopPadding(qreal padding);
    int glyphCount() const { return m_layout ? int(m_layout->glyphCount) : 0; }

  Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void paddingChanged();
    void laidOut();

  protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

  private:
    void relayout();

    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    qreal m_leftPadding = 0;
    qreal m_topPadding = 0;
    std::shared_ptr<const LaidOutText> m_layout;
};

} // namespace tarvik::widgets
