#pragma once

#include "model/assets/Asset.h"
#include "scene/grid/TileCell.h"
#include "scene/grid/TileLookMap.h"
#include "widgets/text/LaidLine.h"
#include "widgets/text/LinesAhead.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tarvik::scene::grid {

// What a tile's title draws, placed in the item: the chip (a rounded square, or a circle under a
// person's picture) with its symbol, then the title over the subtitle.
struct TileHeadingPicture;

// A content tile's icon chip, title and subtitle in one item: the two texts laid out in one pass
// (one line each, cut with an ellipsis at the width they have) and drawn with the chip in one node.
// A tile handed another cell gives the item that cell's look; only what it draws of it is compared,
// and only sizes that change are told, so a cell drawn alike runs none of the bindings on the item.
//
// The chip (24 × 24, centred on the item's height) is drawn for a cell that shows an icon, unless a
// person's picture covers it (`pictureShown`); the texts begin 8 points past it and take the rest of
// the item's width, the title over the subtitle, the two centred as one on the item's height.
//
// Given a `source`, the heading takes the look of that tile's cell from it, in C++, and a written
// `look` is ignored.
//
// For tests and tools that read what is drawn, `texts` holds the texts as given (title, then the
// subtitle where there is one) and `textRects` the box each one's glyphs take in the item, as a
// Text's contentWidth and contentHeight give it; `truncated` says whether either was cut.
class TileHeading : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::scene::grid::CellLook look READ look WRITE setLook NOTIFY lookChanged)
    Q_PROPERTY(tarvik::scene::grid::TileCell* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool pictureShown READ pictureShown WRITE setPictureShown NOTIFY pictureShownChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor subtitleColor READ subtitleColor WRITE setSubtitleColor NOTIFY colorsChanged)
    // Where the texts begin: past the chip for a cell that shows one.
    Q_PROPERTY(qreal textX READ textX NOTIFY textXChanged)
    Q_PROPERTY(QString text READ text NOTIFY laidOut)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY laidOut)
    Q_PROPERTY(QStringList texts READ texts NOTIFY laidOut)
    Q_PROPERTY(QList<QRectF> textRects READ textRects NOTIFY laidOut)
    Q_PROPERTY(bool truncated READ truncated NOTIFY laidOut)
    // What the tile makes beside the texts, told only when it changes: the block's loaders ask the
    // heading instead of the look, so a tile handed a cell with as many badges runs none of them.
    Q_PROPERTY(bool showsAvatar READ showsAvatar NOTIFY showsAvatarChanged)
    Q_PROPERTY(int badgeCount READ badgeCount NOTIFY badgeCountChanged)
    // The badges as the tile's badge items take them, one map a badge: its `icon` and `text` ("" for
    // none), whether it is a `pill`, whether it has a colour of its own (`colored`), that colour
    // (`hue`) and its faint capsule colour (`faint`). Told only when a badge differs, so the rows
    // that follow it in C++ change only what does.
    Q_PROPERTY(QVariantList badges READ badges NOTIFY badgesChanged)
    // The person's picture and the public-link mark's look, told only when they change.
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY avatarUrlChanged)
    Q_PROPERTY(bool shareLinkInSharedLayer READ shareLinkInSharedLayer NOTIFY shareLinkChanged)
    Q_PROPERTY(QString shareLinkLabel READ shareLinkLabel NOTIFY shareLinkChanged)
    Q_PROPERTY(bool hasCountSummary READ hasCountSummary NOTIFY hasCountSummaryChanged)

  public:
    static constexpr qreal kChipSide = 24;
    static constexpr qreal kSpacing = 8;

    // The fonts the texts are drawn in: the title alone, the title over a subtitle, the subtitle.
    struct Fonts {
        widgets::LineFontRecipe title;
        widgets::LineFontRecipe compactTitle;
        widgets::LineFontRecipe subtitle;
    };
    static Fonts fontsOf(const QString& family);
    // The family the headings were last given (empty until one is): the lines laid out ahead of
    // them are laid out in its fonts.
    static const QString& familyTold();
    // The lines a heading draws for a cell (its title, and its subtitle where the tile shows
    // subtitles and the cell has one), in the heading's fonts of `family`: laid out ahead, they are
    // the lines the heading takes from the cache.
    static QList<widgets::LinesAhead::Line> linesOf(const model::Asset& asset, bool showsSubtitle,
                                                    const QString& family);

    explicit TileHeading(QQuickItem* parent = nullptr);
    ~TileHeading() override;

    const CellLook& look() const { return m_look; }
    void setLook(const CellLook& look);
    TileCell* source() const { return m_source; }
    void setSource(TileCell* source);
    bool pictureShown() const { return m_pictureShown; }
    void setPictureShown(bool shown);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    QColor subtitleColor() const { return m_subtitleColor; }
    void setSubtitleColor(const QColor& color);

    qreal textX() const { return m_look.showsIcon ? kChipSide + kSpacing : 0; }
    QString text() const { return m_look.title; }
    QString subtitle() const;
    QStringList texts() const;
    QList<QRectF> textRects() const;
    bool truncated() const;
    bool showsAvatar() const { return m_look.showsAvatar(); }
    int badgeCount() const { return m_look.badgeCount(); }
    const QVariantList& badges() const { return m_badges; }
    const QString& avatarUrl() const { return m_look.avatarUrl; }
    bool shareLinkInSharedLayer() const { return m_look.shareLinkInSharedLayer; }
    const QString& shareLinkLabel() const { return m_look.shareLinkLabel; }
    bool hasCountSummary() const { return m_look.hasCountSummary(); }

  Q_SIGNALS:
    void lookChanged();
    void sourceChanged();
    void pictureShownChanged();
    void fontFamilyChanged();
    void colorsChanged();
    void textXChanged();
    void laidOut();
    void showsAvatarChanged();
    void badgeCountChanged();
    void badgesChanged();
    void avatarUrlChanged();
    void shareLinkChanged();
    void hasCountSummaryChanged();

  protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

  private:
    struct Line;
    void layOut();
    void place();
    bool hasSubtitle() const;
    qreal textHeight() const;

    void take(const CellLook& look);

    QPointer<TileCell> m_source;
    QMetaObject::Connection m_sourceFollow;
    CellLook m_look;
    QVariantList m_badges;
    bool m_pictureShown = false;
    QString m_fontFamily;
    QColor m_titleColor = Qt::black;
    QColor m_subtitleColor = Qt::black;

    // The fonts for the family set (title plain and compact, subtitle).
    std::shared_ptr<const widgets::LineFont> m_titleFont;
    std::shared_ptr<const widgets::LineFont> m_compactTitleFont;
    std::shared_ptr<const widgets::LineFont> m_subtitleFont;

    // The laid-out lines, each with the text, font and width it was laid out for.
    std::unique_ptr<Line> m_title;
    std::unique_ptr<Line> m_subtitle;
    std::unique_ptr<Line> m_symbol;
    std::shared_ptr<const TileHeadingPicture> m_picture;
    bool m_complete = false;
};

} // namespace tarvik::scene::grid
