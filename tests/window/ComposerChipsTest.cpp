// The scene composer's attachment chips in the program's real window: an uploaded audio file's
// "Transcribe" puts its transcript in the input, and a picture's "Annotate" opens the drawing
// sheet, whose Close leaves the attachment as it was.

#include "AppWindowDriver.h"

#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* chipButton(AppWindowDriver& app, const QString& label) {
    return app.waitForItem(
        [label](QQuickItem* i) { return i->isVisible() && i->property("label").toString() == label; },
        std::chrono::seconds(20));
}

} // namespace

TEST(AppWindowComposer, AChipTranscribesItsAudioAndOpensTheDrawingSheetForItsPicture) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* bar = app.waitForItem([](QQuickItem* i) {
        const QVariant composer = i->property("composer");
        return composer.isValid() && composer.value<QObject*>() &&
               composer.value<QObject*>()->property("attachments").value<QObject*>();
    });
    ASSERT_TRUE(bar);
    QObject* composer = bar->property("composer").value<QObject*>();
    QObject* attachments = composer->property("attachments").value<QObject*>();

    // The files arrive as a pick would hand them (the file dialog is driven in its own test).
    QTemporaryDir folder;
    QFile talk(folder.filePath(u"talk.mp3"_s));
    ASSERT_TRUE(talk.open(QIODevice::WriteOnly));
    talk.write(QByteArray("ID3") + QByteArray(2048, '\x01'));
    talk.close();
    ASSERT_TRUE(QMetaObject::invokeMethod(
        attachments, "pickFiles", Q_ARG(QList<QUrl>, QList<QUrl>{QUrl::fromLocalFile(talk.fileName())})));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(QMetaObject::invokeMethod(attachments, "addCameraImage", Q_ARG(QImage, picture)));

    // Offered once the audio is uploaded; the transcript goes into the empty input.
    QQuickItem* transcribe = chipButton(app, u"Transcribe"_s);
    ASSERT_TRUE(transcribe) << "no Transcribe on the uploaded audio's chip";
    app.click(transcribe);
    EXPECT_TRUE(app.waitUntil([&] {
        return composer->property("inputText").toString() == u"This is the spoken text of talk.mp3."_s;
    })) << composer->property("inputText").toString().toStdString();

    QQuickItem* annotate = chipButton(app, u"Annotate"_s);
    ASSERT_TRUE(annotate) << "no Annotate on the picture's chip";
    app.click(annotate);
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Drawing is not available on Linux"_s);
    })) << "the drawing sheet did not open";
    EXPECT_GE(composer->property("annotatingAttachmentIndex").toInt(), 0);
    ASSERT_TRUE(app.clickText(u"Close"_s));
    EXPECT_TRUE(app.waitUntil([&] { return composer->property("annotatingAttachmentIndex").toInt() == -1; }));
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->isVisible() && AppWindowDriver::hasText(i, u"Drawing is not available on Linux"_s);
    }));
    EXPECT_EQ(attachments->property("count").toInt(), 2);
}
