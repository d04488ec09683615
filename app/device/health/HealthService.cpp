/*
 * Summarises health data between two times. Sleep is added up here from single samples; the other
 * figures come straight from the store, as a latest value or a sum.
 */
#include "device/health/HealthService.h"

#include "device/health/HealthStore.h"

namespace tarvik::device {

HealthService::HealthService(HealthStore* store)
    : m_store(store) {}

QCoro::Task<bool> HealthService::requestAuthorization() {
    co_return isAvailable();
}

std::pair<std::optional<double>, std::optional<double>> HealthService::sleepMinutes(model::TKDate start,
                                                                                    model::TKDate end) {
    const std::vector<HealthStore::SleepSample> samples = m_store->sleepSamples(start, end);
    // No samples gives nothing, which differs from 0: samples that all fall to the default case
    // give 0 minutes.
    if (samples.empty())
        return {std::nullopt, std::nullopt};
    double asleep = 0;
    double inBed = 0;
    for (const HealthStore::SleepSample& sample : samples) {
        const double seconds = sample.end.secondsSince(sample.start);
        // Values 1, 3, 4 and 5 share one total and 0 has its own. With 1800 s of value 0 and 5400
        // s of value 3 the result is 90 asleep and 30 in bed.
        switch (sample.value) {
        case 0:
            inBed += seconds;
            break;
        case 1:
        case 3:
        case 4:
        case 5:
            asleep += seconds;
            break;
        default: // awake, or a value without a meaning here
            break;
        }
    }
    return {asleep / 60.0, inBed / 60.0};
}

QCoro::Task<HealthService::Summary> HealthService::summary(model::TKDate start, model::TKDate end) {
    using Q = HealthStore::Quantity;
    Summary s{start, end, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    // One call gives both figures, so they rest on the same samples.
    const auto [asleep, inBed] = sleepMinutes(start, end);
    s.sleepMinutesAsleep = asleep;
    s.sleepMinutesInBed = inBed;
    s.hrvMs = m_store->latest(Q::heartRateVariabilityMs, start, end);
    s.restingHeartRate = m_store->latest(Q::restingHeartRate, start, end);
    s.steps = m_store->sum(Q::steps, start, end);
    s.activeEnergyKcal = m_store->sum(Q::activeEnergyKcal, start, end);
    co_return s;
}

} // namespace tarvik::device
