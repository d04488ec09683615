#include "widgets/table/TableCells.h"

#include "widgets/list/ListRowLook.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRectangleNode>

#include <algorithm>

namespace tarvik::widgets {

namespace {

// One text item of constant look (one line, cut at the end, centred in its row, inset on both sides),
// compiled once per engine; each cell sets only its text, font, colour and frame.
QQmlComponent* cellTextComponent(QQmlEngine* engine) {
    static const QString name = QStringLiteral("tarvikTableCellText");
    if (auto* c = engine->findChild<QQmlComponent*>(name, Qt::FindDirectChildrenOnly))
        return c;
    auto* c = new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tarvik/Widgets/TableCellText.qml")),
                                QQmlComponent::PreferSynchronous, engine);
    c->setObjectName(name);
    if (c->isError())
        qWarning().noquote() << c->errorString();
    return c;
}

// The text, font and colour properties of the cell's text item, taken from the class that declares
// them (whatever engine made the type of the item at hand), looked up once.
struct TextProperties {
    QMetaProperty text, font, color;
};

const TextProperties& textProperties(const QObject* text) {
    static const TextProperties props = [text] {
        const QMetaObject* mo = text->metaObject();
        const auto declared = [mo](const char* name) {
            const QMetaProperty p = mo->property(mo->indexOfProperty(name));
            const QMetaObject* owner = p.enclosingMetaObject();
            return owner->property(owner->indexOfProperty(name));
        };
        return TextProperties{declared("text"), declared("font"), declared("color")};
    }();
    return props;
}

} // namespace

