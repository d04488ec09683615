#pragma once

#include "settings/SettingsServices.h"

#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::settings {

// "Done: every link is off." below 1, else "Done: <n> item(s) back in Shared.".
QString linksOffSummary(qint64 moved);
// The publish dialog's button and message for `moved` items (none: no dialog).
QString publishButtonTitle(std::optional<qint64> moved);
QString publishPromptMessage(std::optional<qint64> moved);

// The sharing page of a scene's settings: the scene's share link (copied after a dry-run publish
// that shows what would move into Public), a fresh link, turning every link off, and the MCP
// address. Every call first makes the scene's account the active one, so it reaches the scene's own
// server. Failures show an error line; a failed revoke keeps the line under "Turn off every link".
class SceneSharingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SceneSettingsModel")
    Q_PROPERTY(bool hasLink READ hasLink NOTIFY changed)
    Q_PROPERTY(QString linkAddress READ linkAddress NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(QString mcpAddress READ mcpAddress NOTIFY changed)
    Q_PROPERTY(bool mcpCopied READ mcpCopied NOTIFY changed)
    Q_PROPERTY(bool prompting READ prompting NOTIFY changed)
    Q_PROPERTY(QString publishButton READ publishButton NOTIFY changed)
    Q_PROPERTY(QString publishMessage READ publishMessage NOTIFY changed)
    Q_PROPERTY(bool disabling READ disabling NOTIFY changed)
    Q_PROPERTY(QString turnOffSub READ turnOffSub NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

  public:
    SceneSharingModel(SettingsServices services, model::TKScene scene, QObject* parent = nullptr);

    bool hasLink() const { return m_link.has_value(); }
    QString linkAddress() const;
    bool isLoading() const { return m_loading; }
    bool copied() const { return m_copied; }
    // The display form; empty when there is no MCP address.
    QString mcpAddress() const;
    std::optional<QString> fullMCPAddress() const;
    bool mcpCopied() const { return m_mcpCopied; }
    bool prompting() const { return m_prompt.has_value(); }
    QString publishButton() const { return publishButtonTitle(m_prompt); }
    QString publishMessage() const { return publishPromptMessage(m_prompt); }
    bool disabling() const { return m_disabling; }
    QString turnOffSub() const;
    const QString& error() const { return m_error; }

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // The link row's "Copy": a dry run first; "public" copies, anything else asks.
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void copyMCP();
    Q_INVOKABLE void publishAndCopy();
    Q_INVOKABLE void justCopy();
    Q_INVOKABLE void cancelPrompt();
    Q_INVOKABLE void makeNewLink();
    Q_INVOKABLE void turnOffAll();

  Q_SIGNALS:
    void changed();
    void workEnded();

  private:
    QCoro::Task<void> load();
    void copyText(const QString& text, bool& mark);
    void activate();
    void setError(const QString& text);

    SettingsServices m_services;
    model::TKScene m_scene;
    std::optional<QString> m_link;
    bool m_loading = false;
    bool m_copied = false;
    bool m_mcpCopied = false;
    std::optional<qint64> m_prompt;
    bool m_disabling = false;
    std::optional<qint64> m_disabledMoved;
    QString m_error;
    bool m_shown = false;
};

} // namespace tarvik::settings
