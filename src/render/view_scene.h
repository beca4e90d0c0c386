#pragma once
// ViewScene: what the gameplay view reads of the game it draws, one frame at
// a time. The running game answers through it (the game facade, the top
// level's lists, the decor instance, the simulation-to-presentation
// channels); tests draw a scene of their own through it.
//
// - facts(): the values of the game state and its channels the frame reads.
// - camera(): the first camera of the top level (none: nothing to frame).
// - the object lists, in the order the simulation keeps them; drawables are
//   valid until the frame ends.
// - decor: the active level's decor and level data (none without), its
//   active camera zones, the decor instance's calls (adding its sprites and
//   shadow-mask zones to the view, updating, initialising, quakes), and the
//   shallow-water test of the ripples.
// - bonus_texts: the title and description of a survival bonus for a
//   player, none when the index names no bonus.
//
// Main thread, inside the frame draw.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/zone.h"
#include "persistence/asset_ref.h"
#include "render/sorted_drawable_group.h"
#include "gameplay/camera.h"
#include "schema/decor/decor_instance.h"
#include "schema/decor_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/level_data.h"
#include "schema/session_enums.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class GameDrawer;

struct ViewCharacter {
    ISortedDrawable* drawable = nullptr;
    bool behindBackground = false;  // spawns from behind the background
    bool isPlayer = false;
};

struct ViewPhysicalObject {
    ISortedDrawable* drawable = nullptr;
    ISortedDrawableGroup* group = nullptr;  // when the object is made of parts
    RenderLayerEnum layer = RenderLayerEnum::gameplay;
};


struct ViewGameFacts {
    int32_t framesElapsed = 0;
    bool isGameOver = false;
    int32_t versusResult = -1;  // -1 while undecided
    AssetRef_s<GuiNodeData> currentCutsceneDataRef;
    float currentCutsceneTimer = 0;  // frames
    String goSpritePath;             // the "GO" arrow's sprite, empty for none
    Vec3 goPosition;
    bool goUsePosition = false;
    OnboardingTutorialModeEnum onboardingTutorialMode = OnboardingTutorialModeEnum::none;
    float onboardingTutorialTimer = 0;
    int32_t playerCount = 1;

    // Survival: level id -1 outside survival.
    int32_t survivalLevelId = -1;
    bool survivalLevelIsBoss = false;
    int32_t survivalLevelNumber = 0;  // the survival level's own levelId
    bool survivalLevelFirstInLayer = false;
    // A player stands in a survival bonus activation box.
    bool bonusDescriptionWanted = false;
    int32_t bonusIndex = 0;
    int32_t bonusPlayerId = 0;

    // Channels: -1 when no level exit or bonus transition runs.
    float nextLevelTransitionCursor = -1;
    float gotoBonusTransitionCursor = -1;
    int32_t nextLevelTransitionDuration = 34;  // frames
    bool inUltraFreeze = false;
    float camerasCentreX = 0;  // centre of the cameras' float bounds
};

struct BonusTexts {
    String title;
    String description;
};

class ViewScene {
public:
    virtual ~ViewScene() = default;

    virtual const ViewGameFacts& facts() const = 0;
    virtual const Camera* camera() const = 0;

    virtual std::span<const ViewCharacter> characters() const = 0;
    virtual std::span<ISortedDrawable* const> pickups() const = 0;
    virtual std::span<ISortedDrawableGroup* const> robots() const = 0;
    virtual std::span<const ViewPhysicalObject> physical_objects() const = 0;
    virtual std::span<const ViewPhysicalObject> glitch_physical_objects() const = 0;

    virtual std::shared_ptr<DecorData> decor() const = 0;
    virtual std::shared_ptr<LevelData> level_data() const = 0;
    virtual std::span<const Zone_s* const> active_camera_zones() const = 0;
    virtual void add_decor_sprites(GameDrawer& view) = 0;
    virtual void add_shadow_mask_zones(GameDrawer& view) = 0;
    virtual void update_decor(float dt) = 0;
    virtual void initialize_decor() = 0;
    virtual bool in_shallow_water(FixVec2 point) const = 0;
    // The decor's run-time instance, whose lights the lit and shadow styles
    // read; none without a decor.
    virtual DecorInstance* decor_instance() const { return nullptr; }

    virtual std::optional<BonusTexts> bonus_texts(int32_t index, int32_t playerId) const = 0;
};
