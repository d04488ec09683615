#include "DevRoutes.h"
#include "DevServer.h"

#include "support/TokenAuth.h"

#include <QDateTime>
#include <QFile>

#include <boost/json.hpp>

#include <atomic>
#include <memory>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;
namespace json = boost::json;

namespace {

// The chat page the server would serve, as a stand-in: it keeps the page's names and shapes (the
// chat object, its actions, local tool results) and shows the job's messages. Its boot values also
// carry the seed's "localTools" ([{"name", "input"}]), which a person picks from to make the agent
// call a tool of this computer.
QByteArray chatPage(const DevServer& dev, json::object boot) {
    if (const json::value* tools = dev.seed().content().if_contains("localTools"); tools && tools->is_array())
        boot["tools"] = *tools;
    QFile file(QStringLiteral(TARVIK_DEVSERVER_CHAT_PAGE));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<!doctype html><title>Chat</title><p>The chat page is missing.</p>");
    // The boot values sit in a JSON script element: "<" is escaped so no value can end it.
    QByteArray bootText = QByteArray::fromStdString(json::serialize(boot));
    bootText.replace("<", "\\u003c");
    return file.readAll().replace("@BOOT@", bootText);
}

QByteArray picture(const QString& name) {
    const bool first = name.startsWith(u'1');
    return QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='800' height='520'>") +
           (first ? QByteArrayLiteral("<rect width='800' height='520' fill='#30A46C'/>")
                  : QByteArrayLiteral("<rect width='800' height='520' fill='#8E4EC6'/>")) +
           QByteArrayLiteral("<circle cx='400' cy='260' r='160' fill='#ffffff' opacity='0.35'/></svg>");
}

} // namespace

void installChatRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();

    server.route("GET", QStringLiteral("/v2-chat/*scene"), [&dev](const Request& r) {
        return Response::html(
            200, chatPage(dev, {{"scene", r.params.value(QStringLiteral("scene")).toStdString()}}));
    });
    server.route("GET", QStringLiteral("/v2-chat"), [&dev](const Request&) {
        return Response::html(200, chatPage(dev, {{"scene", ""}}));
    });
    server.route("GET", QStringLiteral("/v2-job/:job"), [&dev](const Request& r) {
        return Response::html(200,
                              chatPage(dev, {{"job", r.params.value(QStringLiteral("job")).toStdString()}}));
    });
    // The same pages of a server installed under a path of its own ("https://host/tarvik").
    server.route("GET", QStringLiteral("/:prefix/v2-chat/*scene"), [&dev](const Request& r) {
        return Response::html(
            200, chatPage(dev, {{"scene", r.params.value(QStringLiteral("scene")).toStdString()}}));
    });
    server.route("GET", QStringLiteral("/:prefix/v2-job/:job"), [&dev](const Request& r) {
        return Response::html(200,
                              chatPage(dev, {{"job", r.params.value(QStringLiteral("job")).toStdString()}}));
    });
    // The stand-in page starts a job on its first message, as the server's own chat page does: the
    // job lists in its scene from then on and its page shows the message.
    server.route("POST", QStringLiteral("/_dev/scenes/:scene/jobs"), auth.protect([&dev](const Request& r) {
        json::error_code ec;
        const json::value body = json::parse(r.body.toStdString(), ec);
        const json::value* message =
            !ec && body.is_object() ? body.as_object().if_contains("message") : nullptr;
        if (!message || !message->is_string() || message->as_string().empty()) {
            return Response::error(400, QStringLiteral("Expected {\"message\": ...}"));
        }
        const QString text = QString::fromUtf8(message->as_string().c_str());
        // The job is the signed-in person's.
        const json::value user = dev.auth().userOf(r);
        const auto job = dev.cells().addJob(r.params.value(QStringLiteral("scene")), text,
                                            user.is_object() ? user.as_object() : dev.seed().user());
        if (!job) {
            return Response::error(404, QStringLiteral("Scene not found"));
        }
        const std::string id(job->at("id").as_string());
        json::array messages{json::object{{"id", id + "-m1"},
                                          {"role", "user"},
                                          {"content", message->as_string()},
                                          {"createdAt", job->at("createdAt")}},
                             json::object{{"id", id + "-m2"},
                                          {"role", "assistant"},
                                          {"content", job->at("lastMessage")},
                                          {"createdAt", job->at("createdAt")}}};
        dev.services().addJob(QString::fromStdString(id),
                              json::object{{"job", *job}, {"messages", std::move(messages)}});
        return Response::json(201, json::object{{"job", *job}});
    }));
    // A page of the server's own origin that, shown in a frame of the chat page, asks for a local tool
    // through the chat page's own handler.
    server.route("GET", QStringLiteral("/_dev/chat-frame"), [](const Request&) {
        return Response::html(200,
                              "<!doctype html><title>Frame</title><script>"
                              "parent.webkit.messageHandlers.tarvik.postMessage({action: 'executeLocalTool', "
                              "callId: 'frame-1', toolName: 'get_device_info', input: {}});</script>");
    });
    // Every later message of a job the page shows (a follow-up, the agent's answer, a tool's result)
    // is kept with the job, so the page's next load shows the whole conversation.
    auto counter = std::make_shared<std::atomic<int>>(0);
    server.route(
        "POST", QStringLiteral("/_dev/jobs/:job/messages"), auth.protect([&dev, counter](const Request& r) {
            json::error_code ec;
            const json::value body = json::parse(r.body.toStdString(), ec);
            const json::object* fields = !ec ? body.if_object() : nullptr;
            const json::value* role = fields ? fields->if_contains("role") : nullptr;
            const json::value* content = fields ? fields->if_contains("content") : nullptr;
            if (!role || !role->is_string() || !content || !content->is_string()) {
                return Response::error(400, QStringLiteral("Expected {\"role\", \"content\"}"));
            }
            const QString job = r.params.value(QStringLiteral("job"));
            const std::string id = job.toStdString() + "-m" + std::to_string(++*counter + 2);
            json::object message{
                {"id", id},
                {"role", role->as_string()},
                {"content", content->as_string()},
                {"createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
            if (!dev.services().appendJobMessage(job, message)) {
                return Response::error(404, QStringLiteral("Job not found"));
            }
            return Response::json(201, message);
        }));
    server.route("GET", QStringLiteral("/_dev/chat-image/:name"), [](const Request& r) {
        return Response::bytes(200, picture(r.params.value(QStringLiteral("name"))), "image/svg+xml");
    });

    // One credential request an agent of the stand-in page asks for.
    server.route("GET", QStringLiteral("/api/credential-requests/:token"), auth.protect([](const Request& r) {
        if (r.params.value(QStringLiteral("token")) != u"demo-credentials")
            return Response::error(404, QStringLiteral("This request does not exist"));
        return Response::json(json::object{
            {"status", "pending"},
            {"why", "The agent needs to read your deployment logs."},
            {"scene", json::object{{"id", "s-launch"}, {"name", "Launch plan"}}},
            {"forms",
             json::array{json::object{{"kind", "fields"},
                                      {"title", "Log service"},
                                      {"audience", "mine"},
                                      {"fields", json::array{json::object{{"key", "user"},
                                                                          {"label", "User name"},
                                                                          {"hidden", false},
                                                                          {"required", true},
                                                                          {"default", "ada"}},
                                                             json::object{{"key", "key"},
                                                                          {"label", "API key"},
                                                                          {"hidden", true},
                                                                          {"required", true},
                                                                          {"placeholder", "sk-…"}}}}}}}});
    }));
    server.route("POST", QStringLiteral("/api/credential-requests/:token"),
                 auth.protect([](const Request&) { return Response::empty(200); }));
}

} // namespace tarvik::devserver
