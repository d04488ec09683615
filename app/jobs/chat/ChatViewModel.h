#pragma once

#include "model/assets/Agent.h"
#include "model/conversation/Conversation.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::jobs {

// The observable state of one job page: its conversation, the text being typed, an error, the agent
// chosen for follow-ups, the cells chosen as context and the title callback the page installs.
// Writes of the first four notify only on a change of value; the conversation and the callback
// notify on every write. Main thread.
class ChatViewModel : public QObject {
    Q_OBJECT
  public:
    using TitleUpdated = std::function<void(const QString& jobId, const QString& title)>;

    explicit ChatViewModel(model::Clock& clock, QObject* parent = nullptr);

    const model::Conversation& conversation() const { return m_conversation; }
    void setConversation(model::Conversation conversation);
    const QString& inputText() const { return m_inputText; }
    void setInputText(const QString& text);
    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& error);
    const model::Agent& selectedAgent() const { return m_selectedAgent; }
    void setSelectedAgent(const model::Agent& agent);
    const QSet<QString>& selectedAssetIds() const { return m_selectedAssetIds; }
    void setSelectedAssetIds(const QSet<QString>& ids);
    // Only stored and handed out; the model never calls it.
    const TitleUpdated& onTitleUpdated() const { return m_onTitleUpdated; }
    void setOnTitleUpdated(TitleUpdated callback);

  Q_SIGNALS:
    void conversationChanged();
    void inputTextChanged();
    void errorChanged();
    void selectedAgentChanged();
    void selectedAssetIdsChanged();
    void onTitleUpdatedChanged();

  private:
    model::Conversation m_conversation;
    QString m_inputText;
    std::optional<QString> m_error;
    model::Agent m_selectedAgent;
    QSet<QString> m_selectedAssetIds;
    TitleUpdated m_onTitleUpdated;
};

} // namespace tarvik::jobs
