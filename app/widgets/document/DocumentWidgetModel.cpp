/*
 * Derives what a document view or note tile shows from a payload record, which comes from the cell
 * while that is valid and from the model's own payload otherwise. Setters store an input and
 * report the change, leaving the derived fields to recompute(), which settles the tile style
 * first, then the block limit, then the rows. Parsed blocks pass through a cache shared by all
 * models; it has no lock, so only documentBlocksUncached() stays clear of it.
 */
#include "widgets/document/DocumentWidgetModel.h"

#include "model/coding/Formatting.h"
#include "widgets/links/WidgetLinks.h"
#include "widgets/markdown/MarkdownBlocks.h"

#include <QCache>
#include <QStringBuilder>

#include <algorithm>

namespace tarvik::widgets {

bool isNoteType(const QString& assetType) {
    return assetType == QLatin1String("tarvik/note") || assetType == QLatin1String("tarvik/notes") ||
           assetType == QLatin1String("note");
}

namespace {

QString blocksKey(const QString& content, std::optional<int> limit, const MarkdownRowOptions& options) {
    // An input left out of this key would let texts that differ in it share blocks. No limit is
    // written as -1, which blockLimit() never returns.
    return QString::number(int(options.style)) % u'|' % QString::number(limit.value_or(-1)) % u'|' %
           QString::number(options.maxBlocks.value_or(-1)) % u'|' % (options.perfBaseline ? u'p' : u'-') %
           u'|' % options.underlineColor.name(QColor::HexArgb) % u'|' % options.codeFontFamily % u'|' %
           content;
}

// A text's blocks are read once for all the views that draw it: a tile made again (the grid scrolled
// back, a delegate handed to another cell) or a model given the same inputs again takes them from
// here. Bounded by the characters of the texts held.
QCache<QString, DocumentBlocks>& blocksCache() {
    // The cost of an entry is its key's length, so the keys may total 4,194,304 characters; past
    // that, QCache drops the entries used least recently.
    static QCache<QString, DocumentBlocks> cache(4 * 1024 * 1024);
    return cache;
}

} // namespace

DocumentBlocks documentBlocksUncached(const QString& content, std::optional<int> limit,
                                      const MarkdownRowOptions& options) {
    DocumentBlocks out;
    const std::vector<ContentBlock> blocks = parseBlocks(content, limit);
    // Cut when the limit stopped the parser before the end of the text.
    if (limit) {
        // One block more than the limit is asked for: with a limit of 40, a 41st block means
        // something was cut. A text over 16,000 characters (400 × 40) counts as cut too, whatever
        // its number of blocks.
        const auto whole = parseBlocks(content, *limit + 1);
        out.truncated = whole.size() > blocks.size() || content.size() > qsizetype(400) * *limit;
    }
    out.rows = markdownRows(content, options);
    // all_of is true of an empty list, so a text that yields no blocks counts as empty.
    out.isEmpty = std::all_of(blocks.begin(), blocks.end(),
                              [](const ContentBlock& b) { return b.is<ContentBlock::Empty>(); });
    return out;
}

void keepDocumentBlocks(const QString& content, std::optional<int> limit, const MarkdownRowOptions& options,
                        DocumentBlocks blocks) {
    QString key = blocksKey(content, limit, options);
    QCache<QString, DocumentBlocks>& cache = blocksCache();
    if (cache.contains(key))
        return;
    // Measured before the key is moved from in the call below. The cache owns the new blocks and
    // deletes them at once if they cost more than it may hold.
    const qsizetype cost = qMax<qsizetype>(1, key.size());
    cache.insert(std::move(key), new DocumentBlocks(std::move(blocks)), cost);
}

bool holdsDocumentBlocks(const QString& content, std::optional<int> limit,
                         const MarkdownRowOptions& options) {
    return blocksCache().contains(blocksKey(content, limit, options));
}

const MarkdownRowOptions& DocumentWidgetModel::rowOptions() const {
    static const MarkdownRowOptions none;
    return m_rowOptions ? *m_rowOptions : none;
}

const DocumentBlocks& DocumentWidgetModel::documentBlocks(const QString& content, std::optional<int> limit,
                                                          const MarkdownRowOptions& options) {
    QString key = blocksKey(content, limit, options);
    // A key holds its separators even for an empty text, so it never equals the initial empty
    // m_blocksKey and the first call always goes on to the cache.
    if (key == m_blocksKey)
        return m_blocks;
    QCache<QString, DocumentBlocks>& cache = blocksCache();
    // Copied into the model rather than pointed to, since a later insert by another model may
    // evict the entry. The returned reference stays good until the next call with other inputs
    // overwrites m_blocks.
    if (const DocumentBlocks* held = cache.object(key))
        m_blocks = *held;
    else {
        m_blocks = documentBlocksUncached(content, limit, options);
        // A text too large for the cache is simply not kept.
        cache.insert(key, new DocumentBlocks(m_blocks), qMax<qsizetype>(1, key.size()));
    }
    m_blocksKey = std::move(key);
    return m_blocks;
}

DocumentWidgetModel::DocumentWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {
    recompute();
}

void DocumentWidgetModel::setCell(const WidgetAsset& cell) {
    if (cell == m_cell)
        return;
    m_cell = cell;
    // readPayload() skips payloads while a cell is valid, so when the cell goes the record must be
    // read again from payload().
    m_record = recordOf<model::DocumentWidgetData>(m_cell.valid() ? m_cell.payload() : payload());
    notifyChanged();
}

void DocumentWidgetModel::setAssetName(const QString& name) {
    assign(m_assetName, name);
}

void DocumentWidgetModel::setAssetType(const QString& type) {
    assign(m_assetType, type);
}

void DocumentWidgetModel::setMaxVisibleBlocks(int limit) {
    // All negative limits become -1, so going from -1 to -5 is no change.
    if (limit < 0)
        limit = -1;
    if (limit == m_maxVisibleBlocks)
        return;
    m_maxVisibleBlocks = limit;
    notifyChanged();
}

void DocumentWidgetModel::setUnderlineColor(const QColor& color) {
    assign(m_underlineColor, color);
}

std::optional<int> DocumentWidgetModel::blockLimit() const {
    std::optional<int> limit;
    if (m_maxVisibleBlocks >= 0)
        limit = m_maxVisibleBlocks;
    // On a note tile a limit of 10 stays 10, while 100 or none becomes 40.
    if (m_isNoteTile)
        limit = qMin(limit.value_or(kNoteTileBlockLimit), kNoteTileBlockLimit);
    return limit;
}

void DocumentWidgetModel::readPayload(const WidgetPayload& payload) {
    if (!m_cell.valid())
        m_record = recordOf<model::DocumentWidgetData>(payload);
}

void DocumentWidgetModel::recompute() {
    const QString assetType = m_cell.valid() ? m_cell.type().toString() : m_assetType;
    // Must be set before blockLimit() is called below, which reads it. A note shown in full is no
    // tile: it gets the regular style and no cap of 40.
    m_isNoteTile = isNoteType(assetType) && !fullContent();
    const model::DocumentWidgetData& payload = m_record;

    const QString docTitle = payload.title.value_or(QString()).trimmed();
    // A title of blanks only counts as missing and gives way to the asset's name.
    m_title = docTitle.isEmpty() ? (m_cell.valid() ? m_cell.name() : m_assetName) : docTitle;
    m_subtitle = payload.subtitle.value_or(QString());

    const QString content = payload.content ? payload.content->text() : QString();
    m_markdown = content;
    const auto limit = blockLimit();
    // The rows are kept, so a view bound to them is rebuilt only when they change.
    MarkdownRowOptions options;
    options.style = m_isNoteTile ? MarkdownStyle::noteTile : MarkdownStyle::regular;
    // Full content lifts the cap on the rows only; the limit still decides truncated.
    options.maxBlocks = fullContent() && !m_isNoteTile ? std::nullopt : limit;
    options.perfBaseline = model::isPerfBaseline();
    options.underlineColor = m_underlineColor;
    const DocumentBlocks& drawn = documentBlocks(content, limit, options);
    m_rowsLimit = limit;
    // Kept shared: a tile handed another note keeps the same options, and copies no text for them.
    if (!m_rowOptions || *m_rowOptions != options)
        m_rowOptions = std::make_shared<const MarkdownRowOptions>(options);
    m_rows = drawn.rows;
    m_truncated = drawn.truncated;
    m_isEmpty = drawn.isEmpty;

    const QString source = payload.sourceUrl.value_or(QString()).trimmed();
    m_sourceUrl = WidgetLinks::openable(source) ? source : QString();

    QStringList details;
    // Counts of zero or less are left out; 1 word and 2 minutes give "1 word · 2 min read".
    if (payload.wordCount && *payload.wordCount > 0)
        details << (*payload.wordCount == 1 ? tr("1 word") : tr("%1 words").arg(*payload.wordCount));
    if (payload.readingTimeMinutes && *payload.readingTimeMinutes > 0)
        details << tr("%1 min read").arg(*payload.readingTimeMinutes);
    m_details = details.join(QStringLiteral(" · "));
    // recompute() runs again on the same object, so the old tags must go first or they would pile
    // up.
    m_tags.clear();
    for (const QString& tag : payload.tags.value_or(std::vector<QString>{}))
        if (!tag.trimmed().isEmpty())
            m_tags << tag.trimmed();
}

} // namespace tarvik::widgets
