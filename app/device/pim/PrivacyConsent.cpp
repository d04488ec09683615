/*
 * Maps one kind of access to a ConsentQuestion per scope, where the scope is the empty string or
 * the current account's key. A request picks its scope, waits on that scope's question, and each
 * question calls back into follow(), which decides which one answer() reaches.
 */
#include "device/pim/PrivacyConsent.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// These strings become part of the stored settings keys, so changing one would leave earlier
// allowances unread.
QString kindName(PrivacyConsent::Kind kind) {
    switch (kind) {
    case PrivacyConsent::Kind::reminders:
        return u"reminders"_s;
    case PrivacyConsent::Kind::calendar:
        return u"calendar"_s;
    case PrivacyConsent::Kind::contacts:
        return u"contacts"_s;
    case PrivacyConsent::Kind::screen:
        return u"screen"_s;
    case PrivacyConsent::Kind::shell:
        return u"shell"_s;
    case PrivacyConsent::Kind::files:
        return u"files"_s;
    case PrivacyConsent::Kind::browser:
        return u"browser"_s;
    }
    return {};
}

} // namespace

PrivacyConsent::PrivacyConsent(Kind kind, model::Settings* settings, QObject* parent)
    : PrivacyConsent(kind, settings, AccountKey(), parent) {}

PrivacyConsent::PrivacyConsent(Kind kind, model::Settings* settings, AccountKey account, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_settings(settings)
    , m_account(std::move(account)) {}

// The questions refuse whoever still waits as they go.
PrivacyConsent::~PrivacyConsent() = default;

QString PrivacyConsent::kind() const {
    return kindName(m_kind);
}

std::optional<QString> PrivacyConsent::scope() const {
    if (!m_account)
        return QString();
    return m_account();
}

// For the shell kind, scope "k1" gives "PrivacyConsent.shell.k1.allowed", and an empty scope gives
// "PrivacyConsent.shell.allowed".
QString PrivacyConsent::settingsKeyOf(const QString& scope) const {
    if (scope.isEmpty())
        return u"PrivacyConsent."_s + kindName(m_kind) + u".allowed"_s;
    return u"PrivacyConsent."_s + kindName(m_kind) + u"."_s + scope + u".allowed"_s;
}

QString PrivacyConsent::settingsKey() const {
    const auto now = scope();
    return now ? settingsKeyOf(*now) : QString();
}

ConsentQuestion& PrivacyConsent::question(const QString& scope) {
    auto it = m_questions.find(scope);
    if (it == m_questions.end())
        it = m_questions
                 .emplace(scope, std::make_unique<ConsentQuestion>(m_settings, settingsKeyOf(scope),
                                                                   [this] { follow(); }))
                 .first;
    return *it->second;
}

// The open question is the one that opened first and still asks.
void PrivacyConsent::follow() {
    const std::optional<QString> before = m_open;
    if (!m_open || !m_questions.count(*m_open) || !m_questions.at(*m_open)->asking()) {
        m_open.reset();
        // The map is walked in key order, so with "a" and "b" both waiting, "a" is taken.
        for (const auto& [scope, question] : m_questions)
            if (question->asking()) {
                m_open = scope;
                break;
            }
    }
    // Compares scopes, not just whether one is open: moving from "a" to "b" signals too, though
    // asking() stays true.
    if (before != m_open)
        Q_EMIT askingChanged();
}

QCoro::Task<bool> PrivacyConsent::request() {
    const auto now = scope();
    if (!now)
        co_return false;
    // The scope is fixed before the wait, so a later account change does not redirect this call.
    co_return co_await question(*now).request();
}

void PrivacyConsent::answer(bool allowed) {
    // Goes to the open question's scope, which may differ from the current account's; without an
    // open question the answer is ignored.
    if (m_open)
        m_questions.at(*m_open)->answer(allowed);
}

} // namespace tarvik::device
