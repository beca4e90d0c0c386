#pragma once
// WorldStage: a running level on a small stage of decor zones for the world
// tests: a walkable floor from x -20 to 60 and depth 0 to 6, and whatever
// zones a test adds; the level data and decor are in the asset cache.

#include "gameplay/characters/character.h"
#include "support/running_level.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"

#include <initializer_list>

class WorldStage : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        add_zone(DecorZoneEnum::walkable, {{-20, 0}, {-20, 6}, {60, 6}, {60, 0}});
    }

    static FixVec2 at(double x, double y) { return FixVec2(Fix::from_float(float(x)), Fix::from_float(float(y))); }

    // A zone of the decor from level-space points; the stage is rebuilt.
    std::shared_ptr<DecorObject::Zone> add_zone(DecorZoneEnum type, std::initializer_list<std::pair<double, double>> points,
                                                Fix value = Fix())
    {
        auto zone = std::make_shared<DecorObject::Zone>();
        zone->type = type;
        zone->value = value;
        Array<FixVec2> array(static_cast<int32_t>(points.size()));
        int32_t i = 0;
        for (const auto& [x, y] : points) array[i++] = at(x, y);
        zone->zone = Zone_s{array};
        _zones.push_back(zone);
        rebuild();
        return zone;
    }

    std::shared_ptr<Character> add_character(FixVec2 point, int32_t playerId = -1, Fix height = Fix())
    {
        auto character = add_object<Character>(game::level_position_to_world_position(point, height));
        character->playerId = playerId;
        character->teamId = playerId >= 0 ? 0 : 1;
        return character;
    }

    std::shared_ptr<DecorData> decor;
    std::shared_ptr<LevelData> data;

private:
    // The same records are rebuilt in place: references already resolved keep seeing them.
    void rebuild()
    {
        if (!decor) {
            decor = std::make_shared<DecorData>();
            data = std::make_shared<LevelData>();
            data->decorDataRef.set_Path("decors/world");
            put("decors/world", decor);
            put("levels/world", data);
            level->levelDataRef.set_Path("levels/world");
        }
        Array<std::shared_ptr<DecorObject>> objects(static_cast<int32_t>(_zones.size()));
        for (size_t i = 0; i < _zones.size(); ++i) objects[static_cast<int32_t>(i)] = _zones[i];
        decor->objectArray = objects;
        decor->on_root_asset_modified("decors/world");
        data->on_root_asset_modified("levels/world");
    }

    std::vector<std::shared_ptr<DecorObject::Zone>> _zones;
};
