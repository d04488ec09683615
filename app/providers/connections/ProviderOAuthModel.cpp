/*
 * Drives the OAuth sheet from opening to sign-in, numbering each showing with m_showing. begin
 * resets the state, takes a new number and launches loadPermissions, which ticks the default sets
 * and later adds what existing accounts hold. The ticks go through the permission rules to give
 * the rows, the effect of a tap and the access value that connectAccount passes on. Closing the
 * sheet, by dismiss or by a linked provider, raises the number again, so a late answer no longer
 * matches.
 */
#include "ProviderOAuthModel.h"

#include "ProviderRecord.h"
#include "ProviderSignIn.h"

#include "api/APIService.h"
#include "api/content/ProviderCalls.h"
#include "api/content/ProviderItemCalls.h"
#include "model/async/Launch.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QStringList>
#include <QUrlQuery>

namespace tarvik::providers {

ProviderOAuthModel::ProviderOAuthModel(QObject* parent)
    : ProviderOAuthModel(std::nullopt, parent) {}

ProviderOAuthModel::ProviderOAuthModel(std::optional<ProviderSheetServices> services, QObject* parent)
    : ProviderSheetModel(std::move(services), parent) {
    // The connection lasts as long as the model, not one showing, so onProviderLinked must check
    // for itself whether the sheet is waiting.
    connect(&ProviderSheets::instance(), &ProviderSheets::providerLinked, this,
            &ProviderOAuthModel::onProviderLinked);
}

void ProviderOAuthModel::begin(OAuthSheetInputs inputs) {
    m_inputs = std::move(inputs);
    m_isAuthenticating = false;
    m_error.reset();
    m_audience.clear();
    m_chosen.clear();
    m_accounts.clear();
    m_open = true;
    // The coroutine keeps this number by value and compares it with m_showing after its wait; a
    // begin or dismiss in between makes the two differ. It therefore has to be raised before the
    // launch.
    const std::uint64_t showing = ++m_showing;
    Q_EMIT inputsChanged();
    Q_EMIT stateChanged();
    model::launch(this, loadPermissions(showing), QStringLiteral("provider permissions"));
}

void ProviderOAuthModel::openFor(const QVariant& provider, const QString& orgId, const QVariant& service) {
    // A value that does not decode as a provider leaves the current showing as it was.
    const auto record = providerFromVariant(provider);
    if (!record)
        return;
    OAuthSheetInputs in;
    in.oauthProvider = record->oauthProvider.value_or(record->id);
    in.orgId = orgId;
    in.providerName = record->name;
    in.providerIcon = record->icon;
    in.providerColor = record->color;
    in.providerLogoUrl = record->logoUrl;
    // An undefined or null service from QML leaves the field unset instead of turning it into an
    // empty string.
    if (service.isValid() && !service.isNull())
        in.service = service.toString();
    in.defaultAudience = record->defaultAudience;
    // Without a store the team size stays unset and the audience choice is shown. Only a count of
    // exactly 1 hides it.
    if (const auto& s = services(); s && s->store)
        in.teamSize = static_cast<int>(s->store->members(orgId).size());
    in.providerId = record->id;
    in.permissions = record->permissions;
    begin(std::move(in));
}

QVariant ProviderOAuthModel::providerLogoUrl() const {
    return m_inputs.providerLogoUrl ? QVariant(*m_inputs.providerLogoUrl) : QVariant();
}

QString ProviderOAuthModel::permissionTitle() const {
    return m_inputs.permissions ? permissions::title(*m_inputs.permissions) : QString();
}

QString ProviderOAuthModel::accountsLine() const {
    return m_inputs.permissions ? permissions::accountsLine(*m_inputs.permissions, m_accounts) : QString();
}

QVariantList ProviderOAuthModel::rows() const {
    QVariantList out;
    if (!m_inputs.permissions)
        return out;
    for (const auto& set : m_inputs.permissions->sets) {
        const auto r = permissions::row(*m_inputs.permissions, m_chosen, set);
        if (!r)
            continue;
        out.push_back(QVariantMap{{QStringLiteral("id"), r->id},
                                  {QStringLiteral("label"), r->label},
                                  {QStringLiteral("ticked"), r->ticked},
                                  {QStringLiteral("mark"), r->mark},
                                  {QStringLiteral("accent"), r->accent},
                                  {QStringLiteral("comesWith"), r->comesWith},
                                  {QStringLiteral("needsAdmin"), r->needsAdmin},
                                  {QStringLiteral("approvalUrl"), r->approvalURL.value_or(QString())}});
    }
    return out;
}

QString ProviderOAuthModel::effectiveAudience() const {
    // An empty m_audience means the user has not picked yet, so the provider's default applies,
    // and "mine" when it has none.
    if (!m_audience.isEmpty())
        return m_audience;
    return m_inputs.defaultAudience.value_or(QStringLiteral("mine"));
}

bool ProviderOAuthModel::canConnect() const {
    if (m_isAuthenticating)
        return false;
    // Only a choosable offer needs a tick; with a fixed offer, or none at all, the user can
    // connect without one.
    if (m_inputs.permissions && m_inputs.permissions->choosable && m_chosen.empty())
        return false;
    return true;
}

std::optional<std::vector<QString>> ProviderOAuthModel::accessSetIds() const {
    return permissions::accessSetIds(m_inputs.permissions, m_chosen);
}

void ProviderOAuthModel::toggleSet(const QString& setId) {
    if (!m_inputs.permissions)
        return;
    auto next = permissions::toggled(*m_inputs.permissions, m_chosen, setId);
    // toggled hands back an equal set when it refuses the tap, so comparing the two avoids a
    // needless stateChanged.
    if (next == m_chosen)
        return;
    m_chosen = std::move(next);
    Q_EMIT stateChanged();
}

void ProviderOAuthModel::selectAudience(const QString& audience) {
    if (m_audience == audience)
        return;
    m_audience = audience;
    Q_EMIT stateChanged();
}

void ProviderOAuthModel::connectAccount() {
    if (!canConnect())
        return;
    std::optional<QString> access;
    // No ids and an empty list both leave `access` unset. Otherwise the ids are joined in the
    // order of the offer, for example "read,write".
    if (const auto ids = accessSetIds(); ids && !ids->empty())
        access = QStringList(ids->begin(), ids->end()).join(QLatin1Char(','));
    const auto& s = services();
    startProviderSignIn(
        this, s ? s->api : nullptr,
        {m_inputs.oauthProvider, m_inputs.orgId, m_inputs.service, effectiveAudience(), std::move(access)},
        {m_isAuthenticating, m_error, m_showing, [this](const QUrl& url) { openURL(url); },
         [this] { Q_EMIT stateChanged(); }});
}

void ProviderOAuthModel::copyText(const QString& text) {
    if (const auto& s = services(); s && s->copyText)
        s->copyText(text);
}

void ProviderOAuthModel::mailLink(const QString& link) {
    const QUrl approval(link, QUrl::StrictMode);
    const auto& s = services();
    if (!isWebAddress(approval) || !s || !s->openURL)
        return;
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    // QUrlQuery takes its values percent-encoded, so both texts are encoded first. A link
    // containing "%20" goes in as "%2520" and decodes back to what it was.
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("Please approve ") +
                                                                 m_inputs.providerName)));
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(link)));
    mail.setQuery(query);
    s->openURL(mail);
}

