/*
 * Keeps a queue of approval questions and suspends the coroutine behind each one until it is
 * settled. request() appends a question and awaits it; answer() takes the front one off, stores
 * the verdict and then resumes its waiter, which reads that verdict. The destructor settles
 * whatever is left with false.
 */
#include "device/browser/BrowserPayApproval.h"

#include <utility>

namespace tarvik::device {

namespace {

template <class Q> struct AnswerAwaiter {
    std::shared_ptr<Q> question;
    // An answer given while changed() is still being emitted arrives before any waiter is set; the
    // coroutine then goes on without suspending.
    bool await_ready() const noexcept { return question->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) { question->waiter = handle; }
    bool await_resume() const noexcept { return question->answer.value_or(false); }
};

} // namespace

BrowserPayApproval::BrowserPayApproval(QObject* parent)
    : QObject(parent) {}

BrowserPayApproval::~BrowserPayApproval() {
    // The queue is emptied first, so code run by a resumed waiter cannot alter the deque being
    // walked.
    for (const auto& question : std::exchange(m_queue, {})) {
        question->answer = false;
        if (const auto handle = std::exchange(question->waiter, {}))
            handle.resume();
    }
}

QString BrowserPayApproval::words() const {
    return m_queue.empty() ? QString() : m_queue.front()->words;
}

QString BrowserPayApproval::host() const {
    return m_queue.empty() ? QString() : m_queue.front()->host;
}

QCoro::Task<bool> BrowserPayApproval::request(QString words, QString host) {
    auto question = std::make_shared<Question>();
    question->words = std::move(words);
    question->host = std::move(host);
    m_queue.push_back(question);
    if (m_queue.size() == 1)
        Q_EMIT changed();
    AnswerAwaiter<Question> waiting{question};
    co_return co_await waiting;
}

void BrowserPayApproval::answer(bool approved) {
    if (m_queue.empty())
        return;
    const auto question = m_queue.front();
    m_queue.pop_front();
    question->answer = approved;
    Q_EMIT changed(); // the next question, if any, opens
    if (const auto handle = std::exchange(question->waiter, {}))
        handle.resume();
}

} // namespace tarvik::device
