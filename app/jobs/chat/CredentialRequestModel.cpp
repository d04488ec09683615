/*
 * Takes one credential request from fetch to post. load() starts fetch(), which either ends in the
 * failed phase or hands the request to present(); that fills one value map and one audience slot
 * per form. Edits change those two lists by form index, and save() posts them through submit().
 * The lists stay parallel to the request's forms, so an index means the same form in all three.
 * changed() covers the request and the phase, valuesChanged() the entries and canSave, which is
 * why some steps emit both.
 */
#include "jobs/chat/CredentialRequestModel.h"

#include "api/APIError.h"
#include "api/endpoints/ToolCalls.h"
#include "model/async/Launch.h"

#include <QPointer>

namespace tarvik::jobs {

namespace {

// The text shown for a failed call: the server's own for a server error, else the error's.
QString failureText(const std::exception& e) {
    if (const auto* api = dynamic_cast<const api::APIError*>(&e);
        api && api->kind() == api::APIError::Kind::serverError)
        return api->message();
    return api::describeError(e);
}

bool blank(const QString& text) {
    // Narrows the text from both ends over spaces and tabs; nothing left means blank. For " a "
    // start stops at 1 and end at 2, so it is not blank. A lone line break counts as text.
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return start == end;
}

} // namespace

CredentialRequestModel::CredentialRequestModel(QString token, api::APIService& api, QObject* parent)
    : QObject(parent)
    , m_token(std::move(token))
    , m_api(api) {}

QString CredentialRequestModel::phase() const {
    switch (m_phase) {
    case Phase::loading:
        return QStringLiteral("loading");
    case Phase::failed:
        return QStringLiteral("failed");
    case Phase::ready:
        break;
    }
    // The ready phase is set only by present(), after m_request is filled, so the dereference
    // holds. A status other than pending or filled shows as expired.
    if (m_request->status == u"pending")
        return QStringLiteral("form");
    if (m_request->status == u"filled")
        return QStringLiteral("filled");
    return QStringLiteral("expired");
}

QString CredentialRequestModel::title() const {
    if (m_phase == Phase::ready && m_request->forms.size() == 1)
        return m_request->forms.front().title;
    return QStringLiteral("Credentials");
}

QString CredentialRequestModel::why() const {
    return m_request ? m_request->why.value_or(QString()) : QString();
}

QString CredentialRequestModel::sceneName() const {
    return m_request && m_request->scene ? m_request->scene->name : QString();
}

// A single "account" form with no fields gives "Connect", as there is nothing to type in; one more
// form with a field turns the label into "Save".
QString CredentialRequestModel::saveLabel() const {
    if (!m_request || m_request->forms.empty())
        return QStringLiteral("Save");
    for (const auto& f : m_request->forms)
        if (f.kind != u"account" || !f.fields.empty())
            return QStringLiteral("Save");
    return QStringLiteral("Connect");
}

// A missing request counts as blank, which keeps canSave() false. Hidden fields are checked like
// the others, and since they start without a value, a required one blocks saving until it is typed
// in.
bool CredentialRequestModel::requiredBlank() const {
    if (!m_request)
        return true;
    for (std::size_t i = 0; i < m_request->forms.size(); ++i)
        for (const auto& field : m_request->forms[i].fields)
            if (field.required && blank(value(static_cast<int>(i), field.key)))
                return true;
    return false;
}

bool CredentialRequestModel::canSave() const {
    return m_phase == Phase::ready && !requiredBlank() && !m_isSaving;
}

QVariantList CredentialRequestModel::forms() const {
    QVariantList out;
    if (!m_request)
        return out;
    const bool several = m_request->forms.size() >= 2;
    for (const auto& f : m_request->forms) {
        QVariantList fields;
        // Entries and default values are left out of these maps; they are read through value().
        for (const auto& field : f.fields)
            fields.append(
                QVariantMap{{QStringLiteral("key"), field.key},
                            {QStringLiteral("label"), field.label},
                            {QStringLiteral("hidden"), field.hidden},
                            {QStringLiteral("required"), field.required},
                            {QStringLiteral("placeholder"), field.placeholder.value_or(field.label)}});
        out.append(QVariantMap{{QStringLiteral("title"), f.title},
                               {QStringLiteral("header"), several ? f.title : QString()},
                               {QStringLiteral("why"), f.why.value_or(QString())},
                               {QStringLiteral("hasAudience"), f.audience.has_value()},
                               {QStringLiteral("fields"), fields}});
    }
    return out;
}

void CredentialRequestModel::load() {
    // m_loading is set once and not cleared, so repeated calls fetch at most once. A request
    // already given to present() has moved the phase on, and load() then does nothing.
    if (m_loading || m_phase != Phase::loading)
        return;
    m_loading = true;
    model::launch(this, fetch(), QStringLiteral("credential request load"));
}

QCoro::Task<void> CredentialRequestModel::fetch() {
    QPointer<CredentialRequestModel> self(this);
    std::optional<api::CredentialRequestDescription> loaded;
    QString failure;
    try {
        loaded = co_await api::fetchCredentialRequest(m_api, m_token);
    } catch (const std::exception& e) {
        failure = failureText(e);
    }
    // The model may be gone after the await, so no member is touched before this check.
    if (!self)
        co_return;
    if (!loaded) {
        m_phase = Phase::failed;
        m_message = failure;
        Q_EMIT changed();
        co_return;
    }
    present(std::move(*loaded));
}

void CredentialRequestModel::present(api::CredentialRequestDescription request,
                                     std::optional<QString> error) {
    std::optional<api::CredentialRequestDescription> loaded = std::move(request);
    m_error = std::move(error);
    m_values.clear();
    m_audiences.clear();
    // Each form gets a map and an audience slot, even an empty one, or the later indexes would
    // shift. A form with a visible field defaulting to "ann" and a hidden field with a default
    // starts with the first value only.
    for (const auto& form : loaded->forms) {
        std::map<QString, QString> start;
        for (const auto& field : form.fields)
            if (!field.hidden && field.defaultValue && !field.defaultValue->isEmpty())
                start[field.key] = *field.defaultValue;
        m_values.push_back(std::move(start));
        m_audiences.push_back(form.audience);
    }
    // The request goes in before the phase changes, because phase() and title() dereference it as
    // soon as the phase is ready.
    m_request = std::move(loaded);
    m_phase = Phase::ready;
    Q_EMIT changed();
    Q_EMIT valuesChanged();
}

QString CredentialRequestModel::value(int form, const QString& key) const {
    if (form < 0 || static_cast<std::size_t>(form) >= m_values.size())
        return {};
    const auto& values = m_values[static_cast<std::size_t>(form)];
    const auto found = values.find(key);
    return found == values.end() ? QString() : found->second;
}

void CredentialRequestModel::setValue(int form, const QString& key, const QString& text) {
    if (form < 0 || static_cast<std::size_t>(form) >= m_values.size())
        return;
    // Creates the entry when the key has none yet, as for a field without a default.
    m_values[static_cast<std::size_t>(form)][key] = text;
    Q_EMIT valuesChanged();
}

QString CredentialRequestModel::audience(int form) const {
    if (form < 0 || static_cast<std::size_t>(form) >= m_audiences.size())
        return {};
    return m_audiences[static_cast<std::size_t>(form)].value_or(QString());
}

void CredentialRequestModel::setAudience(int form, const QString& audience) {
    if (form < 0 || static_cast<std::size_t>(form) >= m_audiences.size())
        return;
    m_audiences[static_cast<std::size_t>(form)] = audience;
    Q_EMIT valuesChanged();
}

void CredentialRequestModel::save() {
    if (m_isSaving)
        return;
    // Set before the launch so that a second call during the post returns above. canSave also
    // depends on this flag and is notified by valuesChanged, hence both signals.
    m_isSaving = true;
    Q_EMIT changed();
    Q_EMIT valuesChanged();
    model::launch(this, submit(), QStringLiteral("credential request save"));
}

QCoro::Task<void> CredentialRequestModel::submit() {
    QPointer<CredentialRequestModel> self(this);
    std::optional<QString> failure;
    try {
        co_await api::submitCredentialRequest(m_api, m_token, m_values, m_audiences);
    } catch (const std::exception& e) {
        failure = failureText(e);
    }
    if (!self)
        co_return;
    if (!failure) {
        // Emitted while m_isSaving is still true. A listener may schedule deletion with
        // deleteLater(), but deleting the model at once would break the lines below.
        Q_EMIT saved(m_token);
        m_isSaving = false;
        Q_EMIT changed();
        co_return;
    }
    // The entries are kept as typed, so the person can correct them and save again.
    m_error = failure;
    m_isSaving = false;
    Q_EMIT changed();
    Q_EMIT valuesChanged();
}

void CredentialRequestModel::submitIfComplete() {
    if (m_phase != Phase::ready || requiredBlank())
        return;
    save();
}

} // namespace tarvik::jobs
