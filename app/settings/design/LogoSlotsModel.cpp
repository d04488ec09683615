/*
 * Connects the brand's logo slots with the file picker, the pixel editor, the upload and the
 * page's draft. A pick first fixes the import slot; the chosen file is then uploaded at once if it
 * is SVG, or opened in the editor. A finished upload hands the stored address to the page. The
 * page's draftChanged signal leads back here, where a new light address starts a check for a
 * single colour. The coroutines hold a QPointer to the model and test it after a wait, before they
 * touch members again.
 */
#include "settings/design/LogoSlotsModel.h"

#include "settings/design/DesignPageModel.h"
#include "settings/design/LogoEditorModel.h"
#include "settings/design/LogoFetch.h"
#include "settings/design/StartFromModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "kit/logo/LogoImage.h"
#include "model/async/Launch.h"
#include "model/coding/Record.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::design {

namespace {

struct LogoAnswer {
    QString url;

    TK_RECORD(LogoAnswer, TK_FIELD(url, required))
};

} // namespace

const std::vector<Slot>& logoSlotList() {
    // The order is the order of the tiles, and these ids are also the keys looked up in the page's
    // logo map.
    static const std::vector<Slot> list{{u"light"_s, u"On light"_s, u"#F2EEE5"_s, u"#8A8478"_s},
                                        {u"dark"_s, u"On dark"_s, u"#17150F"_s, u"#6C6961"_s},
                                        {u"mark"_s, u"Mark"_s, u"#1E1C16"_s, u"#6C6961"_s}};
    return list;
}

// The match is exact and case-sensitive. The slot is returned as a copy, and none serves as the
// test for an unknown id in setImportSlot and pick.
std::optional<Slot> slotNamed(const QString& id) {
    for (const auto& slot : logoSlotList())
        if (slot.id == id)
            return slot;
    return std::nullopt;
}

LogoSlotsModel::LogoSlotsModel(DesignPageModel& page)
    : QObject(&page)
    , m_page(page) {
    connect(&page, &DesignPageModel::draftChanged, this, &LogoSlotsModel::followLight);
}

LogoSlotsModel::~LogoSlotsModel() = default;

QVariantList LogoSlotsModel::slotsList() const {
    QVariantList out;
    for (const auto& slot : logoSlotList())
        out.push_back(QVariantMap{{u"slot"_s, slot.id},
                                  {u"title"_s, slot.title},
                                  {u"tileColor"_s, slot.tileColor},
                                  {u"plusColor"_s, slot.plusColor}});
    return out;
}

// The map is read afresh on each call, so the offer ends once the dark slot has a logo, even while
// the light one still counts as single-coloured.
bool LogoSlotsModel::offersMake(const QString& slot) const {
    return slot == u"dark"_s && m_darkFromLight && !m_page.logoMap().contains(u"dark"_s);
}

void LogoSlotsModel::setImportSlot(const QString& slot) {
    if (!slotNamed(slot))
        return;
    m_importSlot = slot;
    Q_EMIT changed();
}

void LogoSlotsModel::pick(const QString& slot) {
    if (!slotNamed(slot))
        return;
    // The slot is set before the signal, because importPicked gets only a file address and takes
    // its target from m_importSlot.
    setImportSlot(slot);
    Q_EMIT pickRequested();
}

void LogoSlotsModel::edit(const QString& slot) {
    model::launch(this, openInEditor(slot, std::nullopt, std::nullopt), u"logo open"_s);
}

void LogoSlotsModel::remove(const QString& slot) {
    m_page.setLogo(slot, std::nullopt);
}

// Reads the light logo but opens it for the dark slot with a tint, so the light slot keeps its own
// logo.
void LogoSlotsModel::makeFromLight() {
    model::launch(this, openInEditor(u"dark"_s, u"#ece8df"_s, u"light"_s), u"logo make dark"_s);
}

void LogoSlotsModel::importPicked(const QUrl& url) {
    const QString path = url.toLocalFile();
    QFile file(path);
    // An address that is not a local file gives an empty path. That case and a file that can't be
    // opened end quietly, without an error on the page.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QString name = QFileInfo(path).fileName();
    importData(name, file.readAll(), mimeTypeOfName(name));
}

void LogoSlotsModel::importData(const QString& name, const QByteArray& data, const QString& type) {
    if (type == u"image/svg+xml"_s) {
        model::launch(this, upload(m_importSlot, name, data, type), u"logo upload"_s);
        return;
    }
    openEditor({m_importSlot, name, data, type, std::nullopt});
}

