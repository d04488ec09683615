/*
 * Registers the pictures of the profile sheet, the AI consent sheet and the personal pages, each
 * in a fixed state. Drawing a screen builds a ProfileStage, stores accounts, lets the screen's
 * setup change the server's answers, starts the services and installs them for the QML. Then a QML
 * text is created and short JavaScript pieces bring the page to the wanted state. The order is
 * binding: setup comes before start(), which passes on the pointers it finds, and start() comes
 * before the QML.
 */
#include "api/APIService.h"
#include "model/coding/Coding.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "services/auth/LoginViewModel.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"
#include "settings/personal/PersonRulesModel.h"
#include "settings/personal/SecretsModel.h"
#include "settings/profile/AIConsent.h"
#include "settings/profile/ProfilePages.h"
#include "support/FakeServer.h"
#include "support/Gate.h"
#include "support/routes/ProfileRoutes.h"
#include "support/screens/ScreenRegistry.h"
#include "widgets/web/stores/TranslationStore.h"

#include <QTemporaryDir>

#include <functional>
#include <map>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QSize sheetSize(760, 820);

// Two fake servers with the profile's routes and the accounts a screen asks for, the services over
// them installed for the profile's QML.
struct ProfileStage {
    // Declared first so that it is destroyed last: both settings objects keep their files in this
    // folder.
    QTemporaryDir home;
    model::Settings shared{home.path(), model::Settings::Kind::shared};
    model::Settings app{home.path(), model::Settings::Kind::app};
    services::MemorySecretStore secrets;
    services::TokenStore tokens{secrets, shared, app};
    model::ManualClock clock;
    // Serves the cloud account's routes. The account itself is stored with an empty address, not
    // with this server's.
    FakeServer cloud;
    FakeServer selfHosted;
    ProfileRoutes routes;
    ProfileRoutes selfRoutes;
    api::EnvironmentRelay relay;
    std::unique_ptr<services::ServerConfig> config;
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<services::AuthService> auth;
    std::unique_ptr<settings::profile::AIConsent> consent;
    // The reading language of cards, when a screen shows the language section in use.
    std::unique_ptr<widgets::web::TranslationStore> translation;
    // The full records (API key included), as the signed-in user holds them.
    std::map<QString, model::User> users;

    // The servers must be listening before add() is called, because a self-hosted account stores
    // the server's address with its port.
    ProfileStage() {
        cloud.start();
        selfHosted.start();
        routes.install(cloud);
        selfRoutes.install(selfHosted);
    }
    // The installed services are bare pointers into this stage. This body runs before the members
    // are destroyed, so the pages let go of them in time.
    ~ProfileStage() { settings::profile::ProfilePages::instance().install(std::nullopt); }

    // Stores an account in all the places the services look: the account list, the token store
    // and, if `cached`, the user cache, and has its server answer for the token. It returns the
    // account's id. Call it before start().
    QString add(bool onSelfHosted, const char* userId, boost::json::object user, bool cached = true) {
        const QString url = onSelfHosted ? selfHosted.baseUrl().toString() : QString();
        services::ServerAccount account{url, QString::fromUtf8(userId), QString::fromUtf8(userId),
                                        QString::fromUtf8(userId) + u"@tarvik.test"_s, std::nullopt};
        auto accounts = services::ServerConfig::storedAccounts(shared);
        accounts.push_back(account);
        shared.setData(services::ServerConfig::accountsKey, model::plainJSONEncoder().encode(accounts));
        // The token is derived from the user id, so two users never share one: "u-ada" gets
        // "tok-u-ada".
        const QByteArray token = "tok-" + QByteArray(userId);
        secrets.put(services::authkeys::tokenKey(account.id()), token);
        const auto record = model::plainJSONDecoder().decode<model::User>(
            QByteArray::fromStdString(boost::json::serialize(user)));
        // Kept even when `cached` is false, so start() can still set this record as the current
        // user. `cached` decides only about the copy in the token store.
        users.insert_or_assign(account.id(), record);
        if (cached)
            tokens.saveCachedUser(record, account.id());
        (onSelfHosted ? selfRoutes : routes).addUser(token, std::move(user));
        return account.id();
    }

