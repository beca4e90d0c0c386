// A frame of GUI behaviour components on the recording device: a 200-node
// menu layout with highlight, blink, colour and offset components and four
// HUD player panels (tweened bars, falling banked-life chunks, a combo
// counter, score pop-ups, a blinking prompt), updated and drawn every frame
// with the wall clock advancing 1/60 s. Reference: as many quads through
// SpriteBatch::Draw (176, the mean of 60 warm frames); the bars are quads, so
// the fill shader is not measured. Goal: at most 10x; allocs_per_frame (after
// warm-up) and shapings_timed (texts shaped in the timed frames) 0.
// Latest (medians of 3 in five runs, a load of about 12 on 15 cores): 24.4 to
// 28.9 us against 3.1 to 3.7 us, 6.7x to 9.2x; callgrind 206,900 instructions
// a frame against 40,100 (5.2x); 0 allocations, 0 shapings.
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_context.h"
#include "gui/gui_screen.h"
#include "gui/gui_tree.h"
#include "gui/gui_wall_clock.h"
#include "gui/menu_entry.h"
#include "persistence/texture_proxy.h"
#include "platform/text_rendering.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_color_components.h"
#include "schema/gui/gui_motion_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_placement_components.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_text_data.h"
#include "schema/gui/gui_visibility_components.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/root_content.h"
#include "support/view_fixture.h"
#include "recorded_quads.h"
#include "reference_quads.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Stub screen that stands in for a real menu: it reports itself as a menu with two entries and a
// selection that frame() writes directly. The GUI context holds a plain pointer to it, set again
// in each frame, so it must live as long as the tree is being updated and drawn.
class BenchMenu final : public GuiScreen {
public:
    bool is_menu_screen() const override { return true; }
    const List<std::shared_ptr<MenuEntry>>* menuEntryList() const override { return &entries; }
    // The argument is ignored, so there is one selection for whoever asks.
    int32_t get_selected_menu_entry_id(int32_t) const override { return selected; }
    List<std::shared_ptr<MenuEntry>> entries = {std::make_shared<MenuEntry>(String("A")),
                                                std::make_shared<MenuEntry>(String("B"))};
    int32_t selected = 0;
};

// Replaces the node's whole component array rather than adding to it, then hands back the same
// node, so that calls can be nested inside a child list. Calling it twice on one node would keep
// just the second set.
std::shared_ptr<GuiNodeData> with(std::shared_ptr<GuiNodeData> node, std::vector<std::shared_ptr<GuiComponentData>> components)
{
    node->componentArray = Array<std::shared_ptr<GuiComponentData>>::from(components);
    return node;
}

std::shared_ptr<GuiQuadData> quad(Vec2 position, Vec2 size)
{
    auto node = std::make_shared<GuiQuadData>();
    node->position = position;
    node->size = size;
    node->color = Color_s(200, 180, 90, 255);
    return node;
}

std::shared_ptr<GuiContainerData> container(std::vector<std::shared_ptr<GuiNodeData>> children)
{
    auto node = std::make_shared<GuiContainerData>();
    node->childArray = Array<std::shared_ptr<GuiNodeData>>::from(children);
    return node;
}

