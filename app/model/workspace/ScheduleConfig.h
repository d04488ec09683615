#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>
#include <vector>

namespace tarvik::model {

// One line of a trigger's outline of steps.
struct TriggerStep {
    QString title;
    qint64 depth = 0;

    TK_RECORD(TriggerStep, TK_FIELD(title, required), TK_FIELD(depth, required))

    // From one loose value of a cell's free-form fields (the JSON an untyped value holds). Values of
    // the wrong kind are skipped; gives nothing without a text "title".
    static std::optional<TriggerStep> fromFieldValue(const boost::json::value& value);
};

// A reference from a prompt to a cell.
struct AnchorRef {
    QString assetId; // never empty
    std::optional<QString> anchor;
    std::optional<QString> targetAssetId;
    std::optional<QString> name;

    TK_RECORD_FIELDS(AnchorRef, assetId, anchor, targetAssetId, name)

    // Reads "asset_id", then "assetId" (and "target_asset_id", then "targetAssetId"); fails with
    // keyNotFound "AnchorRef requires asset_id" without a non-empty asset id.
    static AnchorRef decode(const KeyedReader& r);
    // Writes only the snake_case keys.
    void encode(KeyedWriter& w) const;

    static std::optional<AnchorRef> fromFieldValue(const boost::json::value& value);
};

// The trigger of a scheduled or webhook job.
struct ScheduleConfig {
    std::optional<QString> cron;
    std::optional<qint64> intervalSeconds;
    bool enabled = true;
    std::optional<QString> prompt;
    std::optional<std::vector<AnchorRef>> anchors;
    std::optional<QString> runAs;
    std::optional<QString> scheduleSummary;
    std::optional<QString> triggerKind; // JSON key "kind"
    std::optional<QString> inboundURL;
    std::optional<QString> runKind;
    std::optional<std::vector<TriggerStep>> steps;

    // Copied, moved and destroyed in many files; made once, in ScheduleConfig.cpp.
    ScheduleConfig() noexcept;
    ScheduleConfig(const ScheduleConfig&);
    ScheduleConfig(ScheduleConfig&&) noexcept;
    ScheduleConfig& operator=(const ScheduleConfig&);
    ScheduleConfig& operator=(ScheduleConfig&&) noexcept;
    ~ScheduleConfig();

    TK_RECORD_FIELDS(ScheduleConfig, cron, intervalSeconds, enabled, prompt, anchors, runAs, scheduleSummary,
                     triggerKind, inboundURL, runKind, steps)

    // Never fails: a value that is not an object gives the default schedule, and each field that
    // cannot be read is left absent ("enabled" true). A list with one bad element is dropped whole.
    static ScheduleConfig decode(const ValueReader& v);
    void encode(ValueWriter& w) const;

    bool isProgram() const;
    // One line for the scheduled-job page and the schedule editor.
    QString summary() const;
    // A cron text in words ("Daily at 9:00 AM"); texts it does not know come back (nearly) unchanged.
    static QString cronDescription(const QString& cron);
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::TriggerStep)
TK_STD_HASH(tarvik::model::AnchorRef)
TK_STD_HASH(tarvik::model::ScheduleConfig)
