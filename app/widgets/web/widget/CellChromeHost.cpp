/*
 * Passes data between a cell's web page and the sheet around it. A view has to be registered
 * before its page's reports are accepted; they are then held by cell id, and a signal tells
 * readers to fetch them. In the other direction, insets and toolbar actions become JSON messages
 * that the installed evaluate function runs as a script in the view.
 */
#include "widgets/web/widget/CellChromeHost.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

CellChromeHost::CellChromeHost(QObject* parent)
    : QObject(parent) {}

CellChromeHost& CellChromeHost::shared() {
    // Created on first use and never deleted, so it is not torn down among the static objects at
    // exit.
    static auto* host = new CellChromeHost();
    return *host;
}

void CellChromeHost::registerView(QObject* view, const QString& cellId) {
    // A later view for the same cell replaces the earlier one, and the clearing drops what the
    // earlier page had reported. The insets stay stored but are not sent from here.
    m_hosted.insert(cellId, QPointer<QObject>(view));
    clearPublished(cellId);
}

void CellChromeHost::unregisterView(QObject* view, const QString& cellId) {
    auto it = m_hosted.find(cellId);
    // A replaced view may unregister late: after A and then B register for a cell, A's call
    // changes nothing and B stays hosted.
    if (it == m_hosted.end() || !it->data() || it->data() != view)
        return;
    m_hosted.erase(it);
    clearPublished(cellId);
}

QObject* CellChromeHost::hostedView(const QString& cellId) const {
    return m_hosted.value(cellId).data();
}

// Each entry is removed before its signal, so a slot that reads back already gets none. The
// signals come even when nothing was held.
void CellChromeHost::clearPublished(const QString& cellId) {
    m_pageItems.remove(cellId);
    Q_EMIT pageItemsChanged(cellId);
    m_keyboardFields.remove(cellId);
    Q_EMIT keyboardFieldsChanged(cellId);
    m_grabTaps.remove(cellId);
    Q_EMIT grabTapsChanged(cellId);
}

bool CellChromeHost::fromHostedView(const QString& cellId, QObject* sender) const {
    QObject* hosted = hostedView(cellId);
    // The null test matters when the hosted view is gone: a null sender would otherwise compare
    // equal to it.
    return hosted && hosted == sender;
}

void CellChromeHost::setPageToolbar(const model::AnyCodable& payload, const QString& cellId,
                                    QObject* sender) {
    if (!fromHostedView(cellId, sender))
        return;
    m_pageItems.insert(cellId, payload);
    Q_EMIT pageItemsChanged(cellId);
}

void CellChromeHost::setKeyboardField(const model::AnyCodable& payload, const QString& cellId,
                                      QObject* sender) {
    if (!fromHostedView(cellId, sender))
        return;
    // A null payload takes the field away, so keyboardField() gives none. The two other setters
    // store whatever payload comes.
    if (payload.isNull())
        m_keyboardFields.remove(cellId);
    else
        m_keyboardFields.insert(cellId, payload);
    Q_EMIT keyboardFieldsChanged(cellId);
}

void CellChromeHost::setGrabRegions(const model::AnyCodable& payload, const QString& cellId,
                                    QObject* sender) {
    if (!fromHostedView(cellId, sender))
        return;
    m_grabTaps.insert(cellId, payload);
    Q_EMIT grabTapsChanged(cellId);
}

std::optional<model::AnyCodable> CellChromeHost::pageItems(const QString& cellId) const {
    auto it = m_pageItems.constFind(cellId);
    return it == m_pageItems.constEnd() ? std::nullopt : std::optional(*it);
}
std::optional<model::AnyCodable> CellChromeHost::keyboardField(const QString& cellId) const {
    auto it = m_keyboardFields.constFind(cellId);
    return it == m_keyboardFields.constEnd() ? std::nullopt : std::optional(*it);
}
std::optional<model::AnyCodable> CellChromeHost::grabTaps(const QString& cellId) const {
    auto it = m_grabTaps.constFind(cellId);
    return it == m_grabTaps.constEnd() ? std::nullopt : std::optional(*it);
}

void CellChromeHost::setInsets(const QString& cellId, double top, double right) {
    // Repeated equal insets send nothing. The first report for a cell is sent even if it is 0 and
    // 0, and pushInsets() called directly sends without this comparison.
    if (auto it = m_insets.constFind(cellId);
        it != m_insets.constEnd() && it->first == top && it->second == right)
        return;
    m_insets.insert(cellId, {top, right});
    pushInsets(cellId);
}

void CellChromeHost::pushInsets(const QString& cellId) {
    const auto insets = m_insets.value(cellId, {0.0, 0.0});
    boost::json::object message{
        {"type", "chrome"}, {"insets", boost::json::object{{"top", insets.first}, {"right", insets.second}}}};
    send(model::JSONEncoder::serialize(message), cellId);
}

void CellChromeHost::sendToolbarAction(const QString& actionId, const std::optional<QString>& text,
                                       const QString& cellId) {
    const QByteArray id = actionId.toUtf8();
    boost::json::object message{
        {"type", "toolbarAction"},
        {"id", boost::json::string(std::string_view(id.constData(), std::size_t(id.size())))}};
    // The "text" key is left out when there is none, while an empty text is sent as "".
    if (text) {
        const QByteArray t = text->toUtf8();
        message["text"] = boost::json::string(std::string_view(t.constData(), std::size_t(t.size())));
    }
    send(model::JSONEncoder::serialize(message), cellId);
}

void CellChromeHost::send(const QByteArray& messageJSON, const QString& cellId) {
    QObject* view = hostedView(cellId);
    // Nothing is queued: a toolbar action without a live view is lost, whereas insets stay in
    // m_insets and can go out with a later pushInsets().
    if (!view || !m_evaluate)
        return;
    // The && makes the script do nothing in a page that has not defined the receiver. The JSON
    // stands in the call as a JavaScript object literal.
    m_evaluate(view, u"window.tarvikChrome && window.tarvikChrome.receive("_s +
                         QString::fromUtf8(messageJSON) + u");"_s);
}

} // namespace tarvik::widgets::web
