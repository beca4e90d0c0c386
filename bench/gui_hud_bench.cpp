// A HUD frame on the recording device: four player panels, the boss column
// and the command list (about 120 nodes once filled), a particle emitter node
// of some 512 particles and a 50-entry scrollable menu, updated and drawn
// over a four-player game with a boss while a script changes stars, lives,
// bonuses and the selection and validates a command every 25 frames.
// Reference: as many quads through SpriteBatch::Draw. Goal: at most 10x.
// After 600 warm-up frames allocs_steady_frame counts one frame that changes
// no list's count (goal 0), allocs_per_frame the mean of the next 60, in
// which counts change.
// Latest (medians of 3, a load of about 11 on 8 cores): 72.5 us against
// 10.5 us, 6.9x; callgrind 674,400 instructions a frame against 156,500
// (4.3x); 0 allocations in a steady frame, 0.6 a frame while counts change.

#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_context.h"
#include "gui/gui_screen.h"
#include "gui/gui_tree.h"
#include "gui/gui_wall_clock.h"
#include "gui/menu_entry.h"
#include "persistence/texture_proxy.h"
#include "platform/online/global_state.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/character_data.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"
#include "schema/meta_game_global_state.h"
#include "support/alloc_counter.h"
#include "support/cached_assets.h"
#include "support/one_layer_sprite.h"
#include "support/view_fixture.h"
#include "recorded_quads.h"
#include "reference_quads.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>

