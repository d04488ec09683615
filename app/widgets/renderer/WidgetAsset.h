#pragma once

#include "model/assets/Asset.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/renderer/RendererCards.h"

#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tarvik::widgets {

// One cell as the tiles and the renderer read it in QML: a cheap, shared, read-only handle on the
// record. Optional texts read as null when absent.
class WidgetAsset {
    Q_GADGET
    QML_VALUE_TYPE(widgetAsset)
    Q_PROPERTY(bool valid READ valid CONSTANT)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QVariant type READ type CONSTANT)
    Q_PROPERTY(QVariant icon READ icon CONSTANT)
    Q_PROPERTY(QVariant color READ color CONSTANT)
    Q_PROPERTY(bool selfTitled READ selfTitled CONSTANT)
    Q_PROPERTY(bool isWebView READ isWebView CONSTANT)
    Q_PROPERTY(bool hasPreview READ hasPreview CONSTANT)
    Q_PROPERTY(bool linkShared READ linkShared CONSTANT)
    // The free-form fields whose values are texts, numbers or Booleans.
    Q_PROPERTY(QVariantMap fields READ fields CONSTANT)
    // The logo an icon tile's chip shows from those fields (empty for none): read without a script
    // copy of the fields, which a tile handed another cell would make each time.
    Q_PROPERTY(QUrl chipLogo READ chipLogo CONSTANT)
    // The state word of a status payload, else null.
    Q_PROPERTY(QVariant statusState READ statusState CONSTANT)
    // The widget payload; an invalid handle when the cell has none.
    Q_PROPERTY(tarvik::widgets::WidgetPayload payload READ payload CONSTANT)
    // What the renderer draws for the cell (an AssetRendering.Body), and whether it offers the
    // quick-add row. Properties rather than calls, so a tile handed another cell reads them with
    // no call to make.
    Q_PROPERTY(int body READ body CONSTANT)
    Q_PROPERTY(bool offersQuickAdd READ offersQuickAdd CONSTANT)
    // What the renderer's parts draw of the cell, read the same way: the line for a cell with
    // nothing to draw, the change preview card, and the kind and sent type of a rescued payload.
    Q_PROPERTY(tarvik::widgets::PlaceholderText placeholder READ placeholder CONSTANT)
    Q_PROPERTY(tarvik::widgets::PreviewCardLook previewCard READ previewCard CONSTANT)
    Q_PROPERTY(QString drawnKind READ drawnKind CONSTANT)
    Q_PROPERTY(QString fallbackType READ fallbackType CONSTANT)

  public:
    WidgetAsset() = default;
    explicit WidgetAsset(model::Asset asset);
    explicit WidgetAsset(std::shared_ptr<const model::Asset> asset);

    // A cell object as JSON text, read the way the server's cells are read; an invalid handle when
    // it does not read (fixtures and tests).
    static WidgetAsset fromJson(QByteArrayView json);

    bool valid() const { return m_asset != nullptr; }
    const model::Asset* asset() const { return m_asset.get(); }
    QString id() const { return m_asset ? m_asset->id : QString(); }
    QString name() const { return m_asset ? m_asset->name : QString(); }
    QString description() const { return m_asset ? m_asset->description : QString(); }
    QVariant type() const;
    QVariant icon() const;
    QVariant color() const;
    bool selfTitled() const { return m_asset && m_asset->selfTitled; }
    bool isWebView() const { return m_asset && m_asset->isWebView(); }
    bool hasPreview() const { return m_asset && m_asset->previewData.has_value(); }
    bool linkShared() const { return m_asset && m_asset->linkShared; }
    WidgetPayload payload() const { return m_payload; }
    int body() const;
    bool offersQuickAdd() const;
    PlaceholderText placeholder() const;
    PreviewCardLook previewCard() const;
    QString drawnKind() const;
    QString fallbackType() const;
    QVariantMap fields() const;
    QUrl chipLogo() const;
    QVariant statusState() const;

    friend bool operator==(const WidgetAsset& a, const WidgetAsset& b) {
        return a.m_asset == b.m_asset || (a.m_asset && b.m_asset && *a.m_asset == *b.m_asset);
    }

  private:
    std::shared_ptr<const model::Asset> m_asset;
    WidgetPayload m_payload;
};

} // namespace tarvik::widgets

Q_DECLARE_METATYPE(tarvik::widgets::WidgetAsset)
