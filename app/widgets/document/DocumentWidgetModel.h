#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/DocumentWidgetData.h"
#include "widgets/document/DocumentMarkdown.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::widgets {

// What the document view and the note tile draw of a document payload. The text is cut to the
// visible-block limit (a note tile draws at most 40 blocks), written back as safe markdown and split
// into text and picture segments.
class DocumentWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString assetName READ assetName WRITE setAssetName NOTIFY changed)
    Q_PROPERTY(QString assetType READ assetType WRITE setAssetType NOTIFY changed)
    // Negative: no limit.
    Q_PROPERTY(int maxVisibleBlocks READ maxVisibleBlocks WRITE setMaxVisibleBlocks NOTIFY changed)

    Q_PROPERTY(bool isNoteTile READ isNoteTile NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // Each a map: kind ("text" or "image"), markdown, url, alt.
    Q_PROPERTY(QVariantList segments READ segments NOTIFY changed)
    Q_PROPERTY(bool truncated READ truncated NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString sourceUrl READ sourceUrl NOTIFY changed)
    Q_PROPERTY(QString details READ details NOTIFY changed)
    Q_PROPERTY(QStringList tags READ tags NOTIFY changed)

  public:
    static constexpr int kNoteTileBlockLimit = 40;

    explicit DocumentWidgetModel(QObject* parent = nullptr);

    QString assetName() const { return m_assetName; }
    void setAssetName(const QString& name);
    QString assetType() const { return m_assetType; }
    void setAssetType(const QString& type);
    int maxVisibleBlocks() const { return m_maxVisibleBlocks; }
    void setMaxVisibleBlocks(int limit);

    bool isNoteTile() const { return m_isNoteTile; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QVariantList segments() const { return m_segmentList; }
    const std::vector<DocumentSegment>& segmentValues() const { return m_segments; }
    bool truncated() const { return m_truncated; }
    bool isEmpty() const { return m_segments.empty(); }
    QString sourceUrl() const { return m_sourceUrl; }
    QString details() const { return m_details; }
    QStringList tags() const { return m_tags; }
    // The block limit in force: the given one, at most 40 on a note tile; none without either.
    std::optional<int> blockLimit() const;

  private:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

    model::DocumentWidgetData m_record;

    QString m_assetName;
    QString m_assetType;
    int m_maxVisibleBlocks = -1;

    bool m_isNoteTile = false;
    QString m_title;
    QString m_subtitle;
    std::vector<DocumentSegment> m_segments;
    QVariantList m_segmentList;
    bool m_truncated = false;
    QString m_sourceUrl;
    QString m_details;
    QStringList m_tags;
};

// Note cells are drawn as note tiles: the types "tarvik/note", "tarvik/notes" and "note".
bool isNoteType(const QString& assetType);

} // namespace tarvik::widgets
