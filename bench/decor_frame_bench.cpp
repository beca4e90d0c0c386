// CPU cost of a decor-heavy frame through the gameplay view
// (GameDrawer::draw_frame) on the recording device: 1,500 still sprites over
// four planes (about 300 on screen), 40 animated sprites with 10 interactive
// props by four characters, 6 scrollers, 20 groups with every modifier kind,
// 8 lights, 4 emitters and 60 procedural animations. Reference: writing as
// many quads' vertices, each corner through its matrix, into a fixed array.
// Goal: at most 10x; "allocs" (the last measured frame's heap allocations
// after warm-up) 0; "draws" and "quads" count a frame's.
// Latest (medians of 5, two runs at a load of about 13 on 8 cores): 231 us
// against 31.3 us and 228 against 33.3, 7.4x and 6.8x; callgrind 1,713,000
// instructions a frame against 284,000 (6.0x), 32 draws, 0 allocations.

#include "framework/framework_effect.h"
#include "framework/framework_recording_backend.h"
#include "framework/framework_shader_layout.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "persistence/asset_cache.h"
#include "persistence/shader_proxy.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "render/game_view_scene.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "schema/sprite_drawer_data.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"

#include "recorded_quads.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using ObjectPtr = std::shared_ptr<DecorObject>;

// Sizes of the scene. heavy_decor deals the stills round-robin to the groups, 1,500 / 20 = 75
// tiles each, and then takes five of them for the two switched groups. Any change must leave at
// least five tiles a group, as switched pops from the vector without testing for empty.
constexpr int32_t stillCount = 1500;
constexpr int32_t groupCount = 20;
constexpr int32_t animatedCount = 40;
// Counted within animatedCount, not on top of it: the first 10 of the 40 animated sprites are the
// interactive ones.
constexpr int32_t interactiveCount = 10;
constexpr int32_t scrollerCount = 6;
constexpr int32_t lightCount = 8;
constexpr int32_t emitterCount = 4;
// Counted within stillCount: the first 60 stills get an animation, which over seven kinds gives
// the first four kinds nine each and the last three eight.
constexpr int32_t proceduralCount = 60;

// T is both the cache key's type and the record's, deduced from the pointer's static type, so a
// record must be passed as a pointer to the type it is looked up by.
template <class T>
void install(const char* path, const std::shared_ptr<T>& record)
{
    // The benchmark library may run a benchmark function several times, and each run builds a new
    // DecorScene; removing first lets the new scene's record take the path from the last one's.
    asset_cache::remove_asset_object(String(path), type_of<T>());
    asset_cache::add_asset_object(String(path), type_of<T>(), box(record));
}

// Takes world units and stores hundredths: x = -48 becomes -4800. The casts truncate, which is
// exact for the whole numbers passed here. A depth of exactly 0 also puts the tile on the gameplay
// plane, so a caller wanting depth 0 without that must clear the flag afterwards.
std::shared_ptr<DecorObject::Sprite> tile(float x, float y, float z)
{
    auto sprite = std::make_shared<DecorObject::Sprite>();
    sprite->spriteDataRef.set_Path(String("bench/tile"));
    sprite->position = IntVec3{static_cast<int32_t>(x * 100), static_cast<int32_t>(y * 100), static_cast<int32_t>(z * 100)};
    sprite->onGameplayPlane = z == 0;
    return sprite;
}

