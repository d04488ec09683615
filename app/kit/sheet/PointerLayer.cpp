#include "kit/sheet/PointerLayer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QScopedValueRollback>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace tarvik::kit {

namespace {

// Set while a layer hands a press on to the window: every layer lets that one through.
bool delivering = false;
// Popup.ClosePolicy's flags for a press outside the popup and outside its parent (QQuickPopup's
// header is not public).
constexpr int closeOnPressOutside = 0x01;
constexpr int closeOnPressOutsideParent = 0x02;

// The bottom of a layer's panel: takes what falls on the panel and nothing there took.
class LayerSink final : public QQuickItem {
  public:
    explicit LayerSink(QQuickItem* panel)
        : QQuickItem(panel) {
        setObjectName(QStringLiteral("pointerLayerSink"));
        setAcceptedMouseButtons(Qt::AllButtons);
        setAcceptTouchEvents(true);
        setZ(-1e9);
    }

    bool contains(const QPointF& point) const override {
        const QQuickItem* panel = parentItem();
        return panel && panel->contains(mapToItem(panel, point));
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
    void touchEvent(QTouchEvent* event) override { event->accept(); }
};

QQuickItem* overlayOf(const QQuickWindow* window) {
    if (!window)
        return nullptr;
    const auto children = window->contentItem()->childItems();
    const auto found = std::find_if(children.cbegin(), children.cend(),
                                    [](const QQuickItem* i) { return i->inherits("QQuickOverlay"); });
    return found == children.cend() ? nullptr : *found;
}

// The popups' panels among the overlay's children (it may hold plain items too).
QList<QQuickItem*> popupsIn(const QQuickItem* overlay) {
    QList<QQuickItem*> panels;
    for (QQuickItem* child : overlay->childItems())
        if (child->parent() && child->parent()->inherits("QQuickPopup"))
            panels.append(child);
    return panels;
}

QList<QQuickItem*> byStacking(QList<QQuickItem*> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    return items;
}

bool contains(const QQuickItem* item, QPointF scenePoint) {
    return item->isVisible() && item->contains(item->mapFromScene(scenePoint));
}

// The item a pointer handler acts for.
QQuickItem* handlerItem(QObject* handler) {
    if (auto* item = handler->property("parent").value<QQuickItem*>())
        return item;
    return qobject_cast<QQuickItem*>(handler->parent());
}

} // namespace

PointerLayer::PointerLayer(QObject* parent)
    : QObject(parent) {}

PointerLayer::~PointerLayer() {
    watch(nullptr);
    delete m_sink.data();
}

void PointerLayer::componentComplete() {
    m_complete = true;
    if (!m_target && parent())
        setTarget(parent());
    takeKeys();
}

void PointerLayer::takeKeys() {
    // Set once the popup's own properties are: a popup is told by its close policy.
    if (!m_complete || !m_modal || !m_target || qobject_cast<QQuickItem*>(m_target.data()) ||
        m_target->metaObject()->indexOfProperty("closePolicy") < 0)
        return;
    m_target->setProperty("focus", true);
    if (!m_showConnection)
        m_showConnection = connect(m_target, SIGNAL(aboutToShow()), this, SLOT(noteKeysHolder()));
    if (!m_closedConnection)
        m_closedConnection = connect(m_target, SIGNAL(closed()), this, SLOT(giveKeysBack()));
}

void PointerLayer::noteKeysHolder() {
    const auto* parentItem = m_target ? m_target->property("parent").value<QQuickItem*>() : nullptr;
    const QQuickWindow* window = parentItem ? parentItem->window() : nullptr;
    QQuickItem* holder = window ? window->activeFocusItem() : nullptr;
    m_keysHolder = holder && holder != window->contentItem() ? holder : nullptr;
}

void PointerLayer::giveKeysBack() {
    const QPointer<QQuickItem> holder = std::exchange(m_keysHolder, nullptr);
    if (!holder || !holder->window() || !holder->isVisible() || !holder->isEnabled())
        return;
    // As it closes, the popup gives the keys to the window's own focus scopes, which end short of
    // the item that had them; an item that has taken them since (a page the sheet's action opened,
    // a sheet shown after it) keeps them.
    const QQuickWindow* window = holder->window();
    const QQuickItem* now = window->activeFocusItem();
    if (now && now != window->contentItem() && !now->isAncestorOf(holder) && now->isVisible())
        return;
    holder->forceActiveFocus(Qt::PopupFocusReason);
}

void PointerLayer::setTarget(QObject* target) {
    if (target == m_target)
        return;
    QObject::disconnect(m_visibleConnection);
    QObject::disconnect(m_showConnection);
    QObject::disconnect(m_closedConnection);
    m_showConnection = {};
    m_closedConnection = {};
    m_target = target;
    if (target)
        m_visibleConnection = connect(target, SIGNAL(visibleChanged()), this, SLOT(follow()));
    takeKeys();
    follow();
    Q_EMIT targetChanged();
}

void PointerLayer::setModal(bool modal) {
    if (modal == m_modal)
        return;
    m_modal = modal;
    takeKeys();
    Q_EMIT modalChanged();
}

void PointerLayer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    follow();
    Q_EMIT enabledChanged();
}

