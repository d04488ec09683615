/*
 * Connects QNetworkAccessManager and QWebSocket clients to a FakeServer and checks what its
 * scripted event streams and WebSocket endpoints send, count and refuse. A test registers an
 * endpoint by path, opens a client on it, then steers the endpoint and compares both sides. The
 * clients make progress while the event loop runs, so a condition is waited for before the values
 * that depend on it are asserted. Ends of connections are checked from both sides: the client's
 * error or close code, and the endpoint's count of clients.
 */
#include "TestClient.h"

#include "support/FakeServer.h"

#include <QWebSocket>

#include <gtest/gtest.h>

#include <boost/json.hpp>

using namespace tarvik::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// An event stream client on the main thread's event loop that keeps what it read.
struct StreamClient {
    // The request starts here, but its data arrives later, when a wait runs the event loop. The
    // readyRead handler keeps this object's address, so a client must not be moved once it is
    // built. An empty token sends no Authorization header.
    explicit StreamClient(QNetworkAccessManager& nam, const QUrl& url, QByteArray token = {}) {
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "text/event-stream");
        if (!token.isEmpty()) {
            request.setRawHeader("Authorization", "Bearer " + token);
        }
        reply.reset(nam.get(request));
        QObject::connect(reply.get(), &QNetworkReply::readyRead, [this] { received += reply->readAll(); });
    }
    // Searches all bytes gathered so far rather than the newest chunk, so a text split over two
    // reads is still found.
    bool waitFor(const QByteArray& text) {
        return waitUntil([&] { return received.contains(text); });
    }
    // An error or an abort finishes a reply too, so true says nothing about how the transfer
    // ended; the tests look at reply->error() for that.
    bool waitFinished() {
        return waitUntil([&] { return reply->isFinished(); });
    }
    // Gives 0 as long as no response header has come, because the attribute is then an invalid
    // QVariant.
    int status() const { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    std::unique_ptr<QNetworkReply> reply;
    // The raw stream, with field names and blank lines, in order of arrival. It is not cleared
    // between waits, so a test can compare the whole transcript.
    QByteArray received;
};

// The server is declared before the network manager, so the manager is destroyed first, while the
// server still exists.
class StreamTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on a
    // started server.
    void SetUp() override { ASSERT_TRUE(server.start()); }
    FakeServer server;
    QNetworkAccessManager nam;
};

TEST_F(StreamTest, PushesEventsToAConnectedClientAndClosesCleanly) {
    // The :id part of the path is a placeholder: the request for s1 below gives param("id") as s1,
    // while head=h1 is read from the query.
    auto stream = server.eventStream(u"/api/scenes/:id/stream"_s);
    EXPECT_EQ(stream->send({{"type", "pulse"}}), 0); // nobody listens yet

    StreamClient client(nam, server.url(u"/api/scenes/s1/stream?head=h1"_s), "t1");
    // Needed before the next send: an event sent while nobody is connected reaches nobody, as the
    // 0 above shows.
    ASSERT_TRUE(stream->waitForClient());
    ASSERT_EQ(stream->connectRequests().size(), 1);
    EXPECT_EQ(stream->connectRequests().front().param(u"id"_s), u"s1"_s);
    EXPECT_EQ(stream->connectRequests().front().queryValue(u"head"_s), u"h1"_s);

    EXPECT_EQ(stream->send({{"type", "pulse"}}), 1);
    stream->sendEvent({"memberships", "7", "{\"type\":\"memberships\"}", std::nullopt});
    stream->sendComment("keep-alive");
    stream->sendData("line one\nline two");
    // Waits for the end of the last piece sent. One connection keeps its bytes in order, so
    // everything before it has arrived too and can be compared exactly.
    ASSERT_TRUE(client.waitFor("data: line two\n\n"));
    // The first pulse is missing because it was sent before the client came. The comment line ends
    // with a single newline, and the two-line text becomes two data fields of one event.
    EXPECT_EQ(client.received, "data: {\"type\":\"pulse\"}\n\n"
                               "event: memberships\nid: 7\ndata: {\"type\":\"memberships\"}\n\n"
                               ": keep-alive\n"
                               "data: line one\ndata: line two\n\n");
    EXPECT_EQ(client.status(), 200);
    EXPECT_EQ(client.reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"text/event-stream"_s);

    EXPECT_EQ(stream->close(), 1);
    ASSERT_TRUE(client.waitFinished());
    EXPECT_EQ(client.reply->error(), QNetworkReply::NoError);
    EXPECT_TRUE(stream->waitForNoClient());
}