// The menu: 20 entries of 10 nodes, each entry highlighted, pulsing,
// coloured and offset, a blinking prompt among them.
std::shared_ptr<GuiNodeData> menu_layout()
{
    std::vector<std::shared_ptr<GuiNodeData>> entries;
    // Each entry is one container and nine quads, so 20 entries make the 200 nodes. With n from 0
    // to 8, the switch gives three quads the offset and highlight pair (n = 0, 4, 8) and two quads
    // each of the other three kinds.
    for (int32_t e = 0; e < 20; ++e) {
        std::vector<std::shared_ptr<GuiNodeData>> nodes;
        for (int32_t n = 0; n < 9; ++n) {
            const Vec2 at{static_cast<float>(n * 60), 0};
            auto highlight = std::make_shared<GuiHighlightIfSelectedData>();
            // Ids 0 and 1 are the two values that frame() puts in menu.selected, so ten entries
            // carry the selected id at a time and ten do not.
            highlight->menuEntryId = e % 2;
            highlight->offsetDuration = 0.25f;
            highlight->offsetTweenType = CurveKeyTypeEnum::linear;
            highlight->xOffset = {20, 0};
            auto offset = std::make_shared<GuiOffsetWithValueData>();
            offset->value = GuiValueEnum::zero;
            switch (n % 4) {
            case 0: nodes.push_back(with(quad(at, {50, 30}), {offset, highlight})); break;
            case 1: nodes.push_back(with(quad(at, {50, 30}), {std::make_shared<GuiBlinkIfSelectedData>()})); break;
            case 2: nodes.push_back(with(quad(at, {50, 30}), {std::make_shared<GuiSetColorIfMenuEntryIsSelectedData>()})); break;
            default: nodes.push_back(with(quad(at, {50, 30}), {std::make_shared<GuiBlinkData>()})); break;
            }
        }
        auto entry = container(nodes);
        // Entries are 45 apart, the last at 19 * 45 = 855, which keeps the menu above the HUD
        // panels at 900.
        entry->position = {100, static_cast<float>(e * 45)};
        entries.push_back(entry);
    }
    return container(entries);
}

// A HUD panel: life bar with its lagging cursor and falling chunk, a combo
// counter, score pop-ups, a prompt and colour and visibility kinds.
std::shared_ptr<GuiNodeData> hud_panel(int32_t player)
{
    auto controller = std::make_shared<GuiSetControllerData>();
    controller->controllerId = player;
    // The tween and the fill belong together on the bar: the fill's upper bound is the tweened
    // cursor, which follows subBarAmount. The delay is tied to playerHit, and frame() posts a
    // gotHit event on every fifth frame.
    auto tween = std::make_shared<GuiSetTweenCursorData>();
    tween->source = GuiValueEnum::subBarAmount;
    tween->tweenFactor = 0.1f;
    tween->delayOn = GuiSetTweenCursorData::waitEventEnum::playerHit;
    tween->preTweenDelay = 20;
    auto fill = std::make_shared<GuiSetSpriteFillData>();
    fill->valueMin = GuiValueEnum::zero;
    fill->valueMax = GuiValueEnum::tweenedCursor;
    auto fall = std::make_shared<GuiSetBlockFallData>();
    fall->bankedLife = GuiValueEnum::subBarAmount;
    fall->life = GuiValueEnum::zero;
    fall->fallTime = 20;
    fall->acceleration = 2;
    // Quads stand for the bar's sprites: a sprite's partial fill draws through
    // a shader that the recording device here does not have.
    auto bar = quad({0, 0}, {200, 30});
    auto chunk = quad({0, 0}, {200, 30});
    // The scale and the flash share comboHitCount, which frame() changes every 30 frames, so both
    // components get real changes to react to.
    auto combo = std::make_shared<GuiScaleWithValueData>();
    combo->value = GuiValueEnum::comboHitCount;
    combo->maxValue = 2.0f;
    auto score = std::make_shared<GuiTextData>();
    auto popups = std::make_shared<GuiAddedScoreData>();
    auto show = std::make_shared<GuiShowOnEventData>();
    show->displayTime = 30;
    auto playerColour = std::make_shared<GuiSetColorToControllerData>();
    playerColour->controllerId = -1;
    auto flash = std::make_shared<GuiHighlightOnValueChangeData>();
    flash->value = GuiValueEnum::comboHitCount;
    flash->color = Color_s(255, 255, 255, 255);
    auto prompt = std::make_shared<GuiBlinkData>();
    prompt->speed = 2;
    auto panel = container({with(bar, {tween, fill}), with(chunk, {fall}), with(quad({0, 40}, {120, 40}), {combo, flash}),
                            with(score, {popups}), with(quad({0, 90}, {60, 20}), {show, playerColour}),
                            with(quad({70, 90}, {60, 20}), {prompt, std::make_shared<GuiHideIfValueData>()})});
    // Four panels at x = 0, 480, 960 and 1440 share the 1920 wide render rectangle.
    panel->position = {static_cast<float>(player * 480), 900};
    panel->componentArray = {controller};
    return panel;
}

