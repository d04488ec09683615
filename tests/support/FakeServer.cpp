/*
 * Runs an HTTP/1.1 server on the loopback address that answers as a test has set it up and records
 * what it was asked. One thread accepts connections and gives each its own thread, which reads
 * requests in a loop, records them and passes them to a web socket endpoint or to a handler, whose
 * response is written, dropped or turned into an event stream. Tests change the routes and read
 * the record from other threads, so a mutex guards that state, and a second one guards the
 * connection list. Stopping shuts the sockets down to wake blocked threads, then joins them.
 */
#include "FakeServer.h"

#include "Multipart.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <exception>
#include <list>
#include <mutex>
#include <thread>

namespace tarvik::testing {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

struct Route {
    QByteArray method;
    RoutePattern pattern;
    FakeServer::Handler handler;
};

struct WsRoute {
    RoutePattern pattern;
    std::shared_ptr<WebSocketEndpoint> endpoint;
};

// One client's socket and the thread that serves it. The thread sets `done` as its last act; the
// accept loop may then join it and destroy the object, which closes the socket.
struct Connection {
    explicit Connection(tcp::socket s)
        : socket(std::move(s)) {}
    tcp::socket socket;
    std::thread thread;
    std::atomic<bool> done{false};
};

bool peerClosed(int fd) {
    char c;
    // Peeks without blocking, so bytes the client sent stay in the socket. A result of 0 is an
    // orderly close; "nothing to read yet" and an interrupted call do not count as closed, other
    // errors do.
    const ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0) {
        return true;
    }
    return n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

QByteArray toBytes(beast::string_view s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Points into the byte array without copying, so the array must outlive the view.
beast::string_view view(const QByteArray& b) {
    return beast::string_view(b.constData(), static_cast<size_t>(b.size()));
}

QString queryDecode(QByteArray raw) {
    // Done before percent decoding, so that a plus sign sent as %2B is not turned into a space:
    // "a+b%2Bc" reads as "a b+c".
    raw.replace('+', ' ');
    return percentDecode(raw);
}

bool isUpgradeToWebSocket(const Request& r) {
    const QByteArray upgrade = r.header("Upgrade").value_or(QByteArray()).trimmed().toLower();
    const QByteArray connection = r.header("Connection").value_or(QByteArray()).toLower();
    // Connection can hold a list such as "keep-alive, Upgrade", so it is searched rather than
    // compared.
    return upgrade == "websocket" && connection.contains("upgrade");
}

// HTTP allows no body with these statuses, so writeResponse() adds neither a body nor a
// Content-Length to them.
bool bodylessStatus(int status) {
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

} // namespace

// State shared by the test's threads, the accept thread and the connection threads. No method
// holds `mutex` and `connectionsMutex` at the same time, and handlers run with neither held.
struct FakeServer::Impl {
    net::io_context io;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::thread acceptThread;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    quint16 port = 0;

    mutable std::mutex mutex; // routes, streams, endpoints, gates, captured requests
    QList<Route> routes;
    QList<WsRoute> wsRoutes;
    QList<std::pair<QString, std::shared_ptr<EventStream>>> streams;
    QList<std::shared_ptr<Gate>> gates;
    Handler fallback;
    std::function<std::optional<Response>(const Request&)> guard;
    QByteArray mountPath;
    bool uniqueRoutes = false;
    QList<Request> captured;
    int sequence = 0;

    std::mutex connectionsMutex;
    std::list<std::unique_ptr<Connection>> connections;

    void acceptLoop();
    void serve(Connection& connection);
    bool serveStream(Connection& connection, const Request& request,
                     const std::shared_ptr<EventStream>& stream, const Response& response);
    bool writeResponse(Connection& connection, const Response& response, bool keepAlive,
                       bool headOnly = false);
    Request capture(Request request);
};

// Numbers and stores the request under one lock, so the list is in sequence order. clearRequests()
// leaves the counter alone, so numbers go on rising. serve() calls this before the handler runs,
// so a test can see a request whose handler is still waiting.
Request FakeServer::Impl::capture(Request request) {
    std::lock_guard lock(mutex);
    request.sequence = ++sequence;
    captured.append(request);
    return request;
}

void FakeServer::Impl::acceptLoop() {
    while (!stopping) {
        beast::error_code ec;
        // Blocks until a client connects or stop() shuts the listening socket down; `stopping` is
        // set before that, which is how the error below is told from a passing one.
        tcp::socket socket = acceptor->accept(ec);
        if (ec) {
            if (stopping) {
                return;
            }
            continue;
        }
        std::lock_guard lock(connectionsMutex);
        // Reap finished connections so that long runs do not pile up threads.
        for (auto it = connections.begin(); it != connections.end();) {
            if ((*it)->done) {
                (*it)->thread.join();
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
        auto connection = std::make_unique<Connection>(std::move(socket));
        // Stays valid while the list changes, because the object is on the heap and only its
        // owning pointer moves.
        Connection* raw = connection.get();
        connections.push_back(std::move(connection));
        // The thread may set `done` before this assignment completes. Nobody joins it too early,
        // as reaping happens on this same accept thread and stop() joins connections only after
        // the accept loop has ended.
        raw->thread = std::thread([this, raw] {
            serve(*raw);
            raw->done = true;
        });
    }
}

bool FakeServer::Impl::writeResponse(Connection& connection, const Response& response, bool keepAlive,
                                     bool headOnly) {
    if (response.status < 100 || response.status > 999) {
        // Not a status line HTTP can carry: tell the test instead of sending nonsense.
        return writeResponse(connection,
                             Response::error(500, QStringLiteral("invalid status %1").arg(response.status)),
                             keepAlive, headOnly);
    }
    http::response<http::vector_body<char>> message;
    message.version(11);
    message.result(static_cast<unsigned>(response.status));
    bool hasLength = false;
    bool hasConnection = false;
    for (const Header& h : response.headers) {
        // insert() keeps repeated names, so a response can carry several Set-Cookie headers, where
        // set() would leave just the last.
        message.insert(view(h.name), view(h.value));
        if (h.name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
            h.name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            hasLength = true;
        }
        if (h.name.compare("Connection", Qt::CaseInsensitive) == 0) {
            hasConnection = true;
        }
    }
    if (!bodylessStatus(response.status)) {
        // A length or transfer encoding given by the test is left as it is, even if it does not
        // fit the body.
        if (!hasLength) {
            message.content_length(static_cast<std::uint64_t>(response.body.size()));
        }
        // An answer to HEAD still states the length: a body of 5 bytes gives "Content-Length: 5"
        // and no bytes after the head.
        if (!headOnly) {
            message.body().assign(response.body.cbegin(), response.body.cend());
        }
    }
    if (!keepAlive && !hasConnection) {
        message.set(http::field::connection, "close");
    }
    beast::error_code ec;
    http::serializer<false, http::vector_body<char>> serializer{message};
    http::write(connection.socket, serializer, ec);
    return !ec;
}

bool FakeServer::Impl::serveStream(Connection& connection, const Request& request,
                                   const std::shared_ptr<EventStream>& stream, const Response& response) {
    // Attached before the head is written: what the test sends from here on waits in the queue and
    // follows the head.
    auto subscriber = stream->attach(request);
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n"
                      "Transfer-Encoding: chunked\r\nConnection: close\r\n";
    for (const Header& h : response.headers) {
        head += h.name + ": " + h.value + "\r\n";
    }
    head += "\r\n";
    beast::error_code ec;
    net::write(connection.socket, net::buffer(head.constData(), static_cast<size_t>(head.size())), ec);
    const int fd = connection.socket.native_handle();
    while (!ec && !stopping) {
        // The short timeout sets how soon an idle stream notices that the server is stopping or
        // that the client has gone. The client is checked only when the queue is empty.
        auto op = subscriber->next(std::chrono::milliseconds(20));
        if (!op) {
            if (peerClosed(fd)) {
                break;
            }
            continue;
        }
        // The size line announces hexadecimal 10, that is 16 bytes, but just the 9 of "cut short"
        // follow, so the client cannot take the chunk as complete. The length 13 is the 4 bytes of
        // the size line plus those 9, without the literal's closing null.
        if (op->kind == detail::StreamOp::Break) {
            // A server that dies while it writes: a chunk begins, part of it comes, no line ends.
            net::write(connection.socket, net::buffer("10\r\ncut short", 13), ec);
            break;
        }
        // A chunk of size zero and a blank line end a chunked body, so the client sees a complete
        // response.
        if (op->kind == detail::StreamOp::Close) {
            net::write(connection.socket, net::buffer("0\r\n\r\n", 5), ec);
            break;
        }
        if (op->bytes.isEmpty()) {
            continue; // an empty chunk would end the body
        }
        // Chunk sizes are written in hexadecimal: 26 bytes are announced as "1a". The size leaves
        // out the line break after the data.
        const QByteArray chunk = QByteArray::number(op->bytes.size(), 16) + "\r\n" + op->bytes + "\r\n";
        net::write(connection.socket, net::buffer(chunk.constData(), static_cast<size_t>(chunk.size())), ec);
    }
    // Each way out of the loop leads here, so the stream stops counting this client whether the
    // test, the client or stop() ended it.
    stream->detach(subscriber);
    return false;
}

void FakeServer::Impl::serve(Connection& connection) {
    // Lives across requests, because a read can take in bytes that belong to the next request on
    // the same connection.
    beast::flat_buffer buffer;
    const int fd = connection.socket.native_handle();
    while (!stopping) {
        // A Beast parser reads one message, so each request gets a new one.
        http::request_parser<http::vector_body<char>> parser;
        // Raises Beast's default limits to 512 MiB of body and 1 MiB of header. A larger request
        // fails to read, which ends the connection.
        parser.body_limit(std::uint64_t(512) * 1024 * 1024);
        parser.header_limit(1024 * 1024);
        beast::error_code ec;
        http::read_header(connection.socket, buffer, parser, ec);
        // Also the usual end of a kept-alive connection: the client closes it, or stop() shuts it
        // down, and no reply is written.
        if (ec) {
            break;
        }
        const auto expect = parser.get()[http::field::expect];
        // Such a client may hold its body back until it sees this interim answer, so it has to go
        // out before the body is read.
        if (beast::iequals(expect, "100-continue")) {
            net::write(connection.socket, net::buffer("HTTP/1.1 100 Continue\r\n\r\n", 25), ec);
        }
        if (!parser.is_done()) {
            http::read(connection.socket, buffer, parser, ec);
        }
        if (ec) {
            if (ec != http::error::end_of_stream) {
                const QByteArray bad =
                    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                net::write(connection.socket, net::buffer(bad.constData(), static_cast<size_t>(bad.size())),
                           ec);
            }
            break;
        }
        auto message = parser.release();

        Request request;
        request.method = toBytes(message.method_string());
        request.target = toBytes(message.target());
        const qsizetype question = request.target.indexOf('?');
        // Kept apart from the query text, so that "/a?" and "/a" can be told from each other
        // although both have an empty query.
        request.hasQuery = question >= 0;
        request.rawPath = request.hasQuery ? request.target.left(question) : request.target;
        {
            std::lock_guard lock(mutex);
            // Strips whole path segments only: with "/api" mounted, "/api/users" becomes "/users",
            // while "/apix" and "/api" itself stay as they are. `target` keeps the full text.
            if (!mountPath.isEmpty() && request.rawPath.startsWith(QByteArray(mountPath + '/')))
                request.rawPath = request.rawPath.mid(mountPath.size());
        }
        request.rawQuery = request.hasQuery ? request.target.mid(question + 1) : QByteArray();
        request.path = percentDecode(request.rawPath);
        // Order and repeated names are kept: "a&b=1&&b=2" gives "a" with an empty value, then "b"
        // twice. Only the first "=" of an item separates, so "k=x=y" has the value "x=y".
        for (const QByteArray& item : request.rawQuery.split('&')) {
            if (item.isEmpty()) {
                continue;
            }
            const qsizetype eq = item.indexOf('=');
            request.query.append({queryDecode(eq < 0 ? item : item.left(eq)),
                                  eq < 0 ? QString() : queryDecode(item.mid(eq + 1))});
        }
        for (const auto& field : message) {
            request.headers.append({toBytes(field.name_string()), toBytes(field.value())});
        }
        request.body = QByteArray(message.body().data(), static_cast<qsizetype>(message.body().size()));
        if (const auto type = request.header("Content-Type");
            type && type->trimmed().toLower().startsWith("multipart/")) {
            // A multipart body that does not parse leaves the parts empty; the handler still gets
            // the raw body.
            request.parts = parseMultipart(*type, request.body).value_or(QList<MultipartPart>());
        }
        const bool keepAlive = message.keep_alive();

        // Web socket upgrades go to their endpoint when one matches.
        if (isUpgradeToWebSocket(request)) {
            std::shared_ptr<WebSocketEndpoint> endpoint;
            {
                std::lock_guard lock(mutex);
                // Searched from the newest, as ordinary routes are. When no endpoint matches, the
                // request goes on to the ordinary routes below.
                for (auto it = wsRoutes.crbegin(); it != wsRoutes.crend(); ++it) {
                    if (auto params = it->pattern.match(request.rawPath)) {
                        request.params = *params;
                        request.routePattern = it->pattern.text();
                        endpoint = it->endpoint;
                        break;
                    }
                }
            }
            if (endpoint) {
                // Recorded before the refusal is looked at, so refused upgrades show up in
                // requests() too.
                request = capture(std::move(request));
                if (auto refusal = endpoint->takeRefusal()) {
                    writeResponse(connection, *refusal, false);
                    break;
                }
                // The parser may have read past the request's head. Those bytes are no longer in
                // the socket, so the endpoint needs them handed over or it would miss the client's
                // first frames.
                const auto pending = buffer.data();
                QByteArray rest(static_cast<const char*>(pending.data()),
                                static_cast<qsizetype>(pending.size()));
                endpoint->serve(fd, rest, request);
                break;
            }
        }

        // Handler and guard are copied under the lock and called without it. A handler may thus
        // call route() or requests(), which take the same mutex, or wait at a gate without holding
        // up other connections.
        Handler handler;
        std::function<std::optional<Response>(const Request&)> guarding;
        {
            std::lock_guard lock(mutex);
            guarding = guard;
            // Goes from the newest route to the oldest, so a test can override an earlier answer
            // by routing the same pattern again.
            for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
                // The method must match exactly: a HEAD request does not find a GET route.
                if (it->method != request.method) {
                    continue;
                }
                if (auto params = it->pattern.match(request.rawPath)) {
                    request.params = *params;
                    request.routePattern = it->pattern.text();
                    handler = it->handler;
                    break;
                }
            }
            if (!handler) {
                handler = fallback;
            }
        }
        request = capture(std::move(request));

        Response response;
        // An exception that left this thread would end the whole test process, so it becomes a 500
        // answer. An empty handler ends up here as well, since calling it throws.
        try {
            std::optional<Response> refused;
            if (guarding)
                refused = guarding(request);
            // An answer from the guard replaces the handler's, which is then not called. The guard
            // covers the fallback too, but not upgrades taken by a web socket endpoint.
            response = refused ? std::move(*refused) : handler(request);
        } catch (const std::exception& e) {
            response = Response::error(500, QString::fromUtf8(e.what()));
        } catch (...) {
            response = Response::error(500, QStringLiteral("handler failed"));
        }
        // Closes the connection without writing a byte of a response.
        if (response.drop) {
            break;
        }
        if (response.stream) {
            if (auto refusal = response.stream->takeRefusal()) {
                writeResponse(connection, *refusal, false);
            } else {
                serveStream(connection, request, response.stream, response);
            }
            break;
        }
        // Either side can end the connection: the client through its request, or the test through
        // a "Connection: close" header in the response.
        const bool closeAfter =
            !keepAlive || response.header("Connection").value_or(QByteArray()).toLower().contains("close");
        if (!writeResponse(connection, response, !closeAfter, request.method == "HEAD") || closeAfter) {
            break;
        }
    }
    // The socket itself is closed when the connection is reaped, so its descriptor cannot be
    // reused while stop() may still shut it down.
    ::shutdown(fd, SHUT_RDWR);
}

FakeServer::FakeServer()
    : d(std::make_unique<Impl>()) {
    d->fallback = [](const Request&) { return Response::error(404, QStringLiteral("Not found")); };
}

FakeServer::~FakeServer() {
    // The threads use the Impl, so they must be joined before it is destroyed.
    stop();
}

bool FakeServer::start(quint16 port) {
    // A second start changes nothing: the server stays on its present port, whatever `port` says.
    if (d->running) {
        return true;
    }
    beast::error_code ec;
    auto acceptor = std::make_unique<tcp::acceptor>(d->io);
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), port);
    acceptor->open(endpoint.protocol(), ec);
    if (!ec) {
        // Lets the server come back on the same port while old connections still linger in the
        // system.
        acceptor->set_option(net::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        acceptor->bind(endpoint, ec);
    }
    if (!ec) {
        acceptor->listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        return false;
    }
    // Read back from the socket, because port 0 asks the system to pick a free one.
    d->port = acceptor->local_endpoint().port();
    d->acceptor = std::move(acceptor);
    // Reset before the accept thread starts, or its loop would end at once after an earlier
    // stop(). Routes and recorded requests carry over a restart.
    d->stopping = false;
    d->running = true;
    d->acceptThread = std::thread([this] { d->acceptLoop(); });
    return true;
}

// Must not be called from a handler: it would then wait for its own connection thread to end.
void FakeServer::stop() {
    if (!d->running) {
        return;
    }
    d->stopping = true;
    ::shutdown(d->acceptor->native_handle(), SHUT_RDWR);
    // Joined first, so that no connection is added once the list is taken below.
    d->acceptThread.join();
    {
        std::lock_guard lock(d->mutex);
        // A handler waiting at a closed gate would keep its thread from ending and so block the
        // joins below.
        for (const auto& gate : d->gates) {
            gate->open();
        }
    }
    std::list<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard lock(d->connectionsMutex);
        connections.swap(d->connections);
    }
    // All sockets are shut down before the first join, so blocked reads and writes end together
    // instead of one after another.
    for (const auto& connection : connections) {
        ::shutdown(connection->socket.native_handle(), SHUT_RDWR);
    }
    for (const auto& connection : connections) {
        connection->thread.join();
    }
    beast::error_code ignored;
    d->acceptor->close(ignored);
    d->acceptor.reset();
    d->running = false;
}

bool FakeServer::isRunning() const {
    return d->running;
}

// Is 0 until the first start and keeps the last port after stop(), so a test can restart the
// server at the same address.
quint16 FakeServer::port() const {
    return d->port;
}

QUrl FakeServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port));
}

