#pragma once

#include "device/tools/ToolRecords.h"
#include "model/core/DescribedError.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::device {

// One home accessory as the provider browser shows it.
struct HomeKitAccessoryInfo {
    QString id;
    QString name;
    QString room;
    QString home;
    QString category; // the name of the accessory's category type
    QString categoryDescription;
    bool isReachable = false;
    bool hasCamera = false;

    // The symbol of the accessory's kind ("house" for a kind without one of its own).
    QString icon() const;

    // Identified by its id.
    friend bool operator==(const HomeKitAccessoryInfo& a, const HomeKitAccessoryInfo& b) {
        return a.id == b.id;
    }
};

// The one failure of the home service: home accessories are switched off in this program.
class HomeKitError : public model::DescribedError {
  public:
    QString errorDescription() const override;
    friend bool operator==(const HomeKitError&, const HomeKitError&) { return true; }
};

// The program's point of contact with home accessories. Home control is switched off: the
// service reaches no home platform at all, its lists are always empty and every operation on one
// device fails with HomeKitError. GUI thread.
class HomeKitService {
  public:
    static HomeKitService& shared();

    QCoro::Task<std::vector<JSONObject>> listHomes();
    QCoro::Task<std::vector<JSONObject>> listCameras(std::optional<QString> homeId);
    QCoro::Task<std::vector<HomeKitAccessoryInfo>> listAccessories();
    QCoro::Task<JSONObject> cameraSnapshot(QString cameraId);
    QCoro::Task<JSONObject> accessoryStatus(QString accessoryId);
    QCoro::Task<JSONObject> controlAccessory(QString accessoryId, QString characteristicType,
                                             boost::json::value value);
};

} // namespace tarvik::device
