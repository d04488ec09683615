/*
 * Lets any number of coroutines wait for one yes or no. The first request opens a shared Question
 * and announces it, later ones join its waiters, and answer() or the destructor fills in the
 * result and resumes them all. A saved allowance is looked up first, then this run's answer, so a
 * question opens only when neither settles it.
 */
#include "device/consent/ConsentQuestion.h"

#include "model/core/Settings.h"

#include <utility>

namespace tarvik::device {

struct ConsentQuestion::Question {
    std::optional<bool> answer;
    std::vector<std::coroutine_handle<>> waiters;
};

namespace {

template <class Q> struct QuestionAwaiter {
    Q* question;
    bool await_ready() const noexcept { return question->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) { question->waiters.push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace

ConsentQuestion::ConsentQuestion(model::Settings* settings, QString settingsKey,
                                 std::function<void()> askingChanged)
    : m_settings(settings)
    , m_settingsKey(std::move(settingsKey))
    , m_askingChanged(std::move(askingChanged)) {}

ConsentQuestion::~ConsentQuestion() {
    // Whoever still waits is refused: nobody is left to answer.
    if (m_question) {
        // Detached first, so a resumed waiter no longer finds an open question through this
        // object.
        const auto question = std::exchange(m_question, {});
        question->answer = false;
        for (auto handle : std::exchange(question->waiters, {}))
            handle.resume();
    }
}

QCoro::Task<bool> ConsentQuestion::request() {
    if (m_settings && m_settings->flag(m_settingsKey).value_or(false))
        co_return true;
    if (m_answer)
        co_return *m_answer;
    const bool first = !m_question;
    if (first)
        m_question = std::make_shared<Question>();
    // Kept here: whoever hears the question may answer it before this call waits.
    const auto question = m_question;
    if (first) {
        m_asking = true;
        if (m_askingChanged)
            m_askingChanged();
    }
    // If the announcement above was already answered, await_ready() is true and the call goes on
    // without suspending.
    QuestionAwaiter<Question> waiting{question.get()};
    co_await waiting;
    // Reads the shared question and no member, because the destructor may be what resumed this
    // call.
    co_return *question->answer;
}

void ConsentQuestion::answer(bool allowed) {
    if (!m_question)
        return;
    // Stored before anyone is resumed, so a waiter that asks again gets this answer at once.
    m_answer = allowed;
    if (allowed && m_settings)
        m_settings->setFlag(m_settingsKey, true);
    const auto question = std::exchange(m_question, {});
    question->answer = allowed;
    m_asking = false;
    if (m_askingChanged)
        m_askingChanged();
    for (auto handle : std::exchange(question->waiters, {}))
        handle.resume();
}

} // namespace tarvik::device
