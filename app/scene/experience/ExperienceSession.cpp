/*
 * Carries one page's edits to the API and the cell's changes back to the page. Messages enter
 * through handleMessage; a change replaces the pending set and starts a 300 ms wait, after which
 * savePendingFields sends it, while flush skips the wait. The generation counter cancels outdated
 * waits, and m_saving with m_saveAgain keeps saves from overlapping. Answers leave through post.
 * Coroutines here can outlive the session, so they look at a QPointer after waiting before they
 * touch members.
 */
#include "ExperienceSession.h"

#include "api/content/SceneAssetCalls.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QPointer>
#include <QUrl>

#include <charconv>

namespace tarvik::scene::experience {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kSource = u"AssetExperienceSession"_s;

// A value that is not text counts as absent, so contentStamp moves on to its next source.
std::optional<QString> fieldText(const model::Asset& asset, const QString& key) {
    if (!asset.fields)
        return std::nullopt;
    const model::AnyCodable* value = asset.fields->find(key);
    if (!value || !value->json().is_string())
        return std::nullopt;
    const auto& s = value->json().get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

boost::json::object fieldsObject(const model::AnyCodableMap& fields) {
    boost::json::object out;
    for (const auto& [key, value] : fields)
        out[key.toStdString()] = value.json();
    return out;
}

model::AnyCodableMap fieldsMap(const boost::json::object& fields) {
    model::AnyCodableMap::Storage entries;
    entries.reserve(fields.size());
    for (const auto& [key, value] : fields)
        entries.emplace_back(QString::fromUtf8(key.data(), qsizetype(key.size())), model::AnyCodable(value));
    return model::AnyCodableMap(std::move(entries));
}

void logError(const QString& message) {
    model::logError(message, std::nullopt, kSource);
}

} // namespace

// The stamp starts from the cell the session is created with, so assetDidChange pushes nothing
// until the content differs from it.
ExperienceSession::ExperienceSession(api::APIService& api, model::Clock& clock, const model::Asset& asset,
                                     QString sceneId, bool readOnly, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_clock(clock)
    , m_assetId(asset.id)
    , m_sceneId(std::move(sceneId))
    , m_readOnly(readOnly)
    , m_hooks(std::move(hooks))
    , m_lastStamp(contentStamp(asset)) {}

QString ExperienceSession::contentStamp(const model::Asset& asset) {
    if (auto stamp = fieldText(asset, u"todos_updated_at"_s))
        return *stamp;
    if (auto stamp = fieldText(asset, u"content_updated_at"_s))
        return *stamp;
    if (!asset.updatedAt)
        return {};
    char buffer[64];
    // Fixed notation without a precision gives the shortest digits that read back as the same
    // number. A value too long for the buffer reports an error and yields an empty stamp.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, asset.updatedAt->unixSeconds(),
                                            std::chars_format::fixed);
    if (error != std::errc())
        return {};
    QString text = QString::fromLatin1(buffer, qsizetype(end - buffer));
    // Whole seconds come out without a point: 1700000000 becomes "1700000000.0".
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

void ExperienceSession::handleMessage(const ExperienceMessage& message) {
    if (message.type == u"change"_s) {
        if (const auto* fields = message.body.if_contains("fields"); fields && fields->is_object())
            queueFields(fields->get_object());
    } else if (message.type == u"command"_s) {
        if (message.command == u"open"_s && m_hooks.open)
            m_hooks.open();
        else if (message.command == u"done"_s)
            flush();
    } else if (message.type == u"openUrl"_s) {
        const auto* url = message.body.if_contains("url");
        if (!url || !url->is_string())
            return;
        const auto& s = url->get_string();
        const QUrl link(QString::fromUtf8(s.data(), qsizetype(s.size())), QUrl::StrictMode);
        const QString scheme = link.scheme().toLower();
        // Needs a host as well as the scheme, so "https:" alone or a "file:" link is dropped
        // without an answer.
        if (link.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !link.host().isEmpty() &&
            m_hooks.openLink)
            m_hooks.openLink(link);
    } else if (message.type == u"uploadFile"_s) {
        if (m_readOnly)
            refuseUpload(message.body, "the cell is read-only"); // a preview takes no files
        else
            handleUploadRequest(message.body);
    }
}

void ExperienceSession::refuseUpload(const boost::json::object& body, const char* why) {
    boost::json::object answer{{"type", "uploadFailed"}};
    const auto* todo = body.if_contains("todoId");
    // A missing or non-text id is answered as null, so the key is present in every refusal.
    answer["todoId"] = todo && todo->is_string() ? *todo : boost::json::value(nullptr);
    post(std::move(answer));
    logError(u"Experience upload refused: "_s + QString::fromUtf8(why));
}

void ExperienceSession::queueFields(boost::json::object fields) {
    // Replaces the earlier set and does not merge: {"a":1} followed by {"b":2} before a save sends
    // only b. The page therefore has to post every field it wants saved.
    m_pendingFields = std::move(fields);
    model::launch(this, debounce(++m_generation), u"experience save"_s);
}

QCoro::Task<void> ExperienceSession::debounce(quint64 generation) {
    QPointer<ExperienceSession> self(this);
    co_await m_clock.sleep(300ms);
    // Changes at 0 and 200 ms: the first wait wakes at 300 with generation 1 against 2 and ends,
    // the second wakes at 500 and saves. self is tested first because reading m_generation needs a
    // live session.
    if (!self || generation != m_generation)
        co_return; // a later change restarted the wait, or a flush saved at once
    co_await savePendingFields();
}

void ExperienceSession::flush() {
    ++m_generation; // the waiting debounce does nothing when it wakes
    model::launch(this, savePendingFields(), u"experience save"_s);
}

QCoro::Task<void> ExperienceSession::savePendingFields() {
    // A read-only session may hold a pending set, but it is never sent.
    if (m_readOnly || !m_pendingFields)
        co_return;
    if (m_saving) {
        m_saveAgain = true; // sent when the running save ends
        co_return;
    }
    QPointer<ExperienceSession> self(this);
    m_saving = true;
    while (self && m_pendingFields) {
        m_saveAgain = false;
        // Emptying the pending set before the request lets a set that arrives during the wait be
        // told apart from the one being sent.
        boost::json::object sent = *std::exchange(m_pendingFields, std::nullopt);
        QString failure;
        try {
            co_await api::updateAsset(m_api, m_sceneId, m_assetId, fieldsMap(sent), std::nullopt, true);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // The session may have been destroyed during the request; nothing below may touch a member
        // then.
        if (!self)
            co_return;
        if (failure.isEmpty()) {
            post({{"type", "saved"}});
            if (m_hooks.saved)
                m_hooks.saved();
        } else {
            post({{"type", "saveFailed"}});
            logError(u"Experience save failed: "_s + failure);
            // A newer set already waiting wins over the failed one, which is then dropped.
            if (!m_pendingFields)
                m_pendingFields = std::move(sent); // kept for the next "done" or flush
            break;
        }
        // A newer set whose quiet period is still running has not set m_saveAgain; the loop ends
        // and its own debounce sends it later.
        if (!m_saveAgain)
            break;
    }
    if (self) {
        m_saving = false;
        // Reached with both set when a save failed while a newer set was due: the loop stopped at
        // the failure, so a new task sends that set. m_saving must be cleared first, or the new
        // task would only mark itself as waiting.
        if (m_saveAgain && m_pendingFields) {
            m_saveAgain = false;
            model::launch(this, savePendingFields(), u"experience save"_s);
        }
    }
}

void ExperienceSession::assetDidChange(const model::Asset& asset) {
    const QString stamp = contentStamp(asset);
    if (m_lastStamp && *m_lastStamp == stamp)
        return;
    // Returns before the stamp is recorded, so a later copy of the cell with the same stamp and
    // its fields present is still pushed.
    if (!asset.fields)
        return;
    m_lastStamp = stamp;
    post({{"type", "setFields"}, {"fields", fieldsObject(*asset.fields)}});
}

void ExperienceSession::post(boost::json::object message) {
    // Marks the message as coming from the host, replacing any "source" already in it.
    message["source"] = "tarvikHost";
    if (m_hooks.post)
        m_hooks.post(message);
}

} // namespace tarvik::scene::experience