// The whole scene, set up in the constructor and torn down in the destructor because the
// benchmarks create it directly and no test runner is involved. It replaces several globals
// (sprite batch, current view, game state, wall clock), so two of these must not be alive at once,
// and one must not outlive a benchmark run.
class GuiFrameBench final : public ViewFixture {
public:
    GuiFrameBench()
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        test_support::put_asset("blank", white_texture(1));
        texture = white_texture(64);
        test_support::put_asset("tex/bench", texture);
        auto sprite = std::make_shared<SpriteData>();
        sprite->size = {64, 32};
        SpriteData::Quad_s quad;
        quad.texture.set_Path(String("tex/bench"));
        quad.destinationRect = {0, 0, 64, 32};
        sprite->quadArray = Array<SpriteData::Quad_s>{quad};
        test_support::put_asset("sprites/bench", sprite);
        // Kept before the global is overwritten, so that the destructor can put it back.
        previousBatch = global_content::spriteBatch;
        global_content::spriteBatch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
        graphics::currentRenderRect = {0, 0, 1920, 1080};

        view = std::make_unique<GameDrawer>(false, false, false);
        com::set_current_view(view.get());
        view->hudDt = 1.0f / 60.0f;
        game::state = std::make_shared<GameState>();
        game::state->playerStateArray = Array<PlayerState_s>(4);
        auto level = std::make_shared<LevelState>();
        game::state->levelStateList.Add(level);
        for (int32_t player = 0; player < 4; ++player) {
            auto character = std::make_shared<Character>();
            // The uids 1 to 4 match the player numbers that frame() puts in its events; playerId
            // runs from 0 to 3, like the panels' controllerId.
            character->uid = static_cast<uint32_t>(player + 1);
            character->playerId = player;
            level->characterList.Add(character);
        }
        // The clock reads this object's ticks, so time moves only when frame() advances it and
        // each run sees the same times. The lambda holds this, so the destructor has to restore
        // the real clock.
        gui_wall_clock::now = [this] { return ticks; };

