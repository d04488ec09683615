/*
 * Plays the brand side of a workspace server from one in-memory state, and draws two preview
 * pages. The state is shared by pointer between this object and the handlers, which lock its mutex
 * for the time they use it. A read and a save both answer through State::stateOf(), which joins
 * the own brand, its findings and the brand of the scene's world. A scripted answer is looked up
 * first and skips the rule of its route. The preview pages do without the state: their brand comes
 * from the address, and lookOf() turns it into colours, font and radius.
 */
#pragma once

// The brand endpoints of a workspace server and its preview pages, as the design page calls them.
// Header-only: include it next to "support/FakeServer.h".
//
//   FakeServer server; BrandRoutes brands; brands.setWorld("s1", "w1"); brands.install(server);
//
//   GET  /api/scenes/:id/brand          {brand?, inherited?, look: {checks}, options}
//   PUT  /api/scenes/:id/brand          {"brand": {...}} keeps it ({} removes the own brand)
//   POST /api/scenes/:id/brand/check    {"look": {"checks": [...]}} from the accent and the ground
//   POST /api/scenes/:id/brand/draft    multipart website, links, files: {"draft": {...}}
//   POST /api/scenes/:id/brand/logo     multipart "file": {"url": "<server>/brand-logos/<n>-<name>"}
//   GET  /brand-logos/:name             the stored bytes (a brand's logo held as "/brand-logos/<name>"
//                                       is answered as an address on this server)
//   GET  /design/example                a small page in the brand ("theme", "kind", "cell", "b")
//   GET  /design/link-preview           a 1200 × 630 card in the brand ("of", "b")
//
// Answers can be scripted (setAnswer) and saves held back (holdSaves). Requests are read back
// through the server's requestsTo().

#include "support/FakeServer.h"
#include "support/Gate.h"

#include <QMap>
#include <QUrl>

#include <boost/json.hpp>

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

namespace tarvik::testing {

// Copies of this object share one state, since only the pointer is copied.
class BrandRoutes {
  public:
    BrandRoutes() {
        d->options = boost::json::object{
            {"bases", boost::json::array{{{"id", "paper"}},
                                         {{"id", "white"}},
                                         {{"id", "stone"}},
                                         {{"id", "dark"}, {"says", "dark for everyone, in light mode too"}}}},
            {"display", boost::json::array{"Inter", "Fraunces", "Instrument Serif", "Archivo"}},
            {"text", boost::json::array{"Inter"}},
            {"radius", boost::json::array{{{"id", 0}, {"name", "Square"}},
                                          {{"id", 8}, {"name", "Soft"}},
                                          {{"id", 14}, {"name", "Round"}}}}};
    }

    // A scene's world (its brand is what the scene inherits).
    void setWorld(const QString& scene, const QString& world) {
        // Brands of scenes and worlds lie in one map, so the world's own brand is set with
        // setBrand(world, ...). A scene has one world at a time; a second call replaces the first.
        std::lock_guard lock(d->mutex);
        d->worlds[scene] = world;
    }
    // Only nullopt removes the brand. An empty object is kept as a brand and answered as "brand":
    // {}, whereas a PUT with {} removes it.
    void setBrand(const QString& scene, std::optional<boost::json::object> brand) {
        std::lock_guard lock(d->mutex);
        if (brand)
            d->brands[scene] = std::move(*brand);
        else
            d->brands.remove(scene);
    }
    // The brand as stored: a logo path stays a path here, while the answers over HTTP carry a full
    // address.
    std::optional<boost::json::object> brand(const QString& scene) const {
        std::lock_guard lock(d->mutex);
        if (!d->brands.contains(scene))
            return std::nullopt;
        return d->brands.value(scene);
    }
    void setOptions(boost::json::object options) {
        std::lock_guard lock(d->mutex);
        d->options = std::move(options);
    }
    // A fixed answer for one call ("get", "save", "check", "draft", "logo"); none restores the rule.
    void setAnswer(const QString& call, std::optional<std::pair<int, boost::json::value>> answer) {
        // The answer holds for each such call until it is removed, not just for the next one.
        // While "save" is scripted, a PUT leaves the stored brands as they are.
        std::lock_guard lock(d->mutex);
        if (answer)
            d->answers[call] = std::move(*answer);
        else
            d->answers.remove(call);
    }
    // Applies to saves that arrive from now on; a null pointer ends the holding. A save that
    // already waits has its own pointer to the old gate and goes on waiting for that one.
    void holdSaves(std::shared_ptr<Gate> gate) {
        std::lock_guard lock(d->mutex);
        d->saveGate = std::move(gate);
    }
    // Stores bytes under /brand-logos/<name> (a logo a brand already points at).
    void storeLogo(const QString& name, QByteArray bytes, QByteArray type) {
        // The name is used as the key just as given, without the number that an upload puts in
        // front.
        std::lock_guard lock(d->mutex);
        d->logos[name] = {std::move(bytes), std::move(type)};
    }

