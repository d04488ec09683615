/*
 * Works out a job card's parts once, at construction, into shared immutable data that copies of
 * the value point to. Only the user and agent circles, message count, icon stack and age are
 * computed at each call, and an empty value answers with empty results.
 */
#include "JobCardLook.h"

#include <QVariantMap>

namespace tarvik::scene::grid {

template <typename Cells>
std::shared_ptr<const JobCardLook::Data> JobCardLook::made(model::Job job, const Cells& cells) {
    auto d = std::make_shared<Data>();
    d->displayAssets = jobDisplayAssets(job, cells);
    d->status = jobStatusLook(job);
    d->badge = jobLayerBadge(job);
    d->preview = jobPreview(job);
    // Moved last, since every part above is read from the job.
    d->job = std::move(job);
    return d;
}

JobCardLook::JobCardLook(model::Job job, const std::vector<model::Asset>& sceneAssets)
    : m_d(made(std::move(job), sceneAssets)) {}

JobCardLook::JobCardLook(model::Job job, const SceneCellLookup& sceneCell)
    : m_d(made(std::move(job), sceneCell)) {}

QString JobCardLook::userInitial() const {
    // The grid:: prefix is needed: inside the class the plain name finds this member, not the free
    // function.
    return m_d && m_d->job.userName ? grid::userInitial(*m_d->job.userName) : QString();
}

int JobCardLook::userColorIndex() const {
    return m_d && m_d->job.userName ? grid::userColorIndex(*m_d->job.userName) : 0;
}

QString JobCardLook::agentColorHex() const {
    return m_d ? grid::agentColorHex(m_d->job) : QString();
}

QString JobCardLook::messageCount() const {
    return m_d ? jobMessageCountText(m_d->job) : QString();
}

const std::vector<model::Asset>& JobCardLook::displayAssets() const {
    // Static, so the reference returned for an empty value stays valid after the call.
    static const std::vector<model::Asset> none;
    return m_d ? m_d->displayAssets : none;
}

QVariantList JobCardLook::stackIcons(int maxIcons) const {
    QVariantList out;
    for (const JobStackIcon& icon : jobIconStack(displayAssets(), maxIcons).icons)
        out.push_back(QVariantMap{{QStringLiteral("symbol"), icon.symbol},
                                  {QStringLiteral("colorHex"), icon.colorHex}});
    return out;
}

int JobCardLook::hiddenIcons(int maxIcons) const {
    // Matches the circles of stackIcons only when both are given the same maxIcons.
    return jobIconStack(displayAssets(), maxIcons).hidden;
}

QString JobCardLook::ageText(double nowUnixSeconds) const {
    return m_d ? jobAgeText(m_d->job, model::TKDate::fromUnix(nowUnixSeconds)) : QString();
}

} // namespace tarvik::scene::grid
