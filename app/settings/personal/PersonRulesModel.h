#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::services {
class AuthService;
}

namespace tarvik::settings::personal {

// An account's writing rules: the "Voice" section's row (loaded from the account's own server
// each time it shows) and the editor it opens, with its 4000-character draft, ideas and save. A
// save's answer never overwrites text typed while it ran. Leaving the editor saves only a draft the
// user edited; when that save fails the row says so and the draft is kept for the next opening.
// Main thread.
class PersonRulesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the account page")
    Q_PROPERTY(QString summary READ summary NOTIFY rulesChanged)
    Q_PROPERTY(QString leaveError READ leaveError NOTIFY rulesChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(int count READ count NOTIFY draftChanged)
    Q_PROPERTY(bool atLimit READ atLimit NOTIFY draftChanged)
    Q_PROPERTY(QStringList availableIdeas READ availableIdeas NOTIFY draftChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY draftChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY draftChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY draftChanged)

  public:
    PersonRulesModel(services::AuthService& auth, QString accountId, std::optional<QString> rules,
                     QObject* parent = nullptr);

    const std::optional<QString>& rules() const { return m_rules; }
    QString summary() const;
    QString leaveError() const { return m_leaveError.value_or(QString()); }

    QString draft() const { return m_draft; }
    // A change of the user's: cut to the limit, clears the save error, counts as an edit.
    void setDraft(const QString& draft);
    int count() const { return m_count; }
    bool atLimit() const;
    QStringList availableIdeas() const;
    bool hasChanges() const;
    bool isSaving() const { return m_saving; }
    QString saveError() const { return m_saveError.value_or(QString()); }

    // The section came on screen.
    Q_INVOKABLE void load();
    QCoro::Task<void> loadTask();
    // The editor came on screen: the draft takes the rules (or the draft a failed leave kept).
    Q_INVOKABLE void beginEditing();
    Q_INVOKABLE void addIdea(const QString& idea);
    Q_INVOKABLE void save();
    // The editor left the screen.
    Q_INVOKABLE void endEditing();
    QCoro::Task<void> saveTask(bool leaving);

  Q_SIGNALS:
    void rulesChanged();
    void draftChanged();

  private:
    void takeDraft(const QString& text);

    services::AuthService& m_auth;
    QString m_accountId;
    std::optional<QString> m_rules;
    QString m_draft;
    int m_count = 0;
    bool m_edited = false;
    bool m_saving = false;
    std::optional<QString> m_saveError;
    std::optional<QString> m_keptDraft;
    std::optional<QString> m_leaveError;
};

} // namespace tarvik::settings::personal
