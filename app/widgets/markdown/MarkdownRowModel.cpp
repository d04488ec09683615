#include "widgets/markdown/MarkdownRowModel.h"

#include "model/coding/Formatting.h"

namespace tarvik::widgets {

MarkdownRowModel::MarkdownRowModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_perfBaseline(model::isPerfBaseline()) {
    reload();
}

int MarkdownRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_blocks.size());
}

QVariant MarkdownRowModel::data(const QModelIndex& index, int role) const {
    if (role != BlockRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return markdownRow(m_blocks[std::size_t(index.row())], m_inline, m_perfBaseline);
}

QHash<int, QByteArray> MarkdownRowModel::roleNames() const {
    return {{BlockRole, QByteArrayLiteral("block")}};
}

void MarkdownRowModel::setMarkdown(const QString& markdown) {
    if (markdown == m_markdown)
        return;
    m_markdown = markdown;
    reload();
    Q_EMIT markdownChanged();
}

void MarkdownRowModel::setStyle(const QString& style) {
    if (style == m_style)
        return;
    m_style = style;
    reload();
    Q_EMIT styleChanged();
}

void MarkdownRowModel::setMaxBlocks(int maxBlocks) {
    if (maxBlocks == m_maxBlocks)
        return;
    m_maxBlocks = maxBlocks;
    reload();
    Q_EMIT maxBlocksChanged();
}

void MarkdownRowModel::setUnderlineColor(const QColor& color) {
    if (color == m_underlineColor)
        return;
    m_underlineColor = color;
    reload();
    Q_EMIT underlineColorChanged();
}

void MarkdownRowModel::setPerfBaseline(bool on) {
    if (on == m_perfBaseline)
        return;
    m_perfBaseline = on;
    reload();
}

void MarkdownRowModel::classBegin() {
    m_complete = false;
}

void MarkdownRowModel::componentComplete() {
    m_complete = true;
    reload();
}

MarkdownRowOptions MarkdownRowModel::options() const {
    MarkdownRowOptions options;
    options.style = markdownStyleNamed(m_style);
    if (m_maxBlocks > 0)
        options.maxBlocks = m_maxBlocks;
    options.perfBaseline = m_perfBaseline;
    options.underlineColor = m_underlineColor;
    return options;
}

// A new text or style: every row is new.
void MarkdownRowModel::reload() {
    if (!m_complete)
        return;
    const MarkdownRowOptions rowOptions = options();
    beginResetModel();
    m_blocks = parseBlocks(m_markdown, rowOptions.perfBaseline ? std::nullopt : rowOptions.maxBlocks);
    m_inline = inlineOptionsOf(rowOptions);
    endResetModel();
}

} // namespace tarvik::widgets
