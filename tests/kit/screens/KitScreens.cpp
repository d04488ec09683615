/*
 * Registers the kit's gallery screens, each once in light and once in dark. An entry holds a name,
 * a summary, a size and a callback that builds the screen on a ScreenStage. The callbacks prepare
 * what the screen needs, such as an accent, a cached image or a model, and then load a QML file
 * from the resources with its properties. Because a callback can run after registration has
 * returned, it captures its data by value. Models are handed to the stage, which keeps them for
 * the screen that uses them.
 */
#include "support/screens/ScreenRegistry.h"

#include "kit/KitServices.h"
#include "kit/arrival/ArrivalBannerModel.h"
#include "kit/image/ImageCache.h"
#include "kit/report/ReportContentModel.h"
#include "kit/theme/TXTheme.h"
#include "kit/toast/ToastState.h"

#include <QImage>
#include <QPainter>
#include <QUrl>

#include <stdexcept>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes a bare file name: "ToastScreen.qml" becomes qrc:/qt/qml/Tarvik/KitScreens/ToastScreen.qml.
QUrl gallery(const QString& file) {
    return QUrl(u"qrc:/qt/qml/Tarvik/KitScreens/"_s + file);
}

// These endings keep the two entries of a screen apart: "kit-palette" is registered as
// "kit-palette-light" and "kit-palette-dark".
const QString kLight = u"-light"_s;
const QString kDark = u"-dark"_s;

// The fixture logo, put straight into the image cache so no network is needed.
void seedLogo() {
    QImage logo(128, 128, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so without this fill the area around the circle would
    // hold leftover memory.
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x34, 0xA8, 0x53));
    p.setPen(Qt::NoPen);
    // The circle spans 16 to 112 both ways, centred on 64. The bar below, 52 to 76 across and 36
    // to 92 down, has the same centre.
    p.drawEllipse(QRectF(16, 16, 96, 96));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(52, 36, 24, 56));
    // Ends painting before the image is handed on, so the painter no longer works on it when the
    // cache receives it.
    p.end();
    // Needs the kit services to be installed already. The image is stored under this URL, so a
    // screen has to ask for exactly the same one.
    kit::KitServices::installed().images().setImage(QUrl(u"https://fixture.example/logo.png"_s), logo);
}

void addBoth(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size,
             std::function<void(ScreenStage&)> build) {
    // false comes first, so the light entry is registered before the dark one.
    for (bool dark : {false, true}) {
        registry.add({name + (dark ? kDark : kLight), summary + (dark ? u", dark"_s : u", light"_s), size,
                      [build, dark](ScreenStage& stage) {
                          // The appearance is set before build runs, so the screen's items are
                          // created in it instead of switching afterwards.
                          stage.setDark(dark);
                          build(stage);
                      }});
    }
}

// An empty optional for by means that nobody is named as the one who added the scene.
api::Arrival arrival(const QString& sceneId, const QString& sceneName, const QString& worldId,
                     const QString& worldName, std::optional<QString> by) {
    api::Arrival a;
    a.sceneId = sceneId;
    a.sceneName = sceneName;
    a.worldId = worldId;
    a.worldName = worldName;
    a.addedByName = std::move(by);
    return a;
}

std::vector<api::Arrival> arrivals() {
    // The rows differ on purpose: a name padded with spaces, two without a name, one whose scene
    // id equals its world id, and two that share the world "w1".
    return {arrival(u"s1"_s, u"Launch plan"_s, u"w1"_s, u"Northwind"_s, u"  Maya Lin "_s),
            arrival(u"s2"_s, u"Hiring"_s, u"w1"_s, u"Northwind"_s, std::nullopt),
            arrival(u"w2"_s, u"Field Lab"_s, u"w2"_s, u"Field Lab"_s, std::nullopt),
            arrival(u"s3"_s, u"Budget"_s, u"w3"_s, u"Harbour Works"_s, u"Sam"_s)};
}

// Returns a borrowed pointer; the stage owns the model through keep(). A state other than "failed"
// or "sent", such as "editing", leaves the report filled in but unsent.
kit::ReportContentModel* reportModel(ScreenStage& stage, const QString& state) {
    auto* model = stage.keep(std::make_unique<kit::ReportContentModel>());
    model->setSceneId(u"s1"_s);
    model->setJobIdText(u"j1"_s);
    model->setSubject(u"Summarise the customer interviews from last week"_s);
    if (state == "failed"_L1) {
        // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
        // exception is therefore stored in the task and appears when that is awaited, not at the
        // call itself.
        model->setReporter([](kit::ContentReport) -> QCoro::Task<void> {
            throw std::runtime_error("offline");
            co_return;
        });
        model->setReason(2);
        model->setNote(u"It keeps posting the same link."_s);
        // Comes last, because the reporter, reason and note have to be in place when the report
        // goes out.
        model->send();
    } else if (state == "sent"_L1) {
        // This reporter finishes without an error and without waiting for anything.
        model->setReporter([](kit::ContentReport) -> QCoro::Task<void> { co_return; });
        model->send();
    }
    return model;
}

} // namespace