bool PointerLayer::shows() const {
    if (!m_enabled || !m_target)
        return false;
    if (auto* item = qobject_cast<QQuickItem*>(m_target.data()))
        return item->isVisible() && item->window();
    return m_target->property("visible").toBool();
}

QQuickItem* PointerLayer::panel() const {
    if (auto* item = qobject_cast<QQuickItem*>(m_target.data()))
        return item;
    if (!m_target)
        return nullptr;
    // A popup's panel is the overlay's child that holds its content.
    QQuickItem* panel = m_target->property("contentItem").value<QQuickItem*>();
    if (!panel)
        panel = m_target->property("background").value<QQuickItem*>();
    while (panel && panel->parentItem() && !panel->parentItem()->inherits("QQuickOverlay"))
        panel = panel->parentItem();
    return panel && panel->parentItem() ? panel : nullptr;
}

QList<QQuickItem*> PointerLayer::stack() const {
    QQuickItem* own = panel();
    if (!own)
        return {};
    if (qobject_cast<QQuickItem*>(m_target.data())) {
        QList<QQuickItem*> items{own};
        if (QQuickItem* overlay = overlayOf(own->window()))
            items += popupsIn(overlay);
        return items;
    }
    const QList<QQuickItem*> popups = byStacking(popupsIn(own->parentItem()));
    const auto from = std::find(popups.cbegin(), popups.cend(), own);
    return QList<QQuickItem*>(from, popups.cend());
}

bool PointerLayer::inside(QPointF scenePoint) const {
    const QList<QQuickItem*> items = stack();
    return std::any_of(items.cbegin(), items.cend(),
                       [scenePoint](const QQuickItem* item) { return contains(item, scenePoint); });
}

bool PointerLayer::within(const QQuickItem* item) const {
    const QList<QQuickItem*> items = stack();
    return item && std::any_of(items.cbegin(), items.cend(), [item](const QQuickItem* layer) {
               return layer->isVisible() && (layer == item || layer->isAncestorOf(item));
           });
}

bool PointerLayer::targetIsQtModal() const {
    return !qobject_cast<QQuickItem*>(m_target.data()) && m_target && m_target->property("modal").toBool();
}

void PointerLayer::follow() {
    if (!shows() && !m_holding) {
        watch(nullptr);
        return;
    }
    if (!shows())
        return; // a held press ends where it started
    QQuickItem* own = panel();
    if (!own || !own->window())
        return;
    ensureSink();
    watch(own->window());
}

void PointerLayer::watch(QQuickWindow* window) {
    if (m_window && m_window != window)
        m_window->removeEventFilter(this);
    m_window = window;
    // Installed again, a filter goes first: the layer shown last looks at an event before the
    // layers beneath it.
    if (window)
        window->installEventFilter(this);
}

void PointerLayer::ensureSink() {
    QQuickItem* own = panel();
    if (!own || (m_sink && m_sink->parentItem() == own))
        return;
    delete m_sink.data();
    m_sink = new LayerSink(own);
}

PointerLayer::Outside PointerLayer::pressOutside(QPointF scenePoint) {
    if (passes(scenePoint))
        return Outside::pass;
    if (targetIsQtModal())
        closeAsPolicySays(scenePoint);
    return Outside::take;
}

void PointerLayer::closeAsPolicySays(QPointF scenePoint) {
    // As Qt's popup does for a press outside it: a dialog is rejected, any other popup closed.
    const int policy = m_target->property("closePolicy").toInt();
    const auto* parentItem = m_target->property("parent").value<QQuickItem*>();
    const bool besideParent = parentItem && !contains(parentItem, scenePoint);
    if (!(policy & closeOnPressOutside) && !((policy & closeOnPressOutsideParent) && besideParent))
        return;
    const bool dialog = m_target->metaObject()->indexOfMethod("reject()") >= 0;
    QMetaObject::invokeMethod(m_target, dialog ? "reject" : "close");
}

void PointerLayer::deliverInside(QPointerEvent* event) {
    const QPointer<PointerLayer> self(this);
    {
        const QScopedValueRollback<bool> handing(delivering, true);
        QCoreApplication::sendEvent(m_window, event);
    }
    if (self)
        releaseOutsideHandlers(event);
}

