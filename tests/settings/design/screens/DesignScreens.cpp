/*
 * Registers the pictures of the design page, each with a name, a size, a theme and up to two
 * hooks. The first hook fills the fake server before the page is made; the second acts on the
 * loaded page 600 ms later, and the picture is due once the settle time is over. Each picture
 * builds a Fixture of its own, so brands, answers and held requests don't leak into the next one.
 * The hooks run long after registration, so they get all they need from the Fixture or from
 * copies.
 */
#include "design/DesignSupport.h"

#include "settings/design/DesignPreviewModel.h"
#include "settings/design/LogoEditorModel.h"
#include "settings/design/LogoSlotsModel.h"
#include "settings/design/StartFromModel.h"

#include "support/screens/ScreenRegistry.h"
#include "widgets/web/WebEngineSetup.h"

#include <QBuffer>
#include <QPainter>
#include <QTimer>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using settings::testing::DesignStage;
using settings::testing::q;
namespace json = boost::json;

namespace {

// One QML file serves all the pictures; they differ in the page model handed to it and in what the
// server answers.
const QUrl designScreen(u"qrc:/qt/qml/Tarvik/DesignScreens/DesignScreen.qml"_s);

// The engine is set up before the program makes its application object.
const bool engineReady = [] {
    // Runs while the program's globals are initialised, hence before main. The constant it fills
    // is also what switches on the web previews in Fixture::open.
    tarvik::widgets::web::initializeWebEngine();
    return true;
}();

// A logo as a person would upload one: a round mark and the name on a flat ground.
QByteArray drawnLogo(QColor ground, QColor ink, QColor dot, bool withName, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All measures follow from the height. At 120 the circle is 72 across and starts at 24, 24,
    // and the dot inside is inset by 24 on each side.
    const int d = size.height() * 6 / 10;
    const QRect circle(size.height() / 5, (size.height() - d) / 2, d, d);
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(circle);
    // Drawn over the circle. When dot and ink are the same colour it disappears, which leaves a
    // logo in a single colour.
    p.setBrush(dot);
    p.drawEllipse(circle.adjusted(d / 3, d / 3, -d / 3, -d / 3));
    if (withName) {
        QFont font;
        font.setPixelSize(size.height() * 4 / 10);
        font.setBold(true);
        p.setFont(font);
        // The pen was switched off for the circles, and text is drawn with the pen, so it has to
        // be set again or the name would not show.
        p.setPen(ink);
        p.drawText(QRect(circle.right() + size.height() / 6, 0, size.width(), size.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, u"Northwind"_s);
    }
    // Painting has to end before the image is saved; the painter would otherwise still be active
    // on it.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A design stage whose waits run on the real clock, so checks and the preview settle by
// themselves while the picture waits.
struct Fixture {
    DesignStage stage;
    // Declared after the stage and therefore destroyed before it, because the page works with the
    // stage's services and server.
    std::unique_ptr<settings::design::DesignPageModel> page;

    // Only the logo files are stored here. A picture whose first hook sets no brand shows a page
    // without one.
    Fixture() {
        const QColor teal(0x0f, 0x7c, 0x86);
        const QColor paper(0xec, 0xe8, 0xdf);
        // Ink and dot are both teal, so this logo has a single colour and a dark one can be made
        // from it. The mark below has a yellow dot and so two colours.
        const QByteArray light = drawnLogo(Qt::white, teal, teal, true, QSize(480, 120));
        const QByteArray dark = drawnLogo(QColor(0x17, 0x15, 0x0f), paper, paper, true, QSize(480, 120));
        const QByteArray mark = drawnLogo(Qt::white, teal, QColor(0xf2, 0xc1, 0x4e), false, QSize(120, 120));
        stage.brands.storeLogo(q("light.png"), light, "image/png");
        stage.brands.storeLogo(q("dark.png"), dark, "image/png");
        stage.brands.storeLogo(q("mark.png"), mark, "image/png");
    }

    // Built anew on each call, because the logo addresses belong to this stage's server, and hooks
    // may change their copy. There is no dark logo, which leaves that slot empty, and the text
    // font is not Inter, so the page offers to go back to it.
    json::object fullBrand() const {
        return {{"name", "Northwind"},
                {"website", "https://northwind.test"},
                {"accent", "#0f7c86"},
                {"base", "stone"},
                {"display", "'Fraunces', serif"},
                {"text", "Lora"},
                {"radius", 8},
                {"logoOnShare", true},
                {"logo",
                 {{"light", stage.logoAddress("light.png").toStdString()},
                  {"mark", stage.logoAddress("mark.png").toStdString()}}}};
    }

    // Unlike the open of DesignStage, this neither calls appear nor waits for the brand to load.
    settings::design::DesignPageModel& open(const char* id, bool isWorld) {
        auto services = stage.services();
        // Nothing here moves the stage's manual clock on, so a delay measured by it would never
        // end.
        services.clock = &model::Clock::system();
        services.webPreviews = engineReady;
        page = std::make_unique<settings::design::DesignPageModel>(services, q(id), isWorld);
        return *page;
    }
};

void add(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size, bool dark,
         std::function<void(Fixture&)> before, std::function<void(Fixture&)> after = {}, bool isWorld = true,
         int settle = 2500) {
    // Everything is captured by copy, because the registry calls this after add has returned and
    // its arguments are gone.
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      // The stage owns the fixture, so the plain pointer stays good for the timer
                      // below.
                      auto* f = stage.keep(std::make_unique<Fixture>());
                      // Either hook may be empty, and calling an empty std::function throws.
                      if (before)
                          before(*f);
                      auto& page = f->open(isWorld ? "w1" : "s1", isWorld);
                      stage.load(designScreen, {{u"page"_s, QVariant::fromValue(&page)}});
                      // The page is the timer's context, so the hook is dropped if the page is
                      // destroyed within the 600 ms. The fixture owns the page and so is still
                      // there whenever the hook runs.
                      if (after)
                          QTimer::singleShot(600, &page, [f, after] { after(*f); });
                      // The settle time has to cover the 600 ms before the second hook as well as
                      // whatever the hook sets going. A caller with a slower action should pass
                      // more than the default 2500.
                      stage.setSettle(std::chrono::milliseconds(settle));
                  }});
}