        std::vector<std::shared_ptr<GuiNodeData>> parts = {menu_layout()};
        for (int32_t player = 0; player < 4; ++player) parts.push_back(hud_panel(player));
        layout = container(parts);
    }
    // Runs before the members are destroyed, so the global clock and view pointer are detached
    // while this object and its view still exist.
    ~GuiFrameBench() override
    {
        gui_wall_clock::now = gui_wall_clock::local_time_ticks;
        com::set_current_view(nullptr);
        game::state = nullptr;
        global_content::spriteBatch = previousBatch;
        test_support::drop_asset<TextureProxy>("blank");
        test_support::drop_asset<TextureProxy>("tex/bench");
        test_support::drop_asset<SpriteData>("sprites/bench");
    }
    // The fixture base requires a test body; it stays empty because nothing runs this as a test.
    void TestBody() override {}

    void frame()
    {
        ++frameNumber;
        // One sixtieth of a second in 100 ns ticks: 10,000,000 / 60 rounds to 166,667.
        ticks += 166'667;
        menu.selected = (frameNumber / 90) % 2;
        // Events last one frame. The intervals 5, 7 and 13 share no factor with 4, so each kind of
        // event reaches all four players in turn: hits on frames 5, 10, 15 and 20 go to uids 2, 3,
        // 4 and 1.
        view->_guiEventList.clear();
        const uint32_t player = static_cast<uint32_t>(frameNumber % 4 + 1);
        if (frameNumber % 5 == 0) view->_guiEventList.add({UiEventTypeEnum::gotHit, player, 9, 10, 0});
        // The amount is 100, 101 or 102, a small set that the warm-up has already gone through
        // before anything is timed.
        if (frameNumber % 7 == 0) view->_guiEventList.add({UiEventTypeEnum::pickupScore, player, 0, 100 + frameNumber % 3, -1});
        if (frameNumber % 13 == 0) view->_guiEventList.add({UiEventTypeEnum::comboScore, player, 0, 250, 40});
        game::state->comboHitCount = frameNumber / 30 % 20;
        fna::SpriteBatch& batch = *global_content::spriteBatch;
        batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                    fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
        gui_context::init(batch);
        gui_context::gameScreen = &menu;
        // Falls from 1.0 to 0.01 over 100 frames and then jumps back: frame 99 gives 0.01, frame
        // 100 gives 1.0.
        gui_context::barAmount = static_cast<float>(100 - frameNumber % 100) / 100.0f;
        // The tree starts out null and is filled in here on the first frame, so this must come
        // before the draw below. Later frames pass the same instance again, which keeps the
        // components' state.
        update_root(layout, tree);
        // The context is initialised anew for the draw pass, and the screen is given to it again
        // afterwards.
        gui_context::init(batch);
        gui_context::gameScreen = &menu;
        tree->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f));
        batch.End();
        backend->present();
    }
    int32_t quads() const { return recorded_quads(*backend); }
    void present() { backend->present(); }

    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<TextureProxy> texture;
    std::shared_ptr<GuiContainerData> layout;
    std::shared_ptr<GuiNodeInstance> tree;
    std::shared_ptr<fna::SpriteBatch> previousBatch;
    std::unique_ptr<GameDrawer> view;
    BenchMenu menu;
    int64_t ticks = 1'000'000'000;
    int32_t frameNumber = 0;
};

// 600 frames, then 60 more: the quads those 60 drew, on average (the blinks
// and the prompts hide some nodes on some frames).
double warm_up(GuiFrameBench& bench)
{
    // 600 frames cover a full cycle of the combo count (30 frames * 20 values), of the selection
    // (180) and of the bar (100), so each value has been shown once before counting starts.
    for (int32_t i = 0; i < 600; ++i) bench.frame();
    int32_t quads = 0;
    for (int32_t i = 0; i < 60; ++i) {
        bench.frame();
        quads += bench.quads();
    }
    return static_cast<double>(quads) / 60.0;
}

void BM_GuiBehaviourFrame(benchmark::State& state)
{
    GuiFrameBench bench;
    const double quads = warm_up(bench);
    // Counts from its construction, so it is created after the warm-up and read before the timed
    // loop. The average is over 60 frames: a single stray allocation would show as about 0.017.
    AllocationCounter counter;
    for (int32_t i = 0; i < 60; ++i) bench.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(counter.count()) / 60.0;
    state.counters["quads_per_frame"] = quads;
    // The engine's counter is a running total, so the timed part is the difference from this
    // value.
    const int64_t shaped = platform::textEngineCounters.shapings;
    for (auto _ : state) bench.frame();
    state.counters["shapings_timed"] = static_cast<double>(platform::textEngineCounters.shapings - shaped);
}
BENCHMARK(BM_GuiBehaviourFrame);

// The same number of quads as the behaviour frame draws once warm.
void BM_GuiBehaviourReferenceQuads(benchmark::State& state)
{
    // The same fixture and warm-up supply the quad count, so the reference follows by itself when
    // the layout changes. Neither is timed.
    GuiFrameBench bench;
    const int32_t quads = static_cast<int32_t>(std::lround(warm_up(bench)));
    const auto texture = bench.texture->texture;
    for (auto _ : state) {
        draw_reference_quads(texture, quads, 64, 32);
        // frame() ends with a present as well, so both timings include one per iteration.
        bench.present();
    }
    state.counters["quads_per_frame"] = quads;
}
BENCHMARK(BM_GuiBehaviourReferenceQuads);

}  // namespace
