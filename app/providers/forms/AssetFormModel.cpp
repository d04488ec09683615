/*
 * Drives the form that creates or edits a provider's item or account. The field values live in one
 * map, and the rows, the validity and the request are worked out from it on demand. begin() sets
 * up a showing, edits go through setText() and notify(), and submits, uploads and audience loads
 * run as coroutines. Those coroutines keep the m_showing they started with and compare it after
 * their awaits, so an old answer does not fill in a closed or reopened form. succeed() and
 * cancel() close the form and move that count on.
 */
#include "AssetFormModel.h"

#include "providers/connections/ProviderRecord.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/ProviderItemCalls.h"
#include "api/content/WorldAssetCalls.h"
#include "model/async/Launch.h"
#include "model/async/Worker.h"
#include "services/upload/JPEGResizing.h"
#include "services/upload/UploadError.h"
#include "services/upload/UploadService.h"
#include "store/DataStore.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <boost/json.hpp>

namespace tarvik::providers {

using forms::Kind;

namespace {

// The asset type that is saved through the organization asset calls and may carry an audience;
// other types go through the provider item calls.
const QString kAccountType = QStringLiteral("account");

// QML's undefined and null both become no value, while an empty string stays a value of its own.
std::optional<QString> optionalText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

// What the form shows for a failed call: a server error's own text, else the description.
QString formErrorText(const std::exception& error) {
    if (const auto* apiError = dynamic_cast<const api::APIError*>(&error);
        apiError && apiError->kind() == api::APIError::Kind::serverError)
        return apiError->message();
    return api::describeError(error);
}

// A missing key and a value that is not a string give the same result, no text. The size is passed
// along, so the text need not end in a null character.
std::optional<QString> jsonText(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromUtf8(v->as_string().data(), static_cast<qsizetype>(v->as_string().size()));
}

// Scans the enum's text table for the first matching entry; a kind without one is drawn as a plain
// text field.
QString kindName(Kind k) {
    for (const auto& entry : model::EnumTraits<Kind>::table)
        if (entry.value == k)
            return QString::fromLatin1(entry.text);
    return QStringLiteral("text");
}

} // namespace

AssetFormModel::AssetFormModel(QObject* parent)
    : AssetFormModel(std::nullopt, parent) {}

AssetFormModel::AssetFormModel(std::optional<ProviderSheetServices> services, QObject* parent)
    : ProviderSheetModel(std::move(services), parent) {
    // ProviderSheets is shared, so each living form hears of every link that completes;
    // onProviderLinked() decides whether this one is concerned.
    connect(&ProviderSheets::instance(), &ProviderSheets::providerLinked, this,
            &AssetFormModel::onProviderLinked);
}

forms::Fields AssetFormModel::formFields() const {
    return forms::formFields(m_in.assetType, m_in.mode);
}

// The common way to announce a changed value. The revision goes up before fieldsChanged, so a
// handler reads the new number. The ID list is compared with the last one and signalled only when
// it differs: typing in a field leaves the list alone, while a value that shows or hides another
// field updates it.
void AssetFormModel::notify() {
    Q_EMIT stateChanged();
    ++m_revision;
    Q_EMIT fieldsChanged();
    if (const QStringList ids = fieldIds(); ids != m_fieldIds) {
        m_fieldIds = ids;
        m_fieldList->follow(ids);
        Q_EMIT fieldIdsChanged();
    }
}

// Visibility depends on the current values, so the result can change after any edit.
QStringList AssetFormModel::fieldIds() const {
    QStringList ids;
    for (const auto& f : forms::visibleFields(formFields(), m_values, m_in.mode))
        ids << f.id;
    return ids;
}

// Builds all the rows and searches them, so its cost grows with the form; an ID that is unknown or
// hidden gives an empty map.
QVariantMap AssetFormModel::field(const QString& fieldId) const {
    for (const auto& row : fields())
        if (row.toMap().value(QStringLiteral("id")).toString() == fieldId)
            return row.toMap();
    return {};
}

// Resets everything a previous showing left behind. m_in has to be set first, because formFields()
// reads the asset type and mode from it to choose what prefill() works on.
void AssetFormModel::begin(AssetFormInputs inputs) {
    m_in = std::move(inputs);
    const auto& s = services();
    const QString host = s && s->hostName ? s->hostName() : QString();
    m_values = forms::prefill(formFields(), m_in.mode, m_in.provider.id, host);
    m_isLoading = false;
    m_error.reset();
    m_isAuthenticating = false;
    m_progress.clear();
    m_uploadOf.clear();
    m_activeFileFieldId.reset();
    m_audience.clear();
    m_loadedAudience.reset();
    m_open = true;
    // The new count makes coroutines of the previous showing stale, and it is taken before the
    // signals so that the audience load below belongs to this showing.
    const std::uint64_t showing = ++m_showing;
    Q_EMIT inputsChanged();
    notify();
    // Only an existing account has a stored audience to fetch; a new one starts without.
    if (showsAudience() && isEdit())
        model::launch(this, loadAccountAudience(showing), QStringLiteral("account audience"));
}

// The QML way into begin(). An unreadable provider or asset type leaves the form as it was.
// `values` counts only together with an `itemId`, which turns the default mode into an edit of
// that item, and each value is taken as text.
void AssetFormModel::openFor(const QVariant& provider, const QVariant& assetType, const QString& orgId,
                             const QVariant& sceneId, const QVariant& accountId, const QVariant& parentId,
                             const QVariant& itemId, const QVariantMap& values) {
    auto p = providerFromVariant(provider);
    auto t = assetTypeFromVariant(assetType);
    if (!p || !t)
        return;
    AssetFormInputs in{std::move(*p),           std::move(*t),          orgId, optionalText(sceneId),
                       optionalText(accountId), optionalText(parentId), {}};
    if (const auto id = optionalText(itemId)) {
        forms::Values current;
        for (auto it = values.begin(); it != values.end(); ++it)
            current[it.key()] = it.value().toString();
        in.mode = forms::AssetFormMode::edit(*id, std::move(current));
    }
    begin(std::move(in));
}

QString AssetFormModel::formTitle() const {
    return forms::formTitle(m_in.assetType, m_in.mode);
}

QVariant AssetFormModel::providerLogoUrl() const {
    return m_in.provider.logoUrl ? QVariant(*m_in.provider.logoUrl) : QVariant();
}

// Display fields decide the header when the form has any: a header gives a text row, an icon a
// symbol row in its own color or else the provider's, and another kind the badge. Without display
// fields the header is the badge followed by a title and subtitle.
QVariantList AssetFormModel::headerRows() const {
    QVariantList rows;
    const auto display = forms::displayFields(formFields());
    auto text = [](const QString& title, const std::optional<QString>& subtitle) {
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("text")},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("subtitle"), subtitle.value_or(QString())}};
    };
    const QVariantMap badge{{QStringLiteral("kind"), QStringLiteral("badge")}};
    if (display.empty()) {
        rows << badge;
        rows << text(forms::headerTitle(m_in.provider, m_in.assetType, m_in.mode),
                     forms::headerSubtitle(m_in.provider, m_in.assetType, m_in.mode,
                                           forms::hasOAuthField(formFields())));
        return rows;
    }
    for (const auto& f : display) {
        switch (f.type.kind) {
        case Kind::header:
            rows << text(f.type.title.value_or(QString()), f.type.subtitle);
            break;
        case Kind::icon:
            rows << QVariantMap{{QStringLiteral("kind"), QStringLiteral("icon")},
                                {QStringLiteral("symbol"), f.type.symbol.value_or(QString())},
                                {QStringLiteral("color"), f.type.color.value_or(m_in.provider.color)}};
            break;
        default:
            rows << badge;
            break;
        }
    }
    return rows;
}