    // The findings of the check for a brand: an accent too light to read on the ground is an
    // alert with a darker suggestion, one too dark on a dark ground a warning, else a note.
    static boost::json::array checksFor(const boost::json::object& brand) {
        // A missing key and a value that is no string both read as an empty text, so a brand of
        // any shape can be checked.
        const auto textOf = [&](const char* key) {
            const auto* v = brand.if_contains(key);
            return v && v->is_string() ? std::string(v->get_string()) : std::string();
        };
        std::string accent = textOf("accent");
        // Without an accent there is nothing to judge, and the list of findings is empty.
        if (accent.empty())
            return {};
        std::erase(accent, '#');
        unsigned value = 0;
        try {
            // At most six digits are read, so an alpha pair at the end is dropped: "1f6febff"
            // counts as 1f6feb. When stoul() finds no number it throws, value stays 0 and the
            // accent is judged as black.
            value = static_cast<unsigned>(std::stoul(accent.substr(0, 6), nullptr, 16));
        } catch (...) {
        }
        const double r = ((value >> 16) & 0xff) / 255.0, g = ((value >> 8) & 0xff) / 255.0,
                     b = (value & 0xff) / 255.0;
        // Weighted brightness from 0 (black) to 1 (white), taken from the channel values without
        // undoing their gamma. For "#ffd400" it is 0.2126 * 1 + 0.7152 * 0.831 + 0 = 0.81, an
        // alert on a light ground.
        const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const bool dark = textOf("base") == "dark";
        // The suggested colours pass the test they answer: "#1F6FEB" comes to about 0.40, under
        // 0.55, and "#7B9CF0" to about 0.61, over 0.2.
        if (!dark && l > 0.55)
            return {{{"level", "alert"},
                     {"text", "The accent is too light for text on this ground."},
                     {"suggest", "#1F6FEB"}}};
        if (dark && l < 0.2)
            return {{{"level", "warn"},
                     {"text", "The accent is hard to see on a dark ground."},
                     {"suggest", "#7B9CF0"}}};
        return {{{"level", "ok"}, {"text", "Buttons and links read well on this ground."}}};
    }

