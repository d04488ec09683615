#include "widgets/document/NoteTileBody.h"

#include "widgets/document/DocumentWidgetModel.h"
#include "widgets/document/NoteTextsAhead.h"
#include "widgets/document/PaintedContent.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSGNode>
#include <QStringBuilder>
#include <QTextLayout>
#include <QTextOption>
#include <QVariantMap>
#include <QtMath>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets {

namespace {

// The note-tile style: text on the subheadline size; headings headline, subheadline and footnote
// (demibold), cut to two lines below a room of 4; list rows' markers in the room left of the text.
constexpr int kTextSize = 13;
constexpr qreal kHeadingRoom = 4;
constexpr qreal kMarkerLeft = 4;
constexpr qreal kMarkerGap = 8;
constexpr qreal kQuoteBarLeft = 4;
constexpr qreal kQuoteBarWidth = 3;
constexpr qreal kQuoteTextLeft = kQuoteBarLeft + kQuoteBarWidth + 12;
constexpr qreal kQuoteOpacity = 0.85;
constexpr qreal kRuleRoom = 4;
constexpr qreal kGap = 4;

int headingSize(int level) {
    return level == 1 ? 15 : level == 2 ? 13 : 12;
}

struct KeyedFont {
    QFont font;
    QString key;
};

struct TileFonts {
    QFont base;
    KeyedFont headings[3]; // levels 1, 2, 3 and below
    KeyedFont text;
    KeyedFont quote;
    KeyedFont bulletMarker;
    KeyedFont numberMarker;
};

// A one-line plain text laid out in a box `width` wide as a Text lays out its text, aligned in it.
std::shared_ptr<const LaidOutText> laidOutMarker(const QString& text, const KeyedFont& keyed, qreal width,
                                                 Qt::Alignment alignment) {
    static QHash<QString, std::shared_ptr<const LaidOutText>> cache;
    const QString key = QString::number(width) % u'\x1f' % QString::number(int(alignment)) % u'\x1f' %
                        keyed.key % u'\x1f' % text;
    const QFont& font = keyed.font;
    if (const auto held = cache.constFind(key); held != cache.constEnd())
        return *held;
    QTextLayout layout(text, font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    auto out = std::make_shared<LaidOutText>();
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        out->glyphCount += run.glyphIndexes().size();
        out->runs.append({run, QColor()});
    }
    out->size = QSizeF(layout.boundingRect().width(), height);
    // Markers are few ("•", "1." …): the cache stays small.
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, out);
    return out;
}

// The fonts of the note-tile style and their keys (a font's key takes a while to make), made again
// when the application's font changes. Each thread has its own: a font caches its engine for the
// thread that uses it.
const TileFonts& tileFonts() {
    thread_local TileFonts fonts;
    const QFont base;
    if (fonts.base == base && !fonts.text.key.isEmpty())
        return fonts;
    const auto keyed = [&](int pixelSize, QFont::Weight weight, bool italic = false,
                           const QString& family = {}) {
        QFont font = base;
        if (!family.isEmpty())
            font.setFamily(family);
        font.setPixelSize(pixelSize);
        if (weight != QFont::Normal)
            font.setWeight(weight);
        if (italic)
            font.setItalic(true);
        return KeyedFont{font, font.key()};
    };
    fonts.base = base;
    for (int level = 1; level <= 3; ++level)
        fonts.headings[level - 1] = keyed(headingSize(level), QFont::DemiBold);
    fonts.text = keyed(kTextSize, QFont::Normal);
    fonts.quote = keyed(kTextSize, QFont::Normal, true);
    fonts.bulletMarker = keyed(kTextSize, QFont::Bold);
    fonts.numberMarker = keyed(12, QFont::Medium, false, u"monospace"_s);
    return fonts;
}

} // namespace

