/*
 * Decides which sheet is presented from the id of the item the host sets. setItem() compares that
 * id with the presented one and goes through dismiss() and present(), which also take and release
 * the focus claim. close() and escape() only mark the sheet as closing and start a timed wait;
 * when it ends, the host is told and dismiss() runs. A generation number ties each wait to its
 * presentation, so dismiss() makes older waits void.
 */
#include "FloatingSheetController.h"

#include "kit/KitServices.h"
#include "kit/sheet/SheetGeometry.h"
#include "model/core/Clock.h"

#include <QJSValue>
#include <QVariantMap>

#include <chrono>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads one field as text from a script object, a variant map or a QObject. A missing or null
// field gives nothing, and a script number such as 7 becomes "7".
std::optional<QString> textField(const QVariant& item, const char* key) {
    QVariant value;
    if (item.canConvert<QJSValue>() && item.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue js = item.value<QJSValue>();
        if (!js.isObject())
            return std::nullopt;
        const QJSValue field = js.property(QString::fromLatin1(key));
        if (field.isUndefined() || field.isNull())
            return std::nullopt;
        return field.toString();
    }
    if (item.metaType() == QMetaType::fromType<QVariantMap>()) {
        value = item.toMap().value(QString::fromLatin1(key));
    } else if (auto* object = item.value<QObject*>()) {
        value = object->property(key);
    } else {
        return std::nullopt;
    }
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

bool isNone(const QVariant& item) {
    if (!item.isValid() || item.isNull())
        return true;
    // A script's null or undefined can sit inside a variant that is itself valid, so the wrapped
    // value has to be asked as well.
    if (item.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue js = item.value<QJSValue>();
        return js.isNull() || js.isUndefined();
    }
    return false;
}

// Runs `fire` after `ms` unless the presentation it belongs to has gone meanwhile.
QCoro::Task<void> after(model::Clock& clock, int ms, std::function<bool()> stillCurrent,
                        std::function<void()> fire) {
    // The coroutine frame owns both callbacks, but the clock is only a reference and must outlive
    // every pending wait.
    co_await clock.sleep(std::chrono::milliseconds(ms));
    if (stillCurrent())
        fire();
}

} // namespace

FloatingSheetController::FloatingSheetController(QObject* parent)
    : QObject(parent)
    , m_clock(&KitServices::installedClock()) {}

FloatingSheetController::FloatingSheetController(model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(&clock) {}

FloatingSheetController::~FloatingSheetController() {
    // Gives up a focus claim still held, so the target does not keep the asset after the sheet's
    // controller has gone.
    dismiss();
}

std::optional<QString> FloatingSheetController::idOf(const QVariant& item) {
    if (isNone(item))
        return std::nullopt;
    return textField(item, "id");
}

std::optional<QString> FloatingSheetController::focusAssetIdOf(const QVariant& item) {
    if (isNone(item))
        return std::nullopt;
    return textField(item, "focusAssetId");
}

void FloatingSheetController::setFocusTarget(QObject* target) {
    if (target == m_focusTarget)
        return;
    m_focusTarget = target;
    Q_EMIT focusTargetChanged();
}

void FloatingSheetController::setItem(const QVariant& item) {
    m_item = item;
    Q_EMIT itemChanged();
    const auto id = idOf(item);
    if (!id) {
        dismiss();
        return;
    }
    if (id == m_presentedId)
        return; // the open sheet stays as it is, even when other fields changed
    // Dismissing first releases the old item's focus claim before the new one is made. Going from
    // id "a" to "b" therefore emits presentationChanged twice, with nothing presented in between.
    dismiss();
    present(item);
}

void FloatingSheetController::present(const QVariant& item) {
    m_presentedItem = item;
    m_presentedId = idOf(item);
    m_docked = false;
    ++m_presentation;
    setClosing(false);
    if (const auto asset = focusAssetIdOf(item); asset && m_focusTarget) {
        m_claimedFocus = asset;
        if (m_focusTarget->property("focusedAssetId").toString() != *asset)
            m_focusTarget->setProperty("focusedAssetId", *asset);
    }
    Q_EMIT presentationChanged();
}

void FloatingSheetController::dismiss() {
    m_closeGeneration.next(); // a pending clear belongs to the presentation that is going away
    // Remembered before the reset, so that dismissing with nothing presented emits no
    // presentationChanged. setItem(), clearLater() and the destructor can then call this without
    // checking.
    const bool was = m_presentedId.has_value();
    m_presentedId.reset();
    m_presentedItem = QVariant();
    setClosing(false);
    if (m_claimedFocus) {
        if (m_focusTarget && m_focusTarget->property("focusedAssetId").toString() == *m_claimedFocus)
            m_focusTarget->setProperty("focusedAssetId", QVariant::fromValue(QString()));
        m_claimedFocus.reset();
    }
    if (was)
        Q_EMIT presentationChanged();
}

void FloatingSheetController::close() {
    if (!presented())
        return;
    setClosing(true);
    clearLater(kClosedAfterMs);
}

void FloatingSheetController::escape() {
    if (!presented())
        return;
    setClosing(true);
    clearLater(kEscapeFadeMs);
}

void FloatingSheetController::clearLater(int ms) {
    // Starting a wait does not move the generation on, so the earliest one wins. With close() at 0
    // ms and escape() at 100 ms, the waits end at 260 and 300 ms; the first dismisses, and the
    // second finds its generation outdated.
    const auto generation = m_closeGeneration.current();
    QPointer<FloatingSheetController> self(this);
    after(
        *m_clock, ms, [self, generation] { return self && self->m_closeGeneration.isCurrent(generation); },
        [self] {
            // The host clears its item; the sheet is gone either way.
            Q_EMIT self->cleared();
            // A handler of cleared may destroy this controller, hence the second check. If it set
            // the item to none instead, the sheet is already dismissed and this call emits nothing
            // more.
            if (self)
                self->dismiss();
        });
}

void FloatingSheetController::toggleDock() {
    if (!presented())
        return;
    m_docked = !m_docked;
    // Id, item and focus claim stay as they are; the new count alone makes the content rebuild in
    // its new place.
    ++m_presentation;
    setClosing(false);
    Q_EMIT presentationChanged();
}

namespace {
std::optional<QRectF> rectOf(const QVariant& v) {
    // The exact type is tested because toRectF() turns an unsuitable value into an empty
    // rectangle, which would pass for a real source.
    if (v.metaType() == QMetaType::fromType<QRectF>() || v.metaType() == QMetaType::fromType<QRect>())
        return v.toRectF();
    return std::nullopt;
}
} // namespace

QRectF FloatingSheetController::panelRect(const QRectF& content, double trailingInset, bool docked) const {
    return sheetPanelRect(content, docked, trailingInset);
}

double FloatingSheetController::entryScale(const QVariant& source, double cardWidth) const {
    return sheetEntryTransform(rectOf(source), cardWidth, {}).scale;
}

QPointF FloatingSheetController::entryCentre(const QVariant& source, double cardWidth,
                                             const QPointF& centre) const {
    return sheetEntryTransform(rectOf(source), cardWidth, centre).centre;
}

void FloatingSheetController::setClosing(bool closing) {
    if (closing == m_closing)
        return;
    m_closing = closing;
    Q_EMIT closingChanged();
}

} // namespace tarvik::kit
