#pragma once

#include "widgets/renderer/RendererCards.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// The change preview card of a cell (previewCardLook), part by part for the card's bindings, told
// only when the card drawn changes: a card handed another cell reads plain values here, where each
// member read of the look copied the whole look in script. An absent part reads as "".
class PreviewCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset WRITE setAsset NOTIFY assetChanged)
    Q_PROPERTY(bool hasBranchLine READ hasBranchLine NOTIFY changed)
    Q_PROPERTY(QString branchLine READ branchLine NOTIFY changed)
    Q_PROPERTY(bool hasCounts READ hasCounts NOTIFY changed)
    Q_PROPERTY(QString additions READ additions NOTIFY changed)
    Q_PROPERTY(QString deletions READ deletions NOTIFY changed)
    Q_PROPERTY(bool hasChangedFiles READ hasChangedFiles NOTIFY changed)
    Q_PROPERTY(QString changedFiles READ changedFiles NOTIFY changed)
    Q_PROPERTY(bool hasBodyPreview READ hasBodyPreview NOTIFY changed)
    Q_PROPERTY(QString bodyPreview READ bodyPreview NOTIFY changed)
    // The labels, as strings.
    Q_PROPERTY(QVariantList labels READ labels NOTIFY changed)

  public:
    explicit PreviewCardModel(QObject* parent = nullptr)
        : QObject(parent) {}

    const WidgetAsset& asset() const { return m_asset; }
    void setAsset(const WidgetAsset& asset);
    const PreviewCardLook& look() const { return m_look; }
    bool hasBranchLine() const { return m_look.hasBranchLine(); }
    QString branchLine() const { return m_look.branchLineText(); }
    bool hasCounts() const { return m_look.hasCounts(); }
    QString additions() const { return m_look.additionsText(); }
    QString deletions() const { return m_look.deletionsText(); }
    bool hasChangedFiles() const { return m_look.hasChangedFiles(); }
    QString changedFiles() const { return m_look.changedFilesText(); }
    bool hasBodyPreview() const { return m_look.hasBodyPreview(); }
    QString bodyPreview() const { return m_look.bodyPreviewText(); }
    const QVariantList& labels() const { return m_labels; }

  Q_SIGNALS:
    void assetChanged();
    void changed();

  private:
    WidgetAsset m_asset;
    PreviewCardLook m_look;
    QVariantList m_labels;
};

} // namespace tarvik::widgets
