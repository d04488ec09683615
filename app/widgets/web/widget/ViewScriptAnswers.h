/*
 * Parks promises under ids counted up from 1 until done() fulfils them with a result or the
 * destructor finishes what is left without one.
 */
#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QVariant>

#include <map>
#include <memory>

namespace tarvik::widgets::web {

// Hands a QML view's script answers back to C++.
class ViewScriptAnswers : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    int add(std::shared_ptr<QPromise<QVariant>> promise) {
        const int id = ++m_next;
        m_pending.emplace(id, std::move(promise));
        return id;
    }
    Q_INVOKABLE void done(int id, const QVariant& result) {
        const auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        // The entry goes before the promise is fulfilled, so a second answer with this id finds
        // nothing and is dropped.
        const auto promise = it->second;
        m_pending.erase(it);
        promise->addResult(result);
        promise->finish();
    }
    ~ViewScriptAnswers() override {
        for (auto& [id, promise] : m_pending)
            promise->finish(); // no result: the view went away
    }

  private:
    int m_next = 0;
    std::map<int, std::shared_ptr<QPromise<QVariant>>> m_pending;
};

} // namespace tarvik::widgets::web
