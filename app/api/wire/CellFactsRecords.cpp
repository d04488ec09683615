#include "CellFactsRecords.h"

namespace tarvik::api {

CellFacts::Ref CellFacts::Ref::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("id"), r.optional<QString>("handle"), r.decode<QString>("name")};
}

std::optional<model::TKDate> CellFacts::Updated::date(model::TKDate now) const {
    if (!at)
        return std::nullopt;
    return model::parseISO8601Flexible(*at).value_or(now);
}

CellFacts::Updated CellFacts::Updated::decode(const model::KeyedReader& r) {
    return {r.optional<QString>("at"), r.optional<qint64>("ageSeconds"), r.optional<bool>("fresh"),
            r.decode<QString>("state"), r.optional<QString>("error")};
}

CellFacts::Source CellFacts::Source::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("kind"), r.optional<std::vector<Ref>>("cells"), r.optional<QString>("provider"),
            r.optional<QString>("label"), r.optional<QString>("jobId")};
}

CellFacts::LastRun CellFacts::LastRun::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("jobId"), r.decode<qint64>("calls"), r.decode<qint64>("failed"),
            r.optional<qint64>("durationMs")};
}

model::TKDate CellFacts::LastChange::date(model::TKDate now) const {
    return model::parseISO8601Flexible(at).value_or(now);
}

CellFacts::LastChange CellFacts::LastChange::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("at"), r.decode<QString>("actor"), r.decode<QString>("message"),
            r.optional<QString>("jobId"), r.optional<QString>("jobTitle")};
}

CellFacts CellFacts::decode(const model::KeyedReader& r) {
    CellFacts f;
    f.cellId = r.decode<QString>("cellId");
    f.name = r.decode<QString>("name");
    f.handle = r.optional<QString>("handle");
    f.kind = r.decode<QString>("kind");
    f.updated = r.optional<Updated>("updated");
    f.source = r.decode<Source>("source");
    f.feeds = r.decode<std::vector<Ref>>("feeds");
    f.ops = r.decode<std::vector<QString>>("ops");
    f.lastRun = r.optional<LastRun>("lastRun");
    f.lastChange = r.optional<LastChange>("lastChange");
    return f;
}

} // namespace tarvik::api