namespace {

// Builds one GUI layout from records registered in memory, then plays a fixed script over it frame
// by frame. The fixture's constructor registers the assets and swaps the process-wide sprite
// batch, global state, game state, view and clock for its own, and its destructor undoes this, so
// one fixture must end before another starts. Each frame changes the game state first, updates the
// node tree from it, draws the tree into the batch and presents. The first benchmark times those
// frames; the second runs some only to learn how many quads they give, then times that many plain
// quads.
constexpr int32_t menuEntryCount = 50;

// The number of entries is fixed at construction, so the script moves only the selection through
// the list and never makes the menu add or remove an entry.
class BenchMenu final : public GuiScreen {
public:
    BenchMenu()
    {
        entries = List<std::shared_ptr<MenuEntry>>::make();
        for (int32_t i = 0; i < menuEntryCount; ++i) entries.Add(std::make_shared<MenuEntry>(String("E" + std::to_string(i))));
    }
    bool is_menu_screen() const override { return true; }
    const List<std::shared_ptr<MenuEntry>>* menuEntryList() const override { return &entries; }
    // The argument is ignored: whichever value the caller passes, it gets the one selection that
    // frame() writes.
    int32_t get_selected_menu_entry_id(int32_t) const override { return selected; }
    List<std::shared_ptr<MenuEntry>> entries;
    int32_t selected = 0;
};

std::shared_ptr<GuiQuadData> quad(Vec2 position, Vec2 size, Color_s color)
{
    auto node = std::make_shared<GuiQuadData>();
    node->position = position;
    node->size = size;
    node->color = color;
    return node;
}

// Containers take their size in localSize where quads use size. Components left out give an empty
// array, and position and size left out are zero.
std::shared_ptr<GuiContainerData> container(std::vector<std::shared_ptr<GuiNodeData>> children,
                                            std::vector<std::shared_ptr<GuiComponentData>> components = {},
                                            Vec2 position = {}, Vec2 size = {})
{
    auto node = std::make_shared<GuiContainerData>();
    node->childArray = Array<std::shared_ptr<GuiNodeData>>::from(children);
    node->componentArray = Array<std::shared_ptr<GuiComponentData>>::from(components);
    node->position = position;
    node->localSize = size;
    return node;
}

class GuiHudBench final : public ViewFixture {
public:
    GuiHudBench()
    {
        put("blank", white_texture(1));
        // Kept in a member because the reference benchmark draws its quads with this same texture.
        texture = white_texture(4);
        put("tex/dot", texture);
        auto dot = std::make_shared<SpriteData>();
        dot->size = {4, 4};
        SpriteData::Quad_s corners;
        corners.texture.set_Path(String("tex/dot"));
        corners.destinationRect = {0, 0, 4, 4};
        dot->quadArray = Array<SpriteData::Quad_s>{corners};
        put("sprites/dot", dot);
        put("fx/spark", one_layer_sprite("sprites/dot", 240));
        // The array starts with four null pointers, which is why the loop takes each element by
        // reference to fill it. Four records go with the ids 0 to 3 in bonusIds.
        survival->bonusArray = Array<std::shared_ptr<SurvivalBonus>>(4);
        for (auto& bonus : survival->bonusArray) bonus = std::make_shared<SurvivalBonus>();
        bossData->isBoss = true;
        put("characters/boss", bossData);
        previousBatch = global_content::spriteBatch;
        global_content::spriteBatch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
        graphics::currentRenderRect = {0, 0, 1920, 1080};

        // The base type is named because deduction would pick GuiQuadData: the asset is then
        // stored, and later dropped, as a GuiNodeData. The other node assets below do the same.
        put<GuiNodeData>("GUI/bench/star", quad({}, {12, 12}, {255, 220, 0, 255}));
        put<GuiNodeData>("GUI/bench/bar", quad({}, {120, 6}, {255, 255, 255, 255}));
        auto count = std::make_shared<GuiTextData>();
        count->name = String("COUNT");
        auto icon = std::make_shared<GuiAnimatedSpriteData>();
        icon->name = String("ASPRITE");
        put<GuiNodeData>("GUI/bench/bonus", container({icon, count, quad({}, {20, 20}, {0, 128, 255, 255})}, {}, {}, {20, 20}));
        auto stars = std::make_shared<GuiMovestarsData>();
        stars->guiNodeRef.set_Path(String("GUI/bench/star"));
        stars->offset = {16, 0};
        stars->gainDuration = 6;
        stars->spendDuration = 6;
        auto bars = std::make_shared<GuiExtraLifeBarsData>();
        bars->guiNodeRef.set_Path(String("GUI/bench/bar"));
        bars->offset = {0, 8};
        bars->colorArray = {Color_s(255, 0, 0, 255), Color_s(0, 0, 255, 255)};
        auto bonuses = std::make_shared<GuiOneChildByBonusData>();
        bonuses->guiNodeRef.set_Path(String("GUI/bench/bonus"));
        // Each list component sits in a container of its own, so the three lists have separate
        // origins in the panel: stars at y 0, life bars at 20 and bonuses at 60.
        put<GuiNodeData>("GUI/bench/panel",
                         container({container({}, {stars}), container({}, {bars}, {0, 20}),
                                    container({}, {bonuses}, {0, 60}, {120, 20}), quad({}, {300, 100}, {40, 40, 40, 255})},
                                   {}, {}, {300, 100}));
        put<GuiNodeData>("GUI/bench/boss", quad({}, {400, 30}, {200, 0, 200, 255}));
        auto label = std::make_shared<GuiTextData>();
        label->name = String("TEXT");
        put<GuiNodeData>("GUI/bench/row", container({label, quad({}, {30, 30}, {250, 250, 250, 255})}, {}, {}, {200, 30}));
        put<GuiNodeData>("GUI/bench/entry",
                         container({quad({}, {400, 36}, {30, 30, 90, 255}), quad({8, 8}, {20, 20}, {255, 255, 255, 255})}, {},
                                   {}, {400, 40}));

        auto players = std::make_shared<GuiOneChildByPlayerData>();
        players->guiNodeRef.set_Path(String("GUI/bench/panel"));
        auto bosses = std::make_shared<GuiOneChildPerBossData>();
        bosses->guiNodeRef.set_Path(String("GUI/bench/boss"));
        bosses->guiNodeRefSurvival.set_Path(String("GUI/bench/boss"));
        auto commandList = std::make_shared<GuiOneChildPerCommandData>();
        commandList->guiNodeRef.set_Path(String("GUI/bench/row"));
        commandList->totalFadeOut = 0.8f;
        auto menuList = std::make_shared<GuiOneScrollableChildByMenuEntryData>();
        menuList->guiNodeRef.set_Path(String("GUI/bench/entry"));
        // Ten elements against the menu's 50 entries, so the selection has to travel well beyond
        // one window of the list.
        menuList->verticalElementCount = 10;
        menuList->scrollCurveType = CurveKeyTypeEnum::linear;
        auto emitter = std::make_shared<GuiParticleEmitterData>();
        emitter->position = {960, 540};
        auto& e = *emitter->emitterData;
        e.emitter.amount = 512.0f;  // a second's particles, each living a second
        e.emitter.size = {400.0f, 200.0f};
        e.particle.sprite.set_Path(String("fx/spark"));
        e.particle.animationId = 0;
        e.particle.life = {1.0f, 0.0f};
        e.particle.speed = {30.0f, 10.0f};
        layout = container({container({}, {players}, {0, 0}, {1920, 100}), container({}, {bosses}, {960, 900}),
                            container({}, {commandList}, {40, 300}), container({}, {menuList}, {1400, 150}), emitter},
                           {}, {}, {1920, 1080});

        // Four players with characters, and a boss.
        previousGlobal = online::GlobalState();
        global = std::make_shared<MetaGameGlobalState>();
        global->playerArray = Array<PlayerState_s>(4);
        for (int32_t p = 0; p < 4; ++p) global->playerArray[p].innerPlayableIndex = 1;
        online::set_GlobalState(global);
        state = std::make_shared<GameState>();
        // Assigned after the loop above, so all four states already carry innerPlayableIndex 1.
        state->playerStateArray = global->playerArray;
        state->internalPlayerStateArray = decltype(state->internalPlayerStateArray)(4);
        state->bossMode = true;
        auto level = std::make_shared<LevelState>();
        level->cameraList.Add(std::make_shared<Camera>());
        state->levelStateList.Add(level);
        game::state = state;
        // Five passes for four players: p 0 to 3 become the fighters with their own player ids,
        // and p 4 becomes the boss with playerId -1. The conditional at the end picks the target
        // of the assignment, either the new last element of fighters or boss.
        for (int32_t p = 0; p <= 4; ++p) {
            auto character = std::make_shared<Character>();
            character->sprite = std::make_shared<AnimatedSprite>();
            character->init_position(FixVec3(Fix::from_int(p), Fix(), Fix()));
            character->playerId = p < 4 ? p : -1;
            character->uid = game::get_new_physical_object_uid();
            character->overrideMaxLife = Fix::from_int(300);
            character->life = Fix::from_int(250);
            level->characterList.Add(character);
            (p < 4 ? fighters.emplace_back(character) : boss) = character;
        }
        // Must follow the loop, which is what sets boss. The path leads to bossData, registered
        // above with isBoss true.
        boss->dataRef.set_Path(String("characters/boss"));
        com::set_current_view(view.get());
        view->hudDt = 1.0f / 60.0f;
        // The lambda holds this and reads ticks, so time moves only when frame() advances it, and
        // the clock must be replaced before the fixture is gone.
        gui_wall_clock::now = [this] { return ticks; };
    }
    // The body runs while the members are still alive, so the clock and the view are detached
    // before ticks and the view go away. The batch and the global state return to their saved
    // values, whereas game::state becomes null. The assets are dropped last, once the globals no
    // longer lead to this fixture's objects.
    ~GuiHudBench() override
    {
        gui_wall_clock::now = gui_wall_clock::local_time_ticks;
        com::set_current_view(nullptr);
        game::state = nullptr;
        online::set_GlobalState(previousGlobal);
        global_content::spriteBatch = previousBatch;
        for (const auto& drop : drops) drop();
    }
    // GoogleTest declares TestBody pure virtual; an empty one makes the class concrete, so that a
    // benchmark can create it as a local variable.
    void TestBody() override {}