// One procedural animation of the kind i picks, among the seven.
std::shared_ptr<DecorSpriteAnimation> procedural(int32_t i)
{
    // The remainder picks the kind, so consecutive indexes cycle through all seven: 0 gives
    // Scroll, 6 falls to the default, Quake, and 7 is Scroll again. Fields not set keep their
    // defaults.
    switch (i % 7) {
    case 0: {
        auto a = std::make_shared<DecorSpriteAnimation::Scroll>();
        a->speed = {0.1f, 0};
        return a;
    }
    case 1: {
        auto a = std::make_shared<DecorSpriteAnimation::Blink>();
        a->onDuration = 0.5f;
        a->offDuration = 0.25f;
        return a;
    }
    case 2: return std::make_shared<DecorSpriteAnimation::BlinkSmooth>();
    case 3: return std::make_shared<DecorSpriteAnimation::BlinkSmoothColor>();
    case 4: {
        auto a = std::make_shared<DecorSpriteAnimation::Rotate>();
        a->oscAmplitude = 0.3f;
        return a;
    }
    case 5: {
        auto a = std::make_shared<DecorSpriteAnimation::BackAndForth>();
        a->motion = {1, 0};
        return a;
    }
    default: return std::make_shared<DecorSpriteAnimation::Quake>();
    }
}

// The modifiers that move, blink, ride or answer cues for a whole group.
Array<std::shared_ptr<DecorModifier>> group_modifiers(int32_t g)
{
    auto motion = std::make_shared<DecorModifier::Displacement::MotionData>();
    motion->displacement = {0, 0.5f};
    auto displacement = std::make_shared<DecorModifier::Displacement>();
    displacement->motions = Array<std::shared_ptr<DecorModifier::Displacement::MotionData>>{motion};
    auto elevator = std::make_shared<DecorModifier::Elevator>();
    // The index makes the name differ from group to group: "shaft0" to "shaft19".
    elevator->scroller = "shaft" + std::to_string(g);
    elevator->associatedStep = 3;
    return Array<std::shared_ptr<DecorModifier>>{displacement, elevator, std::make_shared<DecorModifier::ScrollerSpeed>(),
                                                 std::make_shared<DecorModifier::MusicSyncEvent>(),
                                                 std::make_shared<DecorModifier::SelfVisibilty>(),
                                                 std::make_shared<DecorModifier::BlinkSmoothColor>()};
}

// A group of the named tiles whose one modifier picks which show.
std::shared_ptr<DecorObject::Group> switched(std::vector<ObjectPtr>& tiles, std::initializer_list<const char*> names,
                                             std::shared_ptr<DecorModifier> modifier)
{
    // Takes the tiles from the end of the caller's vector, so a tile moved in here no longer
    // belongs to the outer group and is not listed twice. The vector must hold at least as many
    // tiles as there are names. For group 0, "on" goes to still 1480 and "off" to still 1460.
    std::vector<ObjectPtr> members;
    for (const char* name : names) {
        tiles.back()->set_Name(String(name));
        members.push_back(tiles.back());
        tiles.pop_back();
    }
    auto group = std::make_shared<DecorObject::Group>();
    group->childArray = Array<ObjectPtr>::from(members);
    group->decorModifierArray = Array<std::shared_ptr<DecorModifier>>{std::move(modifier)};
    return group;
}

