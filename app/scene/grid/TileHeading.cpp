#include "scene/grid/TileHeading.h"

#include "kit/colour/HexColor.h"
#include "kit/symbols/Symbols.h"
#include "scene/grid/TileFacts.h"
#include "widgets/document/PaintedContent.h"
#include "widgets/text/LaidLine.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPixmap>
#include <QSGNode>
#include <QtMath>

#include <algorithm>

namespace tarvik::scene::grid {

namespace {

// Where an item of size `inner` goes when centred on one of size `outer` on whole pixels, as anchors
// centre it: half of an odd size is taken a pixel larger.
qreal centredAt(qreal outer, qreal inner) {
    const auto half = [](qreal size) { return int(size) % 2 ? (size + 1) / 2 : size / 2; };
    return half(outer) - half(inner);
}

// A cell's badge looks ({icon, text, pill, color}, the colour a hex text or none) as a badge item
// takes them: the colour, and the faint one its capsule is filled with, worked out once here
// instead of in script by each badge at each handover.
QVariantList badgeItems(const QVariantList& looks) {
    QVariantList out;
    out.reserve(looks.size());
    for (const QVariant& value : looks) {
        const QVariantMap look = value.toMap();
        const QVariant hex = look.value(QStringLiteral("color"));
        const bool colored = hex.isValid() && !hex.isNull();
        const QColor hue = colored ? kit::hexColor(hex.toString()) : QColor();
        out.append(QVariantMap{{QStringLiteral("icon"), look.value(QStringLiteral("icon")).toString()},
                               {QStringLiteral("text"), look.value(QStringLiteral("text")).toString()},
                               {QStringLiteral("pill"), look.value(QStringLiteral("pill")).toBool()},
                               {QStringLiteral("colored"), colored},
                               {QStringLiteral("hue"), hue},
                               {QStringLiteral("faint"), colored ? kit::withAlpha(hue, 0.12) : QColor()}});
    }
    return out;
}

// The icon font as a symbol chip draws it.
const QFont& symbolFont() {
    static const QFont font = [] {
        QFont f;
        f.setFamily(kit::Symbols::fontFamily());
        f.setPixelSize(13);
        f.setWeight(QFont::Medium);
        return f;
    }();
    return font;
}

// The family the headings were last given.
QString& toldFamily() {
    static QString family;
    return family;
}

} // namespace

struct TileHeading::Line {
    QString text; // as given
    const widgets::LineFont* font = nullptr;
    qreal width = 0; // laid out for
    std::shared_ptr<const widgets::LaidLine> line;
    const widgets::LaidLine& laid() const { return *line; }
    QPointF at; // where its box begins in the item

    // Whether laying `text` out in `font` at `width` would give this line again: a line that was
    // not cut is laid out alike at every width it fits in.
    bool holds(const QString& t, const widgets::LineFont* f, qreal w) const {
        return t == text && f == font && (w == width || (!line->cut && line->width <= w));
    }
};

struct TileHeadingPicture {
    struct Text {
        QList<QGlyphRun> runs;
        QPointF at;
        QColor color;
    };
    bool chip = false;
    QRectF chipRect;
    qreal chipRadius = 0;
    QColor chipColor;
    QList<Text> texts;

    void draw(QPainter* painter) const {
        if (chip)
            painter->drawPixmap(chipRect.topLeft(),
                                chipPixmap(chipColor, chipRadius, painter->device()->devicePixelRatio()));
        painter->setBrush(Qt::NoBrush);
        for (const Text& text : texts) {
            painter->setPen(text.color);
            for (const QGlyphRun& run : text.runs)
                painter->drawGlyphRun(text.at, run);
        }
    }

    // A chip drawn once for its colour and corners at the pixel ratio, as a Rectangle draws its
    // rounded shape once and copies it for each frame; tiles share the few tints there are.
    static const QPixmap& chipPixmap(const QColor& color, qreal radius, qreal ratio) {
        struct Key {
            QRgb rgba;
            qreal radius;
            qreal ratio;
            bool operator==(const Key&) const = default;
        };
        thread_local QList<std::pair<Key, QPixmap>> drawn;
        const Key key{color.rgba(), radius, ratio};
        for (const auto& [k, pixmap] : std::as_const(drawn))
            if (k == key)
                return pixmap;
        if (drawn.size() >= 64)
            drawn.clear();
        const int side = qCeil(TileHeading::kChipSide * ratio);
        QPixmap pixmap(side, side);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(0, 0, TileHeading::kChipSide, TileHeading::kChipSide), radius, radius);
        }
        drawn.append({key, pixmap});
        return drawn.last().second;
    }
};