QUrl FakeServer::url(const QString& pathAndQuery) const {
    // Strict mode does not repair the text: the caller encodes it, and a malformed one gives an
    // invalid URL.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port) + pathAndQuery, QUrl::StrictMode);
}

QUrl FakeServer::webSocketUrl(const QString& pathAndQuery) const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(d->port) + pathAndQuery, QUrl::StrictMode);
}

void FakeServer::route(const QByteArray& method, const QString& pattern, Handler handler) {
    std::lock_guard lock(d->mutex);
    RoutePattern added(pattern);
    // Throws before anything is added, so the earlier route stays in force. With the check off,
    // the new route goes ahead of the old one.
    if (d->uniqueRoutes) {
        const QString shape = added.shape();
        for (const Route& known : std::as_const(d->routes)) {
            if (known.method == method && known.pattern.shape() == shape) {
                throw DuplicateRoute("a second route for " + method.toStdString() + ' ' +
                                     pattern.toStdString() + " (already routed as " +
                                     known.pattern.text().toStdString() + ')');
            }
        }
    }
    d->routes.append({method, std::move(added), std::move(handler)});
}

// Affects later calls of route(); routes already there are not checked against each other.
void FakeServer::setUniqueRoutes(bool unique) {
    std::lock_guard lock(d->mutex);
    d->uniqueRoutes = unique;
}

