#pragma once

#include "settings/SettingsServices.h"
#include "settings/invite/SceneInviteModel.h"
#include "settings/members/MemberListModel.h"

#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::settings {

// The members of one world or scene: the joined members and the invitations as the store holds
// them, in role order, each with what the signed-in user may do to it; the actions go through the
// store and end in a notice when they fail. Inviting and role changes are offered from admin up.
class MembersSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings pages")
    Q_PROPERTY(tarvik::settings::MemberListModel* joined READ joined CONSTANT)
    Q_PROPERTY(tarvik::settings::MemberListModel* invited READ invited CONSTANT)
    Q_PROPERTY(QString placeNoun READ placeNoun NOTIFY changed)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY changed)
    Q_PROPERTY(QString accessText READ accessText NOTIFY changed)
    Q_PROPERTY(bool hasNotice READ hasNotice NOTIFY noticeChanged)
    Q_PROPERTY(QString noticeTitle READ noticeTitle NOTIFY noticeChanged)
    Q_PROPERTY(QString noticeMessage READ noticeMessage NOTIFY noticeChanged)
    Q_PROPERTY(bool showingInviteSheet READ showingInviteSheet WRITE setShowingInviteSheet NOTIFY
                   showingInviteSheetChanged)

  public:
    MembersSectionModel(SettingsServices services, QObject* parent = nullptr);

    // The place; the store's held record of it is read when it has one.
    void setScene(const model::TKScene& scene);
    const model::TKScene& scene() const { return m_scene; }

    MemberListModel* joined() const { return m_joined; }
    MemberListModel* invited() const { return m_invited; }
    QString placeNoun() const;
    bool canInvite() const;
    QString accessText() const;
    bool canManageWorld() const;
    std::optional<model::MemberRole> myRole() const;

    bool hasNotice() const { return m_notice.has_value(); }
    QString noticeTitle() const { return m_notice ? m_notice->first : QString(); }
    QString noticeMessage() const { return m_notice ? m_notice->second : QString(); }
    Q_INVOKABLE void dismissNotice();
    bool showingInviteSheet() const { return m_showingInviteSheet; }
    void setShowingInviteSheet(bool on);

    // On screen: loads the members (and the world's, for the guest marks).
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();

    Q_INVOKABLE void changeRole(const QString& memberId, const QString& role);
    Q_INVOKABLE void remove(const QString& memberId);
    Q_INVOKABLE void block(const QString& memberId);
    Q_INVOKABLE void resend(const QString& memberId);
    Q_INVOKABLE void addToWorld(const QString& memberId);
    Q_INVOKABLE void openRolesGuide() const;
    // The invite sheet's model for this place (owned by `owner`); null below admin.
    Q_INVOKABLE tarvik::settings::SceneInviteModel* makeInvite(QObject* owner);

    // The remove and block confirmations of a row: {title, message, button}.
    Q_INVOKABLE QVariantMap removeConfirmation(const QString& memberId) const;
    Q_INVOKABLE QVariantMap blockConfirmation(const QString& memberId) const;

    // Rebuilds the rows from the store.
    void storeChanged();

  Q_SIGNALS:
    void changed();
    void noticeChanged();
    void showingInviteSheetChanged();
    void loadEnded();
    void actionEnded();

  private:
    const model::SceneMember* findMember(const QString& memberId) const;
    void setNotice(const QString& title, const QString& message);
    void act(const QString& memberId, std::function<QCoro::Task<void>(model::SceneMember)> call,
             std::function<QString(const model::SceneMember&)> failureTitle,
             std::function<void(const model::SceneMember&)> done = {});

    SettingsServices m_services;
    model::TKScene m_scene;
    MemberListModel* m_joined;
    MemberListModel* m_invited;
    std::optional<std::pair<QString, QString>> m_notice;
    bool m_showingInviteSheet = false;
    bool m_shown = false;
    quint64 m_loadGeneration = 0;
    QString m_lastState;
};

} // namespace tarvik::settings