    // Can be const because the handlers change the state behind the pointer, not this object.
    // Their copy of the pointer keeps the state alive even when the BrandRoutes object is gone
    // before the server.
    void install(FakeServer& server) const {
        auto state = d;
        server.route("GET", QStringLiteral("/api/scenes/:id/brand"), [state](const Request& r) {
            std::lock_guard lock(state->mutex);
            // The scripted answer is read at the time of the request, so a test can change it
            // between two calls.
            if (auto answer = state->answers.find(QStringLiteral("get")); answer != state->answers.end())
                return Response::json(answer->first, answer->second);
            return Response::json(state->stateOf(r.param(QStringLiteral("id")), hostOf(r)));
        });
        server.route("PUT", QStringLiteral("/api/scenes/:id/brand"), [state](const Request& r) {
            std::shared_ptr<Gate> gate;
            {
                // The gate is copied in a scope of its own so that the lock is free again before
                // wait(). Waiting with the lock held would block the other routes and the test's
                // own setters until the gate opens.
                std::lock_guard lock(state->mutex);
                gate = state->saveGate;
            }
            if (gate)
                gate->wait();
            // Locked anew after the wait: a "save" answer set while the request was held back
            // still counts for it.
            std::lock_guard lock(state->mutex);
            if (auto answer = state->answers.find(QStringLiteral("save")); answer != state->answers.end())
                return Response::json(answer->first, answer->second);
            const QString id = r.param(QStringLiteral("id"));
            boost::json::value body;
            try {
                // json() may throw on a broken body; the catch turns that into a 400, with the
                // stored brand untouched.
                body = r.json();
            } catch (...) {
                return Response::error(400, QStringLiteral("The body is not JSON."));
            }
            // Both a body that is no object and one without "brand" end up as null here and share
            // the 400 below. {"brand": {}} gets past it, as the sign to remove the own brand.
            const auto* brand = body.is_object() ? body.as_object().if_contains("brand") : nullptr;
            if (!brand || !brand->is_object())
                return Response::error(400, QStringLiteral("A brand is needed."));
            // A save replaces the whole brand; keys left out of the new one are gone.
            if (brand->as_object().empty())
                state->brands.remove(id);
            else
                state->brands[id] = brand->as_object();
            // Same shape as the GET answer, so the caller sees the new findings, or the inherited
            // brand after a removal, without a second request.
            return Response::json(state->stateOf(id, hostOf(r)));
        });
        server.route("POST", QStringLiteral("/api/scenes/:id/brand/check"), [state](const Request& r) {
            std::lock_guard lock(state->mutex);
            if (auto answer = state->answers.find(QStringLiteral("check")); answer != state->answers.end())
                return Response::json(answer->first, answer->second);
            // Stays empty when the body is broken or has no brand object. The answer is then an
            // empty list of checks, not an error. The stored brands are neither read nor changed.
            boost::json::object brand;
            try {
                const auto body = r.json();
                if (const auto* b = body.as_object().if_contains("brand"); b && b->is_object())
                    brand = b->as_object();
            } catch (...) {
            }
            return Response::json(boost::json::object{{"look", {{"checks", checksFor(brand)}}}});
        });
        server.route("POST", QStringLiteral("/api/scenes/:id/brand/draft"), [state](const Request& r) {
            std::lock_guard lock(state->mutex);
            if (auto answer = state->answers.find(QStringLiteral("draft")); answer != state->answers.end())
                return Response::json(answer->first, answer->second);
            // Fixed values whatever is sent; only "name" depends on the request. The links and
            // files parts are not read here.
            boost::json::object draft{{"accent", "#0f7c86"}, {"base", "stone"}, {"display", "Fraunces"}};
            if (const auto* website = r.part("website")) {
                // fromUserInput() also accepts a website typed without a scheme, where a plain
                // QUrl would find no host.
                const QUrl url = QUrl::fromUserInput(QString::fromUtf8(website->body));
                // Takes the last label but one: a host with the labels www, lumen and org gives
                // "lumen", which becomes "Lumen". A host of a single label has none, so the draft
                // goes without a name.
                QString name = url.host().section(u'.', -2, -2);
                if (!name.isEmpty())
                    draft["name"] = QString(name.left(1).toUpper() + name.mid(1)).toStdString();
            }
            return Response::json(boost::json::object{{"draft", draft}});
        });
        server.route("POST", QStringLiteral("/api/scenes/:id/brand/logo"), [state](const Request& r) {
            std::lock_guard lock(state->mutex);
            if (auto answer = state->answers.find(QStringLiteral("logo")); answer != state->answers.end())
                return Response::json(answer->first, answer->second);
            const MultipartPart* file = r.part("file");
            // A part without a file name is a plain form field and is refused. The count is raised
            // only after this test, so a refused upload uses up no number.
            if (!file || !file->filename)
                return Response::error(400, QStringLiteral("A file is needed."));
            // The number keeps two uploads of the same file apart. The name is percent-encoded to
            // fit into an address: "my logo.png" sent first is kept as "1-my%20logo.png", and that
            // is also its key in logos.
            const QString name =
                QString::number(++state->logoCount) + u'-' +
                QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(*file->filename)));
            state->logos[name] = {file->body, file->contentType};
            // The Host header carries the port the client used, so the address given back leads to
            // this same server.
            const QByteArray host = r.header("Host").value_or(QByteArrayLiteral("127.0.0.1"));
            return Response::json(
                boost::json::object{{"url", QString(QStringLiteral("http://") + QString::fromUtf8(host) +
                                                    QStringLiteral("/brand-logos/") + name)
                                                .toStdString()}});
        });
        server.route("GET", QStringLiteral("/brand-logos/:name"), [state](const Request& r) {
            std::lock_guard lock(state->mutex);
            // Keys come in two forms: an upload stores the encoded name, storeLogo() the name as
            // given. The encoded form is tried first, then the parameter as it came, so a logo
            // from either source is found.
            const QString name = QString::fromUtf8(QUrl::toPercentEncoding(r.param(QStringLiteral("name"))));
            auto it = state->logos.find(name);
            if (it == state->logos.end())
                it = state->logos.find(r.param(QStringLiteral("name")));
            if (it == state->logos.end())
                return Response::error(404, QStringLiteral("No such logo."));
            return Response::bytes(200, it->first, it->second);
        });
        // The page handlers capture no state and need no lock. A saved brand does not show in them
        // unless the address carries it in "b".
        server.route("GET", QStringLiteral("/design/example"),
                     [](const Request& r) { return Response::html(200, examplePage(r)); });
        server.route("GET", QStringLiteral("/design/link-preview"),
                     [](const Request& r) { return Response::html(200, linkPage(r)); });
    }

    // The brand of a preview address ("b"), or an empty object.
    static boost::json::object brandOf(const Request& r) {
        // A missing "b", broken JSON and a value that is no object all give the empty brand, for
        // which lookOf() has a default in every field. A preview is thus drawn whatever "b" holds.
        try {
            const auto value = boost::json::parse(
                r.queryValue(QStringLiteral("b")).value_or(QStringLiteral("{}")).toStdString());
            if (value.is_object())
                return value.as_object();
        } catch (...) {
        }
        return {};
    }

  private:
    // "http://<host>" of the request.
    static QString hostOf(const Request& r) {
        return QStringLiteral("http://") +
               QString::fromUtf8(r.header("Host").value_or(QByteArrayLiteral("127.0.0.1")));
    }
    // A brand as answered: logo addresses kept as paths ("/brand-logos/...") on this server.
    static boost::json::object resolved(boost::json::object brand, const QString& host) {
        // The brand comes in by value, so the stored one keeps its path and only the answer gets
        // the address. Within the "logo" object, "/brand-logos/a.png" has the host put in front;
        // values that do not start with "/" stay as they are.
        if (auto* logo = brand.if_contains("logo"); logo && logo->is_object()) {
            for (auto& slot : logo->as_object()) {
                if (slot.value().is_string() && std::string_view(slot.value().get_string()).starts_with("/"))
                    slot.value() = (host.toStdString() + std::string(slot.value().get_string()));
            }
        }
        return brand;
    }

    // An empty string counts as not set and gives the fallback too.
    static std::string textOr(const boost::json::object& o, const char* key, const char* fallback) {
        const auto* v = o.if_contains(key);
        return v && v->is_string() && !v->get_string().empty() ? std::string(v->get_string()) : fallback;
    }
    // Gives three or six hex digits without "#", since the pages write the "#" themselves.
    // Anything else, such as "red" or the five digits "12345", becomes the default accent, so the
    // value can go into the CSS and the SVG attribute unescaped.
    static std::string hex(std::string value) {
        std::erase(value, '#');
        for (char c : value)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return "315fc5";
        return value.size() == 6 || value.size() == 3 ? value : "315fc5";
    }
    // What a page needs of a brand. The colours are held without "#", the radius in pixels. The
    // radius has no initial value; lookOf() sets it on every path.
    struct Look {
        std::string ground, ink, accent, font, name;
        long radius;
    };
    static Look lookOf(const boost::json::object& brand, bool dark) {
        const std::string base = textOr(brand, "base", "paper");
        Look look;
        // The ground is dark when the viewer's theme is dark or when the brand itself is. A "dark"
        // base therefore stays dark in the light theme.
        const bool darkGround = dark || base == "dark";
        // "stone" gives 131415 in the dark theme and ebebe8 in the light one. "dark" has two dark
        // shades: 0c0c0c in the dark theme, 121212 in the light one. A base that is not known here
        // is drawn as paper.
        look.ground = base == "white"   ? (darkGround ? "111214" : "ffffff")
                      : base == "stone" ? (darkGround ? "131415" : "ebebe8")
                      : base == "dark"  ? (dark ? "0c0c0c" : "121212")
                                        : (darkGround ? "1e1c16" : "f2eee5");
        look.ink = darkGround ? "ece8df" : "1b1b1d";
        look.accent = hex(textOr(brand, "accent", "#315fc5"));
        look.font = textOr(brand, "display", "Inter");
        look.name = textOr(brand, "name", "Tarvik");
        const auto* radius = brand.if_contains("radius");
        // Whole and fractional numbers are both accepted, and the cast cuts the fraction off: 8.9
        // becomes 8. Without a number the corners are square.
        look.radius = radius && radius->is_number() ? static_cast<long>(radius->to_number<double>()) : 0;
        return look;
    }
    // The brand's name is free text from the address; escaped, a name such as "A & B" shows as
    // written and cannot open a tag in the page.
    static QByteArray escape(const std::string& text) {
        return QString::fromStdString(text).toHtmlEscaped().toUtf8();
    }
    static QByteArray examplePage(const Request& r) {
        const auto brand = brandOf(r);
        // Without "theme" the optional is empty and does not equal "dark", so the page is light.
        const bool dark = r.queryValue(QStringLiteral("theme")) == QStringLiteral("dark");
        const Look look = lookOf(brand, dark);
        // An unknown kind ends up in the last branch below, just like "review".
        const std::string kind =
            r.queryValue(QStringLiteral("kind")).value_or(QStringLiteral("review")).toStdString();
        const QByteArray radius = QByteArray::number(static_cast<qlonglong>(look.radius));
        // A tile shows what fits, without scroll bars.
        const QByteArray overflow =
            r.queryValue(QStringLiteral("cell")) == QStringLiteral("tile") ? "hidden" : "auto";
        QByteArray body;
        if (kind == "list")
            body = "<h3>Launch checklist</h3><ul><li><b>&#10003;</b> Press kit</li><li>Pricing page</li>"
                   "<li>Partner e-mails</li><li>Release notes</li></ul>";
        else if (kind == "figure")
            body = "<h3>Sign-ups</h3><div class=big>1,284</div><p>+12% this week</p>";
        else if (kind == "line")
            body = "<h3>Visits</h3><svg viewBox='0 0 100 40' width='100%'><polyline fill='none' stroke='#" +
                   QByteArray::fromStdString(look.accent) +
                   "' stroke-width='3' points='0,35 20,28 40,30 60,14 80,18 100,4'/></svg>";
        else
            body = "<h1>" + escape(look.name) +
                   "</h1><p>A review of the spring launch: what shipped, what is left and who owns it.</p>"
                   "<p><a class=button href='#'>Open the plan</a></p><p>Three teams, twelve tasks, "
                   "two weeks to go.</p>";
        // The accent colours the h1, the big figure and the button, the ink all other text but the
        // button's white label. The h3 shares only the font with the h1. The radius shows on the
        // button alone.
        return "<!doctype html><html><head><meta charset=utf-8><style>html,body{margin:0;height:100%}"
               "body{background:#" +
               QByteArray::fromStdString(look.ground) + ";color:#" + QByteArray::fromStdString(look.ink) +
               ";font:14px sans-serif;padding:14px;box-sizing:border-box;overflow:" + overflow +
               "}"
               "h1,h3{font-family:'" +
               escape(look.font) + "',serif;margin:0 0 8px}h1{color:#" +
               QByteArray::fromStdString(look.accent) + "}.big{font-size:34px;font-weight:700;color:#" +
               QByteArray::fromStdString(look.accent) + "}.button{display:inline-block;background:#" +
               QByteArray::fromStdString(look.accent) +
               ";color:white;padding:8px 14px;border-radius:" + radius +
               "px;text-decoration:none}ul{padding-left:18px;margin:0}li{margin:4px 0}</style></head><body>" +
               body + "</body></html>";
    }
    static QByteArray linkPage(const Request& r) {
        const auto brand = brandOf(r);
        // A card has no theme, so it is drawn for the light one; a brand with the base "dark"
        // still gets its dark ground.
        const Look look = lookOf(brand, false);
        // Changes only the line under the name. A missing "of" counts as a cell.
        const bool scene = r.queryValue(QStringLiteral("of")) == QStringLiteral("scene");
        return "<!doctype html><html><head><meta charset=utf-8><style>html,body{margin:0;width:1200px;"
               "height:630px;overflow:hidden}body{background:#" +
               QByteArray::fromStdString(look.ground) + ";color:#" + QByteArray::fromStdString(look.ink) +
               ";font:32px sans-serif;display:flex;flex-direction:column;justify-content:center;padding:0 "
               "90px;"
               "box-sizing:border-box}h1{font-size:84px;margin:0 0 20px;color:#" +
               QByteArray::fromStdString(look.accent) + ";font-family:'" + escape(look.font) +
               "',serif}</style></head><body><h1>" + escape(look.name) + "</h1><div>" +
               (scene ? QByteArray("Launch plan &middot; a shared scene")
                      : QByteArray("Press kit &middot; a shared cell")) +
               "</div></body></html>";
    }

    // Everything the handlers and the setters share. Take the mutex before using a field; it is
    // not recursive, so code that holds it must not call a method that locks again, such as
    // brand().
    struct State {
        mutable std::mutex mutex;
        // By scene id and by world id alike.
        QMap<QString, boost::json::object> brands;
        QMap<QString, QString> worlds;
        boost::json::object options;
        // By call name; each holds the status and the body.
        QMap<QString, std::pair<int, boost::json::value>> answers;
        // By name; each holds the bytes and then the content type, in the order Response::bytes()
        // is given them.
        QMap<QString, std::pair<QByteArray, QByteArray>> logos;
        std::shared_ptr<Gate> saveGate;
        int logoCount = 0;

        // The answer of a read or a save (the lock held).
        boost::json::object stateOf(const QString& id, const QString& host) const {
            boost::json::object answer{{"options", options}};
            // "look" comes only along with an own brand. A scene without one, in a world that has
            // one, gets just "options" and "inherited".
            if (brands.contains(id)) {
                answer["brand"] = resolved(brands.value(id), host);
                answer["look"] = boost::json::object{{"checks", checksFor(brands.value(id))}};
            }
            // value() gives an empty string for a scene without a world, which the test below
            // filters out. Inheritance goes one step: a world is not asked for a world of its own.
            const QString world = worlds.value(id);
            if (!world.isEmpty() && brands.contains(world))
                answer["inherited"] = resolved(brands.value(world), host);
            return answer;
        }
    };
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