void forEachNoteTileText(const QVariantList& rows, qreal width, qreal height,
                         const NoteTileTextLayOut& layOut) {
    if (!(width > 0))
        return;
    const TileFonts& fonts = tileFonts();
    // Placed about as layOutOnce places the blocks: the blocks other items draw take no room here
    // (their heights are not known), nor do list rows' markers.
    qreal bottom = 0;
    bool any = false;
    for (const QVariant& value : rows) {
        if (bottom > height)
            break;
        const QVariantMap row = value.toMap();
        const QString kind = row.value(u"kind"_s).toString();
        const qreal top = any ? bottom + NoteTileBody::kSpacing : 0;
        const auto text = [&](const KeyedFont& font, qreal left) -> qreal {
            const QString rich = row.value(u"text"_s).toString();
            if (rich.isEmpty() || !(width - left > 0))
                return 0;
            return layOut(rich, font.font, font.key, width - left);
        };
        qreal blockHeight = 0;
        if (kind == u"heading"_s) {
            const int level = std::clamp(row.value(u"level"_s).toInt(), 1, 3);
            const qreal laid = text(fonts.headings[level - 1], 0);
            blockHeight = laid > 0 ? std::min(laid, 2 * headingSize(level) * 1.35) + kHeadingRoom : 0;
        } else if (kind == u"paragraph"_s) {
            blockHeight = text(fonts.text, 0);
        } else if (kind == u"bullet"_s || kind == u"numbered"_s) {
            const qreal markerWidth = kind == u"numbered"_s ? 20 : 12;
            blockHeight = text(fonts.text, kMarkerLeft + kMarkerGap + markerWidth);
        } else if (kind == u"quote"_s) {
            blockHeight = text(fonts.quote, kQuoteTextLeft);
        } else if (kind == u"rule"_s) {
            blockHeight = kRuleRoom + 1 + kRuleRoom;
        } else if (kind != u"code"_s && kind != u"image"_s && kind != u"table"_s) {
            blockHeight = kGap;
        }
        if (blockHeight > 0) {
            bottom = top + blockHeight;
            any = true;
        }
    }
}

void NoteTilePicture::draw(QPainter* painter) const {
    const qreal opacity = painter->opacity();
    const bool smooth = painter->testRenderHint(QPainter::Antialiasing);
    for (const Bar& bar : bars) {
        // A rounded bar smoothed as a rounded Rectangle is, a square one on whole pixels.
        if (bar.radius > 0) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(Qt::NoPen);
            painter->setBrush(bar.color);
            painter->drawRoundedRect(bar.rect, bar.radius, bar.radius);
        } else {
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->fillRect(bar.rect, bar.color);
        }
    }
    painter->setRenderHint(QPainter::Antialiasing, smooth);
    for (const Text& text : texts) {
        const bool cut = !text.clip.isEmpty();
        if (cut) {
            painter->save();
            painter->setClipRect(text.clip, Qt::IntersectClip);
        }
        painter->setOpacity(opacity * text.opacity);
        painter->translate(text.at);
        text.text->draw(painter, text.color);
        painter->translate(-text.at);
        if (cut)
            painter->restore();
    }
    painter->setOpacity(opacity);
}