    // Registers a record and queues its removal in one step, so an asset added through here needs
    // no line in the destructor. The queued function copies the path, since the caller's string
    // may be a temporary, and drops by the same T it was stored under.
    template <class T>
    void put(const std::string& path, const std::shared_ptr<T>& record)
    {
        test_support::put_asset(path, record);
        drops.push_back([path] { test_support::drop_asset<T>(path); });
    }

    void frame()
    {
        // Incremented before use, so the first frame is number 1 and the script's conditions never
        // see 0.
        ++frameNumber;
        // At ten million ticks a second this is a sixtieth of a second, in step with the hudDt set
        // in the constructor.
        ticks += 166'667;
        for (int32_t p = 0; p < 4; ++p) {
            // The count steps every 40 frames and the players are offset by one: at frame 40
            // player 0 goes from 0 to 1 and player 3 from 3 to 4. After 5 it falls back to 0, so
            // five stars go at once.
            state->playerStateArray[p].starCount = (frameNumber / 40 + p) % 6;
            // Stays within 120 to 299, below the maximum of 300 and never zero, and falls or rises
            // at a different rate for each player. At frame 601 player 3 has 120 + 2404 % 180 =
            // 184.
            fighters[static_cast<size_t>(p)]->life = Fix::from_int(120 + (frameNumber * (p + 1)) % 180);
        }
        if (frameNumber % 90 == 0) {
            // The four players always hold different rows of bonusIds, so each one's count changes
            // while the total stays at 1 + 2 + 3 + 4 = 10. At frame 90, n is 1: player 0 gets two
            // ids and player 3 wraps round to the row with one. Before frame 90 the script sets
            // none.
            const int32_t n = frameNumber / 90 % 4;
            for (int32_t p = 0; p < 4; ++p) state->playerStateArray[p].bonusIdArray = bonusIds[static_cast<size_t>((n + p) % 4)];
        }
        // Division and remainder come before the subtraction, so life runs from 100 down to 11 and
        // then jumps back; the boss never reaches zero. At frame 601 it is 100 - 120 % 90 = 70.
        boss->life = Fix::from_int(100 - frameNumber / 5 % 90);
        if (frameNumber % 25 == 0)
            view->validate_command(frameNumber % 50 == 0 ? MoveConditionEnum::pressX : MoveConditionEnum::pressA,
                                   MoveCommandEnum::HoldForward, frameNumber % 75 == 0 ? -1.0f : 1.0f, RawButtonEnum::none,
                                   true);
        // One entry further every 30 frames; the full walk takes 1500 frames and then wraps from
        // entry 49 to 0.
        menu.selected = frameNumber / 30 % menuEntryCount;

        fna::SpriteBatch& batch = *global_content::spriteBatch;
        // In Deferred mode the quads are queued until End, so End has to come before present for
        // them to belong to this frame.
        batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                    fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
        gui_context::init(batch);
        gui_context::gameScreen = &menu;
        // tree starts null and nothing else here assigns it: the first update has to create it
        // before the draw below dereferences it.
        update_root(layout, tree);
        gui_context::init(batch);
        // Set again after the second init, so the draw sees the menu whatever init does to
        // gameScreen.
        gui_context::gameScreen = &menu;
        tree->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f));
        batch.End();
        backend->present();
    }
    int32_t quads() const { return recorded_quads(*backend); }
    void present() { backend->present(); }

    std::shared_ptr<TextureProxy> texture;
    std::shared_ptr<CharacterData> bossData = std::make_shared<CharacterData>();
    std::shared_ptr<GuiContainerData> layout;
    std::shared_ptr<GuiNodeInstance> tree;
    std::shared_ptr<fna::SpriteBatch> previousBatch;
    std::shared_ptr<MetaGameGlobalState> global;
    std::shared_ptr<MetaGameGlobalState> previousGlobal;
    std::shared_ptr<GameState> state;
    std::vector<std::shared_ptr<Character>> fighters;
    std::shared_ptr<Character> boss;
    const std::array<Array<int32_t>, 4> bonusIds{Array<int32_t>{0}, Array<int32_t>{0, 1}, Array<int32_t>{0, 1, 2},
                                                 Array<int32_t>{0, 1, 2, 3}};
    std::vector<std::function<void()>> drops;
    BenchMenu menu;
    int64_t ticks = 5'000'000'000;
    int32_t frameNumber = 0;
};

