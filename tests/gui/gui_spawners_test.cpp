// The flip-book, the layout spawner and the animated-sprite spawner.
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_sprite_instance.h"
#include "gui_list_fixture.h"
#include "sprites/animated_sprite.h"

#include <gtest/gtest.h>

namespace {

// The flip-book tests identify a shown sprite by its index in the sprites vector, which has the
// same order as the numbered asset names.
class GuiFlipBook : public GuiListFixture {
protected:
    GuiFlipBook()
    {
        add_texture("tex", 4, 4);
        for (int32_t i = 0; i < 5; ++i) sprites.push_back(add_sprite("GUI/test/s" + std::to_string(i), 4, 4, "tex"));
    }
    // A sprite node flipping through `count` sprites, alone or beside a cut-scene.
    void make(int32_t count, float rate, int32_t offset = 0, bool withCutscene = false)
    {
        // Each call makes a new record and a new layout and drops the old tree, so a test can call
        // make several times and each book starts counting from zero.
        book = std::make_shared<GuiMultiSpriteData>();
        book->frameRate = rate;
        book->offset = offset;
        book->spriteDataArray = Array<AssetRef_s<SpriteData>>(count);
        for (int32_t i = 0; i < count; ++i) book->spriteDataArray[i].set_Path(String("GUI/test/s" + std::to_string(i)));
        auto node = std::make_shared<GuiSpriteData>();
        node->name = "book";
        node->componentArray = {book};
        std::vector<std::shared_ptr<GuiNodeData>> children{node};
        // The cut-scene is a sibling of the book's node. Its presence in the tree is what moves
        // the book from its own count to the cut-scene's clock.
        if (withCutscene) children.push_back(std::make_shared<GuiCutsceneData>());
        root = container("root", children);
        root->localSize = {1920, 1080};
        tree = nullptr;
    }
    // The index of the sprite shown after each of `count` updates.
    std::vector<int32_t> shown(int32_t count)
    {
        std::vector<int32_t> found;
        for (int32_t i = 0; i < count; ++i) {
            // The update comes before the reading, so the first index returned is the one after
            // one step, not the starting sprite.
            update();
            const auto& sprite = static_cast<GuiSpriteInstance*>(tree->find_node_in_children("book"))->_sprite;
            // If the node shows no sprite of the list, std::find returns the end and the index is
            // sprites.size(), which is 5 here.
            found.push_back(static_cast<int32_t>(std::find(sprites.begin(), sprites.end(), sprite) - sprites.begin()));
        }
        return found;
    }
    std::vector<std::shared_ptr<SpriteData>> sprites;
    std::shared_ptr<GuiMultiSpriteData> book;
};

TEST_F(GuiFlipBook, CountingOnItsOwnItAdvancesFromTheFirstUpdateAndWraps)
{
    // An update advances the book by rate / 60 sprites and the whole part picks the sprite. At 60
    // that gives 1, 2, 3, then 4 wrapping to 0. At 30 it gives 0.5, 1, 1.5, so sprites 0, 1, 1. At
    // 45 it gives 0.75, 1.5, 2.25, 3, so 0, 1, 2 and back to 0.
    make(4, 60);
    EXPECT_EQ(shown(5), (std::vector<int32_t>{1, 2, 3, 0, 1}));
    make(4, 30);
    EXPECT_EQ(shown(8), (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 0}));
    make(3, 45);
    EXPECT_EQ(shown(4), (std::vector<int32_t>{0, 1, 2, 0}));
    // Going backwards names no sprite: the node keeps the one it has (none here).
    make(3, -45);
    EXPECT_EQ(shown(2), (std::vector<int32_t>{5, 5}));
}

TEST_F(GuiFlipBook, InACutsceneTreeItFollowsTheCutscenesClock)
{
    make(5, 10, 2, true);
    // The instances exist after an update, so one has to run before the cut-scene can be found.
    update();
    auto* cutscene = tree->find_instance_in_children<GuiCutsceneInstance>();
    ASSERT_NE(cutscene, nullptr);
    // With its own timing off, the cut-scene keeps the time written on the next line through the
    // update inside shown.
    cutscene->selfHandleTiming = false;
    cutscene->accumulatedTime = 0.55f;
    // (0.55 x 10 + 2) remainder 5 = 2.5.
    EXPECT_EQ(shown(1), (std::vector<int32_t>{2}));
}

class GuiSpawners : public GuiListFixture {};

TEST_F(GuiSpawners, ASpawnedLayoutDrawsAfterTheNodesChildren)
{
    install_layout("GUI/test/piece", quad("piece", {5, 0}, {10, 10}, Color_s(0, 0, 255, 255)));
    auto spawner = std::make_shared<GuiNodeSpawnerData>();
    spawner->guiNodeRef.set_Path("GUI/test/piece");
    // The list node stands at x = 100 and the spawned piece at 5 within it, which gives the left
    // edge of 105 checked below. The two colours tell the node's own child from the spawned quad.
    auto list = list_node(spawner, {100, 0});
    list->childArray = {quad("own", {0, 0}, {10, 10}, Color_s(255, 0, 0, 255))};
    const auto drawn = frame();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color, (fna::Color{255, 0, 0, 255}));
    EXPECT_EQ(drawn[1].color, (fna::Color{0, 0, 255, 255}));
    EXPECT_EQ(drawn[1].left, 105);
}

TEST_F(GuiSpawners, ALayoutInsertingItselfIsRefusedInsteadOfRecursing)
{
    auto spawner = std::make_shared<GuiNodeSpawnerData>();
    spawner->guiNodeRef.set_Path("GUI/test/self");
    auto self = container("self", {quad("q", {0, 0})});
    self->localSize = {1920, 1080};
    self->componentArray = {spawner};
    install_layout("GUI/test/self", self);
    AssetRef_s<GuiNodeData> asset(String("GUI/test/self"));
    // The root is updated through its asset reference, not through the bare record, so the tree
    // comes from the same path that the spawner names.
    update_root(asset, tree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->find_component<GuiNodeSpawnerInstance>()->instance, nullptr);

    // One level down, through another layout, is refused too.
    auto outer = std::make_shared<GuiNodeSpawnerData>();
    outer->guiNodeRef.set_Path("GUI/test/self");
    // Here the outer layout is a different one, so its spawner may insert "self" once. The spawner
    // inside that copy would insert the same layout again, and its instance stays null.
    list_node(outer, {0, 0});
    update();
    const auto& inserted = component<GuiNodeSpawnerInstance>().instance;
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->find_component<GuiNodeSpawnerInstance>()->instance, nullptr);
}

TEST_F(GuiSpawners, AHiddenNodesAnimatedSpriteNeitherDrawsNorAdvances)
{
    auto spawner = std::make_shared<GuiAnimatedSpriteSpawnerData>();
    spawner->dataRef.set_Path("GUI/test/anim");
    list_node(spawner, {0, 0});
    update();
    // The node is hidden after the update and before the draw. The null instance checked below
    // shows that neither step has created the animated sprite.
    tree->find_node_in_children("list")->_isHidden = true;
    draw_root(*tree, true);
    EXPECT_EQ(component<GuiAnimatedSpriteSpawnerInstance>().instance, nullptr);
}

}  // namespace
