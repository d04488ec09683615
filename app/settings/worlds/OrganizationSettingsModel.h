#pragma once

#include "api/wire/SharingRecords.h"
#include "kit/toast/ToastState.h"
#include "model/workspace/ApprovalRule.h"
#include "model/workspace/FeatureFlags.h"
#include "model/workspace/TKScene.h"
#include "settings/design/DesignPageModel.h"
#include "settings/scene/RuleRemovals.h"
#include "settings/worlds/WorldSheets.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>

namespace tarvik::settings {
class SettingsShellModel;
class MembersSectionModel;
class InviteLinksModel;
class UsageModel;
} // namespace tarvik::settings

namespace tarvik::settings::worlds {

// The settings page of one world: the frame and the state of every section. Name and description
// are saved when committed (Return, leaving the field, leaving the page), icon, tint, theme and
// feature flags at each change. The world's saves run one at a time, each with the values of the
// moment it runs; a failed theme or flag save puts the previous value back unless a newer change was
// made since. The alerts and approvals switches return to the store's value when their save fails;
// rule removals run in turn on the store's list of that moment. Failures show as the page's toast.
class OrganizationSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by WorldSheets")
    Q_PROPERTY(tarvik::settings::SettingsShellModel* frame READ frame CONSTANT)
    Q_PROPERTY(tarvik::settings::MembersSectionModel* members READ members CONSTANT)
    Q_PROPERTY(tarvik::settings::InviteLinksModel* inviteLinks READ inviteLinks CONSTANT)
    Q_PROPERTY(tarvik::settings::UsageModel* usage READ usage CONSTANT)
    // The world's design page, kept for the life of the page so a change of section keeps its draft.
    Q_PROPERTY(tarvik::settings::design::DesignPageModel* design READ design CONSTANT)
    Q_PROPERTY(tarvik::kit::ToastState* toast READ toast CONSTANT)
    Q_PROPERTY(QString worldId READ worldId CONSTANT)
    // The world's name as the page was opened with it (the delete dialog names it so).
    Q_PROPERTY(QString worldName READ worldName CONSTANT)
    Q_PROPERTY(QString slug READ slug CONSTANT)
    // The public address without its scheme; empty without a slug.
    Q_PROPERTY(QString address READ address CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY fieldsChanged)
    Q_PROPERTY(QString description READ description NOTIFY fieldsChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY fieldsChanged)
    Q_PROPERTY(QString tint READ tint NOTIFY fieldsChanged)
    Q_PROPERTY(bool notifyOnComplete READ notifyOnComplete NOTIFY switchesChanged)
    Q_PROPERTY(bool requireApproval READ requireApproval NOTIFY switchesChanged)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY storeChanged)
    Q_PROPERTY(bool isOnlyWorld READ isOnlyWorld NOTIFY storeChanged)
    Q_PROPERTY(QString deleteCaption READ deleteCaption NOTIFY storeChanged)
    // [{title, sub}] of the world's always-allowed rules as the store holds them.
    Q_PROPERTY(QVariantList rules READ rules NOTIFY storeChanged)
    Q_PROPERTY(bool showCoachMark READ showCoachMark NOTIFY coachMarkChanged)
    Q_PROPERTY(QString selectedThemeId READ selectedThemeId NOTIFY themeChanged)
    // [{key, name, description, on}]: the built-in flags, then the server's; empty until the server's
    // definitions have loaded (the block shows a spinner then).
    Q_PROPERTY(QVariantList flagRows READ flagRows NOTIFY flagsChanged)
    Q_PROPERTY(bool isDisablingLinks READ isDisablingLinks NOTIFY linksChanged)
    Q_PROPERTY(QString linksSubtitle READ linksSubtitle NOTIFY linksChanged)
    Q_PROPERTY(bool canDisableLinks READ canDisableLinks NOTIFY linksChanged)
    Q_PROPERTY(QString billingSubtitle READ billingSubtitle NOTIFY billingChanged)
    Q_PROPERTY(QUrl privacyURL READ privacyURL CONSTANT)
    Q_PROPERTY(QUrl termsURL READ termsURL CONSTANT)

  public:
    OrganizationSettingsModel(WorldSheetServices services, model::TKScene world, QObject* parent = nullptr);
    ~OrganizationSettingsModel() override;

    SettingsShellModel* frame() const { return m_frame; }
    MembersSectionModel* members() const { return m_members; }
    InviteLinksModel* inviteLinks() const { return m_links; }
    UsageModel* usage() const { return m_usage; }
    design::DesignPageModel* design() const { return m_design; }
    kit::ToastState* toast() { return &m_toast; }
    QString worldId() const { return m_world.id; }
    QString worldName() const { return m_world.name; }
    QString slug() const { return m_world.slug; }
    QString address() const;
    const QString& name() const { return m_name; }
    const QString& description() const { return m_description; }
    const QString& iconName() const { return m_iconName; }
    QString tint() const { return m_tint.value_or(QString()); }
    bool notifyOnComplete() const { return m_notify; }
    bool requireApproval() const { return m_requireApproval; }
    bool isOwner() const;
    bool isOnlyWorld() const;
    QString deleteCaption() const;
    QVariantList rules() const;
    bool showCoachMark() const { return m_showCoachMark; }
    const QString& selectedThemeId() const { return m_themeId; }
    QVariantList flagRows() const;
    const model::FeatureFlags& featureFlags() const { return m_flags; }
    bool isDisablingLinks() const { return m_disablingLinks; }
    QString linksSubtitle() const;
    bool canDisableLinks() const { return !m_disablingLinks && !m_linksMoved; }
    QString billingSubtitle() const;
    QUrl privacyURL() const { return m_services.privacyURL; }
    QUrl termsURL() const { return m_services.termsURL; }
    // A save is running or waiting.
    bool hasPendingSaves() const { return m_saving || !m_saves.empty(); }
    // The rules the approvals page shows: the store's held world's, else the page's copy's.
    std::vector<model::ApprovalRule> heldRules() const;

    // Typing in the name field or the description area.
    Q_INVOKABLE void editName(const QString& text);
    Q_INVOKABLE void editDescription(const QString& text);
    // Return in the name field, or it lost the focus: a trimmed name that is not empty and differs
    // from the saved one is saved.
    Q_INVOKABLE void commitName();
    // The description lost the focus: saved when it differs from the saved one.
    Q_INVOKABLE void commitDescription();
    // The page came on screen: the first visit of any world's settings shows the coach mark.
    Q_INVOKABLE void appear();
    // The page went: uncommitted name and description are saved.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void dismissCoachMark();
    // The icon picker's choices: each saves the name, icon and tint.
    Q_INVOKABLE void chooseIcon(const QString& iconName);
    Q_INVOKABLE void chooseTint(const QVariant& hex);
    Q_INVOKABLE void setNotify(bool on);
    Q_INVOKABLE void setApproval(bool on);
    // Removes the rule at `index` of the list as shown.
    Q_INVOKABLE void removeRule(int index);
    Q_INVOKABLE void deleteWorld();
    Q_INVOKABLE void selectTheme(const QString& themeId);
    Q_INVOKABLE void setFlag(const QString& key, bool on);
    // The Advanced block came on screen: the server's flags are asked for until some arrived.
    Q_INVOKABLE void loadFlagDefinitions();
    // The usage page came on screen.
    Q_INVOKABLE void loadBilling();
    // The Billing row's "Open": the account page on the web, signed in by a one-time hand-off.
    Q_INVOKABLE void openBillingPage();
    Q_INVOKABLE void disableAllLinks();
    // A page of the product's site (the privacy and terms links), in the browser.
    Q_INVOKABLE void openPage(const QUrl& url);

  Q_SIGNALS:
    void fieldsChanged();
    void switchesChanged();
    void storeChanged();
    void coachMarkChanged();
    void themeChanged();
    void flagsChanged();
    void linksChanged();
    void billingChanged();
    // The name was saved (the opener's onSave).
    void saved();
    // The world went to the archive (the opener's onArchive).
    void archived();
    // The queue of saves ran dry; for tests.
    void savesEnded();

  private:
    enum class SaveKind { name, description, identity, theme, flags };
    struct Save {
        SaveKind kind;
        QString text;          // name: the trimmed name; identity: the failure text
        QString previousTheme; // theme: what a failure puts back
        std::map<QString, std::pair<bool, std::uint64_t>> flags; // flags: key -> (value, its change number)
        std::uint64_t generation = 0;                            // theme: the change number of the pick
    };
    void enqueue(Save save);
    QCoro::Task<void> runSaves();
    QCoro::Task<void> runSave(const Save& save);
    void saveFailed(const Save& save, const std::exception_ptr& error);
    void changeSwitch(bool approval, bool on);
    QCoro::Task<void> runCoachMark();
    void onStoreChanged();

    WorldSheetServices m_services;
    model::TKScene m_world;
    SettingsShellModel* m_frame = nullptr;
    MembersSectionModel* m_members = nullptr;
    InviteLinksModel* m_links = nullptr;
    UsageModel* m_usage = nullptr;
    design::DesignPageModel* m_design = nullptr;
    kit::ToastState m_toast;
    QString m_name;
    QString m_description;
    QString m_iconName;
    std::optional<QString> m_tint;
    // What the server last accepted (the commits compare with these).
    QString m_savedName;
    QString m_savedDescription;
    bool m_notify = true;
    bool m_requireApproval = true;
    std::vector<model::ApprovalRule> m_shownRules;
    RuleRemovals m_ruleRemovals;
    bool m_showCoachMark = false;
    bool m_coachMarkDismissed = false;
    QString m_themeId;
    std::uint64_t m_themeGeneration = 0;
    model::FeatureFlags m_flags;
    std::map<QString, std::uint64_t> m_flagGenerations;
    std::uint64_t m_flagCounter = 0;
    std::vector<model::FeatureFlagDefinition> m_flagDefinitions;
    bool m_loadingFlags = false;
    bool m_disablingLinks = false;
    std::optional<qint64> m_linksMoved;
    std::optional<api::BillingSummary> m_billing;
    std::deque<Save> m_saves;
    bool m_saving = false;
    bool m_deleting = false;
};

} // namespace tarvik::settings::worlds
