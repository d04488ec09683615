/*
 * Runs a queue of consent questions keyed by name, where a cell's name may also carry the site its
 * page is on. request() joins id and site into one name, which keys the question, the title and
 * the setting alike; assetId() and site() split the front name again for the window. Each question
 * reports through follow(), which keeps the queue in step with what is open.
 */
#include "device/consent/ItemConsent.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

ItemConsent::ItemConsent(Kind kind, model::Settings* settings, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_settings(settings) {}

ItemConsent::~ItemConsent() {
    m_open.clear();
    // The questions refuse whoever still waits; nothing is told any more.
    m_questions.clear();
}

// For cell scripts, "ab" on site "x" gives "CellScripts.61620a78.allowed", 0a being the line
// break. Without a site the key equals CellScriptConsent's for the same id, so changing this
// format loses saved allowances.
QString ItemConsent::settingsKey(Kind kind, const QString& name) {
    // Hex of the name: any name makes a key of its own, and none makes a settings group.
    return (kind == Kind::model ? u"Models."_s : u"CellScripts."_s) +
           QString::fromLatin1(name.toUtf8().toHex()) + u".allowed"_s;
}

QString ItemConsent::cellScriptsName(const QString& assetId, const QString& site) {
    return site.isEmpty() ? assetId : assetId + u'\n' + site;
}

QString ItemConsent::kindText() const {
    return m_kind == Kind::model ? u"model"_s : u"cellScripts"_s;
}

QString ItemConsent::assetId() const {
    // Takes the text before the first line break, or the whole name when it has none.
    return m_open.empty() ? QString() : m_open.front().section(u'\n', 0, 0);
}

QString ItemConsent::site() const {
    return m_open.empty() ? QString() : m_open.front().section(u'\n', 1);
}

QString ItemConsent::title() const {
    if (m_open.empty())
        return {};
    const auto it = m_titles.find(m_open.front());
    return it == m_titles.end() ? QString() : it->second;
}

void ItemConsent::follow(const QString& assetId) {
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

QCoro::Task<bool> ItemConsent::request(QString assetId, QString title, QString site) {
    if (assetId.isEmpty())
        co_return false;
    // From here on assetId holds the joined name. The empty check has to come first, since a site
    // would make an empty id look filled.
    assetId = cellScriptsName(assetId, site);
    auto it = m_questions.find(assetId);
    if (it == m_questions.end()) {
        auto question = std::make_unique<ConsentQuestion>(m_settings, settingsKey(m_kind, assetId),
                                                          [this, assetId] { follow(assetId); });
        it = m_questions.emplace(assetId, std::move(question)).first;
    }
    if (!it->second->asking())
        m_titles[assetId] = title;
    co_return co_await it->second->request();
}

void ItemConsent::answer(bool allowed) {
    if (m_open.empty())
        return;
    const auto it = m_questions.find(m_open.front());
    // The front question alone gets the answer; the same cell on another site has its own entry
    // and is asked separately.
    if (it != m_questions.end())
        it->second->answer(allowed);
}

} // namespace tarvik::device
