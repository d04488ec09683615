#pragma once

// A store signed in as u1 over the fake server with several worlds (w1 holding the listed scenes),
// and the world sheets' services on it.
#include "DataStoreFixture.h"

#include "settings/worlds/WorldSheets.h"

namespace tarvik::store::testing {

class WorldsTest : public DataStoreTest {
  protected:
    // The worlds of the list, in order; `archived` ones are marked so.
    DataStore& startWithWorlds(const std::vector<std::pair<const char*, const char*>>& worlds,
                               std::vector<model::TKScene> scenesOfW1, const QStringList& archived = {}) {
        signIn("u1", "tok");
        shared.setText(services::ServerConfig::activeAccountKey, accountOf("u1"));
        std::vector<model::TKScene> records;
        for (const auto& [id, name] : worlds) {
            auto w = worldRecord(id, accountOf("u1"));
            w.name = q(name);
            w.isArchived = archived.contains(q(id));
            records.push_back(w);
        }
        auto folder = diskCache();
        folder.saveOrganizations(records);
        DataStore& s = start();
        s.mergeScenes(std::move(scenesOfW1), accountOf("u1"), q("w1"), true);
        return s;
    }

    settings::worlds::WorldSheetServices services() {
        settings::worlds::WorldSheetServices s;
        s.settings.store = store.get();
        s.settings.api = api.get();
        s.settings.clock = &clock;
        return s;
    }
};

} // namespace tarvik::store::testing
