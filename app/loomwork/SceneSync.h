#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

namespace tarvik::loomwork {

// The gate every load of a scene passes. At most one load per scene is in flight; a load asked
// for while one is in flight is folded into exactly one more load after it, however many were
// asked for. The gate also keeps, per scene, the state head and the entity tag of the last
// successful fetch, so that the next fetch asks only for what changed since.
//
// Lives on one thread (the GUI thread); its state is synchronous, so are its calls. None fails.
//
// Every begin() that answers proceed must be matched by exactly one finish() for the scene, on
// every path of the load; otherwise the scene stays in flight and every later begin() skips.
// LoadGuard makes that hold on the paths that have no answer to report (errors, cancellation).
class SceneSync final : public QObject {
    Q_OBJECT

  public:
    // The answer of begin().
    struct LoadDecision {
        enum class Kind { proceed, skip };

        Kind kind = Kind::skip;
        std::optional<QString> since; // proceed: the held head to ask for changes since
        std::optional<QString> etag;  // proceed: the held entity tag
        quint64 flight = 0;           // proceed: which admission this is; 0 for skip

        bool isProceed() const { return kind == Kind::proceed; }
        friend bool operator==(const LoadDecision&, const LoadDecision&) = default;
    };

    class LoadGuard;

    explicit SceneSync(QObject* parent = nullptr);

    // Admits a load of the scene (proceed, with the held head and tag) unless one is in flight;
    // then marks a reload as pending and answers skip.
    LoadDecision begin(const QString& sceneId);
    // Ends the scene's load: stores the head and the tag that are given (the held ones stay
    // otherwise) and answers whether a reload was asked for meanwhile, clearing that mark. The
    // caller that gets true starts the reload.
    bool finish(const QString& sceneId, const std::optional<QString>& head,
                const std::optional<QString>& etag);
    // Drops the scene's head and tag, so that its next load fetches the whole scene. A load in
    // flight stays in flight.
    void forget(const QString& sceneId);
    // Stores every given head, replacing a held one of the same scene; other heads stay.
    void seedHeads(const QHash<QString, QString>& heads);
    std::optional<QString> head(const QString& sceneId) const;
    QHash<QString, QString> heads() const;
    // Forgets everything: heads, tags, loads in flight and pending reloads (on sign-out).
    void reset();
    bool isInFlight(const QString& sceneId) const;

  Q_SIGNALS:
    // A load ended without an answer (an error thrown out of it) while a reload of the scene was
    // asked for: nobody got true from finish(), so whoever starts loads starts the reload now.
    // Delivered from the event loop, never from inside the guard that ended the load.
    void reloadDue(const QString& sceneId);

  private:
    friend class LoadGuard;

    void checkThread() const;
    void store(const QString& sceneId, const std::optional<QString>& head,
               const std::optional<QString>& etag);
    bool end(const QString& sceneId, const std::optional<QString>& head, const std::optional<QString>& etag);
    bool isCurrent(const QString& sceneId, quint64 flight) const;

    QHash<QString, QString> m_heads;
    QHash<QString, QString> m_etags;
    QHash<QString, quint64> m_inFlight; // scene id → the admission of the load in flight
    QSet<QString> m_pending;
    quint64 m_lastFlight = 0;
};

// Ends one admitted load exactly once. Create it right after begin() answered proceed and keep it
// for the whole load. On the paths that have an answer, call finish(); a load that is cancelled
// calls cancel(); a guard that goes away still open (an error thrown out of the load) ends the
// load without head or tag too, but a reload asked for meanwhile is not lost: the gate announces
// it with reloadDue().
//
// A guard only ever ends its own admission: after reset() has let another load of the scene in,
// finishing the old load still stores its head and tag but leaves the newer load in flight and
// answers false.
class SceneSync::LoadGuard {
  public:
    LoadGuard() = default;
    // Takes the admission of a proceed decision; a skip decision gives a guard with nothing to end.
    LoadGuard(SceneSync& gate, QString sceneId, const LoadDecision& decision);
    LoadGuard(LoadGuard&& other) noexcept;
    LoadGuard& operator=(LoadGuard&& other) noexcept;
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;
    ~LoadGuard();

    // Whether the load still has to be ended through this guard.
    bool isOpen() const { return m_flight != 0; }

    // Ends the load with what it fetched; true when a reload was asked for meanwhile. A guard
    // that is not open answers false and changes nothing.
    bool finish(const std::optional<QString>& head, const std::optional<QString>& etag);
    // Ends a cancelled or failed-without-answer load: neither head nor tag, and no reload, although
    // the pending mark is cleared.
    void cancel();

  private:
    enum class PendingReload { drop, announce };
    void release(PendingReload pending);

    QPointer<SceneSync> m_gate;
    QString m_sceneId;
    quint64 m_flight = 0;
};

} // namespace tarvik::loomwork