// Only an organization with exactly one member hides the choice. No store or an empty member list
// counts as 0, which is not 1, so the choice is shown while the members are not known.
bool AssetFormModel::showsAudience() const {
    if (m_in.assetType.id != kAccountType)
        return false;
    const auto& s = services();
    const std::size_t members = s && s->store ? s->store->members(m_in.orgId).size() : 0;
    return members != 1;
}

// runSubmit() and startOAuth() send this value and not m_audience, which stays empty until the
// user picks one.
QString AssetFormModel::effectiveAudience() const {
    return forms::effectiveAudience(m_audience, m_loadedAudience, m_in.provider);
}

bool AssetFormModel::hasOAuthSection() const {
    return forms::hasOAuthField(formFields());
}

QString AssetFormModel::oauthHeader() const {
    return isEdit() ? QStringLiteral("Account") : QString();
}

QString AssetFormModel::oauthFooter() const {
    if (isEdit())
        return QStringLiteral("Reconnect if your account session has expired.");
    return QStringLiteral("Sign in with your ") + m_in.provider.name +
           QStringLiteral(" account to access your data.");
}

// The email wins over the name, and an empty one is passed over: an empty email with the name
// "Studio" gives "Studio".
QString AssetFormModel::connectedLine() const {
    if (!isEdit())
        return {};
    for (const char* key : {"email", "name"}) {
        const auto found = m_values.find(QString::fromLatin1(key));
        if (found != m_values.end() && !found->second.isEmpty())
            return found->second;
    }
    return {};
}

