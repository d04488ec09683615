// The plus menu's sheets that add content: photos and movies, and a place.
#include "JobComposerModel.h"

#include "jobs/inputs/LocationPickerModel.h"
#include "model/async/Launch.h"
#include "store/DataStore.h"

#include <QPointer>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

void JobComposerModel::addPhotos(const QList<QUrl>& files) {
    if (files.isEmpty())
        return;
    m_attachments->setSelectedPhotos(files);
}

bool JobComposerModel::offersLocation() const {
    if (!m_services.location)
        return false;
    const auto& world = m_services.store.currentOrganization();
    if (!world)
        return false;
    const auto found = world->featureFlags.flags.find(u"locationAttachments"_s);
    return found != world->featureFlags.flags.end() && found->second;
}

inputs::LocationPickerModel* JobComposerModel::makeLocationPicker(QObject* owner) {
    if (!offersLocation())
        return nullptr;
    auto* picker =
        new inputs::LocationPickerModel(*m_services.location, m_services.api, m_services.clock, owner);
    // The composer that made the sheet may go first (its page closed).
    const QPointer<inputs::ComposerAttachmentManager> attachments(m_attachments.get());
    picker->onSelect = [attachments](const model::LocationAttachment& place) {
        if (attachments)
            attachments->addLocation(place);
    };
    return picker;
}

void JobComposerModel::annotateAttachment(int index) {
    if (index < 0)
        return;
    m_annotatingIndex = index;
    Q_EMIT annotationChanged();
}

void JobComposerModel::endAnnotation() {
    if (!m_annotatingIndex)
        return;
    m_annotatingIndex.reset();
    Q_EMIT annotationChanged();
}

bool JobComposerModel::annotationHasPicture() const {
    return !annotationPicture().isNull();
}

QImage JobComposerModel::annotationPicture() const {
    const auto& list = m_attachments->attachments();
    if (!m_annotatingIndex || *m_annotatingIndex >= int(list.size()))
        return {};
    return list[std::size_t(*m_annotatingIndex)].thumbnail;
}

void JobComposerModel::transcribeAttachment(int index) {
    if (!m_voice)
        return;
    const auto& list = m_attachments->attachments();
    if (index < 0 || index >= int(list.size()))
        return;
    const QPointer<JobComposerModel> self(this);
    model::launch(this,
                  m_voice->transcribeAttachment(list[std::size_t(index)].uploadedUrl, worldId(),
                                                [self](const QString& transcript) {
                                                    if (self)
                                                        self->appendToInput(transcript);
                                                }),
                  u"transcribe attachment"_s);
}

} // namespace tarvik::jobs::composer