std::shared_ptr<DecorData> heavy_decor()
{
    // One list of tiles for each group, filled first and turned into DecorObject groups
    // afterwards, since the switched groups have to take their tiles out before the child array is
    // made.
    std::vector<std::vector<ObjectPtr>> children(groupCount);
    const float planes[4] = {-3, -1, 0, 1};
    for (int32_t i = 0; i < stillCount; ++i) {
        // 96 units wide against a view about 19 wide: a fifth on screen.
        auto sprite = tile(static_cast<float>(i % 96) - 48, static_cast<float>((i / 96) % 8), planes[i % 4]);
        // Dealt round-robin, these come to three a group: group 0 gets stills 0, 20 and 40, whose
        // kinds are 0, 6 and 5. They sit at the front of each list, out of reach of switched,
        // which takes from the back.
        if (i < proceduralCount) sprite->animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>{procedural(i)};
        // As 4 divides 20, the plane i % 4 is the same for all tiles of one group: group 5 holds
        // stills 5, 25, 45 and so on, all on planes[1]. Changing either count can mix planes
        // within a group.
        children[static_cast<size_t>(i % groupCount)].push_back(sprite);
    }
    std::vector<ObjectPtr> top;
    // Each group carries every modifier kind: its own six, and a switch of
    // two tiles by the step and a survival choice of three, nested in it.
    for (int32_t g = 0; g < groupCount; ++g) {
        std::vector<ObjectPtr>& tiles = children[static_cast<size_t>(g)];
        auto visibility = std::make_shared<DecorModifier::Visibilty>();
        // The name must match the one switched gives the tile below, as the modifier refers to its
        // child by name.
        visibility->childToShowArray = Array<DecorModifier::Visibilty::NameAndStep_s>{{"on", 0}};
        auto byStep = switched(tiles, {"on", "off"}, visibility);
        auto bySurvival = switched(tiles, {"1", "2", "3"}, std::make_shared<DecorModifier::Survival>());
        // Both switched groups are made before either is added. Were byStep pushed earlier, it
        // would be the last element, and the second call would rename it "1" and nest it in the
        // survival group. The list ends with 75 - 5 + 2 = 72 children.
        tiles.push_back(byStep);
        tiles.push_back(bySurvival);
        auto group = std::make_shared<DecorObject::Group>();
        group->childArray = Array<ObjectPtr>::from(tiles);
        group->decorModifierArray = group_modifiers(g);
        top.push_back(group);
    }
    for (int32_t i = 0; i < animatedCount; ++i) {
        auto animated = std::make_shared<DecorObject::SpriteAnimation>();
        animated->animatedSpriteDataRef.set_Path(String("bench/prop"));
        const bool interactive = i < interactiveCount;
        animated->interactive = interactive;
        animated->onGameplayPlane = interactive;
        // The interactive props stand on the gameplay plane at depth 0, x from -500 to 400. The
        // other thirty lie behind at depth -100, and as i starts at 10 for them their x runs from
        // -1000 to 1900.
        animated->position = interactive ? IntVec3{-500 + 100 * i, 300, 0} : IntVec3{-2000 + 100 * i, 500, -100};
        // The names must be among those prop() defines.
        if (!interactive) animated->animationNameArray = Array<String>{String("Idle"), String("Roll")};
        top.push_back(animated);
    }
    for (int32_t i = 0; i < scrollerCount; ++i) {
        auto scroller = std::make_shared<DecorObject::Scroller>();
        scroller->position = IntVec3{0, 100 * i, -100};
        scroller->size = {12, 1};
        scroller->speed = {0.5f + static_cast<float>(i), 0};
        auto piece = tile(0, 0, 0);
        // tile sets the flag because the depth is 0; it is cleared again so that the piece counts
        // as background like its scroller.
        piece->onGameplayPlane = false;
        scroller->childArray = Array<ObjectPtr>{piece};
        top.push_back(scroller);
    }
    for (int32_t i = 0; i < lightCount; ++i) {
        auto light = std::make_shared<DecorObject::Light>();
        light->position = {static_cast<float>(i) * 3 - 12, 2, -1};
        top.push_back(light);
    }
    for (int32_t i = 0; i < emitterCount; ++i) {
        auto emitter = std::make_shared<DecorObject::Emitter>();
        emitter->position = {static_cast<float>(i) * 4 - 8, 1, 0};
        emitter->onGameplayPlane = true;
        emitter->emitterData->emitter.amount = 10;
        emitter->emitterData->particle.sprite.set_Path(String("bench/prop"));
        emitter->emitterData->particle.life = {0.5f, 1};
        top.push_back(emitter);
    }
    auto decor = std::make_shared<DecorData>();
    // 78 objects at the top level: 20 groups, 40 animated sprites, 6 scrollers, 8 lights and 4
    // emitters.
    decor->objectArray = Array<ObjectPtr>::from(top);
    // Called by hand because the record is built in memory, and last, when the whole object tree
    // is in place.
    decor->on_root_asset_modified("bench/decor");
    return decor;
}