TileHeading::TileHeading(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

TileHeading::~TileHeading() = default;

void TileHeading::setLook(const CellLook& look) {
    if (!m_source)
        take(look);
}

void TileHeading::setSource(TileCell* source) {
    if (source == m_source)
        return;
    disconnect(m_sourceFollow);
    m_source = source;
    if (source) {
        m_sourceFollow = connect(source, &TileCell::cellLookChanged, this, [this] {
            if (m_source)
                take(m_source->cellLook());
        });
        take(source->cellLook());
    }
    Q_EMIT sourceChanged();
}

void TileHeading::take(const CellLook& look) {
    const bool textXMoves = look.showsIcon != m_look.showsIcon;
    const bool texts = look.title != m_look.title || look.subtitle != m_look.subtitle || textXMoves;
    const bool chip = look.symbol != m_look.symbol || look.tint != m_look.tint ||
                      look.avatarUrl.isEmpty() != m_look.avatarUrl.isEmpty();
    const bool avatar = look.showsAvatar() != m_look.showsAvatar();
    const bool badges = look.badgeCount() != m_look.badgeCount();
    const bool badgeLooks = look.badges != m_look.badges;
    const bool avatarUrl = look.avatarUrl != m_look.avatarUrl;
    const bool shareLink = look.shareLinkInSharedLayer != m_look.shareLinkInSharedLayer ||
                           look.shareLinkLabel != m_look.shareLinkLabel;
    const bool countSummary = look.hasCountSummary() != m_look.hasCountSummary();
    m_look = look;
    if (textXMoves)
        Q_EMIT textXChanged();
    if (avatar)
        Q_EMIT showsAvatarChanged();
    if (badgeLooks) {
        m_badges = badgeItems(m_look.badges);
        Q_EMIT badgesChanged();
    }
    if (badges)
        Q_EMIT badgeCountChanged();
    if (avatarUrl)
        Q_EMIT avatarUrlChanged();
    if (shareLink)
        Q_EMIT shareLinkChanged();
    if (countSummary)
        Q_EMIT hasCountSummaryChanged();
    // Last: the parts made for the look (a badge per index) are made or dropped first, so none
    // reads a part the new look does not have.
    Q_EMIT lookChanged();
    if (texts || chip)
        layOut();
}

void TileHeading::setPictureShown(bool shown) {
    if (shown == m_pictureShown)
        return;
    m_pictureShown = shown;
    Q_EMIT pictureShownChanged();
    place();
}

void TileHeading::setFontFamily(const QString& family) {
    if (family == m_fontFamily)
        return;
    m_fontFamily = family;
    toldFamily() = family;
    const Fonts fonts = fontsOf(family);
    m_titleFont = widgets::lineFontFor(fonts.title.font());
    m_compactTitleFont = widgets::lineFontFor(fonts.compactTitle.font());
    m_subtitleFont = widgets::lineFontFor(fonts.subtitle.font());
    Q_EMIT fontFamilyChanged();
    m_title.reset();
    m_subtitle.reset();
    layOut();
}

TileHeading::Fonts TileHeading::fontsOf(const QString& family) {
    return {{family, 17, QFont::DemiBold}, {family, 15, QFont::Medium}, {family, 13, QFont::Normal}};
}

const QString& TileHeading::familyTold() {
    return toldFamily();
}

QList<widgets::LinesAhead::Line> TileHeading::linesOf(const model::Asset& asset, bool showsSubtitle,
                                                      const QString& family) {
    // As the grid's look of the cell gives them, and as layOut picks the title's font.
    const Fonts fonts = fontsOf(family);
    const std::optional<QString> text = showsSubtitle ? tileSubtitle(asset) : std::nullopt;
    const QVariant subtitle = text ? QVariant(*text) : QVariant();
    const bool compact = subtitle.isValid() && !subtitle.isNull();
    QList<widgets::LinesAhead::Line> lines{
        {tileTitleText(asset), compact ? fonts.compactTitle : fonts.title}};
    if (compact)
        lines.append({subtitle.toString(), fonts.subtitle});
    return lines;
}

void TileHeading::setTitleColor(const QColor& color) {
    if (color == m_titleColor)
        return;
    m_titleColor = color;
    Q_EMIT colorsChanged();
    place();
}

void TileHeading::setSubtitleColor(const QColor& color) {
    if (color == m_subtitleColor)
        return;
    m_subtitleColor = color;
    Q_EMIT colorsChanged();
    place();
}

bool TileHeading::hasSubtitle() const {
    return m_look.subtitle.isValid() && !m_look.subtitle.isNull();
}

QString TileHeading::subtitle() const {
    return hasSubtitle() ? m_look.subtitle.toString() : QString();
}

QStringList TileHeading::texts() const {
    QStringList out;
    if (m_title)
        out << m_title->text;
    if (m_subtitle)
        out << m_subtitle->text;
    return out;
}

QList<QRectF> TileHeading::textRects() const {
    QList<QRectF> out;
    if (m_title)
        out << QRectF(m_title->at, QSizeF(m_title->laid().width, m_title->laid().height));
    if (m_subtitle)
        out << QRectF(m_subtitle->at, QSizeF(m_subtitle->laid().width, m_subtitle->laid().height));
    return out;
}

bool TileHeading::truncated() const {
    return (m_title && m_title->laid().cut) || (m_subtitle && m_subtitle->laid().cut);
}

void TileHeading::componentComplete() {
    QQuickItem::componentComplete();
    m_complete = true;
    layOut();
}

void TileHeading::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        layOut();
    else if (newGeometry.height() != oldGeometry.height())
        place();
}

