#pragma once
// GameViewScene: the view's scene over a running game state: its top
// level's first camera, characters (drawn as fighters through
// render/character_drawing.h, behind the background when they spawn from
// there, players by player id), pickups, level objects
// (their sprites on the gameplay plane; balls and activables through
// render/level_object_drawing.h; robot parts and joints through
// render/robot_drawing.h), the level data and decor when the
// asset cache holds them, and the game state's fields the frame reads.
//
// When the state is the facade's current one (as the shell draws it), the
// channels give the transition cursors and the ultra freeze. The decor hooks
// go to the view's instance of the decor (render/decor_frame.h); a level
// without a decor has no instance, sprites, shadow mask or camera zones.
// In survival, the facade's current run gives the level's facts, the top
// level the dispenser a player stands in front of, and the survival
// configuration that bonus's title and description with its amounts (none
// for a state that is not the facade's current one). What the running game
// does not give yet answers as nothing: object render layers.
//
// refresh(state) reads the state for one frame; the lists keep their
// storage, so a steady frame allocates nothing. Main thread.

#include "gameplay/game_state.h"
#include "render/character_drawing.h"
#include "render/level_object_drawing.h"
#include "render/object_sprite_groups.h"
#include "render/robot_drawing.h"
#include "render/view_scene.h"

#include <memory>
#include <vector>

class GameViewScene final : public ViewScene {
public:
    void refresh(const std::shared_ptr<GameState>& state);

    const ViewGameFacts& facts() const override { return _facts; }
    const Camera* camera() const override { return _camera.get(); }
    std::span<const ViewCharacter> characters() const override { return _characters; }
    std::span<ISortedDrawable* const> pickups() const override { return _pickups; }
    std::span<ISortedDrawableGroup* const> robots() const override { return _robots; }
    std::span<const ViewPhysicalObject> physical_objects() const override { return _objects; }
    std::span<const ViewPhysicalObject> glitch_physical_objects() const override { return _glitchObjects; }
    std::shared_ptr<DecorData> decor() const override { return _decor; }
    std::shared_ptr<LevelData> level_data() const override { return _levelData; }
    std::span<const Zone_s* const> active_camera_zones() const override { return _cameraZones; }
    void add_decor_sprites(GameDrawer& view) override;
    void add_shadow_mask_zones(GameDrawer& view) override;
    void update_decor(float dt) override;
    void initialize_decor() override;
    bool in_shallow_water(FixVec2 point) const override;
    DecorInstance* decor_instance() const override;
    std::optional<BonusTexts> bonus_texts(int32_t index, int32_t playerId) const override;

private:
    void read_survival_facts();

    ViewGameFacts _facts;
    std::shared_ptr<Camera> _camera;
    std::shared_ptr<LevelData> _levelData;
    std::shared_ptr<DecorData> _decor;
    std::vector<ViewCharacter> _characters;
    std::vector<CharacterDrawable> _characterDrawables;  // what _characters point at
    std::vector<ISortedDrawable*> _pickups;
    std::vector<PickupDrawable> _pickupDrawables;  // what _pickups point at
    std::vector<ViewPhysicalObject> _objects;
    std::vector<ViewPhysicalObject> _glitchObjects;
    std::vector<LevelObjectDrawable> _objectDrawables;  // what _objects point at for balls and activables
    std::vector<LevelObjectDrawable> _glitchObjectDrawables;
    std::vector<ObjectSpriteGroup> _objectGroups;  // what _objects point at for areas, walls and hazards
    std::vector<ObjectSpriteGroup> _glitchObjectGroups;
    std::vector<RobotJointDrawable> _jointDrawables;  // every robot's joints, robot after robot
    std::vector<RobotDrawableGroup> _robotGroups;     // what _robots point at
    std::vector<ISortedDrawableGroup*> _robots;
    std::vector<const Zone_s*> _cameraZones;
    Array<ZoneInstance_s> _zoneInstances = Array<ZoneInstance_s>::empty();  // the top level's zone records
    std::shared_ptr<GameState> _state;  // kept alive while its drawables are listed
};