NoteTileBody::NoteTileBody(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void NoteTileBody::setDocument(DocumentWidgetModel* document) {
    if (document == m_document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document)
        connect(m_document, &DocumentWidgetModel::changed, this, &NoteTileBody::documentRowsChanged);
    relayout();
    Q_EMIT documentChanged();
}

void NoteTileBody::setRows(const QVariantList& rows) {
    if (rows == m_rows)
        return;
    m_rows = rows;
    relayout();
    Q_EMIT rowsChanged();
}

void NoteTileBody::setColor(QColor& field, const QColor& color) {
    if (color == field)
        return;
    field = color;
    relayout();
    Q_EMIT colorsChanged();
}

void NoteTileBody::setTextColor(const QColor& color) {
    setColor(m_textColor, color);
}
void NoteTileBody::setQuoteColor(const QColor& color) {
    setColor(m_quoteColor, color);
}
void NoteTileBody::setMarkerColor(const QColor& color) {
    setColor(m_markerColor, color);
}
void NoteTileBody::setBarColor(const QColor& color) {
    setColor(m_barColor, color);
}
void NoteTileBody::setRuleColor(const QColor& color) {
    setColor(m_ruleColor, color);
}

void NoteTileBody::componentComplete() {
    QQuickItem::componentComplete();
    relayout();
}

void NoteTileBody::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void NoteTileBody::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // The items made for the blocks drawn elsewhere: placed at their height, again when it changes.
    if (change == ItemChildAddedChange && value.item->objectName() == u"noteTileOther"_s) {
        connect(value.item, &QQuickItem::heightChanged, this, &NoteTileBody::relayout);
        relayout();
    } else if (change == ItemChildRemovedChange && value.item->objectName() == u"noteTileOther"_s) {
        disconnect(value.item, nullptr, this, nullptr);
        relayout();
    }
}

// The document tells of a change of any of its inputs: a note handed over whose rows stay the same
// (its name came after its text) lays nothing out again.
void NoteTileBody::documentRowsChanged() {
    if (shownRows().isSharedWith(m_laidRows))
        return;
    relayout();
}

QVariantList NoteTileBody::shownRows() const {
    if (!m_document)
        return m_rows;
    return m_document->isNoteTile() && !m_document->isEmpty() ? m_document->rows() : QVariantList();
}

// Placing the other blocks' items changes their width and so maybe their height, which lays the
// blocks out again: that is done once the pass in progress ends.
void NoteTileBody::relayout() {
    if (!isComponentComplete())
        return;
    if (m_laying) {
        m_again = true;
        return;
    }
    m_laying = true;
    const qreal heightBefore = m_contentHeight;
    for (int pass = 0; pass < 4; ++pass) {
        m_again = false;
        layOutOnce();
        if (!m_again)
            break;
    }
    m_laying = false;
    update();
    if (m_contentHeight != heightBefore)
        Q_EMIT contentHeightChanged();
    Q_EMIT laidOut();
}

