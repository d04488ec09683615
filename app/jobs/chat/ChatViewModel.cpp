/*
 * Holds the state of one job page and announces its changes. Each setter stores the value before
 * it emits, so a slot that reads the model back sees the new value.
 */
#include "jobs/chat/ChatViewModel.h"

#include "model/core/Clock.h"

namespace tarvik::jobs {

ChatViewModel::ChatViewModel(model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_conversation(model::Conversation::empty(clock.now()))
    , m_selectedAgent(model::Agent::placeholder()) {}

void ChatViewModel::setConversation(model::Conversation conversation) {
    m_conversation = std::move(conversation);
    Q_EMIT conversationChanged();
}

void ChatViewModel::setInputText(const QString& text) {
    if (m_inputText == text)
        return;
    m_inputText = text;
    Q_EMIT inputTextChanged();
}

void ChatViewModel::setError(const std::optional<QString>& error) {
    // No error and an error with empty text are different values here, so going from one to the
    // other does notify.
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void ChatViewModel::setSelectedAgent(const model::Agent& agent) {
    if (model::recordValuesEqual(m_selectedAgent, agent))
        return;
    m_selectedAgent = agent;
    Q_EMIT selectedAgentChanged();
}

void ChatViewModel::setSelectedAssetIds(const QSet<QString>& ids) {
    if (m_selectedAssetIds == ids)
        return;
    m_selectedAssetIds = ids;
    Q_EMIT selectedAssetIdsChanged();
}

// Function objects cannot be compared with each other, so there is no test for an unchanged
// callback.
void ChatViewModel::setOnTitleUpdated(TitleUpdated callback) {
    m_onTitleUpdated = std::move(callback);
    Q_EMIT onTitleUpdatedChanged();
}

} // namespace tarvik::jobs
