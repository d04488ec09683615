#pragma once

// Fake workspace server for client tests and local runs: real HTTP/1.1 on 127.0.0.1, server-sent
// event streams and web sockets, scripted answers and captured requests. Link `tarvik_testsupport`
// and include "support/FakeServer.h".
//
//   tarvik::testing::FakeServer server;
//   ASSERT_TRUE(server.start());                       // a free port; several instances may run
//   server.route("GET", u"/api/scenes/:id/fetch"_s, [](const Request& r) {
//       return Response::json({{"id", r.param(u"id"_s).toStdString()}});
//   });
//   ... point the client at server.baseUrl() and run it on the Qt event loop ...
//   auto request = server.waitForRequest("GET", u"/api/scenes/:id/fetch"_s);  // pumps events
//   EXPECT_EQ(request->header("If-None-Match"), "\"h1\"");
//
// Routes: route(method, pattern, handler). Patterns are paths with ":name" segments and an optional
// final "*rest"; the query is not matched. The route registered last wins, so a test can override a
// route a helper installed. While setUniqueRoutes(true) holds, a second route for the same method and
// path shape (parameter names aside) throws DuplicateRoute instead: a server that installs its own
// routes in parts turns it on so that no part hides another's route by accident. Unmatched requests
// get 404 {"error": "Not found"} (setFallback changes that). Handlers run on the server's connection threads,
// one thread per connection; they get the whole Request (HttpMessage.h: method, raw target, raw and decoded
// path, decoded path parameters, headers in the order received, query items, body bytes, multipart parts) and
// answer with any Response: any status, headers in order, any bytes (not UTF-8, empty, HTML),
// Response::conditional for ETag / If-None-Match and 304, Response::dropConnection to hang up without an
// answer.
//
// Delays: a handler waits on a Gate (server.gate()) that the test opens; gate->waitForWaiters()
// tells the test that the request is being held. Every gate of a server opens when it stops.
//
// Capture: every request is recorded before its handler runs. requests(), requestsTo(method,
// pattern), waitForRequest(...) and waitForRequests(..., count) read them; the waits pump the
// caller's Qt event loop (QCoreApplication::processEvents) when it has one, so a client on the main
// thread keeps running while the test waits.
//
// Event streams: eventStream(pattern) adds a GET route whose clients are held on one EventStream
// (EventStream.h): send JSON data lines, events with "event:"/"id:", comments or raw bytes; close()
// ends cleanly, breakConnection() drops in the middle of a chunk (part of it sent, ending no line),
// refuse(401/403/404/500) answers later connections with that status; waitForClient() waits until
// a client is connected.
//
// Web sockets: webSocket(pattern) (WebSocketEndpoint.h) accepts upgrades on the same port, captures
// text and binary messages, sends frames on demand, closes with a code or drops.
//
// Helpers: TokenAuth (TokenAuth.h) issues bearer tokens, answers 401 for expired ones through
// protect(handler) and serves "POST /auth/refresh" (counts refreshes). StorageBucket
// (StorageBucket.h) takes presigned PUTs and answers 200 with an ETag.
//
// The seeded development server (devserver/DevServer.h, library `tarvik_devserver_routes`) runs
// in-process too, for tests that want a whole workspace: sign-in, worlds, scene fetch, streams.

#include "EventStream.h"
#include "Gate.h"
#include "HttpMessage.h"
#include "RoutePattern.h"
#include "WaitUntil.h"
#include "WebSocketEndpoint.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tarvik::testing {

// A route registered twice for the same method and path while unique routes were asked for.
class DuplicateRoute : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class FakeServer {
  public:
    using Handler = std::function<Response(const Request&)>;

    FakeServer();
    ~FakeServer(); // stops the server
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // Listens on 127.0.0.1; port 0 picks a free port. False when the port cannot be bound.
    bool start(quint16 port = 0);
    // Closes every connection, opens every gate and waits for the connection threads.
    void stop();
    bool isRunning() const;
    quint16 port() const;
    QUrl baseUrl() const;                                 // "http://127.0.0.1:<port>"
    QUrl url(const QString& pathAndQuery) const;          // baseUrl() followed by an already encoded path
    QUrl webSocketUrl(const QString& pathAndQuery) const; // the same with "ws://"

    void route(const QByteArray& method, const QString& pattern, Handler handler);
    // On: route() (and respond(), eventStream()) throws DuplicateRoute for a method and path shape
    // already routed. Off (the default): the later route wins.
    void setUniqueRoutes(bool unique);
    // A route that always gives the same answer.
    void respond(const QByteArray& method, const QString& pattern, Response response);
    // The answer for requests no route matches.
    void setFallback(Handler handler);
    // Asked before the handler of every request that is not a web socket upgrade (after it is
    // recorded, with its route's parameters): an answer it gives is sent instead of the handler's.
    void setGuard(std::function<std::optional<Response>(const Request&)> guard);
    // Serves as a server installed under `path` ("/tarvik"): a request beneath it is routed (and
    // recorded) as though the path were not there; its `target` keeps what the client sent.
    void setMountPath(const QByteArray& path);

    // The stream served by "GET <pattern>"; asking again for the same pattern gives the same stream.
    std::shared_ptr<EventStream> eventStream(const QString& pattern);
    // The endpoint for web socket upgrades on `pattern`; the same pattern gives the same endpoint.
    std::shared_ptr<WebSocketEndpoint> webSocket(const QString& pattern);
    // A gate for holding answers back; it opens by itself when the server stops.
    std::shared_ptr<Gate> gate();

    QList<Request> requests() const;
    int requestCount() const;
    // Requests whose method equals `method` (any method when empty) and whose path matches `pattern`.
    QList<Request> requestsTo(const QByteArray& method, const QString& pattern) const;
    std::optional<Request> waitForRequest(const QByteArray& method, const QString& pattern,
                                          std::chrono::milliseconds timeout = kDefaultWait) const;
    // Waits for `count` matching requests; returns those that arrived (fewer after a time-out).
    QList<Request> waitForRequests(const QByteArray& method, const QString& pattern, int count,
                                   std::chrono::milliseconds timeout = kDefaultWait) const;
    void clearRequests();

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tarvik::testing
