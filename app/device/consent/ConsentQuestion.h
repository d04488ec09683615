#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::model {
class Settings;
}

namespace tarvik::device {

// One question to the person in the window, whether agents may use something on this computer. An
// allowance is kept in the app's settings under `settingsKey`, a refusal for the rest of the run (the
// next start asks again). Calls made while the question is open all wait for its answer; whoever
// still waits when the question goes is refused. `askingChanged` runs each time `asking` changes.
// GUI thread.
class ConsentQuestion {
  public:
    ConsentQuestion(model::Settings* settings, QString settingsKey, std::function<void()> askingChanged);
    ~ConsentQuestion();
    ConsentQuestion(const ConsentQuestion&) = delete;
    ConsentQuestion& operator=(const ConsentQuestion&) = delete;

    const QString& settingsKey() const { return m_settingsKey; }
    bool asking() const { return m_asking; }
    // True when allowed; asks first when nobody has answered yet.
    QCoro::Task<bool> request();
    // The person's answer to the open question.
    void answer(bool allowed);

  private:
    struct Question;
    model::Settings* m_settings;
    QString m_settingsKey;
    std::function<void()> m_askingChanged;
    std::optional<bool> m_answer; // this run's answer
    bool m_asking = false;
    std::shared_ptr<Question> m_question;
};

} // namespace tarvik::device