QString AssetFormModel::signInText() const {
    if (m_isAuthenticating)
        return QStringLiteral("Authenticating...");
    if (isEdit())
        return QStringLiteral("Reconnect ") + m_in.provider.name;
    return QStringLiteral("Connect ") + m_in.provider.name + QStringLiteral(" Account");
}

QString AssetFormModel::signInSymbol() const {
    if (m_isAuthenticating)
        return {};
    return isEdit() ? QStringLiteral("arrow.triangle.2.circlepath") : QStringLiteral("link");
}

// The address is parsed strictly and must be a web address, so a malformed one hides the button
// instead of offering a link that cannot open.
bool AssetFormModel::showsDashboard() const {
    if (isEdit() || !m_in.provider.dashboardUrl)
        return false;
    return isWebAddress(QUrl(*m_in.provider.dashboardUrl, QUrl::StrictMode));
}

QString AssetFormModel::dashboardText() const {
    return QStringLiteral("Open ") + m_in.provider.name + QStringLiteral(" Dashboard");
}

// Turns each visible field into a flat map for QML, joining its definition with its current value
// and upload state. Each call builds the rows anew, so they hold no state of their own.
QVariantList AssetFormModel::fields() const {
    QVariantList out;
    for (const auto& f : forms::visibleFields(formFields(), m_values, m_in.mode)) {
        const auto found = m_values.find(f.id);
        const QString value = found == m_values.end() ? QString() : found->second;
        const Kind k = f.type.kind;
        const bool hasPlaceholder = f.type.placeholder.has_value();
        // Only these typed kinds get a separate label line, and only when a placeholder takes up
        // the place inside the input.
        const bool labelLine =
            hasPlaceholder && (k == Kind::text || k == Kind::secret || k == Kind::url || k == Kind::code);
        QString prompt = f.type.placeholder.value_or(QString());
        // A stored secret is not shown when editing, so the prompt explains what an empty field
        // means; a placeholder of the field's own takes precedence.
        if (k == Kind::secret && isEdit() && !hasPlaceholder)
            prompt = QStringLiteral("Leave blank to keep current");
        QVariantList options;
        for (const auto& o : f.type.options)
            options << QVariantMap{{QStringLiteral("value"), o.value}, {QStringLiteral("label"), o.label}};
        // An entry in m_progress is what marks a field as uploading, even at 0.0, so it must be
        // erased when the upload ends and not merely set to 1.0.
        const auto progress = m_progress.find(f.id);
        out << QVariantMap{
            {QStringLiteral("id"), f.id},
            {QStringLiteral("kind"), kindName(k)},
            {QStringLiteral("label"), f.label},
            {QStringLiteral("labelLine"), labelLine},
            {QStringLiteral("prompt"), prompt},
            {QStringLiteral("description"), f.description.value_or(QString())},
            {QStringLiteral("options"), options},
            {QStringLiteral("provider"), f.type.provider.value_or(QString())},
            {QStringLiteral("assetType"), f.type.assetType.value_or(QString())},
            {QStringLiteral("accept"), f.type.accept.value_or(QString())},
            {QStringLiteral("offersMedia"), forms::offersMedia(f.type.accept)},
            {QStringLiteral("value"), value},
            {QStringLiteral("checked"), value == QLatin1String("true")},
            {QStringLiteral("uploading"), progress != m_progress.end()},
            {QStringLiteral("progress"), progress != m_progress.end() ? progress->second : 0.0},
            {QStringLiteral("percent"),
             forms::percentText(progress != m_progress.end() ? progress->second : 0.0)},
            {QStringLiteral("fileIcon"), forms::fileIcon(value)},
            {QStringLiteral("fileName"), forms::fileName(value)},
        };
    }
    return out;
}