// The library may call this several times with growing iteration counts. Each call builds a new
// fixture and warms it up again, and since only the range loop is timed, neither that nor the
// counted frames enter the result.
void BM_GuiHudFrame(benchmark::State& state)
{
    GuiHudBench bench;
    for (int32_t i = 0; i < 600; ++i) bench.frame();
    {
        // Frame 601 changes no count (no star, bonus or command comes or goes).
        AllocationCounter steady;
        // Frame 600 was a multiple of 25, 30 and 40, so a command, the selection and the stars
        // have just changed; 601 is a multiple of none of the script's periods.
        bench.frame();
        state.counters["allocs_steady_frame"] = static_cast<double>(steady.count());
    }
    AllocationCounter counter;
    // Frames 602 to 661 take in every kind of change: commands at 625 and 650, bonuses at 630,
    // stars at 640 and the selection at 630 and 660.
    for (int32_t i = 0; i < 60; ++i) bench.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(counter.count()) / 60.0;
    state.counters["quads_per_frame"] = bench.quads();
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_GuiHudFrame);

void BM_GuiHudReferenceQuads(benchmark::State& state)
{
    GuiHudBench bench;
    // 120 frames are two seconds of hudDt, twice a particle's life, and pass the first bonus
    // change at frame 90, so the quads are counted on a filled HUD.
    for (int32_t i = 0; i < 120; ++i) bench.frame();
    const int32_t quads = bench.quads();
    const auto texture = bench.texture->texture;
    for (auto _ : state) {
        draw_reference_quads(texture, quads, 4, 4);
        // Presenting stays inside the timed loop because frame() presents too, so both benchmarks
        // carry that cost.
        bench.present();
    }
    state.counters["quads_per_frame"] = quads;
}
BENCHMARK(BM_GuiHudReferenceQuads);

}  // namespace
