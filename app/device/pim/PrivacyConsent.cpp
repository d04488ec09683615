#include "device/pim/PrivacyConsent.h"

#include "model/core/Settings.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

struct PrivacyConsent::Question {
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

PrivacyConsent::PrivacyConsent(Kind kind, model::Settings* settings, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_settings(settings) {}

PrivacyConsent::~PrivacyConsent() {
    // Whoever still waits is refused: nobody is left to answer.
    if (m_question) {
        const auto question = std::exchange(m_question, {});
        question->answer = false;
        for (auto handle : std::exchange(question->waiters, {}))
            handle.resume();
    }
}

QString PrivacyConsent::kind() const {
    switch (m_kind) {
    case Kind::reminders:
        return u"reminders"_s;
    case Kind::calendar:
        return u"calendar"_s;
    case Kind::contacts:
        return u"contacts"_s;
    case Kind::screen:
        return u"screen"_s;
    }
    return {};
}

QString PrivacyConsent::settingsKey() const {
    return u"PrivacyConsent."_s + kind() + u".allowed"_s;
}

QCoro::Task<bool> PrivacyConsent::request() {
    if (m_settings && m_settings->flag(settingsKey()).value_or(false))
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
        Q_EMIT askingChanged();
    }
    QuestionAwaiter<Question> waiting{question.get()};
    co_await waiting;
    co_return *question->answer;
}

void PrivacyConsent::answer(bool allowed) {
    if (!m_question)
        return;
    m_answer = allowed;
    if (allowed && m_settings)
        m_settings->setFlag(settingsKey(), true);
    const auto question = std::exchange(m_question, {});
    question->answer = allowed;
    m_asking = false;
    Q_EMIT askingChanged();
    for (auto handle : std::exchange(question->waiters, {}))
        handle.resume();
}

} // namespace tarvik::device