TableCells::TableCells(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

void TableCells::setModel(TableViewModel* model) {
    if (model == m_model)
        return;
    disconnect(m_connection);
    m_model = model;
    if (model)
        m_connection = connect(model, &TableViewModel::changed, this, &TableCells::invalidate);
    invalidate();
    Q_EMIT modelChanged();
}

void TableCells::setPart(Part part) {
    if (part == m_part)
        return;
    m_part = part;
    invalidate();
    Q_EMIT partChanged();
}

void TableCells::setFontFamily(const QString& family) {
    if (family == m_family)
        return;
    m_family = family;
    invalidate();
    Q_EMIT styleChanged();
}

void TableCells::setPixelSize(int size) {
    if (size == m_pixelSize)
        return;
    m_pixelSize = size;
    invalidate();
    Q_EMIT styleChanged();
}

void TableCells::setPrimaryColor(const QColor& c) {
    if (c == m_primary)
        return;
    m_primary = c;
    invalidate();
    Q_EMIT styleChanged();
}

void TableCells::setSecondaryColor(const QColor& c) {
    if (c == m_secondary)
        return;
    m_secondary = c;
    invalidate();
    Q_EMIT styleChanged();
}

void TableCells::setTintColor(const QColor& c) {
    if (c == m_tint)
        return;
    m_tint = c;
    update();
    Q_EMIT styleChanged();
}

void TableCells::componentComplete() {
    QQuickItem::componentComplete();
    rebuild();
}

void TableCells::invalidate() {
    if (isComponentComplete())
        polish();
}

void TableCells::updatePolish() {
    rebuild();
}

std::vector<TableCells::Placed> TableCells::placed() const {
    std::vector<Placed> out;
    if (!m_model)
        return out;
    const TableViewModel& vm = *m_model;
    const double header = vm.headerHeight();
    const double rowHeight = vm.rowHeight();
    const auto& rows = vm.rows();
    if (m_part == Pinned) {
        if (!vm.pinned())
            return out;
        // Left aligned, so a text given the column's greatest width draws as one given its own.
        const double most = vm.pinnedColumnMaxWidth();
        out.push_back({vm.pinnedHeader(), Style::Header, 0, 0, most, header});
        for (const auto& row : rows)
            out.push_back({row.pinnedText, row.pinnedSemibold ? Style::PinnedSemibold : Style::Pinned, 0,
                           header + row.index * rowHeight, most, rowHeight});
        return out;
    }
    double x = 0;
    for (const auto& column : vm.columns()) {
        out.push_back({column.header, Style::Header, x, 0, column.width + 2 * kInset, header});
        x += column.width + 2 * kInset;
    }
    for (const auto& row : rows) {
        x = 0;
        for (const auto& cell : row.cells) {
            out.push_back({cell.text, Style::Body, x, header + row.index * rowHeight, cell.width + 2 * kInset,
                           rowHeight});
            x += cell.width + 2 * kInset;
        }
    }
    return out;
}

QQuickItem* TableCells::makeText() {
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    if (!m_textComponent)
        m_textComponent = cellTextComponent(engine);
    if (!m_textComponent || !m_textComponent->isReady())
        return nullptr;
    QObject* object = m_textComponent->beginCreate(qmlContext(this));
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    item->setParentItem(this);
    return item;
}

QFont TableCells::font(Style style) const {
    QFont font;
    if (!m_family.isEmpty())
        font.setFamily(m_family);
    font.setPixelSize(m_pixelSize);
    switch (style) {
    case Style::Header:
    case Style::PinnedSemibold:
        font.setWeight(QFont::DemiBold);
        break;
    case Style::Pinned:
        font.setWeight(QFont::Medium);
        break;
    case Style::Body:
        break;
    }
    return font;
}

void TableCells::rebuild() {
    const std::vector<Placed> cells = placed();
    // Texts past a smaller table's cells are kept hidden, so a tile handed a table with more cells
    // shows them again instead of making new ones.
    while (m_texts.size() > cells.size()) {
        m_texts.back()->setVisible(false);
        m_spareTexts.push_back(m_texts.back());
        m_texts.pop_back();
    }
    double widest = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Placed& cell = cells[i];
        QQuickItem* text = nullptr;
        bool fresh = false;
        if (i < m_texts.size()) {
            text = m_texts[i];
        } else if (!m_spareTexts.empty()) {
            text = m_spareTexts.back();
            m_spareTexts.pop_back();
            text->setVisible(true);
            m_texts.push_back(text);
        } else {
            text = makeText();
            fresh = true;
        }
        if (!text)
            break;
        // A new text takes everything before it completes, so it lays itself out once. A text
        // handed another cell's text and another font or frame too is emptied first: a text item
        // lays itself out again at each of those, and an empty one at little cost.
        const TextProperties& props = textProperties(text);
        const QFont font = this->font(cell.style);
        const QSizeF size(cell.width, cell.height);
        if (!fresh && props.text.read(text).toString() != cell.text &&
            (text->size() != size || props.font.read(text).value<QFont>() != font))
            props.text.write(text, QString());
        props.font.write(text, font);
        props.color.write(text, cell.style == Style::Body ? m_secondary : m_primary);
        text->setPosition(QPointF(cell.x, cell.y));
        text->setSize(size);
        props.text.write(text, cell.text);
        if (fresh) {
            // A pinned text's natural width is read below: asked for before the text completes,
            // its one layout gives it (asked for after, it is laid out a second time for it).
            if (m_part == Pinned)
                text->implicitWidth();
            m_textComponent->completeCreate();
            m_texts.push_back(text);
        }
        widest = std::max(widest, m_part == Pinned ? text->implicitWidth() : cell.x + cell.width);
    }

    double height = 0;
    std::vector<QRectF> tints;
    if (m_model && !(m_part == Pinned && !m_model->pinned())) {
        const double header = m_model->headerHeight();
        const double rowHeight = m_model->rowHeight();
        height = header + m_model->visibleRowCount() * rowHeight;
        for (const auto& row : m_model->rows())
            if (row.annotated)
                tints.emplace_back(0, header + row.index * rowHeight, 1, rowHeight);
    }
    if (m_part == Pinned && m_model)
        widest = std::min(widest, m_model->pinnedColumnMaxWidth());
    setImplicitSize(widest, height);
    if (tints != m_tints) {
        m_tints = std::move(tints);
        update();
    }
}

QSGNode* TableCells::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (m_tints.empty()) {
        delete old;
        return nullptr;
    }
    QSGNode* root = old ? old : new QSGNode;
    QSGNode* child = root->firstChild();
    for (const QRectF& tint : m_tints) {
        auto* rect = static_cast<QSGRectangleNode*>(child);
        if (!rect) {
            rect = window()->createRectangleNode();
            root->appendChildNode(rect);
        }
        rect->setRect(QRectF(0, tint.y(), width(), tint.height()));
        rect->setColor(m_tint);
        child = rect->nextSibling();
    }
    while (child) {
        QSGNode* next = child->nextSibling();
        root->removeChildNode(child);
        delete child;
        child = next;
    }
    return root;
}

void TableCells::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    // The tints span the whole width.
    if (now.width() != before.width() && !m_tints.empty())
        update();
}

} // namespace tarvik::widgets
