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

} // namespace

void installWebRoutes(DevServer& dev) {
    auto& server = dev.server();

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
    server.route("GET", QStringLiteral("/_dev/web/report.csv"), [](const Request&) {
        return Response::bytes(200, "day,visits\nMon,12\nTue,19\n", "text/csv")
            .withHeader("Content-Disposition", "attachment; filename=\"report.csv\"");
    });

    // A widget page of the workspace ("/view/<asset id>").
    server.route("GET", QStringLiteral("/view/:id"), [](const Request& r) {
        const QByteArray id = r.param(QStringLiteral("id")).toHtmlEscaped().toUtf8();
        return Response::html(
            200, document("Team dashboard",
                          "<h1>Team dashboard</h1><p>Open tasks: <b>7</b> · Done this week: <b>12</b></p>"
                          "<p style='color:#777'>Cell " +
                              id + "</p>",
                          "#f6efe0"));
    });
}

} // namespace tarvik::devserver