void addKitScreens(ScreenRegistry& registry) {
    addBoth(registry, u"kit-palette"_s, u"The palette, the accent themes and symbols"_s, QSize(900, 640),
            [](ScreenStage& s) { s.load(gallery(u"PaletteScreen.qml"_s)); });
    addBoth(registry, u"kit-controls"_s,
            u"Text field, buttons, chrome, stripes, provider icons, icon chips"_s, QSize(960, 700),
            [](ScreenStage& s) {
                // Done inside the callback and ahead of load, so the logo is in the cache before
                // the QML can ask for it.
                seedLogo();
                s.load(gallery(u"ControlsScreen.qml"_s));
            });
    // Driven by the theme table, so an added theme gets its screens without a change here. The id
    // "zinc" gives "kit-accent-zinc-light" and "kit-accent-zinc-dark".
    for (const auto& theme : kit::TXTheme::all()) {
        const QString id = theme.id;
        addBoth(registry, u"kit-accent-"_s + id, u"The accent theme "_s + theme.name, QSize(720, 260),
                [id](ScreenStage& s) {
                    // The accent is set before the QML loads, so the page is created with it.
                    s.setAccent(id);
                    s.load(gallery(u"ThemeScreen.qml"_s));
                });
    }
    const std::pair<const char*, kit::ToastState::Style> toasts[] = {
        {"error", kit::ToastState::Style::Error},
        {"success", kit::ToastState::Style::Success},
        {"info", kit::ToastState::Style::Info}};
    for (const auto& [name, style] : toasts) {
        // A plain copy for the capture below, as a structured binding cannot be captured by a
        // lambda before C++20.
        const auto s = style;
        addBoth(registry, u"kit-toast-"_s + QLatin1String(name), u"A toast over a page"_s, QSize(720, 260),
                [s](ScreenStage& stage) {
                    // The style travels as a number, so the QML side receives an int and not the
                    // C++ enum type.
                    stage.load(gallery(u"ToastScreen.qml"_s), {{u"style"_s, int(s)}});
                });
    }
    addBoth(registry, u"kit-toast-long"_s, u"A toast whose message is cut at two lines"_s, QSize(520, 200),
            [](ScreenStage& stage) {
                stage.load(
                    gallery(u"ToastScreen.qml"_s),
                    {{u"style"_s, int(kit::ToastState::Style::Success)},
                     {u"message"_s, u"Copied the share link for Quarterly planning review with the whole "
                                    u"leadership group and the two outside advisers to the clipboard, ready "
                                    u"to paste wherever you need it"_s}});
            });
    addBoth(registry, u"kit-sheet-card"_s, u"A floating sheet as a card"_s, QSize(1000, 680),
            [](ScreenStage& s) { s.load(gallery(u"SheetScreen.qml"_s)); });
    addBoth(registry, u"kit-sheet-docked"_s, u"A floating sheet docked at the trailing edge"_s,
            QSize(1000, 680), [](ScreenStage& s) {
                s.load(gallery(u"SheetScreen.qml"_s), {{u"docked"_s, true}});
            });
    // One builder for both widths, so the two screens differ in size alone. Inside this function
    // the name hides the arrival() helper above.
    auto arrival = [](ScreenStage& s) {
        auto* banner = s.keep(std::make_unique<kit::ArrivalBannerModel>());
        // Filled before the load, so the banner has its rows when the page first binds to it.
        banner->setArrivals(arrivals());
        s.load(gallery(u"ArrivalScreen.qml"_s),
               {{u"banner"_s, QVariant::fromValue(static_cast<QObject*>(banner))}});
    };
    addBoth(registry, u"kit-arrival"_s, u"The arrival banner"_s, QSize(900, 200), arrival);
    addBoth(registry, u"kit-arrival-narrow"_s, u"The arrival banner in a narrow window"_s, QSize(420, 200),
            arrival);
    addBoth(registry, u"kit-tint-picker"_s, u"The tint picker with a preset selected"_s, QSize(520, 640),
            [](ScreenStage& s) { s.load(gallery(u"TintPickerScreen.qml"_s)); });
    addBoth(registry, u"kit-icon-picker"_s, u"The icon picker with tile styles"_s, QSize(520, 640),
            [](ScreenStage& s) { s.load(gallery(u"IconPickerScreen.qml"_s)); });
    addBoth(registry, u"kit-icon-picker-search"_s, u"The icon picker searching \"o\""_s, QSize(520, 640),
            [](ScreenStage& s) {
                s.load(gallery(u"IconPickerScreen.qml"_s), {{u"search"_s, u"o"_s}});
            });
    addBoth(registry, u"kit-icon-picker-nothing"_s, u"The icon picker finding nothing"_s, QSize(520, 400),
            [](ScreenStage& s) {
                // Same page as the search for "o"; the text is chosen so that nothing matches and
                // the empty state shows.
                s.load(gallery(u"IconPickerScreen.qml"_s), {{u"search"_s, u"zzz"_s}});
            });
    // Each text serves twice: as the end of the screen's name, as in "kit-report-failed-dark", and
    // as the state passed to reportModel.
    for (const char* state : {"editing", "failed", "sent"}) {
        const QString st = QLatin1String(state);
        addBoth(registry, u"kit-report-"_s + st, u"The report sheet, "_s + st, QSize(520, 640),
                [st](ScreenStage& s) {
                    // The model is made in the callback, so light and dark get one each. It is
                    // complete, and sent where the state asks for it, before the page loads.
                    s.load(gallery(u"ReportScreen.qml"_s),
                           {{u"report"_s, QVariant::fromValue(static_cast<QObject*>(reportModel(s, st)))}});
                });
    }
}

} // namespace tarvik::testing