    // Builds the services in the order of their dependencies and installs them. Without `active`
    // nobody is signed in.
    void start(const std::optional<QString>& active) {
        config = std::make_unique<services::ServerConfig>(shared);
        if (active)
            config->setActiveAccount(*active);
        api = std::make_unique<api::APIService>(relay, clock);
        auth = std::make_unique<services::AuthService>(*config, tokens, *api, services::AuthHooks{}, clock);
        auth->setRunsStartupCheck(false);
        relay.setTarget(auth.get());
        // The user is set directly instead of running the service's own start, so the screen does
        // not wait for a server. The record in `users` is preferred because it is the full one.
        // The cache serves only ids that add() did not see.
        if (active)
            auth->setCurrentUser(users.count(*active) ? std::optional(users.at(*active))
                                                      : tokens.loadCachedUser(*active));
        consent = std::make_unique<settings::profile::AIConsent>(*api, *auth, app);
        settings::profile::ProfileServices s;
        s.auth = auth.get();
        s.config = config.get();
        s.api = api.get();
        s.shared = &shared;
        s.clock = &clock;
        s.consent = consent.get();
        // Null unless the screen's setup created the store, and read just once here. A store made
        // after start() would not reach the pages.
        s.translation = translation.get();
        // Copying and opening links do nothing here, so drawing screens leaves the clipboard and
        // the browser alone.
        s.copyText = [](const QString&) {};
        s.openURL = [](const QUrl&) {};
        // Makes a login for the given server when the sheet asks for one. It captures the stage,
        // which is why the destructor takes the services back.
        s.makeLogin = [this](QString target, std::function<void()> onSuccess) {
            services::LoginEnvironment environment;
            // Reports that no address was opened, so a login cannot leave the app while a screen
            // is drawn.
            environment.openURL = [](const QUrl&) { return false; };
            return std::make_unique<services::LoginViewModel>(*auth, *config, std::move(environment),
                                                              std::move(target), std::move(onSuccess), clock);
        };
        settings::profile::ProfilePages::instance().install(s);
    }
};

// The cloud user, with every part of the account page filled. The rules mix both kinds of line
// ending and pad the last line with spaces, so the page has to cope with untidy text.
boost::json::object ada() {
    return {{"id", "u-ada"},
            {"username", "ada"},
            {"email", "ada@tarvik.test"},
            {"name", "Ada Lovelace"},
            {"apiKey", "tvk_live_5f3a9c2e7b1d4086a2c4"},
            {"rules", "No em dashes.\nShort sentences.\r\n  Sign mails with A.  "}};
}
// The self-hosted user signs in with GitHub and has neither a name nor an API key, so the page
// shows the permissions and falls back on other labels.
boost::json::object grace() {
    return {{"id", "u-grace"},
            {"username", "grace"},
            {"email", "grace@lab.example"},
            {"authType", "github"},
            {"githubId", "1906"}};
}

// What one profile screen needs beyond its name. The constructor lets the calls below use short
// brace lists. `setup` stands before `later`, so a screen with only the latter passes an empty
// setup.
struct Options {
    Options(int accounts, bool cached, QString then, std::function<void(ProfileStage&)> setup = {},
            QString later = {})
        : accounts(accounts)
        , cached(cached)
        , then(std::move(then))
        , setup(std::move(setup))
        , later(std::move(later)) {}
    // 0 stores no account, 1 the cloud account, and 2 adds the self-hosted one. The cloud account
    // is the active one whenever there is any.
    int accounts = 1;
    // Applies to the cloud account only, the self-hosted one is always cached.
    bool cached = true;
    // JavaScript run on the sheet once it shows (`sheet` in scope; "%SELF%" is the self-hosted
    // server's address).
    QString then;
    // Routes set before the services start.
    std::function<void(ProfileStage&)> setup;
    // JavaScript run once the page has laid out; scrollTo(name) brings a named item into view.
    QString later;
};

// Ends a route's answer only when the stage goes (the server stops and opens its gates).
void holdBack(FakeServer& server, const QByteArray& method, const QString& path) {
    server.route(method, path, [gate = server.gate()](const Request&) {
        // The handler waits here, so the page stays in its loading state while the picture is
        // taken. The error below is sent only once the gate opens.
        gate->wait();
        return Response::error(503, u"Gone"_s);
    });
}