// A new item that signs in through the browser has no confirm button, as onProviderLinked()
// completes it. Editing the same item does have one, since its other fields can be saved without
// reconnecting.
bool AssetFormModel::hasConfirm() const {
    return !(hasOAuthSection() && !isEdit());
}

bool AssetFormModel::isValid() const {
    return forms::isValid(formFields(), m_values, m_in.mode);
}

// The open check matters after closing, when the values are cleared but a form without required
// fields could still count as valid.
bool AssetFormModel::canConfirm() const {
    return m_open && hasConfirm() && !m_isLoading && isValid();
}

// The single path for edits, also used by checkboxes and file fields. An unchanged text returns
// early, so a control that writes back the value it was just given does not set off another round
// of signals.
void AssetFormModel::setText(const QString& fieldId, const QString& text) {
    auto& slot = m_values[fieldId];
    if (slot == text && m_values.count(fieldId))
        return;
    slot = text;
    notify();
}

// Stored as the words "true" and "false"; fields() counts a box as checked only when the value is
// exactly "true".
void AssetFormModel::setChecked(const QString& fieldId, bool on) {
    setText(fieldId, on ? QStringLiteral("true") : QStringLiteral("false"));
}

void AssetFormModel::selectAudience(const QString& audience) {
    if (m_audience == audience)
        return;
    m_audience = audience;
    Q_EMIT stateChanged();
}

// The guard lets one showing finish only once. finished goes out last, when the form is already
// closed and cleared, so a handler may call begin() at once without its new values being wiped
// here.
void AssetFormModel::succeed() {
    if (!m_open)
        return;
    m_open = false;
    ++m_showing;
    m_values.clear(); // typed secrets leave with the sheet
    notify();
    Q_EMIT finished(true);
}

// Raising the count does not stop a submit under way: if that save still succeeds, runSubmit()
// sends finished(true) after the finished(false) sent here.
void AssetFormModel::cancel() {
    if (!m_open)
        return;
    m_open = false;
    ++m_showing;
    m_values.clear();
    notify();
    Q_EMIT finished(false);
}

void AssetFormModel::onProviderLinked() {
    // Only a form waiting for its own sign-in closes; a form being filled in stays as it is.
    if (!m_open || !m_isAuthenticating)
        return;
    m_isAuthenticating = false;
    succeed();
}

void AssetFormModel::submit() {
    if (!canConfirm())
        return;
    // Set before the launch, so canConfirm() is false for a second press while the call runs.
    m_isLoading = true;
    m_error.reset();
    Q_EMIT stateChanged();
    model::launch(this, runSubmit(m_showing), QStringLiteral("item form"));
}

// Saves the form by one of three routes: a provider item, a new account or an existing account.
// All that the request needs is copied before the first await, because begin() may replace m_in
// and m_values while the call is suspended.
QCoro::Task<void> AssetFormModel::runSubmit(std::uint64_t showing) {
    const auto& s = services();
    QPointer<AssetFormModel> self(this);
    const AssetFormInputs in = m_in;
    const forms::Fields fields = formFields();
    boost::json::object values = forms::gather(fields, m_values);
    const std::optional<QString> displayName = forms::takeDisplayName(values);
    // The device provider describes this computer, so its facts are added to what the user typed.
    // A callback that is not set gives an empty text rather than leaving the key out.
    if (in.provider.id == QLatin1String(forms::kDeviceProvider) && s) {
        values["hostname"] = (s->hostName ? s->hostName() : QString()).toStdString();
        values["osVersion"] = (s->osVersion ? s->osVersion() : QString()).toStdString();
        values["chip"] = (s->chip ? s->chip() : QString()).toStdString();
    }
    const QString audience = effectiveAudience();
    const std::optional<QString> loaded = m_loadedAudience;
    std::optional<QString> failure;
    try {
        // Missing services are thrown as an error, so they take the same way to the form's error
        // line as a failed call.
        if (!s || !s->api)
            throw api::APIError::invalidURL();
        api::APIService& client = *s->api;
        if (in.assetType.id != kAccountType) {
            // The separate display name comes first; without one, the form's own "name" value is
            // used if it has one.
            const std::optional<QString> name = displayName ? displayName : jsonText(values, "name");
            const api::ProviderItemPlace place{in.orgId, in.sceneId, in.contextAccountId, in.contextParentId};
            if (in.mode.isEdit)
                co_await api::editProviderItem(client, in.provider.id, in.assetType.id, place, in.mode.itemId,
                                               values, name);
            else
                co_await api::createProviderItem(client, in.provider.id, in.assetType.id, place, values,
                                                 name);
        } else if (!in.mode.isEdit) {
            // The key is sent as empty text when the form has none, whereas a missing base or
            // connection address is sent as no value.
            co_await api::createOrgAsset(client, in.orgId, in.provider.id,
                                         jsonText(values, "api_key").value_or(QString()),
                                         jsonText(values, "base_url"), jsonText(values, "connection_url"),
                                         displayName, values, audience);
        } else {
            co_await api::updateOrgAssetFields(client, in.orgId, in.mode.itemId, values, displayName);
            // The audience takes a second call, made only when the stored one is known and
            // differs: loaded "shared" and chosen "mine" sends it, "shared" and "shared" does not.
            // `loaded` is the value at submit time, so a load that ends later has no say.
            if (loaded && *loaded != audience)
                co_await api::updateOrgAsset(client, in.orgId, in.mode.itemId, audience);
        }
    } catch (const std::exception& error) {
        failure = formErrorText(error);
    }
    // This has to come before any use of a member, as the form may have been destroyed during the
    // call.
    if (!self)
        co_return;
    if (showing != m_showing) {
        // The sheet was closed while the call ran: a save that went through still tells the opener.
        if (!failure)
            Q_EMIT finished(true);
        co_return;
    }
    // Reached only while the same showing is open. A failure keeps the typed values, so the user
    // can correct them and submit again.
    m_isLoading = false;
    if (failure) {
        m_error = failure;
        Q_EMIT stateChanged();
        co_return;
    }
    succeed();
}

