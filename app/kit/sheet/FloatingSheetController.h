#pragma once

#include "model/core/Cancellation.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::kit {

// The rules of one floating sheet (FloatingSheet.qml draws it). The host binds `item`, an object
// with an "id" (and optionally "focusAssetId", the asset that counts as focused while it is
// shown). The same id again keeps the open sheet as it is; another id replaces it at once; none
// closes it at once. Closing from inside animates, then, 0.26 s later, asks the host to clear its
// item (`cleared`); Esc fades out in 0.2 s and does the same. Every presentation starts floating.
//
// The focus claim: while presented, `focusTarget`'s "focusedAssetId" property holds the item's
// asset; on dismissal it is cleared only if it still holds that asset.
class FloatingSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QVariant presentedItem READ presentedItem NOTIFY presentationChanged)
    Q_PROPERTY(bool presented READ presented NOTIFY presentationChanged)
    // Moves on with every new presentation and dock toggle: the content is built again for it.
    Q_PROPERTY(int presentation READ presentation NOTIFY presentationChanged)
    Q_PROPERTY(bool docked READ docked NOTIFY presentationChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
    Q_PROPERTY(QObject* focusTarget READ focusTarget WRITE setFocusTarget NOTIFY focusTargetChanged)

  public:
    static constexpr int kClosedAfterMs = 260;
    static constexpr int kEscapeFadeMs = 200;

    explicit FloatingSheetController(QObject* parent = nullptr);
    FloatingSheetController(model::Clock& clock, QObject* parent = nullptr);
    ~FloatingSheetController() override;

    QVariant item() const { return m_item; }
    void setItem(const QVariant& item);
    QVariant presentedItem() const { return m_presentedItem; }
    bool presented() const { return m_presentedId.has_value(); }
    int presentation() const { return m_presentation; }
    bool docked() const { return m_docked; }
    bool closing() const { return m_closing; }
    QObject* focusTarget() const { return m_focusTarget; }
    void setFocusTarget(QObject* target);

    // The animated close from inside the sheet (a tap on the backdrop, a close button).
    Q_INVOKABLE void close();
    // Esc: the caller fades the layer out; the item is cleared after the fade.
    Q_INVOKABLE void escape();
    Q_INVOKABLE void toggleDock();

    // The layer's rectangle in the host's content rectangle, docked or floating.
    Q_INVOKABLE QRectF panelRect(const QRectF& content, double trailingInset, bool docked) const;
    // The floating card's entry pose for a card of `cardWidth` centred at `centre`; `source` is a
    // rect, or anything else for none.
    Q_INVOKABLE double entryScale(const QVariant& source, double cardWidth) const;
    Q_INVOKABLE QPointF entryCentre(const QVariant& source, double cardWidth, const QPointF& centre) const;

    static std::optional<QString> idOf(const QVariant& item);
    static std::optional<QString> focusAssetIdOf(const QVariant& item);

  Q_SIGNALS:
    void itemChanged();
    void presentationChanged();
    void closingChanged();
    void focusTargetChanged();
    // The host should set its item to none.
    void cleared();

  private:
    void present(const QVariant& item);
    void dismiss();
    void clearLater(int ms);
    void setClosing(bool closing);

    model::Clock* m_clock;
    QVariant m_item;
    QVariant m_presentedItem;
    std::optional<QString> m_presentedId;
    std::optional<QString> m_claimedFocus;
    QPointer<QObject> m_focusTarget;
    bool m_docked = false;
    bool m_closing = false;
    int m_presentation = 0;
    model::Generation m_closeGeneration;
};

} // namespace tarvik::kit
