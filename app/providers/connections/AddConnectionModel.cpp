#include "AddConnectionModel.h"

#include "ProviderRecord.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/WorldAssetCalls.h"
#include "model/async/Launch.h"
#include "store/DataStore.h"

#include <QPointer>

#include <boost/json.hpp>

namespace tarvik::providers {

void AddConnectionModel::begin(api::Provider provider, QString orgId) {
    m_provider = std::move(provider);
    m_orgId = std::move(orgId);
    const auto& s = services();
    m_teamSize = s && s->store ? static_cast<int>(s->store->members(m_orgId).size()) : 0;
    clearSecrets();
    m_name.clear();
    m_audience.clear();
    m_reminders = m_calendar = m_contacts = m_health = false;
    m_folder.clear();
    m_isSaving = false;
    m_error.reset();
    m_open = true;
    ++m_showing;
    Q_EMIT inputsChanged();
    Q_EMIT fieldsChanged();
    Q_EMIT stateChanged();
}

void AddConnectionModel::openFor(const QVariant& provider, const QString& orgId) {
    if (auto record = providerFromVariant(provider))
        begin(std::move(*record), orgId);
}

QVariant AddConnectionModel::providerLogoUrl() const {
    return m_provider.logoUrl ? QVariant(*m_provider.logoUrl) : QVariant();
}

void AddConnectionModel::clearSecrets() {
    // Overwrite before letting go, so the key does not linger in a freed buffer.
    m_apiKey.fill(QLatin1Char(' '));
    m_apiKey.clear();
}

void AddConnectionModel::setApiKey(const QString& key) {
    if (m_apiKey == key)
        return;
    m_apiKey = key;
    Q_EMIT fieldsChanged();
    Q_EMIT stateChanged();
}

void AddConnectionModel::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT fieldsChanged();
}

QString AddConnectionModel::effectiveAudience() const {
    if (!m_audience.isEmpty())
        return m_audience;
    return m_provider.defaultAudience.value_or(QStringLiteral("shared"));
}

void AddConnectionModel::selectAudience(const QString& audience) {
    if (m_audience == audience)
        return;
    m_audience = audience;
    Q_EMIT fieldsChanged();
}

#define TK_TOGGLE(setter, member)                                                                            \
    void AddConnectionModel::setter(bool on) {                                                               \
        if (member == on)                                                                                    \
            return;                                                                                          \
        member = on;                                                                                         \
        Q_EMIT fieldsChanged();                                                                              \
        Q_EMIT stateChanged();                                                                               \
    }
TK_TOGGLE(setReminders, m_reminders)
TK_TOGGLE(setCalendar, m_calendar)
TK_TOGGLE(setContacts, m_contacts)
TK_TOGGLE(setHealth, m_health)
#undef TK_TOGGLE

void AddConnectionModel::setFolder(const QString& path) {
    if (m_folder == path)
        return;
    m_folder = path;
    Q_EMIT fieldsChanged();
    Q_EMIT stateChanged();
}

void AddConnectionModel::setFolderUrl(const QUrl& url) {
    if (url.isLocalFile())
        setFolder(url.toLocalFile());
}

bool AddConnectionModel::canSave() const {
    if (m_isSaving || !m_open)
        return false;
    if (isLocal())
        return m_reminders || m_calendar || m_contacts || m_health || !m_folder.isEmpty();
    return !m_apiKey.trimmed().isEmpty();
}

void AddConnectionModel::save() {
    if (!canSave())
        return;
    m_isSaving = true;
    m_error.reset();
    Q_EMIT stateChanged();
    model::launch(this, runSave(m_showing), QStringLiteral("provider connection"));
}

QCoro::Task<void> AddConnectionModel::runSave(std::uint64_t showing) {
    const auto& s = services();
    QPointer<AddConnectionModel> self(this);
    const QString trimmedName = m_name.trimmed();
    const std::optional<QString> name = trimmedName.isEmpty() ? std::nullopt : std::optional(trimmedName);
    const QString audience = effectiveAudience();
    std::optional<QString> failure;
    try {
        if (!s || !s->api)
            throw api::APIError::invalidURL();
        if (isLocal()) {
            const LocalSources sources{m_reminders, m_calendar, m_contacts, m_health, m_folder};
            if (s->prepareLocalSources)
                co_await s->prepareLocalSources(sources);
            if (!self)
                co_return;
            // Which sources are on; the folder's path stays on this computer.
            auto flag = [](bool on) { return on ? "true" : "false"; };
            const boost::json::object fields{{"reminders", flag(sources.reminders)},
                                             {"calendar", flag(sources.calendar)},
                                             {"contacts", flag(sources.contacts)},
                                             {"health", flag(sources.health)},
                                             {"files", flag(!sources.folder.isEmpty())}};
            co_await api::createOrgAsset(*s->api, m_orgId, m_provider.id, QString(), std::nullopt,
                                         std::nullopt, name, fields, audience);
        } else {
            const QString key = m_apiKey.trimmed();
            co_await api::createOrgAsset(*s->api, m_orgId, m_provider.id, key, std::nullopt, std::nullopt,
                                         name, std::nullopt, audience);
        }
    } catch (const std::exception& error) {
        const auto* apiError = dynamic_cast<const api::APIError*>(&error);
        failure = apiError && apiError->kind() == api::APIError::Kind::serverError
                      ? apiError->message()
                      : api::describeError(error);
    }
    if (!self || showing != m_showing)
        co_return;
    m_isSaving = false;
    if (failure) {
        m_error = failure;
        Q_EMIT stateChanged();
        co_return;
    }
    m_open = false;
    ++m_showing;
    clearSecrets();
    Q_EMIT fieldsChanged();
    Q_EMIT stateChanged();
    Q_EMIT finished(true);
}

void AddConnectionModel::cancel() {
    if (!m_open)
        return;
    m_open = false;
    ++m_showing;
    clearSecrets();
    Q_EMIT fieldsChanged();
    Q_EMIT finished(false);
}

} // namespace tarvik::providers