// Finds the edited account among the organization's accounts of this provider and derives its
// audience from its layer. If the account is not in the answer, m_loadedAudience stays unset, just
// as after a failed call.
QCoro::Task<void> AssetFormModel::loadAccountAudience(std::uint64_t showing) {
    const auto& s = services();
    if (!s || !s->api || m_loadedAudience)
        co_return;
    QPointer<AssetFormModel> self(this);
    const QString itemId = m_in.mode.itemId;
    std::vector<api::ServerAsset> assets;
    try {
        assets =
            co_await api::fetchOrgAssets(*s->api, m_in.orgId, m_in.provider.id + QStringLiteral("/account"));
    } catch (const std::exception&) {
        co_return; // the picker shows the fallback; no audience change is sent
    }
    if (!self || showing != m_showing)
        co_return;
    for (const auto& asset : assets) {
        if (asset.id != itemId)
            continue;
        // The layer's slug tells the two apart: "private-x1" gives "mine", while "team" or no slug
        // at all gives "shared".
        m_loadedAudience = asset.layerSlug && asset.layerSlug->startsWith(QStringLiteral("private-"))
                               ? QStringLiteral("mine")
                               : QStringLiteral("shared");
        Q_EMIT stateChanged();
        break;
    }
}

// One sign-in at a time: the flag tested here is the one startProviderSignIn() raises through its
// reference.
void AssetFormModel::startOAuth() {
    if (m_isAuthenticating || !m_open)
        return;
    const auto fields = formFields();
    const auto* oauth = forms::firstOAuthField(fields);
    if (!oauth)
        return;
    // The audience goes along only for accounts; for other asset types the address is built
    // without one.
    const std::optional<QString> audience =
        m_in.assetType.id == kAccountType ? std::optional(effectiveAudience()) : std::nullopt;
    const auto& s = services();
    // The sheet part holds references to this object's fields and lambdas that use `this`, which
    // is why `this` is also passed as the owner. A field that names its own provider signs in
    // there instead of at the form's provider.
    startProviderSignIn(
        this, s ? s->api : nullptr,
        {oauth->type.provider.value_or(m_in.provider.id), m_in.orgId, oauth->type.service, audience, {}},
        {m_isAuthenticating, m_error, m_showing, [this](const QUrl& url) { openURL(url); },
         [this] { Q_EMIT stateChanged(); }});
}

// The repeated check also guards the dereference below, since showsDashboard() is false when there
// is no address.
void AssetFormModel::openDashboard() {
    if (!showsDashboard())
        return;
    openURL(QUrl(*m_in.provider.dashboardUrl, QUrl::StrictMode));
}