void PointerLayer::releaseOutsideHandlers(QPointerEvent* event) const {
    const QPointingDevice* device = event->pointingDevice();
    for (qsizetype i = 0; i < event->pointCount(); ++i) {
        QEventPoint& point = event->point(i);
        for (const QPointer<QObject>& grabber : event->passiveGrabbers(point)) {
            if (!grabber || !grabber->inherits("QQuickPointerHandler") || within(handlerItem(grabber)))
                continue;
            // Told as a cancel, so that a tap handler lets its press go (and starts no long press).
            Q_EMIT device->grabChanged(grabber, QPointingDevice::CancelGrabPassive, event, point);
            event->removePassiveGrabber(point, grabber);
        }
        QObject* exclusive = event->exclusiveGrabber(point);
        if (exclusive && exclusive->inherits("QQuickPointerHandler") && !within(handlerItem(exclusive))) {
            Q_EMIT device->grabChanged(exclusive, QPointingDevice::CancelGrabExclusive, event, point);
            event->setExclusiveGrabber(point, nullptr);
        }
    }
}

bool PointerLayer::modalPopupBeneath() const {
    const QQuickItem* own = panel();
    if (!own || qobject_cast<QQuickItem*>(m_target.data()) || !own->parentItem())
        return false;
    for (const QQuickItem* other : byStacking(popupsIn(own->parentItem()))) {
        if (other == own)
            return false;
        if (other->isVisible() && other->parent()->property("modal").toBool())
            return true;
    }
    return false;
}

bool PointerLayer::handOverWheel(QWheelEvent* wheel) const {
    // Qt's overlay takes a wheel over the top modal popup whenever another modal popup lies
    // beneath it, so the sheet on top would never scroll. A wheel on this layer's own panel, with
    // such a popup beneath, goes to the items under it here: the deepest one first, then its
    // parents, until one takes it.
    QQuickItem* own = panel();
    const QPointF at = wheel->scenePosition();
    if (!own || !contains(own, at) || !modalPopupBeneath())
        return false;
    const QList<QQuickItem*> above = stack();
    if (std::any_of(above.cbegin() + 1, above.cend(), [at](const QQuickItem* i) { return contains(i, at); }))
        return false; // a popup above it has the wheel
    QQuickItem* deepest = own;
    for (bool deeper = true; deeper;) {
        deeper = false;
        const QList<QQuickItem*> children = byStacking(deepest->childItems());
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            QQuickItem* child = *it;
            if (child->isVisible() && child->isEnabled() && child->contains(child->mapFromScene(at))) {
                deepest = child;
                deeper = true;
                break;
            }
        }
    }
    for (QQuickItem* item = deepest; item && item != own->parentItem(); item = item->parentItem()) {
        QWheelEvent local(item->mapFromScene(at), wheel->globalPosition(), wheel->pixelDelta(),
                          wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                          wheel->inverted(), wheel->source(), wheel->pointingDevice());
        local.setTimestamp(wheel->timestamp());
        QCoreApplication::sendEvent(item, &local);
        if (local.isAccepted())
            break;
    }
    return true;
}

bool PointerLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || delivering)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: {
        if (m_holding)
            return true; // another button of the held press
        auto* pointer = static_cast<QPointerEvent*>(event);
        if (!shows() || pointer->pointCount() == 0)
            return false;
        beforePress();
        const QPointF at = pointer->point(0).scenePosition();
        if (!inside(at)) {
            if (!m_modal)
                return false;
            // Held while the rule for the press runs: a popup it closes keeps the layer watching
            // until the press ends, so that the release is taken too.
            m_holding = true;
            const Outside outside = pressOutside(at);
            if (outside == Outside::take)
                return true;
            m_holding = false;
            if (!shows())
                follow(); // closed by the rule: the layer stops watching
            if (outside == Outside::pass || !m_window)
                return false;
        }
        deliverInside(pointer);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // Handlers are not handed double clicks: only one outside a modal layer is taken here.
        if (m_holding)
            return true;
        const QPointF at = static_cast<QMouseEvent*>(event)->scenePosition();
        return shows() && m_modal && !inside(at) && !targetIsQtModal() && !passes(at);
    }
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        return m_holding;
    case QEvent::MouseButtonRelease:
        if (!m_holding)
            return false;
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            m_holding = false;
            follow();
        }
        return true;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (!m_holding)
            return false;
        m_holding = false;
        follow();
        return true;
    case QEvent::Wheel: {
        // A wheel inside the layer ends at its sink when nothing in it takes the wheel.
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!shows() || !m_modal)
            return false;
        if (!inside(wheel->scenePosition()))
            return true;
        return handOverWheel(wheel);
    }
    default:
        return false;
    }
}

} // namespace tarvik::kit
