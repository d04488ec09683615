/*
 * Gathers the website, links and picked files from which the server drafts a brand. Changes to the
 * sources emit `changed`, which makes the view read canDraft and the labels again. A draft passes
 * from draft() to runDraft(), which marks the model busy, awaits the server, and either merges the
 * brand into the page or shows the error there.
 */
#include "settings/design/StartFromModel.h"

#include "settings/design/DesignPageModel.h"
#include "settings/design/DesignRules.h"

#include "api/APIError.h"
#include "model/async/Launch.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::design {

QString mimeTypeOfName(const QString& fileName) {
    static const QMimeDatabase db;
    // Matching by extension leaves the content unread, so a bare file name is enough.
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return u"application/octet-stream"_s;
    return type.name();
}

StartFromModel::StartFromModel(DesignPageModel& page)
    : QObject(&page)
    , m_page(page) {
    connect(&page, &DesignPageModel::draftChanged, this, &StartFromModel::changed);
}

QString StartFromModel::status() const {
    return m_status.value_or(u"Reads its logo, colour and type, and fills in everything below."_s);
}

bool StartFromModel::canDraft() const {
    return !m_busy && !hasNothingToRead(m_page.website(), m_links, static_cast<qsizetype>(m_files.size()));
}

QString StartFromModel::filesLabelText() const {
    return filesLabel(static_cast<qsizetype>(m_files.size()));
}

void StartFromModel::showMore() {
    if (m_more)
        return;
    m_more = true;
    Q_EMIT changed();
}

void StartFromModel::setLinks(const QString& text) {
    if (m_links == text)
        return;
    m_links = text;
    Q_EMIT changed();
}

void StartFromModel::readPicked(const QList<QUrl>& urls) {
    // An empty selection keeps the earlier files, whereas a selection in which no file opens
    // replaces them with an empty list.
    if (urls.isEmpty())
        return;
    std::vector<api::BrandDraftFile> files;
    for (qsizetype i = 0; i < urls.size() && i < kMaxFiles; ++i) {
        const QString path = urls.at(i).toLocalFile();
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        const QString name = QFileInfo(path).fileName();
        files.push_back({name, file.readAll(), mimeTypeOfName(name)});
    }
    setFiles(std::move(files));
}

void StartFromModel::setFiles(std::vector<api::BrandDraftFile> files) {
    m_files = std::move(files);
    Q_EMIT changed();
}

void StartFromModel::draft() {
    // The check is repeated here because the view can call this at any time, and runDraft
    // dereferences the service without a test.
    if (!canDraft() || !m_page.services().api)
        return;
    model::launch(this, runDraft(), u"brand draft"_s);
}

QCoro::Task<void> StartFromModel::runDraft() {
    QPointer<StartFromModel> self(this);
    // Set before the await, so that a second draft() during the wait is turned away by canDraft.
    m_busy = true;
    m_page.showError(QString());
    const QString website = trimSpaces(m_page.website());
    m_status = readingStatus(sourceCount(m_page.website(), m_links, static_cast<qsizetype>(m_files.size())));
    Q_EMIT changed();
    std::optional<api::Brand> drafted;
    std::exception_ptr failure;
    try {
        drafted =
            co_await api::draftBrand(*m_page.services().api, m_page.sceneId(), website, m_links, m_files);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (drafted) {
        self->m_page.mergeDraft(*drafted);
        self->m_status = u"Drafted. Look it over in the preview, then save."_s;
    } else {
        // Clearing the status brings back the introductory sentence from status().
        self->m_status.reset();
        self->m_page.showError(api::describeError(failure));
    }
    self->m_busy = false;
    Q_EMIT self->changed();
    Q_EMIT self->draftEnded();
}

} // namespace tarvik::settings::design
