#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

namespace tarvik::model {

// One destination of the application's navigation. JSON: an object with exactly one key, the case
// name, holding the payload ({"jobDetail": {"sceneId": s, "jobId": j}}).
struct AppRoute {
    enum class Case { sceneList, sceneDetail, jobDetail, scheduledJobDetail };

    Case kind = Case::sceneList;
    QString organizationId; // sceneList
    QString sceneId;        // sceneDetail, jobDetail, scheduledJobDetail
    QString jobId;          // jobDetail, scheduledJobDetail

    static AppRoute sceneList(QString organizationId) {
        return {Case::sceneList, std::move(organizationId), {}, {}};
    }
    static AppRoute sceneDetail(QString sceneId) { return {Case::sceneDetail, {}, std::move(sceneId), {}}; }
    static AppRoute jobDetail(QString sceneId, QString jobId) {
        return {Case::jobDetail, {}, std::move(sceneId), std::move(jobId)};
    }
    static AppRoute scheduledJobDetail(QString sceneId, QString jobId) {
        return {Case::scheduledJobDetail, {}, std::move(sceneId), std::move(jobId)};
    }

    TK_RECORD_FIELDS(AppRoute, kind, organizationId, sceneId, jobId)

    static AppRoute decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::AppRoute)