// Remembers the field because the file picker's answer, fileChosen(), brings only the file.
// mediaChosen() gets the field ID back and does not need this.
void AssetFormModel::pickFile(const QString& fieldId) {
    m_activeFileFieldId = fieldId;
    Q_EMIT filePickRequested(fieldId);
}

// Ignored unless pickFile() named a field in this showing; begin() forgets the last one. Files
// that are not local are ignored too, as the upload reads from a path on disk.
void AssetFormModel::fileChosen(const QUrl& file) {
    if (!m_activeFileFieldId || !file.isLocalFile())
        return;
    const QString path = file.toLocalFile();
    const QString name = QFileInfo(path).fileName();
    model::launch(this, uploadFile(path, name, forms::mimeType(name), *m_activeFileFieldId),
                  QStringLiteral("form upload"));
}

// An unknown field ID leaves `accept` unset, and the request still goes out with the filters for
// that case.
void AssetFormModel::pickMedia(const QString& fieldId) {
    const auto fields = formFields();
    std::optional<QString> accept;
    for (const auto& f : fields)
        if (f.id == fieldId)
            accept = f.type.accept;
    QStringList filters;
    for (const auto& filter : forms::mediaNameFilters(accept))
        filters << filter;
    Q_EMIT mediaPickRequested(fieldId, filters);
}

void AssetFormModel::mediaChosen(const QString& fieldId, const QUrl& file) {
    if (!file.isLocalFile())
        return;
    model::launch(this, prepareMedia(fieldId, file.toLocalFile()), QStringLiteral("form media upload"));
}

void AssetFormModel::clearFile(const QString& fieldId) {
    setText(fieldId, QString());
}

void AssetFormModel::setFileURL(const QString& fieldId, const QString& text) {
    setText(fieldId, text);
}

void AssetFormModel::setProgress(const QString& fieldId, std::uint64_t upload, double fraction) {
    // A report of an upload that ended, or that a newer one of the field replaced, is dropped.
    const auto current = m_uploadOf.find(fieldId);
    if (current == m_uploadOf.end() || current->second != upload)
        return;
    // Only the rows change here, so stateChanged is not sent for each step of progress.
    m_progress[fieldId] = fraction;
    ++m_revision;
    Q_EMIT fieldsChanged();
}

// Only the upload that currently holds the field may clear its bar. If upload 5 has replaced
// upload 4, the end of 4 finds 5 registered and leaves the bar to it.
void AssetFormModel::endUpload(const QString& fieldId, std::uint64_t upload) {
    const auto current = m_uploadOf.find(fieldId);
    if (current == m_uploadOf.end() || current->second != upload)
        return;
    m_uploadOf.erase(current);
    m_progress.erase(fieldId);
    ++m_revision;
    Q_EMIT fieldsChanged();
}

QCoro::Task<void> AssetFormModel::uploadBytes(QByteArray bytes, QString fileName, QString contentType,
                                              QString fieldId) {
    co_await runUpload(std::move(fieldId), std::move(fileName), std::move(contentType), std::move(bytes),
                       std::nullopt, QString());
}

QCoro::Task<void> AssetFormModel::uploadFile(QString path, QString fileName, QString contentType,
                                             QString fieldId) {
    co_await runUpload(std::move(fieldId), std::move(fileName), std::move(contentType), std::nullopt,
                       std::move(path), QString());
}

