#pragma once

#include "settings/SettingsServices.h"
#include "settings/invite/InviteRules.h"

#include "api/wire/CatalogRecords.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::settings {

// The sheet that adds a person to a world or scene: a member of the world, a GitHub account or an
// e-mail address. The typed text is read three ways (an e-mail address, a GitHub search after a
// 300 ms pause that the next keystroke cancels, a filter on the world's members); the chosen
// person is sent through the store with the chosen role. An e-mail invitation ends in the outcome
// view; adding anyone else closes the sheet.
class SceneInviteModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MembersSectionModel")
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString emailCandidate READ emailCandidateText NOTIFY searchChanged)
    // [{id, handle, detail, initials, avatarUrl}]
    Q_PROPERTY(QVariantList worldMembers READ worldMembers NOTIFY searchChanged)
    // [{index, login, avatarUrl, initials}]
    Q_PROPERTY(QVariantList githubHits READ githubHits NOTIFY searchChanged)
    // [{index, login, avatarUrl, initials, relation, relationSymbol}]; empty while something is typed
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY searchChanged)
    Q_PROPERTY(bool isLoadingSuggestions READ isLoadingSuggestions NOTIFY searchChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchChanged)
    // "start", "noMatch" or "" for none; with its title.
    Q_PROPERTY(QString emptyState READ emptyState NOTIFY searchChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY searchChanged)
    // "worldMember", "github", "email" or "" while nobody is chosen.
    Q_PROPERTY(QString inviteeKind READ inviteeKind NOTIFY inviteeChanged)
    Q_PROPERTY(QString inviteeTitle READ inviteeTitle NOTIFY inviteeChanged)
    Q_PROPERTY(QString inviteeSubtitle READ inviteeSubtitle NOTIFY inviteeChanged)
    Q_PROPERTY(QString inviteeAvatar READ inviteeAvatar NOTIFY inviteeChanged)
    Q_PROPERTY(QString inviteeInitials READ inviteeInitials NOTIFY inviteeChanged)
    Q_PROPERTY(bool isLoadingDetails READ isLoadingDetails NOTIFY inviteeChanged)
    // [{role, name, detail}] in order.
    Q_PROPERTY(QVariantList roles READ roles CONSTANT)
    Q_PROPERTY(QString selectedRole READ selectedRole WRITE setSelectedRole NOTIFY inviteeChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY inviteeChanged)
    Q_PROPERTY(QString sendTitle READ sendTitle NOTIFY inviteeChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY sendChanged)
    Q_PROPERTY(QString sendError READ sendError NOTIFY sendChanged)
    Q_PROPERTY(bool emailed READ emailed NOTIFY sendChanged)
    Q_PROPERTY(QString outcomeTitle READ outcomeTitle NOTIFY sendChanged)
    Q_PROPERTY(QString outcomeSentence READ outcomeSentence NOTIFY sendChanged)

  public:
    SceneInviteModel(SettingsServices services, model::TKScene scene, QObject* parent = nullptr);

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    QString placeholder() const;
    std::optional<QString> emailCandidate() const { return invite::emailCandidate(m_searchText); }
    QString emailCandidateText() const { return emailCandidate().value_or(QString()); }
    std::vector<model::SceneMember> matchingWorldMembers() const;
    QVariantList worldMembers() const;
    QVariantList githubHits() const;
    QVariantList suggestions() const;
    bool isLoadingSuggestions() const { return m_loadingSuggestions; }
    bool isSearching() const { return m_searching; }
    QString emptyState() const;
    QString emptyTitle() const;

    const std::optional<invite::Invitee>& invitee() const { return m_invitee; }
    QString inviteeKind() const;
    QString inviteeTitle() const;
    QString inviteeSubtitle() const;
    QString inviteeAvatar() const;
    QString inviteeInitials() const;
    bool isLoadingDetails() const { return m_loadingDetails; }
    QVariantList roles() const;
    QString selectedRole() const { return model::memberRole::rawValue(m_role); }
    void setSelectedRole(const QString& role);
    std::optional<model::SceneMember> memberToAdd() const;
    bool canSend() const { return !m_sending && memberToAdd().has_value(); }
    QString sendTitle() const;
    bool isSending() const { return m_sending; }
    const QString& sendError() const { return m_sendError; }
    bool emailed() const { return m_emailed.has_value(); }
    QString outcomeTitle() const { return m_emailed ? invite::outcomeTitle(*m_emailed) : QString(); }
    QString outcomeSentence() const { return m_emailed ? invite::outcomeSentence(*m_emailed) : QString(); }

    // Shown: loads the suggestions once.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void selectEmail();
    Q_INVOKABLE void selectWorldMember(const QString& memberId);
    Q_INVOKABLE void selectGitHubHit(int index);
    Q_INVOKABLE void selectSuggestion(int index);
    void select(invite::Invitee invitee);
    Q_INVOKABLE void changeInvitee();
    // Return in the search field.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void sendInvite();

  Q_SIGNALS:
    void searchChanged();
    void inviteeChanged();
    void sendChanged();
    void closeRequested();
    // A GitHub search settled (applied or dropped); for tests.
    void searchEnded();
    void detailsEnded();

  private:
    QCoro::Task<void> searchGitHub(QString query, quint64 generation);

    SettingsServices m_services;
    model::TKScene m_scene;
    QString m_searchText;
    std::vector<services::GitHubSearchUser> m_results;
    bool m_searching = false;
    std::optional<QString> m_searchError;
    quint64 m_searchGeneration = 0;
    std::vector<api::GitHubUserSuggestion> m_suggestions;
    bool m_loadingSuggestions = false;
    bool m_appeared = false;
    std::optional<invite::Invitee> m_invitee;
    std::optional<services::GitHubUser> m_details;
    bool m_loadingDetails = false;
    model::MemberRole m_role = model::MemberRole::member;
    bool m_sending = false;
    QString m_sendError;
    std::optional<model::SceneMember> m_emailed;
    QString m_newId;
};

} // namespace tarvik::settings
