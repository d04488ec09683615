#pragma once

#include "model/coding/TKDate.h"

#include <optional>
#include <vector>

namespace tarvik::device {

// A store of the person's health data, read by the health summary. Every query selects the
// samples that start within [start, end] (a sample that ends after the range still counts, whole).
// This computer has no such store; the summary's rules are written against this interface.
class HealthStore {
  public:
    enum class Quantity { heartRateVariabilityMs, restingHeartRate, steps, activeEnergyKcal };

    // One sleep sample; `value` is its category number (0 in bed, 1 and 3-5 asleep, 2 awake).
    struct SleepSample {
        model::TKDate start;
        model::TKDate end;
        int value = 0;
    };

    virtual ~HealthStore() = default;
    // Each throws the store's error.
    virtual std::vector<SleepSample> sleepSamples(model::TKDate start, model::TKDate end) = 0;
    // The value of the sample with the latest end; none when the range has no sample.
    virtual std::optional<double> latest(Quantity quantity, model::TKDate start, model::TKDate end) = 0;
    // The sum over the range; none when the range has no sample.
    virtual std::optional<double> sum(Quantity quantity, model::TKDate start, model::TKDate end) = 0;
};

} // namespace tarvik::device
