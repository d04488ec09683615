// The plus menu's sheets that add content (photos and movies, a place) and a chip's transcribe.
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

// Needs a location service, a current organization, and that organization's flag present and true.
// A flag missing from the map counts as off.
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
    // The picker belongs to `owner`, so its callback watches the attachments through a QPointer;
    // once they are gone, a chosen place is dropped.
    picker->onSelect = [attachments](const model::LocationAttachment& place) {
        if (attachments)
            attachments->addLocation(place);
    };
    return picker;
}

void JobComposerModel::transcribeAttachment(int index) {
    const auto& list = m_attachments->attachments();
    // The bounds are tested on the signed index: if cast first, -1 would become a huge
    // std::size_t. With three attachments, 0 to 2 pass and 3 does nothing.
    if (index < 0 || index >= int(list.size()))
        return;
    m_dictation->transcribe(list[std::size_t(index)].uploadedUrl);
}

} // namespace tarvik::jobs::composer
