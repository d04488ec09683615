#pragma once

#include "widgets/text/LaidLine.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextOption>
#include <QtQml/qqmlregistration.h>

#include <climits>
#include <memory>

namespace tarvik::widgets {

// One line of plain text, drawn as a one-line Text (`maximumLineCount: 1`, plain text, no wrapping)
// draws it, from lines shared by every item: a line laid out once in the same font, at the same
// width, alignment and elision is drawn again without being laid out again (LaidLine.h), so a tile
// handed a cell whose texts any tile showed before lays none of them out.
//
// What it takes of Text: `text`, `font`, `color`, `elide` (none or right), `horizontalAlignment`
// (left, right or centred; by default right for a right-to-left text), `verticalAlignment`, the
// four paddings, the implicit size, `contentWidth`, `contentHeight`, `truncated` and the baseline
// offset. A text past a line break shows its first line only (cut with an ellipsis
// where it is elided). While an accessibility client reads the program, it is named by its text,
// as a Text is.
//
// Given a `wrapMode` other than none, it draws a wrapped plain Text instead: the text wrapped at its
// width over as many lines as `maximumLineCount` lets it take, the last of them ending with an
// ellipsis where lines are left out and it is elided; `lineCount` and the implicit size as that Text
// gives them. Wrapped texts are shared as lines are (LaidText.h). Wrapped, it is drawn as the views
// draw such texts: aligned to the top, without padding.
//
// For tests and tools that read what is drawn, `texts` holds the text as given and `textRects` the
// box its glyphs take in the item, as a Text's content size gives it.
class LineText : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(TextElideMode elide READ elide WRITE setElide NOTIFY elideChanged)
    Q_PROPERTY(HAlignment horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment RESET
                   resetHorizontalAlignment NOTIFY horizontalAlignmentChanged)
    Q_PROPERTY(VAlignment verticalAlignment READ verticalAlignment WRITE setVerticalAlignment NOTIFY
                   verticalAlignmentChanged)
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal rightPadding READ rightPadding WRITE setRightPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal bottomPadding READ bottomPadding WRITE setBottomPadding NOTIFY paddingChanged)
    Q_PROPERTY(WrapMode wrapMode READ wrapMode WRITE setWrapMode NOTIFY wrapModeChanged)
    Q_PROPERTY(int maximumLineCount READ maximumLineCount WRITE setMaximumLineCount RESET
                   resetMaximumLineCount NOTIFY maximumLineCountChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY contentSizeChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentSizeChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY truncatedChanged)
    Q_PROPERTY(QStringList texts READ texts NOTIFY laidOut)
    Q_PROPERTY(QList<QRectF> textRects READ textRects NOTIFY laidOut)

  public:
    // The values of Text's own enumerations, so that either may be given.
    enum TextElideMode {
        ElideLeft = Qt::ElideLeft,
        ElideRight = Qt::ElideRight,
        ElideMiddle = Qt::ElideMiddle,
        ElideNone = Qt::ElideNone
    };
    Q_ENUM(TextElideMode)
    enum HAlignment {
        AlignLeft = Qt::AlignLeft,
        AlignRight = Qt::AlignRight,
        AlignHCenter = Qt::AlignHCenter,
        AlignJustify = Qt::AlignJustify
    };
    Q_ENUM(HAlignment)
    enum VAlignment {
        AlignTop = Qt::AlignTop,
        AlignBottom = Qt::AlignBottom,
        AlignVCenter = Qt::AlignVCenter
    };
    Q_ENUM(VAlignment)
    enum WrapMode {
        NoWrap = QTextOption::NoWrap,
        WordWrap = QTextOption::WordWrap,
        WrapAnywhere = QTextOption::WrapAnywhere,
        Wrap = QTextOption::WrapAtWordBoundaryOrAnywhere
    };
    Q_ENUM(WrapMode)

    explicit LineText(QQuickItem* parent = nullptr);
    ~LineText() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    TextElideMode elide() const { return m_elide; }
    void setElide(TextElideMode mode);
    HAlignment horizontalAlignment() const;
    void setHorizontalAlignment(HAlignment alignment);
    void resetHorizontalAlignment();
    VAlignment verticalAlignment() const { return m_vAlign; }
    void setVerticalAlignment(VAlignment alignment);
    qreal leftPadding() const { return m_leftPadding; }
    void setLeftPadding(qreal padding) { setPadding(m_leftPadding, padding); }
    qreal rightPadding() const { return m_rightPadding; }
    void setRightPadding(qreal padding) { setPadding(m_rightPadding, padding); }
    qreal topPadding() const { return m_topPadding; }
    void setTopPadding(qreal padding) { setPadding(m_topPadding, padding); }
    qreal bottomPadding() const { return m_bottomPadding; }
    void setBottomPadding(qreal padding) { setPadding(m_bottomPadding, padding); }

    WrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(WrapMode mode);
    int maximumLineCount() const { return m_maximumLineCount; }
    void setMaximumLineCount(int count);
    void resetMaximumLineCount() { setMaximumLineCount(INT_MAX); }
    int lineCount() const { return m_lineCount; }

    qreal contentWidth() const { return m_shown ? m_shown->width : 0; }
    qreal contentHeight() const;
    bool truncated() const { return m_shown ? m_shown->cut : m_emptiedCut; }
    QStringList texts() const;
    QList<QRectF> textRects() const;

  Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void elideChanged();
    void horizontalAlignmentChanged();
    void verticalAlignmentChanged();
    void paddingChanged();
    void wrapModeChanged();
    void maximumLineCountChanged();
    void lineCountChanged();
    void contentSizeChanged();
    void truncatedChanged();
    void laidOut();

  protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

  private:
    friend class LineTextAccessibility;
    void layOut();
    void place();
    void setPadding(qreal& field, qreal padding);
    void nameForAccessibility();
    Qt::Alignment effectiveAlignment() const;
    qreal availableWidth() const;

    QString m_text;
    QFont m_font;
    std::shared_ptr<const LineFont> m_lineFont;
    QColor m_color = Qt::black;
    TextElideMode m_elide = ElideNone;
    HAlignment m_hAlign = AlignLeft;
    bool m_hAlignSet = false;
    bool m_rightToLeft = false;
    VAlignment m_vAlign = AlignTop;
    qreal m_leftPadding = 0;
    qreal m_rightPadding = 0;
    qreal m_topPadding = 0;
    qreal m_bottomPadding = 0;
    WrapMode m_wrapMode = NoWrap;
    int m_maximumLineCount = INT_MAX;
    int m_lineCount = 1;
    bool m_emptiedCut = false; // a wrapped text emptied tells it is cut while it was, as a Text does

    std::shared_ptr<const LaidLine> m_shown; // at the width it has
    QPointF m_at;                            // where the line's box begins in the item
    QSizeF m_contentSize;
    bool m_complete = false;
    bool m_laying = false;
    bool m_again = false;
};

} // namespace tarvik::widgets
