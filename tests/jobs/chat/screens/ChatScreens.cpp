/*
 * Fills a screen registry with the chat's overlay states, its image viewer and its credential
 * sheets. Each entry has a name, a summary, a size and a callback, and the callback gives its
 * stage a QML page to load, in most cases with starting properties. Registering draws nothing:
 * pictures, decoded requests and models are made when a callback runs. The sheets take their
 * contents from JSON literals through a real request model, so no server has to answer.
 */
#include "support/screens/ScreenRegistry.h"

#include "api/APIService.h"
#include "jobs/chat/CredentialRequestModel.h"
#include "model/coding/Coding.h"
#include "model/core/Clock.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

QUrl screen(const QString& file) {
    return QUrl(u"qrc:/qt/qml/Tarvik/ChatScreens/"_s + file);
}

// A picture for the viewer, written once into the temporary folder.
QString picture(const QString& name, QColor colour, QSize size) {
    // The name is the only key to the file. Once it exists, a call with the same name but another
    // colour or size gets the old picture, so changed arguments need a new name or a cleared file.
    const QString path = QDir::temp().filePath(u"tarvik-screens-"_s + name + u".png"_s);
    if (!QFile::exists(path)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QPainter p(&image);
        p.setBrush(QColor(255, 255, 255, 90));
        p.setPen(Qt::NoPen);
        // The radius comes from the height alone: 800 by 520 gives a circle of radius 173 around
        // (400, 260), and 600 by 800 gives 266, which still fits the width.
        p.drawEllipse(QPoint(size.width() / 2, size.height() / 2), size.height() / 3, size.height() / 3);
        p.end();
        image.save(path);
    }
    return QUrl::fromLocalFile(path).toString();
}

// The environment of an API client that is never asked anything: the sheets below are shown with
// their requests at hand.
class NoServer final : public api::APIEnvironment {
  public:
    QString currentServerURL() const override { return u"https://app.tarvik.example"_s; }
    std::optional<QString> currentToken() const override { return std::nullopt; }
    QCoro::Task<bool> renewSignIn() override { co_return false; }
};

// Member order matters. The API service is built from the environment and the clock, so they come
// first, and the request comes last so that it is destroyed before the service it was made with.
struct SheetFixture {
    NoServer environment;
    model::ManualClock clock;
    api::APIService api{environment, clock};
    std::unique_ptr<jobs::CredentialRequestModel> request;
};

api::CredentialRequestDescription request(const char* json) {
    return model::plainJSONDecoder().decode<api::CredentialRequestDescription>(std::string_view(json));
}

// Pairs a plain field that has a default with a hidden one that has a placeholder. The failed save
// shows this form too, so an edit here changes both sheets.
const char* const oneForm = R"({"status":"pending","why":"The agent needs to read your deployment logs.",
  "scene":{"id":"s-launch","name":"Launch plan"},"forms":[{"kind":"fields","title":"Log service","audience":"mine",
  "fields":[{"key":"user","label":"User name","hidden":false,"required":true,"default":"ada"},
            {"key":"key","label":"API key","hidden":true,"required":true,"placeholder":"sk-…"}]}]})";
const char* const twoForms = R"({"status":"pending","forms":[
  {"kind":"account","title":"GitHub","why":"To open the pull request.","fields":[]},
  {"kind":"fields","title":"Staging server","fields":[{"key":"host","label":"Host","hidden":false,"required":true},
   {"key":"password","label":"Password","hidden":true,"required":true}]}]})";

// Registers a light and a dark entry per call, such as credential-sheet-expired and
// credential-sheet-expired-dark.
void addSheet(ScreenRegistry& registry, const QString& name, const QString& summary, const char* json,
              std::optional<QString> error = {}) {
    for (const bool dark : {false, true}) {
        // The callback copies the json pointer, not the text behind it, so the text must live as
        // long as the registry's entries. String literals do.
        registry.add(
            {name + (dark ? u"-dark"_s : QString()), summary, QSize(640, 560), [=](ScreenStage& stage) {
                 stage.setDark(dark);
                 // The stage takes over the fixture because the page gets only a bare pointer to
                 // the request inside it.
                 auto* fixture = stage.keep(std::make_unique<SheetFixture>());
                 fixture->request = std::make_unique<jobs::CredentialRequestModel>(u"demo"_s, fixture->api);
                 fixture->request->present(request(json), error);
                 stage.load(screen(u"CredentialSheetScreen.qml"_s),
                            {{u"request"_s, QVariant::fromValue(fixture->request.get())}});
             }});
    }
}

} // namespace

// Adds 16 entries: four overlays, two viewers without a dark twin, and five sheets in two looks
// each.
void addChatScreens(ScreenRegistry& registry) {
    for (const bool dark : {false, true}) {
        const QString suffix = dark ? u"-dark"_s : QString();
        registry.add({u"chat-scroll-button"_s + suffix,
                      u"A conversation scrolled up: the button to its end"_s, QSize(480, 320),
                      [=](ScreenStage& stage) {
                          stage.setDark(dark);
                          stage.load(screen(u"ChatOverlaysScreen.qml"_s));
                      }});
        registry.add({u"chat-load-error"_s + suffix, u"A conversation that failed to load, with Retry"_s,
                      QSize(480, 360), [=](ScreenStage& stage) {
                          stage.setDark(dark);
                          stage.load(screen(u"ChatOverlaysScreen.qml"_s), {{u"loadError"_s, true}});
                      }});
    }
    registry.add({u"image-viewer-one"_s, u"One image opened from a chat page"_s, QSize(720, 520),
                  [](ScreenStage& stage) {
                      stage.load(
                          screen(u"ImageViewerScreen.qml"_s),
                          {{u"urls"_s, QStringList{picture(u"green"_s, QColor(0x30A46C), {800, 520})}}});
                  }});
    registry.add(
        {u"image-viewer-gallery"_s, u"The second of three images"_s, QSize(720, 520), [](ScreenStage& stage) {
             stage.load(screen(u"ImageViewerScreen.qml"_s),
                        {{u"urls"_s, QStringList{picture(u"green"_s, QColor(0x30A46C), {800, 520}),
                                                 picture(u"violet"_s, QColor(0x8E4EC6), {600, 800}),
                                                 picture(u"blue"_s, QColor(0x0090FF), {800, 520})}},
                         {u"index"_s, 1}});
         }});
    addSheet(registry, u"credential-sheet-one-form"_s, u"A credential request with one form"_s, oneForm);
    addSheet(registry, u"credential-sheet-two-forms"_s, u"An account and a form of fields"_s, twoForms);
    addSheet(registry, u"credential-sheet-filled"_s, u"A request that was already filled"_s,
             R"({"status":"filled","forms":[]})");
    addSheet(registry, u"credential-sheet-expired"_s, u"A request that expired"_s,
             R"({"status":"expired","forms":[]})");
    addSheet(registry, u"credential-sheet-save-failed"_s, u"A save the server refused"_s, oneForm,
             u"Could not save (status 500)"_s);
}

} // namespace tarvik::testing
