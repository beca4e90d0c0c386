#pragma once
// A scene standing in for the running game when the gameplay view is drawn
// in tests and benchmarks: drawables with chosen keys, slopes, bounds and
// positions that write down each draw (no text, so steady frames allocate
// nothing), groups of parts, characters, pickups, level objects by layer,
// a decor with its sprites routed through the view's add operations, camera
// zones, shadow-mask zones, and the game facts the view reads.

#include "framework/framework_graphics_device.h"
#include "render/game_drawer.h"
#include "render/slope_position.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

struct DrawRecord {
    const class TestDrawable* drawable = nullptr;
    RenderStyleEnum style = RenderStyleEnum::normal;
    bool flag = false;
    bool onGameplayPlane = false;
    const fna::RenderTarget2D* target = nullptr;
};

class TestDrawable : public ISortedDrawable, public ISlopePositioned {
public:
    TestDrawable(std::string name, std::vector<DrawRecord>& log) : name(std::move(name)), _log(&log) {}

    void draw(RenderStyleEnum style, bool flag) override;
    float DrawOrder() const override { return drawOrder; }
    float GameplayPlaneDrawOrder() const override { return planeOrder; }
    float Slope() const override { return slope; }
    BoundingBox2d_s Bounds() const override { return bounds; }
    DetailEnum IsDetail() const override { return detail; }
    float SlopeX() const override { return x; }

    std::string name;
    float drawOrder = 0;
    float planeOrder = 0;
    float slope = 0;
    float x = 0;
    BoundingBox2d_s bounds{0, 0, 1, 1};
    DetailEnum detail = DetailEnum::auto_;
    // Each draw also sends one quad to the device, as a sprite would.
    bool drawsQuad = false;
    // Each plain (normal) draw fills the bound target's 16:9 area with this colour.
    std::optional<fna::Color> fill;

private:
    std::vector<DrawRecord>* _log;
};

class SinkingDrawable final : public TestDrawable, public IClipBelowZero {
public:
    using TestDrawable::TestDrawable;
    bool IsBelowZero() const override { return belowZero; }
    bool belowZero = true;
};

class TestGroup final : public ISortedDrawableGroup {
public:
    RenderLayerEnum RenderLayer() const override { return layer; }
    void add_children_to_list(SortedDrawableList*& list) override
    {
        for (TestDrawable* part : parts) list->push_back(part);
    }
    RenderLayerEnum layer = RenderLayerEnum::gameplay;
    std::vector<TestDrawable*> parts;
};

// How a decor sprite of the test decor reaches the view.
enum class DecorRoute { underlay, overlay, gameplayPlane, ambiance, reflection };

class TestScene : public ViewScene {
public:
    TestScene();

    // A drawable owned by the scene (stable address), logging into `log`.
    TestDrawable& make(const std::string& name);
    SinkingDrawable& make_sinking(const std::string& name);
    TestDrawable& add_decor_sprite(const std::string& name, DecorRoute route);
    // Names of the drawables drawn since the log was cleared, "name/style".
    std::vector<std::string> drawn() const;

    const ViewGameFacts& facts() const override { return gameFacts; }
    const Camera* camera() const override { return hasCamera ? &sceneCamera : nullptr; }
    std::span<const ViewCharacter> characters() const override { return characterList; }
    std::span<ISortedDrawable* const> pickups() const override { return pickupList; }
    std::span<ISortedDrawableGroup* const> robots() const override { return robotList; }
    std::span<const ViewPhysicalObject> physical_objects() const override { return physicalObjectList; }
    std::span<const ViewPhysicalObject> glitch_physical_objects() const override { return glitchObjectList; }
    std::shared_ptr<DecorData> decor() const override { return sceneDecor; }
    std::shared_ptr<LevelData> level_data() const override { return levelData; }
    std::span<const Zone_s* const> active_camera_zones() const override { return cameraZones; }
    void add_decor_sprites(GameDrawer& view) override;
    void add_shadow_mask_zones(GameDrawer& view) override;
    void update_decor(float) override { ++decorUpdates; }
    void initialize_decor() override { ++decorInitializations; }
    bool in_shallow_water(FixVec2 point) const override
    {
        waterQueries.push_back(point);
        return shallowWater;
    }
    DecorInstance* decor_instance() const override { return sceneDecorInstance.get(); }
    std::optional<BonusTexts> bonus_texts(int32_t index, int32_t playerId) const override;

    std::vector<DrawRecord> log;
    ViewGameFacts gameFacts;
    Camera sceneCamera;
    bool hasCamera = true;
    std::vector<ViewCharacter> characterList;
    std::vector<ISortedDrawable*> pickupList;
    std::vector<ISortedDrawableGroup*> robotList;
    std::vector<ViewPhysicalObject> physicalObjectList;
    std::vector<ViewPhysicalObject> glitchObjectList;
    std::shared_ptr<DecorData> sceneDecor;
    std::shared_ptr<DecorInstance> sceneDecorInstance;
    std::shared_ptr<LevelData> levelData;
    std::vector<const Zone_s*> cameraZones;
    std::vector<Zone_s*> shadowMaskZones;
    std::vector<std::pair<TestDrawable*, DecorRoute>> decorSprites;
    int32_t bonusCount = 0;  // bonus_texts names bonuses 0 .. bonusCount - 1
    int32_t decorUpdates = 0;
    int32_t decorInitializations = 0;
    bool shallowWater = false;
    mutable std::vector<FixVec2> waterQueries;  // the points asked about, in order

private:
    std::deque<std::unique_ptr<TestDrawable>> _owned;
};
