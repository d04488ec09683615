#pragma once
// A markdown text's rows as a list model for a view that makes only the blocks it shows: the text is
// split into blocks once, and a block's row (its styled text) is made when a view asks for it, so a
// long note costs its block split and the rows on screen, not a row for every block. A text past
// kWorkerChars is split, and its long blocks styled, on a worker: the model keeps the rows it had
// until the new ones are ready, and the window never waits for a long parse.
#include "widgets/document/ContentBlock.h"
#include "widgets/markdown/MarkdownBlocks.h"

#include <QAbstractListModel>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::widgets {

class MarkdownRowModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    // "regular", "compact" or "noteTile".
    Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY styleChanged)
    // Below 1: no limit.
    Q_PROPERTY(int maxBlocks READ maxBlocks WRITE setMaxBlocks NOTIFY maxBlocksChanged)
    Q_PROPERTY(QColor underlineColor READ underlineColor WRITE setUnderlineColor NOTIFY underlineColorChanged)
  public:
    static constexpr qsizetype kWorkerChars = 64 * 1024;
    // A block whose text passes this is styled with the split, on the worker.
    static constexpr qsizetype kLongBlockChars = 2 * 1024;

    enum Roles {
        BlockRole = Qt::UserRole + 1, // the row as the markdown block views take it (a map)
    };

    explicit MarkdownRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString markdown() const { return m_markdown; }
    void setMarkdown(const QString& markdown);
    QString style() const { return m_style; }
    void setStyle(const QString& style);
    int maxBlocks() const { return m_maxBlocks; }
    void setMaxBlocks(int maxBlocks);
    QColor underlineColor() const { return m_underlineColor; }
    void setUnderlineColor(const QColor& color);
    // Under the performance baseline every block is read and headings are selectable.
    void setPerfBaseline(bool on);

    void classBegin() override;
    void componentComplete() override;

  Q_SIGNALS:
    void markdownChanged();
    void styleChanged();
    void maxBlocksChanged();
    void underlineColorChanged();

  private:
    MarkdownRowOptions options() const;
    void reload();
    QCoro::Task<void> reloadOnWorker(quint64 generation, QString markdown, MarkdownRowOptions options);

    QString m_markdown;
    QString m_style = QStringLiteral("regular");
    int m_maxBlocks = 0;
    QColor m_underlineColor;
    bool m_perfBaseline = false;
    bool m_complete = true; // false while QML sets the first values
    std::vector<ContentBlock> m_blocks;
    // Rows made ahead on the worker, by block (an empty map: made when asked for).
    std::vector<QVariantMap> m_madeRows;
    InlineMarkdownOptions m_inline;
    quint64 m_generation = 0; // of the text now being read
};

} // namespace tarvik::widgets
