#pragma once

#include "model/coding/Record.h"

#include "model/coding/Coding.h"
#include "model/core/Clock.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvik::model {
class Settings;
}

namespace tarvik::store {

// A saved composer text: "text" as typed (untrimmed) and "updatedAt" (seconds since 2001), under
// these exact keys. The time is written and never used to decide anything: drafts do not expire.
struct Draft {
    QString text;
    model::TKDate updatedAt;

    TK_RECORD(Draft, TK_FIELD(text, required), TK_FIELD(updatedAt, required))
};

// The text a user typed into a composer, kept per account and composer in the shared settings file
// so that it survives leaving the page, switching accounts and restarting. Main thread.
//
// A draft's key is "tarvik_composer_draft_" + key(account) + "_" + key(context), where key() is the
// 12-digit digest of `ServerConfig::serverKey`: neither ids nor server addresses can be read from it.
class ComposerDraftStore {
  public:
    // The composer a draft belongs to.
    class Context {
      public:
        enum class Kind { scene, job, unsentJob };

        // The job composer of a scene page.
        static Context scene(QString sceneId) { return {Kind::scene, std::move(sceneId), {}}; }
        // The follow-up composer of a job page.
        static Context job(QString sceneId, QString jobId) {
            return {Kind::job, std::move(sceneId), std::move(jobId)};
        }
        // A new job's message waiting for the scene page to take it back.
        static Context unsentJob(QString sceneId) { return {Kind::unsentJob, std::move(sceneId), {}}; }

        Kind kind() const { return m_kind; }
        const QString& sceneId() const { return m_sceneId; }
        const QString& jobId() const { return m_jobId; }
        // "scene:<id>:job-composer", "scene:<id>:job:<job id>:follow-up", "scene:<id>:unsent-job".
        QString text() const;

        friend bool operator==(const Context&, const Context&) = default;

      private:
        Context(Kind kind, QString sceneId, QString jobId)
            : m_kind(kind)
            , m_sceneId(std::move(sceneId))
            , m_jobId(std::move(jobId)) {}
        Kind m_kind;
        QString m_sceneId;
        QString m_jobId;
    };

    // The id of the signed-in user, if any.
    using CurrentUserId = std::function<std::optional<QString>()>;

    // `currentUserId` names the signed-in user (the application's authentication service).
    ComposerDraftStore(model::Settings& defaults, const model::Clock& clock, CurrentUserId currentUserId);

    // The instance the application installed (nullptr before).
    static ComposerDraftStore* shared();
    static void setShared(ComposerDraftStore* store);

    // Stores the text as typed; a text that is blank once trimmed removes the draft instead.
    void save(const QString& text, const Context& context) const;
    // The stored text, untrimmed; nothing when none is stored, it does not decode or it is blank.
    std::optional<QString> load(const Context& context) const;
    // Moves the scene's unsent-job draft into its scene composer draft, ahead of any text already
    // there (separated by an empty line), and gives the merged text; nothing when there is none.
    std::optional<QString> restoreUnsentJobDraft(const QString& sceneId) const;
    QString key(const Context& context) const;

    // The account part of a key: the stored active account id, else the current server and the
    // signed-in user's id, else the current server and "anonymous".
    QString accountText() const;

    model::Settings& defaults() const { return *m_defaults; }

  private:
    model::Settings* m_defaults;
    const model::Clock* m_clock;
    CurrentUserId m_currentUserId;
};

} // namespace tarvik::store
