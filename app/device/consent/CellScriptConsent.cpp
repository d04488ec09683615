/*
 * Keeps one ConsentQuestion per cell and shows the open ones to the window as a queue. A request
 * creates the cell's question on first use and waits on it; the question calls back into follow()
 * whenever its asking state changes, which adds the cell to the queue or takes it out. The window
 * sees and answers only the front cell.
 */
#include "device/consent/CellScriptConsent.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

CellScriptConsent::CellScriptConsent(model::Settings* settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {}

CellScriptConsent::~CellScriptConsent() {
    m_open.clear();
    // The questions refuse whoever still waits; nothing is told any more.
    m_questions.clear();
}

// For example, the id "ab" gives "CellScripts.6162.allowed".
QString CellScriptConsent::settingsKey(const QString& assetId) {
    // Hex of the id: any id makes a key of its own, and none makes a settings group.
    return u"CellScripts."_s + QString::fromLatin1(assetId.toUtf8().toHex()) + u".allowed"_s;
}

QString CellScriptConsent::assetId() const {
    return m_open.empty() ? QString() : m_open.front();
}

QString CellScriptConsent::title() const {
    if (m_open.empty())
        return {};
    const auto it = m_titles.find(m_open.front());
    return it == m_titles.end() ? QString() : it->second;
}

// Compares the question's state with the queue, so a repeated call changes nothing and emits no
// signal.
void CellScriptConsent::follow(const QString& assetId) {
    const auto it = m_questions.find(assetId);
    const bool open = it != m_questions.end() && it->second->asking();
    const auto at = std::find(m_open.begin(), m_open.end(), assetId);
    if (open && at == m_open.end())
        m_open.push_back(assetId);
    else if (!open && at != m_open.end())
        m_open.erase(at);
    else
        return;
    Q_EMIT askingChanged();
}

QCoro::Task<bool> CellScriptConsent::request(QString assetId, QString title) {
    if (assetId.isEmpty())
        co_return false;
    auto it = m_questions.find(assetId);
    if (it == m_questions.end()) {
        auto question = std::make_unique<ConsentQuestion>(m_settings, settingsKey(assetId),
                                                          [this, assetId] { follow(assetId); });
        it = m_questions.emplace(assetId, std::move(question)).first;
    }
    // The title is stored before request(), which can signal the window at once, and stays fixed
    // while the question is open.
    if (!it->second->asking())
        m_titles[assetId] = title;
    co_return co_await it->second->request();
}

void CellScriptConsent::answer(bool allowed) {
    if (m_open.empty())
        return;
    // Answering calls follow(), which removes this front entry, so the next waiting cell moves up.
    const auto it = m_questions.find(m_open.front());
    if (it != m_questions.end())
        it->second->answer(allowed);
}

} // namespace tarvik::device