void LogoSlotsModel::openEditor(LogoEditing editing) {
    // Deferred deletion lets a call still running inside the old editor return before the object
    // goes.
    if (m_editor)
        m_editor->deleteLater();
    m_editor = new LogoEditorModel(*this, std::move(editing), m_page.services().clock);
    Q_EMIT editorChanged();
}

void LogoSlotsModel::closeEditor() {
    if (!m_editor)
        return;
    m_editor->deleteLater();
    // The pointer is cleared before the signal, so a handler that reads `editor` gets null and not
    // the object about to be deleted.
    m_editor = nullptr;
    Q_EMIT editorChanged();
}

QCoro::Task<void> LogoSlotsModel::openInEditor(QString slot, std::optional<QString> tint,
                                               std::optional<QString> source) {
    QPointer<LogoSlotsModel> self(this);
    const auto logo = m_page.logoMap();
    // `source` names the logo to read and `slot` the one to fill; they differ for makeFromLight,
    // which reads "light" and fills "dark". Without a source the slot is its own source.
    const auto it = logo.find(source.value_or(slot));
    if (it == logo.end()) {
        m_page.showError(QString::fromLatin1(kCannotOpen));
        Q_EMIT openEnded();
        co_return;
    }
    const QString address = it->second;
    const auto bytes = co_await fetchLogoData(this, m_page.network(), address);
    if (!self)
        co_return;
    if (!bytes) {
        m_page.showError(QString::fromLatin1(kCannotOpen));
    } else if (address.toLower().endsWith(u".svg"_s)) {
        // A vector logo is replaced by a new pick, never edited as pixels.
        pick(slot);
    } else {
        openEditor({slot, slot + u".png"_s, *bytes, u"image/png"_s, tint});
    }
    Q_EMIT openEnded();
}

QCoro::Task<void> LogoSlotsModel::upload(QString slot, QString name, QByteArray bytes, QString type) {
    api::APIService* api = m_page.services().api;
    if (!api)
        co_return;
    QPointer<LogoSlotsModel> self(this);
    // Set and announced before the request, so the slot shows as uploading during the wait.
    m_uploading = slot;
    Q_EMIT changed();
    std::optional<QString> url;
    std::exception_ptr failure;
    try {
        std::vector<api::MultipartPart> parts{api::MultipartFile{u"file"_s, name, type, bytes}};
        // The scene id is percent-encoded so that a slash or question mark in it can't change the
        // path.
        const auto answer = co_await api->postMultipart<LogoAnswer>(
            u"/api/scenes/"_s + QString::fromUtf8(QUrl::toPercentEncoding(m_page.sceneId())) +
                u"/brand/logo"_s,
            std::move(parts));
        url = answer.url;
    } catch (...) {
        // The failure is only kept here, because the model may be gone by now; it is reported
        // after the check of `self`.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (url) {
        // Only a success closes the editor. After a failure it stays open with its work.
        m_page.setLogo(slot, *url);
        closeEditor();
    } else {
        m_page.showError(api::describeError(failure));
    }
    m_uploading.reset();
    Q_EMIT changed();
    Q_EMIT uploadEnded();
}

void LogoSlotsModel::followLight() {
    const auto logo = m_page.logoMap();
    std::optional<QString> light;
    if (auto it = logo.find(u"light"_s); it != logo.end())
        light = it->second;
    // "Make from light" also follows the dark slot.
    Q_EMIT changed();
    // draftChanged also comes for edits that leave the light logo alone, and those must not
    // download it again. The flag separates "not looked yet" from "looked and found no light
    // logo", since both have an empty address.
    if (m_lightKnown && light == m_lightAddress)
        return;
    m_lightKnown = true;
    m_lightAddress = light;
    model::launch(this, checkDark(++m_darkGeneration, light), u"logo single colour"_s);
}

// Only the newest check may write its result. If logo A starts check 1 and logo B check 2, a late
// answer for A finds 1 against 2 and is dropped. Without an address, or when the download gives
// none, the result is false, which withdraws the offer.
QCoro::Task<void> LogoSlotsModel::checkDark(quint64 generation, std::optional<QString> address) {
    QPointer<LogoSlotsModel> self(this);
    bool single = false;
    if (address) {
        if (const auto bytes = co_await fetchLogoData(this, m_page.network(), *address)) {
            if (!self)
                co_return;
            single = co_await kit::LogoImage::isSingleColorAsync(*bytes);
        }
    }
    if (!self || generation != self->m_darkGeneration)
        co_return;
    self->m_darkFromLight = single;
    Q_EMIT self->changed();
    Q_EMIT self->darkCheckEnded();
}

} // namespace tarvik::settings::design