// The title over the subtitle, each on whole pixels.
qreal TileHeading::textHeight() const {
    return qCeil(m_title->laid().height) + (m_subtitle ? qCeil(m_subtitle->laid().height) : 0);
}

void TileHeading::layOut() {
    if (!m_complete || m_fontFamily.isEmpty())
        return;
    const qreal width = std::max<qreal>(0, this->width() - textX());
    // Each text is laid out again only where the cell's text, its font or the width changes what
    // is drawn of it: a tile handed another cell lays out only the texts that differ, and a width
    // that settles after the texts (badges laid out next to them) cuts only a text it reaches.
    const auto lineOf = [width](std::unique_ptr<Line>& line, const QString& text,
                                const std::shared_ptr<const widgets::LineFont>& font) {
        if (line && line->holds(text, font.get(), width)) {
            line->width = width;
            return;
        }
        line = std::make_unique<Line>();
        line->text = text;
        line->font = font.get();
        line->width = width;
        line->line = widgets::laidLine(text, *font, {width, Qt::AlignLeft, true});
    };
    const bool compact = hasSubtitle();
    lineOf(m_title, m_look.title, compact ? m_compactTitleFont : m_titleFont);
    if (compact)
        lineOf(m_subtitle, m_look.subtitle.toString(), m_subtitleFont);
    else
        m_subtitle.reset();
    setImplicitHeight(std::max(m_look.showsIcon ? kChipSide : 0, textHeight()));
    place();
}

void TileHeading::place() {
    if (!m_title)
        return;
    auto picture = std::make_shared<TileHeadingPicture>();
    const qreal h = height();
    if (m_look.showsIcon) {
        const QRectF chip(0, qRound((h - kChipSide) / 2), kChipSide, kChipSide);
        // A person's picture covers its chip once shown; until then the chip is a circle.
        const bool avatar = !m_look.avatarUrl.isEmpty();
        if (!avatar || !m_pictureShown) {
            const QColor tint = kit::hexColor(m_look.tint);
            picture->chip = true;
            picture->chipRect = chip;
            picture->chipRadius = avatar ? kChipSide / 2 : 6;
            picture->chipColor = kit::withAlpha(tint, 0.12);
            if (!m_symbol || m_symbol->text != m_look.symbol) {
                m_symbol = std::make_unique<Line>();
                m_symbol->text = m_look.symbol;
                if (const auto glyph = kit::Symbols::glyphFor(m_look.symbol))
                    m_symbol->line =
                        widgets::laidLine(QString(QChar(*glyph)), *widgets::lineFontFor(symbolFont()), {});
                else
                    m_symbol->line = std::make_shared<const widgets::LaidLine>();
            }
            if (!m_symbol->laid().runs.isEmpty()) {
                // The glyph as a Text of its own size centred on the chip draws it: the Text on
                // whole pixels (an odd size a pixel nearer the top left), the glyph centred in it.
                const qreal w = qCeil(m_symbol->laid().width);
                const qreal sh = qCeil(m_symbol->laid().height);
                const QPointF at(chip.x() + centredAt(kChipSide, w) + (w - m_symbol->laid().width) / 2,
                                 chip.y() + centredAt(kChipSide, sh) + (sh - m_symbol->laid().height) / 2);
                picture->texts.append({m_symbol->laid().runs, at, tint});
            }
        }
    }
    const qreal titleHeight = qCeil(m_title->laid().height);
    const qreal y = qRound((h - textHeight()) / 2);
    m_title->at = QPointF(textX(), y);
    picture->texts.append({m_title->laid().runs, m_title->at, m_titleColor});
    if (m_subtitle) {
        m_subtitle->at = QPointF(textX(), y + titleHeight);
        picture->texts.append({m_subtitle->laid().runs, m_subtitle->at, m_subtitleColor});
    }
    m_picture = std::move(picture);
    update();
    Q_EMIT laidOut();
}

QSGNode* TileHeading::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (!m_picture || !window() || !(width() > 0) || !(height() > 0)) {
        delete old;
        return nullptr;
    }
    return widgets::paintedContentNode(this, old, false,
                                       [picture = m_picture](QPainter* painter) { picture->draw(painter); });
}

} // namespace tarvik::scene::grid