// One check for each level, so a single picture shows all three looks. The first two also suggest
// a colour and the last does not.
json::array threeChecks() {
    return {
        {{"level", "alert"}, {"text", "White text on this accent is hard to read."}, {"suggest", "#0B5E66"}},
        {{"level", "warn"},
         {"text", "The accent is close to the colour of links on dark grounds."},
         {"suggest", "#1F6FEB"}},
        {{"level", "ok"}, {"text", "Headings and body text read well on Stone."}}};
}

} // namespace

void addDesignScreens(ScreenRegistry& registry) {
    // Captures nothing, so other hooks can copy it and call it first, then replace single answers.
    // The checks are set as a fixed answer and don't depend on the brand's real colours.
    const auto full = [](Fixture& f) {
        f.stage.brands.setBrand(q("w1"), f.fullBrand());
        f.stage.brands.setAnswer(
            q("check"), std::pair(200, json::value(json::object{{"look", {{"checks", threeChecks()}}}})));
    };
    add(registry, u"settings-design-world"_s, u"A world's design page, wide, with three checks"_s,
        QSize(1000, 2150), false, full);
    add(registry, u"settings-design-world-narrow"_s, u"A world's design page, narrow"_s, QSize(560, 3000),
        false, full);
    add(registry, u"settings-design-world-dark"_s, u"A world's design page, dark"_s, QSize(1000, 2150), true,
        full);
    // The empty first hook sets no brand, so the page starts from what the server says of a world
    // without one.
    add(registry, u"settings-design-empty"_s, u"A world without a brand yet"_s, QSize(1000, 2000), false, {});
    add(registry, u"settings-design-opened"_s, u"The preview's opened page"_s, QSize(1000, 1000), false, full,
        [](Fixture& f) { f.page->preview()->setMode(q("opened")); });
    add(registry, u"settings-design-opened-dark"_s, u"The opened page in the dark theme"_s, QSize(1000, 1000),
        true, full, [](Fixture& f) { f.page->preview()->setMode(q("opened")); });
    add(registry, u"settings-design-link"_s, u"The link previews with their styles"_s, QSize(1000, 1000),
        false, full, [](Fixture& f) { f.page->preview()->setMode(q("link")); });
    add(registry, u"settings-design-link-dark"_s, u"The link previews, dark"_s, QSize(1000, 1000), true, full,
        [](Fixture& f) { f.page->preview()->setMode(q("link")); });
    // The brand is stored for the world w1, but the final false opens the scene s1, which has none
    // of its own and falls back to it.
    add(
        registry, u"settings-design-inherited"_s, u"A scene that uses its world's design"_s,
        QSize(1000, 1100), false, [](Fixture& f) { f.stage.brands.setBrand(q("w1"), f.fullBrand()); }, {},
        false);
    add(registry, u"settings-design-inherited-none"_s, u"A scene whose world has no design"_s,
        QSize(1000, 1100), false, {}, {}, false);
    add(
        registry, u"settings-design-scene-own"_s, u"A scene with a design of its own"_s, QSize(1000, 2150),
        false,
        [](Fixture& f) {
            // Stored under s1, the scene that is opened, so the page shows this design and not an
            // inherited one.
            f.stage.brands.setBrand(q("s1"), json::object{{"accent", "#a84638"}, {"name", "Launch"}});
        },
        {}, false);
    add(registry, u"settings-design-more-sources"_s, u"Start from with more sources and three files"_s,
        QSize(1000, 1200), false, full, [](Fixture& f) {
            auto* block = f.page->startFrom();
            block->showMore();
            // One link a line, as sourceCount reads them.
            block->setLinks(q("https://social.test/northwind\nhttps://video.test/northwind"));
            block->setFiles({{q("guide.pdf"), "pdf", q("application/pdf")},
                             {q("logo.png"), "png", q("image/png")},
                             {q("shot.png"), "png", q("image/png")}});
        });
    // The four sources are the brand's website, one link and two files.
    add(
        registry, u"settings-design-drafting"_s, u"Start from while the server reads four sources"_s,
        QSize(1000, 1200), false,
        [full](Fixture& f) {
            full(f);
            // Replaces the draft route with one that waits at a gate. No hook opens the gate, so
            // the request stays unanswered and the page keeps its reading state while the picture
            // is taken. The gate is made once, with the handler, and shared by its calls.
            f.stage.server.route("POST", q("/api/scenes/:id/brand/draft"),
                                 [gate = f.stage.server.gate()](const Request&) {
                                     gate->wait();
                                     return Response::json(json::object{{"draft", json::object{}}});
                                 });
        },
        [](Fixture& f) {
            auto* block = f.page->startFrom();
            block->showMore();
            block->setLinks(q("https://social.test/northwind"));
            block->setFiles(
                {{q("guide.pdf"), "pdf", q("application/pdf")}, {q("shot.png"), "png", q("image/png")}});
            // Has to come last, because the draft is asked for with the links and files set by
            // then.
            block->draft();
        });
    add(registry, u"settings-design-drafted"_s, u"Start from after a draft"_s, QSize(1000, 1200), false, full,
        [](Fixture& f) { f.page->startFrom()->draft(); });
    add(
        registry, u"settings-design-draft-failed"_s, u"A failed draft and the page's error line"_s,
        QSize(1000, 2150), false,
        [full](Fixture& f) {
            full(f);
            // Set after full, and only for the draft, so the brand and its checks still load as
            // usual and the error belongs to the draft alone.
            f.stage.brands.setAnswer(
                q("draft"),
                std::pair(422, json::value(json::object{{"error", "We couldn't read northwind.test."}})));
        },
        [](Fixture& f) { f.page->startFrom()->draft(); });
    add(
        registry, u"settings-design-logos-uploading"_s,
        u"Logo slots: one set, one uploading, Make from light"_s, QSize(1000, 1200), false,
        [](Fixture& f) {
            auto brand = f.fullBrand();
            // Replaces the whole logo object and not just one entry, so the mark of fullBrand goes
            // as well and its slot is free for the upload.
            brand["logo"] = json::object{{"light", f.stage.logoAddress("dark.png").toStdString()}};
            f.stage.brands.setBrand(q("w1"), brand);
            // The upload is held at a gate that no hook opens, so the slot stays in its uploading
            // state.
            f.stage.server.route("POST", q("/api/scenes/:id/brand/logo"),
                                 [gate = f.stage.server.gate()](const Request&) {
                                     gate->wait();
                                     return Response::json(json::object{{"url", "https://x.test/m.png"}});
                                 });
        },
        [](Fixture& f) {
            // Names the slot without asking for a file, which pick would do.
            f.page->logoSlots()->setImportSlot(q("mark"));
            // An SVG skips the editor, so the upload starts at once.
            f.page->logoSlots()->importData(q("m.svg"), "<svg/>", q("image/svg+xml"));
        });
    add(registry, u"settings-design-logos-empty"_s, u"Logo slots, all empty"_s, QSize(1000, 1200), false, {});
    add(registry, u"settings-design-editor-mark"_s, u"The logo editor for a mark"_s, QSize(1000, 1000), false,
        full, [](Fixture& f) {
            f.page->logoSlots()->setImportSlot(q("mark"));
            // A PNG opens the editor and uploads nothing until use is called, so the picture shows
            // the editor with its first render.
            f.page->logoSlots()->importData(q("mark.png"),
                                            drawnLogo(Qt::white, QColor(0x0f, 0x7c, 0x86),
                                                      QColor(0xf2, 0xc1, 0x4e), false, QSize(300, 300)),
                                            q("image/png"));
        });
    add(
        registry, u"settings-design-editor-tinted"_s, u"The logo editor making the dark logo"_s,
        QSize(1000, 1000), true,
        [](Fixture& f) {
            auto brand = f.fullBrand();
            // The light logo alone, and in one colour, is the state in which the dark one can be
            // made from it.
            brand["logo"] = json::object{{"light", f.stage.logoAddress("light.png").toStdString()}};
            f.stage.brands.setBrand(q("w1"), brand);
        },
        [](Fixture& f) { f.page->logoSlots()->makeFromLight(); });
    add(registry, u"settings-design-saved"_s, u"The note after a save"_s, QSize(1000, 2150), false, full,
        [](Fixture& f) {
            // Changes the draft first, so that the save has something to send.
            f.page->setName(q("Northwind Studio"));
            f.page->save();
        });
    add(
        registry, u"settings-design-save-failed"_s, u"A failed save with its error line"_s, QSize(1000, 2150),
        false,
        [full](Fixture& f) {
            full(f);
            // Only the save is refused. The brand has loaded by then, so the picture shows the
            // filled page with the new name and the server's error text.
            f.stage.brands.setAnswer(
                q("save"),
                std::pair(403, json::value(json::object{{"error", "Only an owner can change the design."}})));
        },
        [](Fixture& f) {
            f.page->setName(q("Northwind Studio"));
            f.page->save();
        });
}

} // namespace tarvik::testing