// named() searches the item tree depth first by object name. scrollTo() finds the nearest
// Flickable around the item and leaves 24 pixels above it, within the scroll range. With an item
// at 700, content of 1200 and a view of 800, the wanted 676 is cut to 400. Content shorter than
// the view gives 0, and an unknown name does nothing.
const QString scrollHelpers =
    u"  function named(item, name) { if (!item) return null; if (item.objectName === name) return item;\n"
    "    const kids = item.children; for (let i = 0; i < kids.length; ++i) { const f = named(kids[i], "
    "name);\n"
    "      if (f) return f; } return null; }\n"
    "  function scrollTo(name) { const page = sheet.contentItem.currentItem; const t = named(page, name);\n"
    "    if (!t) return; let f = t.parent; while (f && !(f instanceof Flickable)) f = f.parent;\n"
    "    if (!f) return; const y = t.mapToItem(f.contentItem, 0, 0).y - 24;\n"
    "    f.contentY = Math.max(0, Math.min(y, f.contentHeight - f.height)); }\n"_s;

// Registers one picture of the whole sheet. The function captures its values by copy, because it
// is called with a stage of its own and must not depend on the caller's locals.
void addProfile(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark, Options o) {
    registry.add(
        {name, summary, sheetSize, [=](ScreenStage& stage) {
             stage.setDark(dark);
             // The stage takes ownership and gives back a plain pointer, so the servers and
             // services live as long as the picture needs them.
             auto* s = stage.keep(std::make_unique<ProfileStage>());
             std::optional<QString> active;
             if (o.accounts >= 1)
                 active = s->add(false, "u-ada", ada(), o.cached);
             if (o.accounts >= 2)
                 s->add(true, "u-grace", grace());
             // The required permission is not granted and the optional one is, so the page has
             // something missing to report and an address for signing in again.
             s->selfRoutes.setPermissions(boost::json::parse(
                 R"({"permissions": [{"id": "repo", "name": "Repositories", "description": "Private code",
                          "required": true, "granted": false}, {"id": "user", "name": "Profile",
                          "description": "Public profile", "required": false, "granted": true}],
                          "allRequiredGranted": false, "reauthUrl": "https://github.example/reauth"})"));
             // One secret of each scope, some with several parts or scenes, so the section has
             // different kinds of rows to show.
             s->routes.setSecrets(R"({"secrets": [
                          {"id": "1", "name": "STRIPE_KEY", "scope": "world", "world": {"id": "w1", "name": "Studio"}, "scenes": []},
                          {"id": "2", "name": "WEATHER_TOKEN", "parts": ["key", "account"], "scope": "private",
                           "world": {"id": "w1", "name": "Studio"}, "scenes": [{"id": "s1", "name": "Launch plan"}]},
                          {"id": "3", "name": "Company card", "parts": ["number", "expiry"], "scope": "job", "scenes": []},
                          {"id": "4", "name": "GROCER_LOGIN", "scope": "scene", "world": {"id": "w2", "name": "Home"},
                           "scenes": [{"id": "s2", "name": "Groceries"}]}]})");
             // Runs after the default answers above, so a screen can replace them, and before
             // start(), so it can still add a translation store.
             if (o.setup)
                 o.setup(*s);
             s->start(active);
             QString then = o.then;
             // The server's port is not known until the stage runs, so the script carries a mark
             // that is replaced here. The captured options are constant, hence the copy.
             then.replace(u"%SELF%"_s, s->selfHosted.baseUrl().toString());
             // `then` runs from a timer just after the sheet is created, and `later` at 450 ms,
             // when a pushed page has had time to lay out. The sign-in component waits with an
             // inactive Loader until a login is set, because LoginView needs one.
             stage.create(u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Settings\nimport Tarvik.Shell\n"
                          "Rectangle { color: TKPalette.secondaryBackground\n"_s +
                          scrollHelpers +
                          u"  ProfileSheet { id: sheet; shown: true\n"
                          "    signInScreen: Component { Item { id: signInHost; property var login: null\n"
                          "      Loader { anchors.fill: parent; active: signInHost.login !== null\n"
                          "        sourceComponent: LoginView { login: signInHost.login } } } } }\n"
                          "  Timer { interval: 1; running: true; onTriggered: { "_s +
                          then + u" } }\n  Timer { interval: 450; running: true; onTriggered: { "_s +
                          o.later + u" } } }"_s);
             // Must stay longer than the 450 ms of the second timer. The 450 ms left over are for
             // the effect of `later` to be drawn.
             stage.setSettle(900ms);
         }});
}

