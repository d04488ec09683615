#include "DevRoutes.h"
#include "DevServer.h"

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

QByteArray document(const QByteArray& title, const QByteArray& body, const char* background = "#fbfaf7") {
    return "<!doctype html><html><head><meta charset='utf-8'><title>" + title +
           "</title><style>body{margin:0;font:14px sans-serif;color:#222;background:" +
           QByteArray(background) +
           "}main{padding:16px 18px}h1{font-size:18px;margin:0 0 10px}a{color:#3b5bdb}li{margin:4px "
           "0}</style>"
           "</head><body><main>" +
           body + "</main></body></html>";
}

// A small picture (sky, sun and a field) that markdown texts of the seed show.
const char kSitePicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x60\x00\x00"
    "\x00\x40\x08\x02\x00\x00\x00\x6a\x56\xe5\x59\x00\x00\x00\x95\x49\x44\x41\x54\x78\xda\xed"
    "\xd8\x41\x11\x80\x30\x0c\x45\xc1\xc8\x43\x03\xb5\x84\x04\x04\x81\x13\x1c\xf4\x8a\x02\xc2"
    "\xd0\x9e\x5a\x76\xe6\x29\xd8\x53\xf2\x63\x3f\x2e\x25\x05\x02\x40\x80\x00\x01\x02\x04\x08"
    "\x10\xa0\x91\xab\xe7\xf2\x14\xa0\x4c\xa7\xdf\x28\xe6\xa6\xe9\x67\x02\x34\x2f\xd0\x27\x9d"
    "\x66\xa3\xf8\x8f\x4e\x9b\x11\x20\x40\x80\x00\x01\x02\x04\x08\x10\x20\x97\xb4\x5f\xcc\xb3"
    "\x0a\xc8\x1e\x64\x51\xb4\x49\x03\x02\x24\x40\x80\x00\x01\x02\x04\x08\x10\x20\x01\x7a\x05"
    "\x2a\xdb\xaa\x24\x40\x80\x00\x01\x02\x04\x08\x10\x20\x40\x02\x04\x08\x10\x20\x40\x80\x00"
    "\x01\x12\x20\x40\x80\x00\x01\x1a\xa3\x1b\xea\x9b\xd2\xc0\xf2\x72\x9d\x44\x00\x00\x00\x00"
    "\x49\x45\x4e\x44\xae\x42\x60\x82";

} // namespace