std::shared_ptr<AnimatedSpriteData> prop()
{
    AnimatedSpriteData::SpriteDrawingCommand_s layer;
    layer.data.set_Path(String("bench/tile"));
    layer.scale = {1, 1};
    layer.color = Color_s::white;
    // Builds an animation whose frames all draw the same single tile layer and differ from other
    // animations in length and step alone. The step is set on each frame, so Roll adds up to 30 *
    // 0.05 = 1.5 and Idle to 0.
    const auto animation = [&](const char* name, int32_t frames, float step) {
        auto a = std::make_shared<AnimatedSpriteData::Animation>();
        a->name = String(name);
        a->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(frames);
        for (auto& frame : a->runtimeFrameArray) {
            frame.drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
            frame.displacement = {step, 0};
        }
        return a;
    };
    auto asset = std::make_shared<AnimatedSpriteData>();
    asset->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{
        animation("Idle", 8, 0), animation("Start", 4, 0.02f), animation("Roll", 30, 0.05f), animation("Active", 6, 0.03f)};
    asset->on_root_asset_modified(String("bench/prop"));
    return asset;
}

// The record model, root content, shaders, tile, prop, the heavy decor and
// a game whose level shows it, with four characters beside the props.
struct DecorScene {
    // The members' initialisers have run before this body, so root and view already exist. Within
    // it the backend comes first, as the effects and the texture below are created on the device,
    // and the view is made current last, when the level is complete.
    DecorScene()
    {
        test_support::install_asset_record_model();
        // The device takes ownership; the raw pointer is kept to read the recorded commands back.
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(recorder = new fna::RecordingBackend(false)));
        global_content::init();
        root.graphics->zxVisualRatio = 1;
        install("Shader/SpriteDrawer", std::make_shared<SpriteDrawerData>());
        for (const fna::ShaderLayout& layout : fna::known_shader_layouts()) {
            auto proxy = std::make_shared<ShaderProxy>();
            proxy->effect = std::make_shared<fna::Effect>(graphics::get_Device(), Array<uint8_t>{1}, std::string(layout.path));
            install(std::string(layout.path).c_str(), proxy);
        }
        auto texture = std::make_shared<TextureProxy>();
        texture->texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), 8, 8, false, fna::SurfaceFormat::Color);
        install("bench/texture", texture);
        auto image = std::make_shared<SpriteData>();
        image->size = {100, 100};
        SpriteData::Quad_s quad;
        quad.texture.set_Path(String("bench/texture"));
        quad.destinationRect = {0, 0, 100, 100};
        image->quadArray = Array<SpriteData::Quad_s>{quad};
        install("bench/tile", image);
        install("bench/prop", prop());
        install("bench/decor", heavy_decor());
        auto levelData = std::make_shared<LevelData>();
        levelData->decorDataRef.set_Path(String("bench/decor"));
        install("bench/level", levelData);

        state = std::make_shared<GameState>();
        auto level = std::make_shared<LevelState>();
        level->levelDataRef.set_Path(String("bench/level"));
        auto camera = std::make_shared<Camera>();
        camera->position = FixVec3(Vec3{0, 2, 13});
        level->cameraList.Add(camera);
        for (int32_t i = 0; i < 4; ++i) {
            auto character = std::make_shared<Character>();
            character->sprite = std::make_shared<AnimatedSprite>();
            // The four stand at x = -4, -1, 2 and 5.
            character->sprite->position = FixVec3(Vec3{static_cast<float>(i) * 3 - 4, 0, -3});
            level->characterList.Add(character);
        }
        state->levelStateList.Add(level);
        game::state = state;
        com::set_current_view(view.get());
    }
    ~DecorScene()
    {
        // Runs before the members are destroyed, so the global view pointer and game state are
        // cleared while the view still exists and do not outlast the scene.
        com::set_current_view(nullptr);
        game::state = nullptr;
    }

    // Advances no game logic itself: the game state is read again and drawn with a step of 1/60 s.
    // Present closes the frame, and draws() counts from the commands presented.
    void frame()
    {
        scene.refresh(state);
        view->draw_frame(scene, 1.0f / 60.0f, 1.0f / 60.0f);
        graphics::get_Device().Present();
    }
    size_t draws() const
    {
        size_t count = 0;
        for (const fna::RecordedCommand& command : recorder->presented_commands())
            count += command.kind == fna::RecordedCommand::Kind::draw ? 1 : 0;
        return count;
    }

    // Not owned: the device holds the backend, so this must not be deleted here, and it is valid
    // until another backend is set.
    fna::RecordingBackend* recorder = nullptr;
    InstalledRootContent root;
    std::unique_ptr<GameDrawer> view = std::make_unique<GameDrawer>(true, true, false);
    GameViewScene scene;
    std::shared_ptr<GameState> state;
};

