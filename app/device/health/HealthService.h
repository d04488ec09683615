#pragma once

#include "model/coding/TKDate.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

namespace tarvik::device {

class HealthStore;

// The one reader of the person's health data: whether there is any, and one range condensed into
// a summary. This computer has no health data store, so the program's service has none and is not
// available; the rules run over any store given (tests give a fake). GUI thread.
class HealthService {
  public:
    struct Summary {
        model::TKDate rangeStart;
        model::TKDate rangeEnd;
        std::optional<double> sleepMinutesAsleep;
        std::optional<double> sleepMinutesInBed;
        std::optional<double> hrvMs;
        std::optional<double> restingHeartRate;
        std::optional<double> steps;
        std::optional<double> activeEnergyKcal;
        friend bool operator==(const Summary&, const Summary&) = default;
    };

    explicit HealthService(HealthStore* store = nullptr);

    bool isAvailable() const { return m_store != nullptr; }
    // False at once (nobody is asked) without a store; true once the store's request completed.
    QCoro::Task<bool> requestAuthorization();
    // Fails with the first failing query's error; no partial summary.
    QCoro::Task<Summary> summary(model::TKDate start, model::TKDate end);
    // (asleep, in bed) in minutes; both none without samples.
    std::pair<std::optional<double>, std::optional<double>> sleepMinutes(model::TKDate start,
                                                                         model::TKDate end);

  private:
    HealthStore* m_store;
};

} // namespace tarvik::device