void installWebRoutes(DevServer& dev) {
    auto& server = dev.server();

    server.route("GET", QStringLiteral("/_dev/images/site.png"), [](const Request&) {
        return Response::bytes(200, QByteArray(kSitePicture, sizeof kSitePicture - 1), "image/png");
    });

    // The pages a browser cell of the seed opens: links, a new-window link, a download and a file input.
    server.route("GET", QStringLiteral("/_dev/web/start"), [](const Request&) {
        return Response::html(
            200, document("Field notes",
                          "<h1>Field notes</h1><p>A page served by the development server.</p><ul>"
                          "<li><a href='/_dev/web/weather'>Weather on site</a></li>"
                          "<li><a href='/_dev/web/weather' target='_blank'>Weather (new window)</a></li>"
                          "<li><a href='/_dev/web/report.csv'>Download the report</a></li>"
                          "<li><a href='/_dev/web/shop'>The ticket shop</a></li>"
                          "</ul><p><label>Attach a photo <input type='file' accept='image/*'></label></p>"));
    });
    server.route("GET", QStringLiteral("/_dev/web/weather"), [](const Request&) {
        return Response::html(200,
                              document("Weather on site",
                                       "<h1>Weather on site</h1><p>Dry, 14 °C, light wind from the west.</p>"
                                       "<p><a href='/_dev/web/start'>Back to the notes</a></p>",
                                       "#eef4fb"));
    });
    // A shop whose last step pays: agents' browser tools refuse "Pay now" to a click and press it
    // only through browser_pay, once the person approves it.
    server.route("GET", QStringLiteral("/_dev/web/shop"), [](const Request&) {
        return Response::html(
            200, document("Ticket shop",
                          "<h1>Ticket shop</h1><p>Two seats, Friday 20:00, row F.</p>"
                          "<p><label>Name on the tickets <input id='holder' name='holder'></label></p>"
                          "<p><button id='pay' onclick=\"document.getElementById('state').textContent = "
                          "'Paid: thank you'\">Pay €84.00 now</button></p><p id='state'>Not paid yet</p>"));
    });
    // A checkout whose order form sends the order to "/_dev/web/ordered": its button is named by a label
    // elsewhere on the page, Enter in its note field submits it, and it asks for the account's password.
    server.route("GET", QStringLiteral("/_dev/web/checkout"), [](const Request&) {
        return Response::html(
            200,
            document("Checkout", "<h1>Checkout</h1><form id='order' action='/_dev/web/ordered' method='post'>"
                                 "<p><label>Note for the driver <input id='note' name='note'></label></p>"
                                 "<p><label>Account password <input id='password' name='password' "
                                 "type='password' value='hunter2-secret'></label></p>"
                                 "<p><button id='place'>Place your order</button></p></form>"
                                 "<p><label id='finish' for='place'>Finish</label> · "
                                 "<button id='coupon' type='button'>Apply coupon</button></p>"));
    });
    // Links out of the program: mail, a scheme of some other program, and a button whose script goes
    // to that scheme.
    server.route("GET", QStringLiteral("/_dev/web/links"), [](const Request&) {
        return Response::html(
            200,
            document("Links out",
                     "<h1>Links out</h1><p><a id='mail' href='mailto:desk@example.org'>Write to the "
                     "desk</a></p><p><a id='other' href='x-tarvik-test:run?what=calc'>Start a program</a></p>"
                     "<p><button id='script' onclick=\"location.href = 'x-tarvik-test:script'\">Go"
                     "</button></p>"));
    });
    server.route("POST", QStringLiteral("/_dev/web/ordered"), [](const Request&) {
        return Response::html(200, document("Order placed", "<h1>Order placed</h1><p>Thank you.</p>"));
    });
    server.route("GET", QStringLiteral("/_dev/web/report.csv"), [](const Request&) {
        return Response::bytes(200, "day,visits\nMon,12\nTue,19\n", "text/csv")
            .withHeader("Content-Disposition", "attachment; filename=\"report.csv\"");
    });

    // A widget page of the workspace ("/view/<asset id>"); shown in a cell's detail sheet ("chrome=host") it
    // declares two toolbar items of its own, and says which one was pressed.
    server.route("GET", QStringLiteral("/view/:id"), [](const Request& r) {
        const QByteArray id = r.param(QStringLiteral("id")).toHtmlEscaped().toUtf8();
        return Response::html(
            200,
            document("Team dashboard",
                     "<h1>Team dashboard</h1><p>Open tasks: <b>7</b> · Done this week: <b>12</b></p>"
                     "<p style='color:#777'>Cell " +
                         id +
                         "</p><p id='pressed'></p><script>"
                         "if (new URLSearchParams(location.search).get('chrome') === 'host' &&"
                         " window.webkit && webkit.messageHandlers && webkit.messageHandlers.tarvikWidget)"
                         " webkit.messageHandlers.tarvikWidget.postMessage({type: 'toolbar', items: ["
                         "{id: 'refresh', title: 'Refresh', icon: 'arrow.clockwise'},"
                         "{id: 'copy-summary', title: 'Copy Summary', icon: 'doc.on.doc', wants: "
                         "'clipboardText'}]});"
                         "window.tarvikChrome = {receive: function (d) { if (d && d.type === 'toolbarAction')"
                         " document.getElementById('pressed').textContent = 'Pressed: ' + d.id; }};"
                         "</script>",
                     "#f6efe0"));
    });
}

} // namespace tarvik::devserver
