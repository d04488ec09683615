#pragma once

#include "ComposerDraftStore.h"

#include "model/core/Cancellation.h"
#include "model/core/Clock.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <optional>

namespace tarvik::store {

// Saves the draft of the composer in use one second after the last change of its text. Main thread.
//
// It holds one pending draft: the last text of the last composer used. When another composer's text
// arrives while one is pending, the pending one is saved at once, so switching composers within the
// second loses nothing.
class ComposerDraftSaver final : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds delay{1000};

    ComposerDraftSaver(const ComposerDraftStore& store, model::Clock& clock, QObject* parent = nullptr);
    ~ComposerDraftSaver() override;

    // The instance the application installed (nullptr before).
    static ComposerDraftSaver* shared();
    static void setShared(ComposerDraftSaver* saver);

    // Holds the text as the context's pending draft and saves it once no change has followed for a
    // second.
    void schedule(const QString& text, const ComposerDraftStore::Context& context);
    // Saves the pending draft now, if there is one, and stops the wait.
    void flush();

    bool hasPending() const { return m_pending.has_value(); }

  private:
    struct Pending {
        ComposerDraftStore::Context context;
        QString text;
    };

    void cancelTask();
    QCoro::Task<void> saveAfterDelay(model::CancellationToken token);

    const ComposerDraftStore* m_store;
    model::Clock* m_clock;
    std::optional<Pending> m_pending;
    std::optional<model::CancellationToken> m_task; // the running wait, if any
};

} // namespace tarvik::store
