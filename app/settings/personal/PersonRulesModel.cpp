/*
 * Holds an account's saved rules and the editor's draft side by side, and moves text between them
 * through loading, editing and saving. takeDraft sets the draft without marking an edit, while
 * setDraft marks one; m_edited then decides whether endEditing saves. The coroutines copy what
 * they need before waiting and touch the object afterwards only if it still exists.
 */
#include "settings/personal/PersonRulesModel.h"

#include "api/APIError.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"
#include "services/auth/AuthService.h"
#include "settings/personal/PersonRules.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::personal {

PersonRulesModel::PersonRulesModel(services::AuthService& auth, QString accountId,
                                   std::optional<QString> rules, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_accountId(std::move(accountId))
    , m_rules(std::move(rules)) {}

QString PersonRulesModel::summary() const {
    return rules::summary(m_rules);
}

bool PersonRulesModel::atLimit() const {
    return m_count >= rules::kLimit;
}

QStringList PersonRulesModel::availableIdeas() const {
    return rules::availableIdeas(m_draft);
}

bool PersonRulesModel::hasChanges() const {
    return rules::hasChanges(m_draft, m_rules);
}

void PersonRulesModel::takeDraft(const QString& text) {
    m_draft = rules::cutToLimit(text).value_or(text);
    // Counted after the cut, so m_count never exceeds the limit.
    m_count = rules::characterCount(m_draft);
    m_saveError.reset();
}

void PersonRulesModel::setDraft(const QString& draft) {
    if (draft == m_draft)
        return;
    takeDraft(draft);
    m_edited = true;
    // Emitted even when the cut restores the old draft: typing a 4001st character at the end
    // leaves m_draft as it was, and the signal lets the text field drop the extra one.
    Q_EMIT draftChanged();
}

void PersonRulesModel::load() {
    model::launch(this, loadTask(), u"load rules"_s);
}

QCoro::Task<void> PersonRulesModel::loadTask() {
    QPointer<PersonRulesModel> self(this);
    services::AuthService* auth = &m_auth;
    const QString accountId = m_accountId;
    try {
        model::User user = co_await auth->fetchUserForAccount(accountId);
        if (!self)
            co_return;
        m_rules = user.rules;
        Q_EMIT rulesChanged();
        // hasChanges compares with the rules but is announced by draftChanged, so new rules need
        // both signals.
        Q_EMIT draftChanged();
    } catch (const std::exception& error) {
        model::logError(u"Failed to load rules: "_s + api::describeError(error), std::nullopt,
                        u"PersonRulesSection"_s);
    }
}

void PersonRulesModel::beginEditing() {
    takeDraft(m_keptDraft.value_or(m_rules.value_or(QString())));
    // A kept draft counts as edited, so leaving again without typing tries the save once more.
    m_edited = m_keptDraft.has_value();
    m_keptDraft.reset();
    Q_EMIT draftChanged();
}

void PersonRulesModel::addIdea(const QString& idea) {
    setDraft(rules::addIdea(m_draft, idea));
}

void PersonRulesModel::save() {
    if (m_saving || !hasChanges())
        return;
    model::launch(this, saveTask(false), u"save rules"_s);
}

void PersonRulesModel::endEditing() {
    if (m_edited && hasChanges())
        model::launch(this, saveTask(true), u"save rules"_s);
    m_edited = false;
}

QCoro::Task<void> PersonRulesModel::saveTask(bool leaving) {
    QPointer<PersonRulesModel> self(this);
    const QString sent = m_draft.trimmed();
    const QString keep = m_draft;
    // Set before the first co_await, so a second save call already finds it and returns.
    m_saving = true;
    Q_EMIT draftChanged();
    services::AuthService* auth = &m_auth;
    const QString accountId = m_accountId;
    // The outer optional says whether an answer came, the inner one whether the account has rules
    // at all.
    std::optional<std::optional<QString>> stored;
    QString failure;
    try {
        stored = co_await auth->updateRules(sent, accountId);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    if (!self)
        co_return;
    m_saving = false;
    if (stored) {
        m_rules = *stored;
        m_leaveError.reset();
        // If "ab" was sent and the draft is now "abc", the draft stays and still counts as
        // changed.
        if (!leaving && *stored && m_draft.trimmed() == sent)
            takeDraft(**stored);
        Q_EMIT rulesChanged();
    } else if (leaving) {
        // The draft is kept untrimmed, just as the user left it, for beginEditing to take up.
        m_keptDraft = keep;
        m_leaveError = failure;
        Q_EMIT rulesChanged();
    } else {
        m_saveError = failure;
    }
    Q_EMIT draftChanged();
}

} // namespace tarvik::settings::personal