// The consent sheet over the self-hosted account, whose server answers as `setup` sets.
void addConsent(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark,
                std::function<void(ProfileStage&)> setup, const QString& then) {
    // Works like addProfile(), but the self-hosted account is the only one and is active, so the
    // consent request goes to the server that `setup` changes. The sheet's gate is the consent
    // object that start() installed.
    registry.add({name, summary, QSize(760, 900), [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto* s = stage.keep(std::make_unique<ProfileStage>());
                      const QString active = s->add(true, "u-grace", grace());
                      if (setup)
                          setup(*s);
                      s->start(active);
                      // The id `sheet` is what the scripts use to reach the model, as in
                      // sheet.model.agree().
                      stage.create(u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Settings\n"
                                   "Rectangle { color: TKPalette.secondaryBackground\n"
                                   "  AIConsentSheet { id: sheet; shown: true; gate: ProfilePages.consent }\n"
                                   "  Timer { interval: 1; running: true; onTriggered: { "_s +
                                   then + u" } } }"_s);
                      stage.setSettle(600ms);
                  }});
}

// A personal page on its own, made for the self-hosted account (index 1) or the cloud one (0).
void addPersonal(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark,
                 const QString& page, int account, const QString& then,
                 std::function<void(ProfileStage&)> setup = {}) {
    // Shows one page without the sheet around it. Both accounts exist, and the page gets its
    // models from an account page made for the chosen one.
    registry.add({name, summary, QSize(620, 820), [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto* s = stage.keep(std::make_unique<ProfileStage>());
                      const QString cloud = s->add(false, "u-ada", ada());
                      const QString self = s->add(true, "u-grace", grace());
                      // Covers the cases for grouping: two secrets in one world, one in another,
                      // one for jobs with an expiry date, and one with neither world nor scene.
                      // Only the self-hosted server gets them.
                      s->selfRoutes.setSecrets(R"({"secrets": [
                          {"id": "1", "name": "STRIPE_KEY", "scope": "world", "world": {"id": "w1", "name": "Studio"}, "scenes": []},
                          {"id": "2", "name": "WEATHER_TOKEN", "parts": ["key", "account"], "scope": "private",
                           "world": {"id": "w1", "name": "Studio"}, "scenes": [{"id": "s1", "name": "Launch plan"}]},
                          {"id": "3", "name": "Company card", "parts": ["number", "expiry", "cvc"], "scope": "job",
                           "expires_at": "2030-01-01T09:00:00Z", "scenes": []},
                          {"id": "4", "name": "GROCER_LOGIN", "scope": "scene", "world": {"id": "w2", "name": "Home"},
                           "scenes": [{"id": "s2", "name": "Groceries"}]},
                          {"id": "5", "name": "DEPLOY_HOOK", "scope": "scene", "scenes": []}]})");
                      if (setup)
                          setup(*s);
                      // The cloud account is active even when the page belongs to the other one,
                      // so the page must use its own account and not the active one.
                      s->start(cloud);
                      const QString id = account == 0 ? cloud : self;
                      // createObject() hands over both rules and secrets, whichever page it makes.
                      // `then` runs in the same function after the page exists, so it can use
                      // `account` and `page`.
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

// Lists the screens: first the personal pages, then the consent sheet, then the profile sheet.
// Variants of a state differ only in the dark flag, the script or the server's answers. Scripts
// used more than once are kept in constants.
void addProfileScreens(ScreenRegistry& registry) {
    // Each page declares the property it has no use for, because addPersonal() passes rules and
    // secrets to both.
    const QString editor = u"PersonRulesEditor { property var secrets }"_s;
    const QString secretsPage = u"YourSecretsPage { property var rules }"_s;
    addPersonal(registry, u"settings-rules-editor"_s, u"Writing rules editor with its ideas"_s, false, editor,
                1, QString());
    addPersonal(registry, u"settings-rules-editor-dark"_s, u"Writing rules editor, dark"_s, true, editor, 1,
                QString());
    // The sentence has 22 characters with its space, so 200 copies make 4400, which is 400 above
    // the limit of 4000.
    addPersonal(registry, u"settings-rules-editor-limit"_s, u"Writing rules at the 4000-character limit"_s,
                false, editor, 1, u"account.rules.draft = \"Lead with the answer. \".repeat(200);"_s);
    addPersonal(registry, u"settings-secrets"_s, u"Secrets grouped by world"_s, false, secretsPage, 1,
                QString());
    addPersonal(registry, u"settings-secrets-dark"_s, u"Secrets grouped by world, dark"_s, true, secretsPage,
                1, QString());
    // Uses the cloud account, index 0, whose routes are given no secrets by addPersonal().
    addPersonal(registry, u"settings-secrets-error"_s, u"Secrets that could not load"_s, false, secretsPage,
                0, QString());
    // The draft has three lines, two of them taken from the offered ideas. The save follows at
    // once and meets the 500 set below, so the picture shows the used ideas and the error
    // together.
    addPersonal(
        registry, u"settings-rules-editor-error"_s, u"Writing rules with two ideas used and a failed save"_s,
        false, editor, 1,
        u"account.rules.draft = \"No em dashes.\\nLead with the answer.\\nKeep replies under five lines\"; "
        "account.rules.save();"_s,
        [](ProfileStage& s) {
            s.selfHosted.respond("PATCH", u"/auth/me"_s,
                                 Response::error(500, u"Rules could not be saved right now"_s));
        });
    // The list request never gets its answer while the picture is taken, so the page stays in its
    // loading state.
    addPersonal(registry, u"settings-secrets-loading"_s, u"Secrets while they load"_s, false, secretsPage, 1,
                QString(), [](ProfileStage& s) { holdBack(s.selfHosted, "GET", u"/api/me/secrets"_s); });
    // Replaces the five secrets addPersonal() has set, since setup runs after them.
    addPersonal(registry, u"settings-secrets-empty"_s, u"No secrets yet"_s, false, secretsPage, 1, QString(),
                [](ProfileStage& s) { s.selfRoutes.setSecrets(R"({"secrets": []})"); });
    addPersonal(registry, u"settings-secrets-empty-dark"_s, u"No secrets yet, dark"_s, true, secretsPage, 1,
                QString(), [](ProfileStage& s) { s.selfRoutes.setSecrets(R"({"secrets": []})"); });
    addConsent(registry, u"settings-consent"_s, u"AI consent sheet"_s, false, {}, QString());
    addConsent(registry, u"settings-consent-dark"_s, u"AI consent sheet, dark"_s, true, {}, QString());
    // Agreeing sends the request, and the held answer keeps the sheet between the click and the
    // result.
    addConsent(
        registry, u"settings-consent-saving"_s, u"AI consent sheet while the agreement is recorded"_s, false,
        [](ProfileStage& s) { holdBack(s.selfHosted, "POST", u"/api/me/ai-consent"_s); },
        u"sheet.model.agree()"_s);
    // The same script as above, but the server answers with a 500 at once, so the sheet shows the
    // failure.
    addConsent(
        registry, u"settings-consent-failed"_s, u"AI consent sheet after a failed save"_s, false,
        [](ProfileStage& s) { s.selfRoutes.setConsentStatus(500); }, u"sheet.model.agree()"_s);
    // With no account there is no active id either, so start() leaves everyone signed out.
    addProfile(registry, u"settings-profile-none"_s, u"Profile sheet without accounts"_s, false,
               {0, true, {}});
    addProfile(registry, u"settings-profile-one"_s, u"Profile sheet with one account"_s, false,
               {1, true, {}});
    addProfile(registry, u"settings-profile-two"_s, u"Profile sheet with two accounts"_s, false,
               {2, true, {}});
    addProfile(registry, u"settings-profile-two-dark"_s, u"Profile sheet with two accounts, dark"_s, true,
               {2, true, {}});
    // The second argument is false for the plain page. The delete screen passes true to open it
    // with the confirmation.
    const QString openAda = u"sheet.openAccount(sheet.model.activeAccountId, false);"_s;
    addProfile(registry, u"settings-profile-account"_s, u"Account page of the cloud account"_s, false,
               {1, true, openAda});
    addProfile(registry, u"settings-profile-account-dark"_s, u"Account page of the cloud account, dark"_s,
               true, {1, true, openAda});
    // The cloud user is stored without a cached record, which is the only difference from the
    // plain account page.
    addProfile(registry, u"settings-profile-account-nouser"_s, u"Account page without a cached user"_s, false,
               {1, false, openAda});
    addProfile(registry, u"settings-profile-account-delete"_s, u"Account page with the delete confirmation"_s,
               false, {1, true, u"sheet.openAccount(sheet.model.activeAccountId, true);"_s});
    // Row 1 is the second account. The number 257 is the model role whose value is used as the
    // account id, so it has to follow any change in the model's role numbers.
    addProfile(
        registry, u"settings-profile-github"_s, u"GitHub account with missing permissions"_s, false,
        {2, true,
         u"sheet.openAccount(sheet.model.accounts.data(sheet.model.accounts.index(1, 0), 257), false);"_s});
    addProfile(registry, u"settings-profile-add"_s, u"Add account sheet"_s, false,
               {1, true, u"sheet.openAddAccount();"_s});
    // Points the form at a local port where no server is expected, so the connection fails quickly
    // and without the network.
    addProfile(
        registry, u"settings-profile-add-unreachable"_s, u"Add account sheet, server unreachable"_s, false,
        {1, true,
         u"sheet.openAddAccount(); "
         "const m = sheet.addServerModel; m.serverURL = \"http://127.0.0.1:1\"; m.connectToServer();"_s});
    // The page is looked up in a deferred call, after openAccount() has returned, and the check
    // covers the case that there is none yet. Only the draft changes and nothing is saved.
    addProfile(
        registry, u"settings-profile-handle-dirty"_s, u"Account page with an edited handle"_s, false,
        {1, true,
         openAda +
             u" Qt.callLater(() => { const p = sheet.currentPage(); if (p) p.handleDraft = \"ada.l\"; });"_s});

    // The self-hosted GitHub account's page (the second row), with its server answering as set.
    const QString openGrace =
        u"sheet.openAccount(sheet.model.accounts.data(sheet.model.accounts.index(1, 0), 257), false);"_s;
    // Types and saves in one deferred call, so the request is on its way soon after the page
    // opens. It is appended to openGrace, because the self-hosted server is the one whose answers
    // are changed.
    const QString typeHandle = u" Qt.callLater(() => { const p = sheet.currentPage(); if (p) { "
                               "p.handleDraft = \"hopper\"; p.saveHandle(); } });"_s;
    // The held PATCH keeps the page in its saving state.
    addProfile(registry, u"settings-profile-handle-saving"_s, u"Account page while the handle saves"_s, false,
               {2, true, openGrace + typeHandle,
                [](ProfileStage& s) { holdBack(s.selfHosted, "PATCH", u"/auth/me"_s); }});
    // The refused name must be the one typeHandle enters, or the save would go through.
    addProfile(
        registry, u"settings-profile-handle-error"_s, u"Account page with a refused handle"_s, false,
        {2, true, openGrace + typeHandle, [](ProfileStage& s) { s.selfRoutes.refuseHandle(u"hopper"_s); }});
    // The only screen with a translation store. It is made in setup, so start() still finds it and
    // passes it on.
    addProfile(registry, u"settings-profile-language"_s,
               u"A reading language picked, with per-card choices to reset"_s, false,
               {1, true, openAda, [](ProfileStage& s) {
                    // The offered languages are written before the store is built over the same
                    // settings.
                    s.app.setText(QString(widgets::web::TranslationStore::offeredKey),
                                  u"[\"fr\", \"de\", \"ja\"]"_s);
                    s.translation = std::make_unique<widgets::web::TranslationStore>(s.app);
                    s.translation->setDefaultLanguage(u"fr"_s);
                    // One card gets a language other than the default "fr", and the next call
                    // passes no language for a second card, so there are choices to reset.
                    s.translation->setOverride(u"de"_s, u"cell-1"_s);
                    s.translation->setOverride(std::nullopt, u"cell-2"_s);
                }});
    // Copying waits for the later script, when the page is laid out, and the button is then
    // scrolled into view so its changed label is in the picture.
    addProfile(
        registry, u"settings-profile-key-copied"_s, u"The API key just copied"_s, false,
        {1, true, openAda, {}, u"sheet.currentPage().copyAPIKey(); scrollTo(\"profile.copyAPIKey\");"_s});
    // The request is held, so the line that says the permissions are being checked is still there
    // when the later script scrolls to it.
    addProfile(registry, u"settings-profile-github-loading"_s, u"GitHub permissions while they load"_s, false,
               {2, true, openGrace,
                [](ProfileStage& s) { holdBack(s.selfHosted, "GET", u"/auth/permissions"_s); },
                u"scrollTo(\"profile.permissionsChecking\");"_s});
    addProfile(
        registry, u"settings-profile-github-failed"_s, u"GitHub permissions that could not load"_s, false,
        {2, true, openGrace,
         [](ProfileStage& s) {
             // Replaces the permissions set by addProfile() with an error body and the status 502,
             // so the page shows the failure in place of the list.
             s.selfRoutes.setPermissions(boost::json::object{{"error", "GitHub is not answering"}}, 502);
         },
         u"scrollTo(\"profile.permissionError\");"_s});
    // Asks for the deletion and confirms it in one step. The server answers 409, so the account
    // stays and the page has a refusal to show next to the button.
    addProfile(registry, u"settings-profile-delete-error"_s, u"A refused deletion"_s, false,
               {2, true,
                openGrace + u" Qt.callLater(() => { const p = sheet.currentPage(); p.requestDelete(); "
                            "p.confirmDelete(); });"_s,
                [](ProfileStage& s) { s.selfRoutes.setDeleteStatus(409); },
                u"scrollTo(\"delete-account-button\");"_s});
    // Fills in the self-hosted server's address and connects. The mark is replaced in
    // addProfile(), once the server's port is known.
    const QString connectSelf = u"sheet.openAddAccount(); const m = sheet.addServerModel; "
                                "m.serverURL = \"%SELF%\"; m.connectToServer();"_s;
    // The server check is held back, so the sheet stays on the form while it waits.
    addProfile(
        registry, u"settings-profile-add-checking"_s, u"Add account sheet while the server is checked"_s,
        false,
        {1, true, connectSelf, [](ProfileStage& s) { holdBack(s.selfHosted, "GET", u"/api/config"_s); }});
    // A proper answer to the server check, with GitHub, e-mail and password sign-in offered and
    // the rest turned off. With it the sheet goes on to the sign-in without a warning.
    auto config = [](ProfileStage& s) {
        s.selfHosted.respond("GET", u"/api/config"_s,
                             Response::json(boost::json::object{{"googleSignIn", false},
                                                                {"lineSignIn", false},
                                                                {"tarvikSignIn", false},
                                                                {"appleSignIn", false},
                                                                {"microsoftSignIn", false},
                                                                {"githubSignIn", true},
                                                                {"emailSignIn", true},
                                                                {"passwordSignIn", true}}));
    };
    addProfile(registry, u"settings-profile-add-signin"_s,
               u"Add account sheet signing in to a checked server"_s, false, {1, true, connectSelf, config});
    addProfile(registry, u"settings-profile-add-signin-dark"_s,
               u"Add account sheet signing in to a checked server, dark"_s, true,
               {1, true, connectSelf, config});
    // No setup here, so the self-hosted server has no answer for the configuration request. That
    // is what makes the sheet show its warning above the sign-in.
    addProfile(registry, u"settings-profile-add-warning"_s,
               u"Add account sheet signing in to a server that may not be Tarvik"_s, false,
               {1, true, connectSelf});
}

} // namespace tarvik::testing
