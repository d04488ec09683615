#include "api/APIService.h"
#include "model/coding/Coding.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"
#include "settings/personal/PersonRulesModel.h"
#include "settings/personal/SecretsModel.h"
#include "settings/profile/AIConsent.h"
#include "settings/profile/ProfilePages.h"
#include "support/FakeServer.h"
#include "support/routes/ProfileRoutes.h"
#include "support/screens/ScreenRegistry.h"

#include <QTemporaryDir>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QSize sheetSize(760, 820);

// Two fake servers with the profile's routes and the accounts a screen asks for, the services over
// them installed for the profile's QML.
struct ProfileStage {
    QTemporaryDir home;
    model::Settings shared{home.path(), model::Settings::Kind::shared};
    model::Settings app{home.path(), model::Settings::Kind::app};
    services::MemorySecretStore secrets;
    services::TokenStore tokens{secrets, shared, app};
    model::ManualClock clock;
    FakeServer cloud;
    FakeServer selfHosted;
    ProfileRoutes routes;
    ProfileRoutes selfRoutes;
    api::EnvironmentRelay relay;
    std::unique_ptr<services::ServerConfig> config;
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<services::AuthService> auth;
    std::unique_ptr<settings::profile::AIConsent> consent;

    ProfileStage() {
        cloud.start();
        selfHosted.start();
        routes.install(cloud);
        selfRoutes.install(selfHosted);
    }
    ~ProfileStage() { settings::profile::ProfilePages::instance().install(std::nullopt); }

    QString add(bool onSelfHosted, const char* userId, boost::json::object user, bool cached = true) {
        const QString url = onSelfHosted ? selfHosted.baseUrl().toString() : QString();
        services::ServerAccount account{url, QString::fromUtf8(userId), QString::fromUtf8(userId),
                                        QString::fromUtf8(userId) + u"@tarvik.test"_s, std::nullopt};
        auto accounts = services::ServerConfig::storedAccounts(shared);
        accounts.push_back(account);
        shared.setData(services::ServerConfig::accountsKey, model::plainJSONEncoder().encode(accounts));
        const QByteArray token = "tok-" + QByteArray(userId);
        secrets.put(services::authkeys::tokenKey(account.id()), token);
        if (cached)
            tokens.saveCachedUser(model::plainJSONDecoder().decode<model::User>(
                                      QByteArray::fromStdString(boost::json::serialize(user))),
                                  account.id());
        (onSelfHosted ? selfRoutes : routes).addUser(token, std::move(user));
        return account.id();
    }

    void start(const std::optional<QString>& active) {
        config = std::make_unique<services::ServerConfig>(shared);
        if (active)
            config->setActiveAccount(*active);
        api = std::make_unique<api::APIService>(relay, clock);
        auth = std::make_unique<services::AuthService>(*config, tokens, *api, services::AuthHooks{}, clock);
        auth->setRunsStartupCheck(false);
        relay.setTarget(auth.get());
        if (active)
            auth->setCurrentUser(tokens.loadCachedUser(*active));
        consent = std::make_unique<settings::profile::AIConsent>(*api, *auth, app);
        settings::profile::ProfileServices s;
        s.auth = auth.get();
        s.config = config.get();
        s.api = api.get();
        s.shared = &shared;
        s.clock = &clock;
        s.consent = consent.get();
        s.copyText = [](const QString&) {};
        s.openURL = [](const QUrl&) {};
        settings::profile::ProfilePages::instance().install(s);
    }
};

boost::json::object ada() {
    return {{"id", "u-ada"},
            {"username", "ada"},
            {"email", "ada@tarvik.test"},
            {"name", "Ada Lovelace"},
            {"rules", "No em dashes.\nShort sentences.\r\n  Sign mails with A.  "}};
}
boost::json::object grace() {
    return {{"id", "u-grace"},
            {"username", "grace"},
            {"email", "grace@lab.example"},
            {"authType", "github"},
            {"githubId", "1906"}};
}

struct Options {
    int accounts = 1;
    bool cached = true;
    // JavaScript run on the sheet once it shows (`sheet`, `stage` in scope).
    QString then;
};

