#pragma once

namespace tarvik::api {

// Which values of a world its server record carried. Where a record leaves a value out, the
// converted world holds the record's default in its place (an empty description, icon "cube", true
// switches, no rules, sort order 0, …); a store that holds the world already keeps its own value
// there instead (`keepHeldValues`). The rules, the last agent, the guest count and the owner flag
// are carried by no world record.
struct CarriedWorldValues {
    bool description = false;
    bool iconName = false;
    bool isVisibleToOrg = false;
    bool notifyOnComplete = false;
    bool requireApproval = false;
    bool featureFlags = false;
    bool settings = false; // hooks and theme
    bool sortOrder = false;
    bool metadata = false;
    bool lastActivityAt = false;
    bool guest = false;

    friend bool operator==(const CarriedWorldValues&, const CarriedWorldValues&) = default;
};

} // namespace tarvik::api
