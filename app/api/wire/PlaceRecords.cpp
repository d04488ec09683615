/*
 * Converts place search results, place details and transcripts between keyed documents and
 * structs. Search and details go both ways, so their encode must keep the keys of their decode; a
 * transcript is only read. Optional keys stay empty when absent, which keeps a missing list of
 * types distinct from an empty list.
 */
#include "PlaceRecords.h"

namespace tarvik::api {

using model::KeyedReader;
using model::KeyedWriter;

PlaceSearchResponse::PlaceResult PlaceSearchResponse::PlaceResult::decode(const KeyedReader& r) {
    // Filled by position: id, name and address are all texts, so their order must match the
    // struct.
    return {r.decode<QString>("placeId"), r.decode<QString>("name"), r.decode<QString>("address"),
            r.optional<std::vector<QString>>("types")};
}

void PlaceSearchResponse::PlaceResult::encode(KeyedWriter& w) const {
    w.encode("placeId", placeId);
    w.encode("name", name);
    w.encode("address", address);
    w.encode("types", types);
}

PlaceSearchResponse PlaceSearchResponse::decode(const KeyedReader& r) {
    return {r.decode<std::vector<PlaceResult>>("results")};
}

void PlaceSearchResponse::encode(KeyedWriter& w) const {
    w.encode("results", results);
}

PlaceDetailsResponse PlaceDetailsResponse::decode(const KeyedReader& r) {
    PlaceDetailsResponse d;
    d.placeId = r.decode<QString>("placeId");
    d.name = r.decode<QString>("name");
    d.address = r.decode<QString>("address");
    // Both coordinates are required, so the struct's 0 defaults do not stand in for a missing one.
    d.latitude = r.decode<double>("latitude");
    d.longitude = r.decode<double>("longitude");
    d.phoneNumber = r.optional<QString>("phoneNumber");
    d.website = r.optional<QString>("website");
    d.types = r.optional<std::vector<QString>>("types");
    return d;
}

void PlaceDetailsResponse::encode(KeyedWriter& w) const {
    w.encode("placeId", placeId);
    w.encode("name", name);
    w.encode("address", address);
    w.encode("latitude", latitude);
    w.encode("longitude", longitude);
    w.encode("phoneNumber", phoneNumber);
    w.encode("website", website);
    w.encode("types", types);
}

TranscriptionResponse TranscriptionResponse::decode(const KeyedReader& r) {
    return {r.decode<QString>("transcript")};
}

} // namespace tarvik::api
