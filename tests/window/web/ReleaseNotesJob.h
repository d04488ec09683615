#pragma once

// The real-window steps of the web tests that work with the seed's release-notes job of the Launch
// plan scene: its chat page opened from the scene's jobs strip, the job page's follow-up field, and
// the messages the page kept with the job on the server.

#include "AppWindowDriver.h"
#include "jobs/browser/JobPageModel.h"
#include "jobs/chat/JobConversationModel.h"

#include <QQuickItem>
#include <QStringList>
#include <boost/json.hpp>

#include <chrono>

namespace tarvik::testing::releasenotes {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using jobs::JobConversationModel;

inline const QString jobTitle = u"Draft the release notes"_s;
inline const QString jobId = u"j-launch-notes"_s;

inline AppWindowDriver::Options withJobs() {
    AppWindowDriver::Options options;
    options.jobsStrips = true;
    // The account has agreed that its jobs may use AI services: messages go out, local tools run.
    options.prepare = [](tarvik::devserver::DevServer& dev) {
        dev.server().respond("GET", u"/api/me/ai-consent"_s,
                             tarvik::testing::Response::json(boost::json::object{{"current", true}}));
    };
    return options;
}

// The conversation of the job page on screen, once its chat page is ready; null before.
inline JobConversationModel* shownConversation(AppWindowDriver& app) {
    QQuickItem* view = app.findItem([](QQuickItem* i) {
        auto* chat = qobject_cast<JobConversationModel*>(i->property("conversation").value<QObject*>());
        return chat && chat->ready();
    });
    return view ? qobject_cast<JobConversationModel*>(view->property("conversation").value<QObject*>())
                : nullptr;
}

inline JobConversationModel* waitForConversation(AppWindowDriver& app) {
    JobConversationModel* chat = nullptr;
    app.waitUntil([&] { return (chat = shownConversation(app)) != nullptr; }, 40s);
    return chat;
}

// Clicks the job's card in the scene's jobs strip and waits for its chat page.
inline JobConversationModel* openJob(AppWindowDriver& app) {
    QQuickItem* card = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, jobTitle) && i->inherits("QQuickText") && i->isVisible();
    });
    if (!card || !app.waitUntilStill(card))
        return nullptr;
    app.click(card);
    return waitForConversation(app);
}

// The job page's follow-up field.
inline QQuickItem* followUpInput(AppWindowDriver& app) {
    return app.findItem([&app](QQuickItem* i) {
        if (i->objectName() != u"composer.input.textView"_s || !app.isOnScreen(i))
            return false;
        for (QQuickItem* p = i; p; p = p->parentItem())
            if (qobject_cast<tarvik::jobs::browser::JobPageModel*>(p->property("model").value<QObject*>()))
                return true;
        return false;
    });
}

// Types `text` into the job page's follow-up field, over what it held; the field, or null when it
// did not take the text.
inline QQuickItem* typeFollowUp(AppWindowDriver& app, const QString& text) {
    QQuickItem* input = nullptr;
    if (!app.waitUntil([&] { return (input = followUpInput(app)) != nullptr; }))
        return nullptr;
    for (int attempt = 0; attempt < 3 && input->property("text").toString() != text; ++attempt) {
        app.click(input);
        app.key(Qt::Key_A, Qt::ControlModifier);
        app.type(text);
        app.settle(100ms);
    }
    return input->property("text").toString() == text ? input : nullptr;
}

// Types `text` into the job page's follow-up field and sends it with Return.
inline bool sendFollowUp(AppWindowDriver& app, const QString& text) {
    if (!typeFollowUp(app, text))
        return false;
    app.key(Qt::Key_Return);
    return true;
}

// What the page kept with the job on the server (it posts each message it shows), as "role: text".
inline QStringList keptMessages(AppWindowDriver& app) {
    QStringList out;
    for (const auto& request : app.server().server().requestsTo("POST", u"/_dev/jobs/:job/messages"_s)) {
        const auto body = request.json();
        if (request.param(u"job"_s) != jobId || !body.is_object())
            continue;
        const auto& o = body.as_object();
        out.append(QString::fromUtf8(o.at("role").as_string().c_str()) + u": "_s +
                   QString::fromUtf8(o.at("content").as_string().c_str()));
    }
    return out;
}

inline bool keeps(AppWindowDriver& app, const QString& line) {
    return app.waitUntil([&] { return keptMessages(app).contains(line); }, 20s);
}

} // namespace tarvik::testing::releasenotes