// The shared path of all uploads: hash the content, ask for a slot, send the content if needed,
// then store the address as the field's value. Either `bytes` or `path` must be set, as the path
// is dereferenced when there are no bytes. `cleanup` names a file to delete afterwards; empty
// means none.
QCoro::Task<void> AssetFormModel::runUpload(QString fieldId, QString fileName, QString contentType,
                                            std::optional<QByteArray> bytes, std::optional<QString> path,
                                            QString cleanup) {
    const auto& s = services();
    QPointer<AssetFormModel> self(this);
    const std::uint64_t showing = m_showing;
    // begin() clears the upload maps but not this counter, so an upload left over from an earlier
    // showing cannot match one of the new showing.
    const std::uint64_t upload = ++m_nextUpload;
    // Registered before the first await, so the row shows its progress bar from the start, during
    // the hashing too.
    m_uploadOf[fieldId] = upload;
    m_progress[fieldId] = 0.0;
    ++m_revision;
    Q_EMIT fieldsChanged();
    auto removeCleanup = [cleanup] {
        if (!cleanup.isEmpty())
            QFile::remove(cleanup);
    };
    std::optional<QString> fileUrl;
    std::optional<QString> failure;
    try {
        if (!s || !s->api || !s->uploads)
            throw services::UploadError::noAuthToken();
        // Checked before the hashing, so a signed-out user gets the error without waiting for a
        // large file to be read.
        const std::optional<QString> token = s->api->environment().currentToken();
        if (!token)
            throw services::UploadError::noAuthToken();
        services::UploadService& uploads = *s->uploads;
        std::optional<QString> hash;
        qint64 size = 0;
        if (bytes) {
            // The closure holds its own copy of the data, because it runs on a worker apart from
            // this coroutine.
            auto digest = [data = *bytes] { return services::sha256Hex(data); };
            hash = co_await model::onWorker(nullptr, std::move(digest));
            size = bytes->size();
        } else {
            auto digest = [file = *path] { return services::sha256HexOfFile(file); };
            hash = co_await model::onWorker(nullptr, std::move(digest));
            size = QFileInfo(*path).size();
        }
        // A file that cannot be read changes nothing and says nothing.
        if (hash) {
            const services::UploadService::PresignResponse slot = co_await uploads.presign(
                fileName, contentType, *hash, size, std::nullopt, std::nullopt, *token);
            // Reports can arrive after the form is gone, hence the guarded pointer; the upload
            // number lets setProgress() drop those that are out of date.
            auto report = [self, fieldId, upload](double fraction) {
                if (self)
                    self->setProgress(fieldId, upload, fraction);
            };
            // Content that is already stored, or a slot without an upload address, needs no
            // transfer: the bar jumps to 1.0 and the slot's file address is used as it is.
            if (!slot.exists && slot.uploadUrl) {
                if (bytes)
                    co_await uploads.upload(*slot.uploadUrl, *bytes, contentType, report);
                else
                    co_await uploads.uploadFile(*slot.uploadUrl, *path, contentType, report);
            } else {
                report(1.0);
            }
            fileUrl = slot.fileUrl;
        }
    } catch (const std::exception& error) {
        failure = QStringLiteral("Upload failed: ") + api::describeError(error);
    }
    // Runs ahead of the checks below, so the file is removed after success and failure alike, and
    // also when the form is gone.
    removeCleanup();
    if (!self)
        co_return;
    // A form closed (or opened afresh) since keeps none of it.
    if (showing == m_showing && fileUrl) {
        m_values[fieldId] = *fileUrl;
        notify();
    }
    if (showing == m_showing && failure) {
        m_error = failure;
        Q_EMIT stateChanged();
    }
    // Called after the new value is set, so the row does not briefly show the old value without
    // its progress bar.
    endUpload(fieldId, upload);
}

// Splits picked media in two: a video is uploaded straight from its path, while a picture is read
// and converted in memory first.
QCoro::Task<void> AssetFormModel::prepareMedia(QString fieldId, QString path) {
    const QString type = forms::mimeType(path);
    // The suffix tests catch containers whose type does not start with "video/"; lowering the case
    // lets "clip.MKV" match as well.
    if (type.startsWith(QStringLiteral("video/")) ||
        QFileInfo(path).suffix().toLower() == QLatin1String("webm") ||
        QFileInfo(path).suffix().toLower() == QLatin1String("mkv") ||
        QFileInfo(path).suffix().toLower() == QLatin1String("avi")) {
        co_await runUpload(fieldId, QStringLiteral("Video.mp4"), QStringLiteral("video/mp4"), std::nullopt,
                           path, QString());
        co_return;
    }
    // A picture goes up as a JPEG at most 1000 pixels wide, or as it is when it cannot be converted.
    auto convert = [path]() -> std::optional<QByteArray> {
        // This runs on a worker, so it works only on its own copy of the path and touches no
        // member of the form.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray data = file.readAll();
        if (data.isEmpty())
            return std::nullopt;
        return services::jpegDataResized(data, 1000, 0.7).value_or(data);
    };
    const std::optional<QByteArray> jpeg = co_await model::onWorker(nullptr, std::move(convert));
    if (!jpeg)
        co_return; // nothing could be loaded: nothing changes, nothing is shown
    co_await runUpload(fieldId, QStringLiteral("Image.jpg"), QStringLiteral("image/jpeg"), *jpeg,
                       std::nullopt, QString());
}

} // namespace tarvik::providers