void addProfile(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark, Options o) {
    registry.add(
        {name, summary, sheetSize, [=](ScreenStage& stage) {
             stage.setDark(dark);
             auto* s = stage.keep(std::make_unique<ProfileStage>());
             std::optional<QString> active;
             if (o.accounts >= 1)
                 active = s->add(false, "u-ada", ada(), o.cached);
             if (o.accounts >= 2)
                 s->add(true, "u-grace", grace());
             s->selfRoutes.setPermissions(boost::json::parse(
                 R"({"permissions": [{"id": "repo", "name": "Repositories", "description": "Private code",
                          "required": true, "granted": false}, {"id": "user", "name": "Profile",
                          "description": "Public profile", "required": false, "granted": true}],
                          "allRequiredGranted": false, "reauthUrl": "https://github.example/reauth"})"));
             s->routes.setSecrets(R"({"secrets": [
                          {"id": "1", "name": "STRIPE_KEY", "scope": "world", "world": {"id": "w1", "name": "Studio"}, "scenes": []},
                          {"id": "2", "name": "WEATHER_TOKEN", "parts": ["key", "account"], "scope": "private",
                           "world": {"id": "w1", "name": "Studio"}, "scenes": [{"id": "s1", "name": "Launch plan"}]},
                          {"id": "3", "name": "Company card", "parts": ["number", "expiry"], "scope": "job", "scenes": []},
                          {"id": "4", "name": "GROCER_LOGIN", "scope": "scene", "world": {"id": "w2", "name": "Home"},
                           "scenes": [{"id": "s2", "name": "Groceries"}]}]})");
             s->start(active);
             stage.create(u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Settings\n"
                          "Rectangle { color: TKPalette.secondaryBackground\n"
                          "  ProfileSheet { id: sheet; shown: true }\n"
                          "  Timer { interval: 1; running: true; onTriggered: { "_s +
                          o.then + u" } } }"_s);
             stage.setSettle(900ms);
         }});
}

void addConsent(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark, bool fail) {
    registry.add({name, summary, QSize(760, 760), [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto* s = stage.keep(std::make_unique<ProfileStage>());
                      const QString active = s->add(false, "u-ada", ada());
                      s->routes.setConsentStatus(500);
                      s->start(active);
                      stage.create(u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Settings\n"
                                   "Rectangle { color: TKPalette.secondaryBackground\n"
                                   "  AIConsentSheet { id: sheet; shown: true; gate: ProfilePages.consent }\n"
                                   "  Timer { interval: 1; running: true; onTriggered: { "_s +
                                   (fail ? u"sheet.model.agree()"_s : QString()) + u" } } }"_s);
                      stage.setSettle(600ms);
                  }});
}

// A personal page on its own, made for the self-hosted account (index 1) or the cloud one (0).
void addPersonal(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark,
                 const QString& page, int account, const QString& then) {
    registry.add({name, summary, QSize(620, 820), [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto* s = stage.keep(std::make_unique<ProfileStage>());
                      const QString cloud = s->add(false, "u-ada", ada());
                      const QString self = s->add(true, "u-grace", grace());
                      s->selfRoutes.setSecrets(R"({"secrets": [
                          {"id": "1", "name": "STRIPE_KEY", "scope": "world", "world": {"id": "w1", "name": "Studio"}, "scenes": []},
                          {"id": "2", "name": "WEATHER_TOKEN", "parts": ["key", "account"], "scope": "private",
                           "world": {"id": "w1", "name": "Studio"}, "scenes": [{"id": "s1", "name": "Launch plan"}]},
                          {"id": "3", "name": "Company card", "parts": ["number", "expiry", "cvc"], "scope": "job",
                           "expires_at": "2030-01-01T09:00:00Z", "scenes": []},
                          {"id": "4", "name": "GROCER_LOGIN", "scope": "scene", "world": {"id": "w2", "name": "Home"},
                           "scenes": [{"id": "s2", "name": "Groceries"}]},
                          {"id": "5", "name": "DEPLOY_HOOK", "scope": "scene", "scenes": []}]})");
                      s->start(cloud);
                      const QString id = account == 0 ? cloud : self;
                      stage.create(u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Settings\n"
                                   "Rectangle { id: host; color: TKPalette.background\n"
                                   "  ProfileSheetModel { id: profile }\n"
                                   "  Component { id: pageComponent; "_s +
                                   page +
                                   u" }\n"
                                   "  Component.onCompleted: { const account = profile.makeAccountPage(\""_s +
                                   id +
                                   u"\", false); const page = pageComponent.createObject(host, { rules: "
                                   u"account.rules, secrets: "
                                   "account.secrets }); page.anchors.fill = host; "_s +
                                   then + u" } }"_s);
                      stage.setSettle(700ms);
                  }});
}

} // namespace

