#pragma once

#include "settings/SettingsServices.h"
#include "settings/design/DesignPageModel.h"
#include "settings/frame/SettingsShellModel.h"
#include "settings/links/InviteLinksModel.h"
#include "settings/members/MembersSectionModel.h"
#include "settings/scene/RuleRemovals.h"
#include "settings/scene/SceneSharingModel.h"
#include "settings/usage/UsageModel.h"

#include "model/workspace/ApprovalRule.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::settings {

// The settings sheet of one scene: the frame and every page's state. Name, description, icon and
// tint are edited here and saved through the store one save at a time (a change made while a save
// runs is sent after it, so the newest values arrive last). A failed save keeps the typed values,
// shows an error line and is tried again at the next commit; a failed switch returns to the
// store's value with the line; a failed archive keeps the sheet open with the error. Approval rules
// follow the store; removals run one after the other, each from the store's list of that moment.
class SceneSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SettingsPages")
    Q_PROPERTY(tarvik::settings::SettingsShellModel* frame READ frame CONSTANT)
    Q_PROPERTY(tarvik::settings::MembersSectionModel* members READ members CONSTANT)
    Q_PROPERTY(tarvik::settings::InviteLinksModel* inviteLinks READ inviteLinks CONSTANT)
    Q_PROPERTY(tarvik::settings::UsageModel* usage READ usage CONSTANT)
    Q_PROPERTY(tarvik::settings::SceneSharingModel* sharing READ sharing CONSTANT)
    // The design page, kept for the life of the sheet so a change of section keeps its draft.
    Q_PROPERTY(tarvik::settings::design::DesignPageModel* design READ design CONSTANT)
    Q_PROPERTY(QString sceneId READ sceneId CONSTANT)
    Q_PROPERTY(QString sceneName READ sceneName CONSTANT)
    Q_PROPERTY(QString slug READ slug CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY fieldsChanged)
    Q_PROPERTY(QString description READ description NOTIFY fieldsChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY fieldsChanged)
    Q_PROPERTY(QString tint READ tint NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY fieldsChanged)
    Q_PROPERTY(bool isVisibleToOrg READ isVisibleToOrg NOTIFY flagsChanged)
    Q_PROPERTY(bool notifyOnComplete READ notifyOnComplete NOTIFY flagsChanged)
    Q_PROPERTY(bool requireApproval READ requireApproval NOTIFY flagsChanged)
    Q_PROPERTY(QString fullAddress READ fullAddress NOTIFY addressesChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY errorsChanged)
    Q_PROPERTY(QString notificationsError READ notificationsError NOTIFY errorsChanged)
    Q_PROPERTY(QString visibilityError READ visibilityError NOTIFY errorsChanged)
    Q_PROPERTY(QString approvalsError READ approvalsError NOTIFY errorsChanged)
    Q_PROPERTY(QString archiveError READ archiveError NOTIFY errorsChanged)
    Q_PROPERTY(bool archiving READ archiving NOTIFY archivingChanged)
    // [{title, sub}] of the rules the store holds, in order.
    Q_PROPERTY(QVariantList rules READ rules NOTIFY rulesChanged)

  public:
    SceneSettingsModel(SettingsServices services, model::TKScene scene, QObject* parent = nullptr);
    ~SceneSettingsModel() override;

    SettingsShellModel* frame() const { return m_frame; }
    MembersSectionModel* members() const { return m_members; }
    InviteLinksModel* inviteLinks() const { return m_links; }
    UsageModel* usage() const { return m_usage; }
    SceneSharingModel* sharing() const { return m_sharing; }
    design::DesignPageModel* design() const { return m_design; }
    const model::TKScene& scene() const { return m_scene; }
    QString sceneId() const { return m_scene.id; }
    QString sceneName() const { return m_scene.name; }
    QString slug() const { return m_scene.slug; }
    const QString& name() const { return m_name; }
    const QString& description() const { return m_description; }
    const QString& iconName() const { return m_iconName; }
    QString tint() const { return m_tint.value_or(QString()); }
    bool hasChanges() const { return m_hasChanges; }
    bool isVisibleToOrg() const { return m_visibleToOrg; }
    bool notifyOnComplete() const { return m_notifyOnComplete; }
    bool requireApproval() const { return m_requireApproval; }
    QString fullAddress() const;
    const QString& saveError() const { return m_saveError; }
    const QString& notificationsError() const { return m_notificationsError; }
    const QString& visibilityError() const { return m_visibilityError; }
    const QString& approvalsError() const { return m_approvalsError; }
    const QString& archiveError() const { return m_archiveError; }
    bool archiving() const { return m_archiving; }
    QVariantList rules() const;
    // The rules the approvals page shows: the store's held scene's, else the sheet's copy's.
    std::vector<model::ApprovalRule> heldRules() const;

    // Typing in the name field or the description area.
    Q_INVOKABLE void editName(const QString& text);
    Q_INVOKABLE void editDescription(const QString& text);
    // Return in the name field: saves whether anything changed or not.
    Q_INVOKABLE void submitName();
    // The description area lost the focus: saves when there is an unsaved edit.
    Q_INVOKABLE void descriptionFocusLost();
    // The icon picker chose an icon or a colour: saved at once with the name and description.
    Q_INVOKABLE void chooseIcon(const QString& iconName, const QString& tint);
    // Escape outside the frame: saves an unsaved edit, stays open.
    Q_INVOKABLE void saveIfChanged();
    // Escape inside the frame: saves an unsaved edit and closes at once.
    Q_INVOKABLE void closeAfterSaving();

    Q_INVOKABLE void setNotify(bool on);
    Q_INVOKABLE void setVisible(bool on);
    Q_INVOKABLE void setApproval(bool on);
    // Removes the rule at `index` of the list as shown.
    Q_INVOKABLE void removeRule(int index);

    // The confirmation's "Archive": closes and reports `archived` once the server agreed.
    Q_INVOKABLE void archive();

    // A rule row's texts.
    static QString ruleTitle(const model::ApprovalRule& rule);
    static QString ruleSub(const model::ApprovalRule& rule);

  Q_SIGNALS:
    void fieldsChanged();
    void flagsChanged();
    void addressesChanged();
    void errorsChanged();
    void archivingChanged();
    void rulesChanged();
    // The sheet should close.
    void closeRequested();
    // The scene was archived (after closeRequested).
    void archived();
    // A save ended (for tests).
    void saveEnded();
    void rulesWorkEnded();

  private:
    void saveNow();
    void runSaves();
    void storeChanged();
    void setError(QString& slot, const QString& text);
    enum class Flag { notify, visible, approval };
    bool& flagRef(Flag flag);
    QString& flagError(Flag flag);
    void changeFlag(Flag flag, bool on);

    SettingsServices m_services;
    model::TKScene m_scene;
    SettingsShellModel* m_frame = nullptr;
    MembersSectionModel* m_members = nullptr;
    InviteLinksModel* m_links = nullptr;
    UsageModel* m_usage = nullptr;
    SceneSharingModel* m_sharing = nullptr;
    design::DesignPageModel* m_design = nullptr;
    QString m_name;
    QString m_description;
    QString m_iconName;
    std::optional<QString> m_tint;
    bool m_visibleToOrg = true;
    bool m_notifyOnComplete = true;
    bool m_requireApproval = true;
    bool m_hasChanges = false;
    bool m_saving = false;
    bool m_saveQueued = false;
    RuleRemovals m_ruleRemovals;
    std::vector<model::ApprovalRule> m_shownRules;
    QString m_saveError;
    QString m_notificationsError;
    QString m_visibilityError;
    QString m_approvalsError;
    QString m_archiveError;
    bool m_archiving = false;
};

} // namespace tarvik::settings