void FakeServer::respond(const QByteArray& method, const QString& pattern, Response response) {
    route(method, pattern, [response = std::move(response)](const Request&) { return response; });
}

void FakeServer::setFallback(Handler handler) {
    std::lock_guard lock(d->mutex);
    d->fallback = std::move(handler);
}

void FakeServer::setGuard(std::function<std::optional<Response>(const Request&)> guard) {
    std::lock_guard lock(d->mutex);
    d->guard = std::move(guard);
}

void FakeServer::setMountPath(const QByteArray& path) {
    std::lock_guard lock(d->mutex);
    d->mountPath = path;
}

std::shared_ptr<EventStream> FakeServer::eventStream(const QString& pattern) {
    std::shared_ptr<EventStream> stream;
    {
        std::lock_guard lock(d->mutex);
        // Compares the pattern's text, so asking again with the same one returns the stream
        // already in use and adds no second route.
        for (const auto& [known, existing] : d->streams) {
            if (known == pattern) {
                return existing;
            }
        }
        stream = std::make_shared<EventStream>();
        d->streams.append({pattern, stream});
    }
    // Outside the block above because route() locks the same mutex, which cannot be locked twice
    // by one thread.
    route("GET", pattern, [stream](const Request&) { return Response::eventStream(stream); });
    return stream;
}