TEST_F(StreamTest, BreakDropsTheConnectionMidStream) {
    auto stream = server.eventStream(u"/api/me/stream"_s);
    StreamClient client(nam, server.url(u"/api/me/stream"_s));
    ASSERT_TRUE(stream->waitForClient());
    stream->send({{"type", "hello"}});
    // The break comes after part of the body was read, so it hits a response under way and not a
    // connection attempt.
    ASSERT_TRUE(client.waitFor("hello"));

    stream->breakConnection();
    ASSERT_TRUE(client.waitFinished());
    // Without the last chunk the client sees a failed transfer, not a clean end.
    EXPECT_NE(client.reply->error(), QNetworkReply::NoError);
    EXPECT_TRUE(stream->waitForNoClient());

    // The client may come back; the stream counts every connection.
    StreamClient again(nam, server.url(u"/api/me/stream"_s));
    ASSERT_TRUE(stream->waitForConnections(2));
    // Two connections in total but one open now, since the first was dropped.
    EXPECT_EQ(stream->connectedCount(), 1);
}

TEST_F(StreamTest, RefusesWithTheScriptedStatus) {
    auto stream = server.eventStream(u"/api/me/stream"_s);
    for (int status : {401, 403, 404, 500}) {
        stream->refuse(status, u"no"_s);
        StreamClient client(nam, server.url(u"/api/me/stream"_s));
        // A refused request gets an ordinary complete response with a JSON error body, so the test
        // waits for its end and not for a connected client.
        ASSERT_TRUE(client.waitFinished()) << status;
        EXPECT_EQ(client.status(), status);
        EXPECT_EQ(client.received, "{\"error\":\"no\"}");
    }
    // Refusals are counted apart from connections: four statuses give 4 refusals and 0
    // connections.
    EXPECT_EQ(stream->refusedCount(), 4);
    EXPECT_EQ(stream->connectionCount(), 0);

    stream->accept();
    StreamClient client(nam, server.url(u"/api/me/stream"_s));
    EXPECT_TRUE(stream->waitForClient());
}

TEST_F(StreamTest, GreetingGoesToEveryNewClientFirst) {
    auto stream = server.eventStream(u"/api/me/stream"_s);
    // The greeting is given as raw stream text, with its data field and closing blank line,
    // whereas send frames its object itself.
    stream->setGreeting("data: {\"type\":\"hello\"}\n\n");
    StreamClient first(nam, server.url(u"/api/me/stream"_s));
    StreamClient second(nam, server.url(u"/api/me/stream"_s));
    // Both clients must be connected before the send, or it could reach one and return 1.
    ASSERT_TRUE(stream->waitForClient(2));
    EXPECT_EQ(stream->send({{"type", "memberships"}}), 2);
    for (StreamClient* c : {&first, &second}) {
        ASSERT_TRUE(c->waitFor("memberships"));
        EXPECT_TRUE(c->received.startsWith("data: {\"type\":\"hello\"}\n\n"));
    }
}

TEST_F(StreamTest, ClientThatLeavesIsNoLongerCounted) {
    auto stream = server.eventStream(u"/api/me/stream"_s);
    auto client = std::make_unique<StreamClient>(nam, server.url(u"/api/me/stream"_s));
    ASSERT_TRUE(stream->waitForClient());
    // The client ends the transfer here, and the server learns of it through the socket, hence the
    // wait and not an immediate check.
    client->reply->abort();
    EXPECT_TRUE(stream->waitForNoClient());
}

