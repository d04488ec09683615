/*
 * Serves parsed markdown blocks as a flat list model with one role, styling most rows only when a
 * view asks for them. A setter stores its value and calls reload, which parses short text at once
 * and sends long text through reloadOnWorker. Each reload takes a new generation number, and a
 * worker's result is installed only if its number is still the latest. Blocks, ready-made rows and
 * inline options are replaced together inside one model reset, because data combines all three.
 */
#include "widgets/markdown/MarkdownRowModel.h"

#include "model/async/Launch.h"
#include "model/async/Worker.h"
#include "model/coding/Formatting.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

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
    const auto row = std::size_t(index.row());
    // m_madeRows is either empty or as long as m_blocks. An empty map in it marks a row not made
    // ahead, which is unambiguous because markdownRow always sets keys. Such a row is styled on
    // each call and not stored.
    if (row < m_madeRows.size() && !m_madeRows[row].isEmpty())
        return m_madeRows[row];
    return markdownRow(m_blocks[row], m_inline, m_perfBaseline);
}

QHash<int, QByteArray> MarkdownRowModel::roleNames() const {
    return {{BlockRole, QByteArrayLiteral("block")}};
}

void MarkdownRowModel::setMarkdown(const QString& markdown) {
    if (markdown == m_markdown)
        return;
    m_markdown = markdown;
    reload();
    // For text long enough for the worker, this signal goes out while the model still holds the
    // old rows; the model reset announces the new ones.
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
    // The colour is written into the markup of underlined links, so rows already handed out can't
    // pick it up without a reset.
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
    // Until componentComplete, reload returns early, so setters only store values and signal.
    // Setting text, style and limit during creation then costs one parse, not three.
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
    // Raised on the direct path too: if a worker runs as generation 3 and a short text is then
    // loaded as 4, the late result is dropped instead of overwriting the newer rows.
    const quint64 generation = ++m_generation;
    const MarkdownRowOptions rowOptions = options();
    if (m_markdown.size() > kWorkerChars) {
        model::launch(this, reloadOnWorker(generation, m_markdown, rowOptions),
                      QStringLiteral("markdown rows"));
        return;
    }
    beginResetModel();
    m_blocks = parseBlocks(m_markdown, rowOptions.perfBaseline ? std::nullopt : rowOptions.maxBlocks);
    // Rows left from an earlier worker result would otherwise be served by data for the new
    // blocks.
    m_madeRows.clear();
    m_inline = inlineOptionsOf(rowOptions);
    endResetModel();
}

namespace {

// The text a block's row styles, for telling a long one.
qsizetype styledLength(const ContentBlock& block) {
    if (const auto* p = block.as<ContentBlock::Paragraph>())
        return p->text.size();
    if (const auto* h = block.as<ContentBlock::Heading>())
        return h->text.size();
    if (const auto* b = block.as<ContentBlock::BulletItem>())
        return b->text.size();
    if (const auto* n = block.as<ContentBlock::NumberedItem>())
        return n->text.size();
    if (const auto* q = block.as<ContentBlock::Blockquote>())
        return q->text.size();
    if (const auto* t = block.as<ContentBlock::Table>()) {
        // A table counts as the sum of its cells, since one row styles them all: headers of 3 and
        // 4 characters with cells of 10 and 20 make 37.
        qsizetype size = 0;
        for (const auto& header : t->headers)
            size += header.size();
        for (const auto& cells : t->rows)
            for (const auto& cell : cells)
                size += cell.size();
        return size;
    }
    // Code, images and rules run no inline parsing, so they count as zero and are left for data to
    // make.
    return 0;
}

// What the worker hands back: rows runs parallel to blocks, with an empty map for each block that
// is not long.
struct ReadRows {
    std::vector<ContentBlock> blocks;
    std::vector<QVariantMap> rows;
    InlineMarkdownOptions inlineOptions;
};

} // namespace

// The text and options are taken by value because the coroutine can outlive the reload call that
// started it; references could dangle after the first suspension.
QCoro::Task<void> MarkdownRowModel::reloadOnWorker(quint64 generation, QString markdown,
                                                   MarkdownRowOptions rowOptions) {
    QPointer<MarkdownRowModel> self(this);
    // The work uses its own copies and doesn't capture the model, so setters may change the
    // members while it runs.
    auto read = [markdown = std::move(markdown), rowOptions] {
        ReadRows out;
        out.blocks = parseBlocks(markdown, rowOptions.perfBaseline ? std::nullopt : rowOptions.maxBlocks);
        out.inlineOptions = inlineOptionsOf(rowOptions);
        out.rows.resize(out.blocks.size());
        for (std::size_t i = 0; i < out.blocks.size(); ++i)
            if (styledLength(out.blocks[i]) > kLongBlockChars)
                out.rows[i] = markdownRow(out.blocks[i], out.inlineOptions, rowOptions.perfBaseline);
        return out;
    };
    ReadRows rows = co_await model::onWorker(nullptr, std::move(read));
    // Shared ownership keeps the result alive for the queued call, which runs after this coroutine
    // has ended.
    auto done = std::make_shared<ReadRows>(std::move(rows));
    // The model may be destroyed during the wait, so this check must come before any use of this.
    if (!self)
        co_return;
    // Always from the event loop, never inside the setter that asked (a worker that finished at
    // once resumes this task there): the model changes only between the window's own turns.
    QMetaObject::invokeMethod(
        this,
        [this, generation, done] {
            // Compared here, not before queuing, so that a reload made while the call waited in
            // the event loop also counts.
            if (generation != m_generation)
                return;
            beginResetModel();
            m_blocks = std::move(done->blocks);
            m_madeRows = std::move(done->rows);
            m_inline = std::move(done->inlineOptions);
            endResetModel();
        },
        Qt::QueuedConnection);
}

} // namespace tarvik::widgets