std::shared_ptr<WebSocketEndpoint> FakeServer::webSocket(const QString& pattern) {
    std::lock_guard lock(d->mutex);
    for (const WsRoute& r : d->wsRoutes) {
        if (r.pattern.text() == pattern) {
            return r.endpoint;
        }
    }
    auto endpoint = std::make_shared<WebSocketEndpoint>();
    d->wsRoutes.append({RoutePattern(pattern), endpoint});
    return endpoint;
}

std::shared_ptr<Gate> FakeServer::gate() {
    auto gate = std::make_shared<Gate>();
    std::lock_guard lock(d->mutex);
    d->gates.append(gate);
    // `stopping` is set before stop() takes this mutex to open the gates. A gate added too late
    // for that pass therefore finds the flag set here and starts open, so no handler is left
    // waiting.
    if (d->stopping) {
        gate->open();
    }
    return gate;
}

QList<Request> FakeServer::requests() const {
    std::lock_guard lock(d->mutex);
    return d->captured;
}

int FakeServer::requestCount() const {
    std::lock_guard lock(d->mutex);
    return static_cast<int>(d->captured.size());
}

QList<Request> FakeServer::requestsTo(const QByteArray& method, const QString& pattern) const {
    const RoutePattern wanted(pattern);
    QList<Request> matching;
    // Works on a copy of the record, so the matching holds no lock. An empty method stands for
    // any, and the path compared is the one left after the mount path was stripped.
    for (const Request& r : requests()) {
        if ((method.isEmpty() || r.method == method) && wanted.match(r.rawPath)) {
            matching.append(r);
        }
    }
    return matching;
}

std::optional<Request> FakeServer::waitForRequest(const QByteArray& method, const QString& pattern,
                                                  std::chrono::milliseconds timeout) const {
    // Requests recorded before the call count as well, and the earliest match is returned. Call
    // clearRequests() first to wait for a new one.
    const QList<Request> found = waitForRequests(method, pattern, 1, timeout);
    if (found.isEmpty()) {
        return std::nullopt;
    }
    return found.front();
}

QList<Request> FakeServer::waitForRequests(const QByteArray& method, const QString& pattern, int count,
                                           std::chrono::milliseconds timeout) const {
    QList<Request> found;
    waitUntil(
        [&] {
            // Replaced at each check, so after a timeout the caller gets the matches seen last,
            // possibly fewer than `count`; on success there may be more.
            found = requestsTo(method, pattern);
            return found.size() >= count;
        },
        timeout);
    return found;
}

void FakeServer::clearRequests() {
    std::lock_guard lock(d->mutex);
    d->captured.clear();
}

} // namespace tarvik::testing