TEST_F(StreamTest, WebSocketRoundTrip) {
    auto endpoint = server.webSocket(u"/api/transcribe/live"_s);
    QWebSocket socket;
    QList<QString> texts;
    QList<QByteArray> binaries;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& t) { texts.append(t); });
    QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                     [&](const QByteArray& b) { binaries.append(b); });
    QNetworkRequest request(server.webSocketUrl(u"/api/transcribe/live?language=de"_s));
    request.setRawHeader("Authorization", "Bearer t1");
    socket.open(request);
    ASSERT_TRUE(endpoint->waitForClient());
    // The two ends finish the handshake at different moments, so the server's view and the
    // socket's state are waited for separately.
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    EXPECT_EQ(endpoint->handshakes().front().queryValue(u"language"_s), u"de"_s);
    // The scheme is cut off: the header "Bearer t1" gives "t1".
    EXPECT_EQ(endpoint->handshakes().front().bearerToken(), "t1");

    const QByteArray audio(70000, '\x01'); // long enough for the 64-bit length form
    socket.sendTextMessage(u"{\"type\":\"start\"}"_s);
    socket.sendBinaryMessage(audio);
    ASSERT_TRUE(endpoint->waitForMessages(2));
    const auto messages = endpoint->messages();
    EXPECT_FALSE(messages[0].binary);
    EXPECT_EQ(messages[0].data, "{\"type\":\"start\"}");
    EXPECT_TRUE(messages[1].binary);
    EXPECT_EQ(messages[1].data, audio);

    ASSERT_TRUE(endpoint->sendText("{\"type\":\"partial\",\"text\":\"hal\"}"));
    // 300 lies between 126 and 65535, so this frame uses the 16-bit length form, while the short
    // texts fit the 7-bit one.
    ASSERT_TRUE(endpoint->sendBinary(QByteArray(300, 'x')));
    ASSERT_TRUE(waitUntil([&] { return texts.size() == 1 && binaries.size() == 1; }));
    EXPECT_EQ(texts.front(), u"{\"type\":\"partial\",\"text\":\"hal\"}"_s);
    EXPECT_EQ(binaries.front().size(), 300);

    ASSERT_TRUE(endpoint->close(4001, "done"));
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    // 4001 is in the range left to applications and has no name in Qt's CloseCode enum; as an int
    // it compares with the plain number.
    const int closeCode = socket.closeCode();
    EXPECT_EQ(closeCode, 4001);
    EXPECT_EQ(socket.closeReason(), u"done"_s);
    EXPECT_TRUE(endpoint->waitForNoClient());
}

TEST_F(StreamTest, WebSocketClientCloseDropAndRefusal) {
    // The three blocks share this endpoint, so its counts add up over them: two accepted
    // connections, then one refused handshake.
    auto endpoint = server.webSocket(u"/api/transcribe/live"_s);
    {
        QWebSocket socket;
        socket.open(server.webSocketUrl(u"/api/transcribe/live"_s));
        ASSERT_TRUE(endpoint->waitForClient());
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.close(QWebSocketProtocol::CloseCodeGoingAway, u"bye"_s);
        ASSERT_TRUE(endpoint->waitForNoClient());
        // CloseCodeGoingAway is 1001 on the wire.
        EXPECT_EQ(endpoint->clientCloseCode(), 1001);
        EXPECT_EQ(endpoint->clientCloseReason(), "bye");
    }
    {
        QWebSocket socket;
        bool disconnected = false;
        QObject::connect(&socket, &QWebSocket::disconnected, [&] { disconnected = true; });
        socket.open(server.webSocketUrl(u"/api/transcribe/live"_s));
        ASSERT_TRUE(endpoint->waitForClient());
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        ASSERT_TRUE(endpoint->drop());
        ASSERT_TRUE(waitUntil([&] { return disconnected; }));
    }
    {
        endpoint->refuse(401, u"Unauthorized"_s);
        QWebSocket socket;
        bool connected = false;
        QObject::connect(&socket, &QWebSocket::connected, [&] { connected = true; });
        socket.open(server.webSocketUrl(u"/api/transcribe/live"_s));
        // The two handshakes above plus the refused one make 3. Waiting for the third shows that
        // the attempt reached the server before the socket's state is judged.
        ASSERT_TRUE(server.waitForRequests("GET", u"/api/transcribe/live"_s, 3).size() == 3);
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
        // The flag would also catch a connection that opened and closed again, which the final
        // state alone would hide.
        EXPECT_FALSE(connected);
        EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(endpoint->connectionCount(), 2);
    }
}

} // namespace