void NoteTileBody::layOutOnce() {
    const qreal width = this->width();
    const qreal height = this->height();
    const QVariantList rows = shownRows();
    m_laidRows = rows;
    const TileFonts& fonts = tileFonts();
    // Notes this size of tile will show are laid out ahead in the shape this one has.
    if (m_document && m_document->isNoteTile() && width > 0 && height > 0)
        NoteTextsAhead::tell(m_document->size(),
                             {width, height, m_document->rowsLimit(), m_document->rowOptions()});
    // The items made for the other blocks, by the index of their entry.
    QHash<int, QQuickItem*> otherItems;
    for (QQuickItem* child : childItems()) {
        if (child->objectName() == u"noteTileOther"_s)
            otherItems.insert(child->property("index").toInt(), child);
    }

    auto picture = std::make_shared<NoteTilePicture>();
    QVariantList others;
    QStringList texts;
    // As a column spaces its children: blocks of no height take no room and no spacing.
    qreal bottom = 0;
    bool any = false;
    if (width > 0) {
        for (const QVariant& value : rows) {
            if (bottom > height)
                break;
            const QVariantMap row = value.toMap();
            const QString kind = row.value(u"kind"_s).toString();
            const qreal top = any ? bottom + kSpacing : 0;
            qreal blockHeight = 0;
            const auto text = [&](const QString& rich, const KeyedFont& font, qreal left, qreal y,
                                  const QColor& color) {
                texts << rich;
                if (rich.isEmpty() || !(width - left > 0))
                    return std::shared_ptr<const LaidOutText>();
                auto laid = laidOutRichText(rich, font.font, font.key, width - left);
                picture->texts.append({laid, QPointF(left, y), color, 1, QRectF()});
                return laid;
            };
            if (kind == u"heading"_s) {
                const int level = std::clamp(row.value(u"level"_s).toInt(), 1, 3);
                const int size = headingSize(level);
                const auto laid = text(row.value(u"text"_s).toString(), fonts.headings[level - 1], 0,
                                       top + kHeadingRoom, m_textColor);
                if (laid) {
                    blockHeight = std::min(laid->size.height(), 2 * size * 1.35) + kHeadingRoom;
                    picture->texts.last().clip = QRectF(0, top, width, blockHeight);
                }
            } else if (kind == u"paragraph"_s) {
                const auto laid = text(row.value(u"text"_s).toString(), fonts.text, 0, top, m_textColor);
                blockHeight = laid ? laid->size.height() : 0;
            } else if (kind == u"bullet"_s || kind == u"numbered"_s) {
                const bool numbered = kind == u"numbered"_s;
                const qreal markerWidth = numbered ? 20 : 12;
                const auto laid = text(row.value(u"text"_s).toString(), fonts.text,
                                       kMarkerLeft + kMarkerGap + markerWidth, top, m_textColor);
                const KeyedFont& mf = numbered ? fonts.numberMarker : fonts.bulletMarker;
                // A numbered row's smaller marker sits lower, near the text's baseline.
                const qreal markerTop = numbered ? std::max(0.0, (kTextSize - mf.font.pixelSize()) * 0.8) : 0;
                const auto marker = laidOutMarker(row.value(u"marker"_s).toString(), mf, markerWidth,
                                                  numbered ? Qt::AlignRight : Qt::AlignHCenter);
                picture->texts.append(
                    {marker, QPointF(kMarkerLeft, top + markerTop), m_markerColor, 1, QRectF()});
                blockHeight = std::max(laid ? laid->size.height() : 0, marker->size.height() + markerTop);
            } else if (kind == u"quote"_s) {
                const auto laid =
                    text(row.value(u"text"_s).toString(), fonts.quote, kQuoteTextLeft, top, m_quoteColor);
                if (laid) {
                    picture->texts.last().opacity = kQuoteOpacity;
                    blockHeight = laid->size.height();
                    picture->bars.append({QRectF(kQuoteBarLeft, top, kQuoteBarWidth, blockHeight),
                                          kQuoteBarWidth / 2, m_barColor});
                }
            } else if (kind == u"rule"_s) {
                blockHeight = kRuleRoom + 1 + kRuleRoom;
                picture->bars.append({QRectF(0, top + kRuleRoom, width, 1), 0, m_ruleColor});
            } else if (kind == u"code"_s || kind == u"image"_s || kind == u"table"_s) {
                QQuickItem* item = otherItems.value(int(others.size()));
                others.append(row);
                if (item) {
                    item->setWidth(width);
                    item->setY(top);
                    // An item hidden while the body shows takes no room; while the body itself is
                    // hidden (its tile off screen) its blocks take the room they will when it shows.
                    blockHeight = item->isVisible() || !isVisible() ? item->height() : 0;
                }
            } else {
                blockHeight = kGap;
            }
            if (blockHeight > 0) {
                bottom = top + blockHeight;
                any = true;
            }
        }
    }
    m_picture = std::move(picture);
    m_texts = std::move(texts);
    if (!qFuzzyCompare(m_contentHeight + 1, bottom + 1))
        m_contentHeight = bottom;
    if (others != m_others) {
        m_others = std::move(others);
        Q_EMIT othersChanged();
    }
}

QSGNode* NoteTileBody::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (!m_picture || (m_picture->texts.isEmpty() && m_picture->bars.isEmpty()) || !window() ||
        !(width() > 0) || !(height() > 0)) {
        delete old;
        return nullptr;
    }
    return paintedContentNode(this, old, true,
                              [picture = m_picture](QPainter* painter) { picture->draw(painter); });
}

} // namespace tarvik::widgets
