#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/DocumentWidgetData.h"
#include "widgets/document/ContentBlock.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tarvik::widgets {

struct MarkdownRowOptions;

// What the views draw of a document's text for one set of inputs.
struct DocumentBlocks {
    QVariantList rows;
    bool truncated = false;
    bool isEmpty = true;
};

// The blocks of `content` read afresh (the model keeps them in a cache shared by all its instances).
DocumentBlocks documentBlocksUncached(const QString& content, std::optional<int> limit,
                                      const MarkdownRowOptions& options);

// Puts blocks read elsewhere (on a worker, ahead of the views) into the cache the models take theirs
// from, unless it holds those inputs' blocks already. Window thread only.
void keepDocumentBlocks(const QString& content, std::optional<int> limit, const MarkdownRowOptions& options,
                        DocumentBlocks blocks);
// Whether that cache holds the blocks of these inputs.
bool holdsDocumentBlocks(const QString& content, std::optional<int> limit, const MarkdownRowOptions& options);

// What the document view and the note tile draw of a document payload: its markdown, drawn by the
// markdown views up to the visible-block limit (a note tile draws at most 40 blocks).
class DocumentWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The cell: while set, its payload, name and type are the document's (one change when a tile is
    // handed another cell), and `payload`, `assetName` and `assetType` are not read.
    Q_PROPERTY(tarvik::widgets::WidgetAsset cell READ cell WRITE setCell NOTIFY changed)
    Q_PROPERTY(QString assetName READ assetName WRITE setAssetName NOTIFY changed)
    Q_PROPERTY(QString assetType READ assetType WRITE setAssetType NOTIFY changed)
    // Negative: no limit.
    Q_PROPERTY(int maxVisibleBlocks READ maxVisibleBlocks WRITE setMaxVisibleBlocks NOTIFY changed)
    // The colour of a note tile's underlined links.
    Q_PROPERTY(QColor underlineColor READ underlineColor WRITE setUnderlineColor NOTIFY changed)

    Q_PROPERTY(bool isNoteTile READ isNoteTile NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString markdown READ markdown NOTIFY changed)
    // The block limit for the markdown views: 0 is none.
    Q_PROPERTY(int visibleBlocks READ visibleBlocks NOTIFY changed)
    // The blocks the markdown views draw (their rows): in the note-tile style on a note tile, else in
    // the regular style, cut to the block limit unless the whole document shows.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool truncated READ truncated NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString sourceUrl READ sourceUrl NOTIFY changed)
    Q_PROPERTY(QString details READ details NOTIFY changed)
    Q_PROPERTY(QStringList tags READ tags NOTIFY changed)

  public:
    static constexpr int kNoteTileBlockLimit = 40;

    explicit DocumentWidgetModel(QObject* parent = nullptr);

    WidgetAsset cell() const { return m_cell; }
    void setCell(const WidgetAsset& cell);
    QString assetName() const { return m_assetName; }
    void setAssetName(const QString& name);
    QString assetType() const { return m_assetType; }
    void setAssetType(const QString& type);
    int maxVisibleBlocks() const { return m_maxVisibleBlocks; }
    void setMaxVisibleBlocks(int limit);
    QColor underlineColor() const { return m_underlineColor; }
    void setUnderlineColor(const QColor& color);
    QVariantList rows() const { return m_rows; }

    bool isNoteTile() const { return m_isNoteTile; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString markdown() const { return m_markdown; }
    int visibleBlocks() const { return blockLimit().value_or(0); }
    bool truncated() const { return m_truncated; }
    bool isEmpty() const { return m_isEmpty; }
    QString sourceUrl() const { return m_sourceUrl; }
    QString details() const { return m_details; }
    QStringList tags() const { return m_tags; }
    // The block limit in force: the given one, at most 40 on a note tile; none without either.
    std::optional<int> blockLimit() const;
    // What the rows were last read with: the content's limit and the row options.
    std::optional<int> rowsLimit() const { return m_rowsLimit; }
    const MarkdownRowOptions& rowOptions() const;

  private:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;
    // The blocks for these inputs: the ones already held when the inputs are the same, else from the
    // shared cache, else read.
    const DocumentBlocks& documentBlocks(const QString& content, std::optional<int> limit,
                                         const MarkdownRowOptions& options);

    model::DocumentWidgetData m_record;

    WidgetAsset m_cell;
    QString m_assetName;
    QString m_assetType;
    int m_maxVisibleBlocks = -1;
    QColor m_underlineColor;

    bool m_isNoteTile = false;
    QString m_title;
    QString m_subtitle;
    QString m_markdown;
    QVariantList m_rows;
    bool m_isEmpty = true;
    bool m_truncated = false;
    QString m_sourceUrl;
    QString m_details;
    QStringList m_tags;
    QString m_blocksKey;
    DocumentBlocks m_blocks;
    std::optional<int> m_rowsLimit;
    std::shared_ptr<const MarkdownRowOptions> m_rowOptions;
};

// Note cells are drawn as note tiles: the types "tarvik/note", "tarvik/notes" and "note".
bool isNoteType(const QString& assetType);

} // namespace tarvik::widgets