void addProfileScreens(ScreenRegistry& registry) {
    const QString editor = u"PersonRulesEditor { property var secrets }"_s;
    const QString secretsPage = u"YourSecretsPage { property var rules }"_s;
    addPersonal(registry, u"settings-rules-editor"_s, u"Writing rules editor with its ideas"_s, false, editor,
                1, QString());
    addPersonal(registry, u"settings-rules-editor-dark"_s, u"Writing rules editor, dark"_s, true, editor, 1,
                QString());
    addPersonal(registry, u"settings-rules-editor-limit"_s, u"Writing rules at the 4000-character limit"_s,
                false, editor, 1, u"account.rules.draft = \"Lead with the answer. \".repeat(200);"_s);
    addPersonal(registry, u"settings-secrets"_s, u"Secrets grouped by world"_s, false, secretsPage, 1,
                QString());
    addPersonal(registry, u"settings-secrets-dark"_s, u"Secrets grouped by world, dark"_s, true, secretsPage,
                1, QString());
    addPersonal(registry, u"settings-secrets-error"_s, u"Secrets that could not load"_s, false, secretsPage,
                0, QString());
    addConsent(registry, u"settings-consent"_s, u"AI consent sheet"_s, false, false);
    addConsent(registry, u"settings-consent-dark"_s, u"AI consent sheet, dark"_s, true, false);
    addConsent(registry, u"settings-consent-failed"_s, u"AI consent sheet after a failed save"_s, false,
               true);
    addProfile(registry, u"settings-profile-none"_s, u"Profile sheet without accounts"_s, false,
               {0, true, {}});
    addProfile(registry, u"settings-profile-one"_s, u"Profile sheet with one account"_s, false,
               {1, true, {}});
    addProfile(registry, u"settings-profile-two"_s, u"Profile sheet with two accounts"_s, false,
               {2, true, {}});
    addProfile(registry, u"settings-profile-two-dark"_s, u"Profile sheet with two accounts, dark"_s, true,
               {2, true, {}});
    const QString openAda = u"sheet.openAccount(sheet.model.activeAccountId, false);"_s;
    addProfile(registry, u"settings-profile-account"_s, u"Account page of the cloud account"_s, false,
               {1, true, openAda});
    addProfile(registry, u"settings-profile-account-dark"_s, u"Account page of the cloud account, dark"_s,
               true, {1, true, openAda});
    addProfile(registry, u"settings-profile-account-nouser"_s, u"Account page without a cached user"_s, false,
               {1, false, openAda});
    addProfile(registry, u"settings-profile-account-delete"_s, u"Account page with the delete confirmation"_s,
               false, {1, true, u"sheet.openAccount(sheet.model.activeAccountId, true);"_s});
    addProfile(
        registry, u"settings-profile-github"_s, u"GitHub account with missing permissions"_s, false,
        {2, true,
         u"sheet.openAccount(sheet.model.accounts.data(sheet.model.accounts.index(1, 0), 257), false);"_s});
    addProfile(registry, u"settings-profile-add"_s, u"Add account sheet"_s, false,
               {1, true, u"sheet.openAddAccount();"_s});
    addProfile(
        registry, u"settings-profile-add-unreachable"_s, u"Add account sheet, server unreachable"_s, false,
        {1, true,
         u"sheet.openAddAccount(); "
         "const m = sheet.addServerModel; m.serverURL = \"http://127.0.0.1:1\"; m.connectToServer();"_s});
    addProfile(
        registry, u"settings-profile-handle-dirty"_s, u"Account page with an edited handle"_s, false,
        {1, true,
         openAda +
             u" Qt.callLater(() => { const p = sheet.currentPage(); if (p) p.handleDraft = \"ada.l\"; });"_s});
}

} // namespace tarvik::testing