// Carries the quad count from BM_DecorFrame to BM_DecorFrameReference. It relies on the frame
// benchmark being registered, and so run, first; it stays 0 when a filter leaves that one out.
int32_t quadsPerFrame = 0;

void BM_DecorFrame(benchmark::State& state)
{
    DecorScene scene;
    // 120 frames at 1/60 s make two seconds of drawing time, spent outside the timed loop so that
    // first-use work is in neither the time nor the allocation count.
    for (int32_t i = 0; i < 120; ++i) scene.frame();  // copies made, props settled
    uint64_t allocations = 0;
    for (auto _ : state) {
        AllocationCounter counter;
        scene.frame();
        // Overwritten and not summed, so the counter reports the last frame alone; an allocation
        // in an earlier timed frame does not show.
        allocations = counter.count();
    }
    // Read after the loop, so that walking the recorded commands is not timed.
    quadsPerFrame = recorded_quads(*scene.recorder);
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["draws"] = static_cast<double>(scene.draws());
    state.counters["quads"] = static_cast<double>(quadsPerFrame);
}
BENCHMARK(BM_DecorFrame)->Unit(benchmark::kMicrosecond);

// As many quads as the decor frame draws, each quad's corners through its
// matrix (turn, scale, move, the view's projection) into a fixed array.
void BM_DecorFrameReference(benchmark::State& state)
{
    std::array<fna::Vector3, 4> corners{};
    const fna::Matrix viewProj = fna::Matrix::CreateScale(0.1f);
    // The 400 stands in when the frame benchmark has not run; the two times then compare different
    // amounts of work.
    const int32_t quads = quadsPerFrame > 0 ? quadsPerFrame : 400;
    for (auto _ : state) {
        for (int32_t i = 0; i < quads; ++i) {
            // The product applies from left to right, and is built anew for each quad as part of
            // the measured work. For i = 25 the centre moves to (5 - 10, 0.5) = (-5, 0.5), and the
            // view's 0.1 scale brings it to (-0.5, 0.05).
            const fna::Matrix m = fna::Matrix::CreateRotationZ(0.1f) * fna::Matrix::CreateScale(1.2f, 1.2f, 1) *
                                  fna::Matrix::CreateTranslation(static_cast<float>(i % 20) - 10, 0.5f, 0) * viewProj;
            const float cx[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
            const float cy[4] = {0.5f, 0.5f, -0.5f, -0.5f};
            for (int32_t k = 0; k < 4; ++k) corners[static_cast<size_t>(k)] = fna::transform(fna::Vector3{cx[k], cy[k], 0}, m);
            // Each quad overwrites the same four corners, so without this the compiler could drop
            // the work of all but the last.
            benchmark::DoNotOptimize(corners);
        }
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_DecorFrameReference)->Unit(benchmark::kMicrosecond);

}  // namespace