void ProviderOAuthModel::dismiss() {
    if (!m_open)
        return;
    // Cleared before the signal, so a handler that calls dismiss again finds the sheet closed and
    // `finished` is not emitted twice for one showing.
    m_open = false;
    ++m_showing; // a permissions answer still on its way is dropped
    Q_EMIT finished(false);
}

void ProviderOAuthModel::onProviderLinked() {
    // Only a sheet that sent the user to the browser is waiting for the link.
    if (!m_open || !m_isAuthenticating)
        return;
    m_open = false;
    // As in dismiss, this makes a permissions answer still under way fail its number check.
    ++m_showing;
    Q_EMIT finished(true);
}

QCoro::Task<void> ProviderOAuthModel::loadPermissions(std::uint64_t showing) {
    if (!m_inputs.permissions)
        co_return;
    // The defaults are ticked before the request goes out, so the list can be used during the wait
    // and stays as it is if the request fails.
    m_chosen = permissions::Chosen(m_inputs.permissions->defaultSets.begin(),
                                   m_inputs.permissions->defaultSets.end());
    Q_EMIT stateChanged();
    const auto& s = services();
    if (!m_inputs.providerId || !s || !s->api)
        co_return;
    // The model may be destroyed during the wait. The pointer is then null, and no member may be
    // touched before it has been checked.
    QPointer<ProviderOAuthModel> self(this);
    std::optional<api::ProviderPermissionsResponse> answer;
    m_loadingPermissions = true;
    try {
        answer = co_await api::fetchProviderPermissions(*s->api, *m_inputs.providerId, m_inputs.orgId);
    } catch (const std::exception&) {
        // The default sets stay ticked; nothing is shown.
    }
    if (self && showing == m_showing)
        m_loadingPermissions = false;
    if (!self || showing != m_showing || !answer)
        co_return;
    m_accounts = answer->accounts;
    // Held sets are added to the ticks rather than replacing them, which keeps what the user
    // ticked during the wait: with "read" and "write" ticked and an account holding "send", all
    // three end up ticked.
    for (const auto& account : m_accounts)
        m_chosen.insert(account.held.begin(), account.held.end());
    Q_EMIT stateChanged();
}

} // namespace tarvik::providers
