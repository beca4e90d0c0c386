// A menu's GUI tree updated and drawn per frame on the recording device: a
// 200-node layout (groups of sprites, two-slice sprites and quads under
// containers, one multiply subtree) and four player panels of 20 nodes,
// with 80 value-resolver calls a frame as bound components make them.
// Reference: the same quads sent through SpriteBatch::Draw. Goal: at most
// 10x; allocs_per_frame (heap allocations after warm-up) 0; quads_per_frame
// says what is drawn.
// Latest (three repetitions at a load of 15 to 19 on 8 cores): 33.2 us
// against 2.83 us for 255 quads, 11.7x, unmet; callgrind 330k instructions a
// frame; 0 allocations.
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_tree.h"
#include "schema/gui/gui_node_kinds.h"
#include "support/alloc_counter.h"
#include "persistence/texture_proxy.h"
#include "support/cached_assets.h"
#include "support/view_fixture.h"
#include "recorded_quads.h"
#include "reference_quads.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a synthetic GUI tree from numbered leaves, then times updating and drawing it against
// drawing an equal number of plain quads. The fixture's constructor caches the textures and the
// sprite, swaps in its own global sprite batch and assembles the layout; its destructor drops
// those assets and puts the former batch back. A frame updates the instance tree from the layout,
// calls the value resolver, draws the tree and presents. That order matters, because drawing
// dereferences the tree handed to the update. The quads recorded from one frame tell the reference
// benchmark how many to draw.
std::shared_ptr<GuiNodeData> node_of(int32_t i)
{
    // The factors scatter the leaves without any randomness, so the layout is the same in every
    // run: index 7 lands at (259, 371).
    const Vec2 position{static_cast<float>((i * 37) % 1800), static_cast<float>((i * 53) % 1000)};
    if (i % 3 == 0) {
        auto quad = std::make_shared<GuiQuadData>();
        quad->size = {40, 20};
        quad->position = position;
        // Red keeps only the low eight bits of the index, so 1002 gives 234.
        quad->color = Color_s(static_cast<uint8_t>(i), 128, 200, 255);
        return quad;
    }
    std::shared_ptr<GuiSpriteData> sprite =
        i % 3 == 1 ? std::make_shared<GuiSpriteData>() : std::make_shared<GuiSprite2sData>();
    sprite->spriteRef = AssetRef_s<SpriteData>(String("sprites/bench"));
    sprite->position = position;
    sprite->anchor = {0.5f, 0.5f};
    return sprite;
}

// `count` nodes: groups of up to 9 leaves under a container each.
std::shared_ptr<GuiContainerData> group_of(int32_t count, int32_t first)
{
    auto root = std::make_shared<GuiContainerData>();
    std::vector<std::shared_ptr<GuiNodeData>> groups;
    // The root counts towards the total and so does each group container: a count of 20 gives the
    // root, two groups and 17 leaves.
    int32_t made = 1;
    while (made < count) {
        auto group = std::make_shared<GuiContainerData>();
        ++made;
        std::vector<std::shared_ptr<GuiNodeData>> leaves;
        // Both limits are needed, as the last group stops short once the total is reached: 200
        // ends with a group of 8 leaves, and 12 would end with an empty group.
        for (int32_t i = 0; i < 9 && made < count; ++i, ++made) leaves.push_back(node_of(first + made));
        group->childArray = Array<std::shared_ptr<GuiNodeData>>::from(leaves);
        groups.push_back(group);
    }
    root->childArray = Array<std::shared_ptr<GuiNodeData>>::from(groups);
    return root;
}

class GuiTreeBench final : public ViewFixture {
public:
    GuiTreeBench()
    {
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
        // The sprite batch is global state, so the old one is held here until the destructor
        // restores it.
        previousBatch = global_content::spriteBatch;
        global_content::spriteBatch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
        graphics::currentRenderRect = {0, 0, 1920, 1080};

        auto menu = group_of(200, 0);
        auto multiply = group_of(20, 1000);
        multiply->blendmode = BlendModeEnum::multiply;
        // This subtree replaces the first group of 9 leaves, which leaves 170 in the menu beside
        // its own 17. With 17 more in each of the four panels, the layout holds 255 leaves.
        menu->childArray[0] = multiply;
        std::vector<std::shared_ptr<GuiNodeData>> parts = {menu};
        for (int32_t panel = 0; panel < 4; ++panel) {
            // The start index moves on by 20 a panel, so no leaf index occurs in two panels.
            auto player = group_of(20, 2000 + panel * 20);
            player->position = {static_cast<float>(panel * 480), 900};
            parts.push_back(player);
        }
        layout = std::make_shared<GuiContainerData>();
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>::from(parts);
    }
    ~GuiTreeBench() override
    {
        global_content::spriteBatch = previousBatch;
        test_support::drop_asset<TextureProxy>("blank");
        test_support::drop_asset<TextureProxy>("tex/bench");
        test_support::drop_asset<SpriteData>("sprites/bench");
    }
    void TestBody() override {}

    void frame()
    {
        update_root(layout, tree);
        float sum = 0;
        for (int32_t i = 0; i < 20; ++i) {
            sum += GuiComponentInstance::get_cursor(GuiValueEnum::subBarAmount);
            sum += GuiComponentInstance::is_true(GuiValueEnum::isModeVersus) ? 1.0f : 0.0f;
            sum += GuiComponentInstance::get_sprite(GuiValueEnum::menuEntrySprite) ? 1.0f : 0.0f;
            sum += GuiComponentInstance::get_cursor(GuiValueEnum::hudDisplayPlayerBar);
        }
        // Using the sum keeps the compiler from dropping the resolver calls.
        benchmark::DoNotOptimize(sum);
        draw_root(*tree, true);
        backend->present();
    }
    int32_t quads() const { return recorded_quads(*backend); }

    void present() { backend->present(); }

    std::shared_ptr<TextureProxy> texture;
    std::shared_ptr<GuiContainerData> layout;
    std::shared_ptr<GuiNodeInstance> tree;
    std::shared_ptr<fna::SpriteBatch> previousBatch;
};

void BM_GuiTreeFrame(benchmark::State& state)
{
    GuiTreeBench bench;
    for (int32_t i = 0; i < 5; ++i) bench.frame();
    // The counter starts only after five frames have made the tree and grown the buffers, and it
    // covers exactly one frame outside the timed loop.
    AllocationCounter counter;
    bench.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(counter.count());
    state.counters["quads_per_frame"] = bench.quads();
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_GuiTreeFrame);

void BM_GuiTreeReferenceQuads(benchmark::State& state)
{
    GuiTreeBench bench;
    // One real frame is drawn first, only to learn how many quads the reference has to send.
    bench.frame();
    const int32_t quads = bench.quads();
    const auto texture = bench.texture->texture;
    for (auto _ : state) {
        draw_reference_quads(texture, quads, 64, 32);
        bench.present();
    }
    state.counters["quads_per_frame"] = quads;
}
BENCHMARK(BM_GuiTreeReferenceQuads);

}  // namespace
