#pragma once

#include <functional>

namespace tarvik::shell {

// When the account's event stream runs: from the moment the main view is shown until it is hidden,
// stopped while the application is in the background and started again when it comes back or the
// account changes. Starting a stream that runs has no effect.
class StreamLifecycle {
  public:
    // What starts and stops the stream outside the main view.
    struct Hooks {
        std::function<void()> startStream;
        std::function<void()> stopStream;
    };

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    bool isShown() const { return m_shown; }

    // The view is shown; the caller starts the stream as part of its launch work.
    void show() { m_shown = true; }
    void hide();
    void enteredBackground();
    // The application came to the front, or the active account changed: the stream of a shown
    // view starts again.
    void resume();
    void start();

  private:
    void stop();

    Hooks m_hooks;
    bool m_shown = false;
};

} // namespace tarvik::shell
