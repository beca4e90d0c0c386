/*
 * Puts the process-wide state that the GUI reads into a known condition for a test, and runs
 * update and draw passes over one small tree. The constructor and destructor bracket the globals;
 * between them a test sets the fixture's fields, and update copies those into gui_context before
 * update_root runs. The tree it leaves behind is what instance and draw work on, so an update has
 * to come before either of them.
 */
#include "gui_behaviour_fixture.h"

#include "framework/global_content.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/menu_entry_links.h"
#include "schema/game_condition.h"
#include "gui/gui_tree.h"
#include "gui/gui_wall_clock.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/level_data.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"

// The result follows listingOrder, so with {2, 0} and both players on the entry it is {2, 0}. The
// ids index the four-element arrays unchecked and must stay within 0 to 3.
std::vector<int32_t> BehaviourMenu::get_player_ids_for_menu_entry(int32_t entry, bool onlyValidated) const
{
    std::vector<int32_t> ids;
    for (int32_t player : listingOrder)
        if (selections[player] == entry && (!onlyValidated || validated[player])) ids.push_back(player);
    return ids;
}

GuiBehaviourFixture::GuiBehaviourFixture()
{
    test_support::install_asset_record_model();
    root = std::make_unique<InstalledRootContent>();
    online::set_GlobalMode(online::GlobalModeEnum::offline);
    online::initialize();
    // The lambda captures this and reads ticks on each call, so assigning ticks moves the time.
    gui_wall_clock::now = [this] { return ticks; };
}

GuiBehaviourFixture::~GuiBehaviourFixture()
{
    // Replaces the lambda that refers to this fixture before the fixture's members go away.
    gui_wall_clock::now = gui_wall_clock::local_time_ticks;
    game::state = nullptr;
    test_support::drop_asset<LevelData>("levels/behaviour");
    // Also removes the condition_holds hook that lock_entry may have put in.
    guiProgramLinks = GuiProgramLinks{};
    menuEntryLinks = MenuEntryLinks{};
    online::set_GlobalMode(online::GlobalModeEnum::offline);
    online::initialize();
    gui_context::gameScreen = nullptr;
    gui_context::character = nullptr;
    // gui_context::init leaves playerId alone, so it needs its own reset here.
    gui_context::playerId = 0;
    gui_context::currentPlayerSlot = nullptr;
    gui_context::playerSlotContext = PlayerSlotContext();
    gui_context::leaderboardCtx = LeaderboardCtx();
}

std::shared_ptr<GuiQuadData> GuiBehaviourFixture::node(const std::string& name,
                                                       std::vector<std::shared_ptr<GuiComponentData>> components,
                                                       Color_s color)
{
    auto data = quad(name, {0, 0}, {10, 10}, color);
    give(data, std::move(components));
    return data;
}

void GuiBehaviourFixture::give(const std::shared_ptr<GuiNodeData>& data,
                               std::vector<std::shared_ptr<GuiComponentData>> components)
{
    data->componentArray = Array<std::shared_ptr<GuiComponentData>>::from(components);
}

GuiNodeInstance& GuiBehaviourFixture::update(const std::shared_ptr<GuiNodeData>& data)
{
    // The comparison is by pointer: passing the same data again keeps the run-time nodes and their
    // state, while other data starts a new tree.
    if (data != treeData) {
        treeData = data;
        tree = nullptr;
    }
    // Has to precede the assignments below, because init puts these fields back to their defaults.
    gui_context::init(*global_content::spriteBatch);
    gui_context::gameScreen = onMenu ? &menu : nullptr;
    gui_context::menuEntryId = menuEntryId;
    gui_context::playerId = playerId;
    gui_context::selectedMenuEntryIdOverride = selectedMenuEntryIdOverride;
    gui_context::character = character;
    gui_context::barAmount = barAmount;
    gui_context::barMax = barMax;
    update_root(data, tree);
    return *tree;
}

void GuiBehaviourFixture::update_times(const std::shared_ptr<GuiNodeData>& data, int32_t times)
{
    for (int32_t i = 0; i < times; ++i) update(data);
}

GuiNodeInstance& GuiBehaviourFixture::instance(const std::string& name)
{
    // The search below covers the children, so the root is compared separately.
    if (tree->_data && tree->_data->name.view_or_empty() == name) return *tree;
    GuiNodeInstance* found = tree->find_node_in_children(name);
    if (!found) throw std::runtime_error("no node " + name);
    return *found;
}

void GuiBehaviourFixture::lock_entry(int32_t index)
{
    // The hook holds just for a null condition, so it is the presence of this condition that locks
    // the entry. The menu's own locked array is untouched.
    menu.entries[index]->unlockCondition = std::make_shared<GameCondition::Constant>(false, String());
    menuEntryLinks.condition_holds = [](const std::shared_ptr<GameCondition>& condition) { return !condition; };
}

void GuiBehaviourFixture::run_challenge(const std::shared_ptr<LevelObject::ChallengeDirector>& director)
{
    auto level = std::make_shared<LevelData>();
    level->_challengeDirector = director;
    test_support::put_asset("levels/behaviour", level);
    game::state = std::make_shared<GameState>();
    auto running = std::make_shared<LevelState>();
    // The path must match the one given to put_asset above and dropped in the destructor.
    running->levelDataRef.set_Path(String("levels/behaviour"));
    game::state->levelStateList.Add(running);
}

void GuiBehaviourFixture::draw()
{
    auto& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    // Of the fixture's fields just the screen is put back after init; entry id, character and bar
    // values are at their defaults while drawing.
    gui_context::init(batch);
    gui_context::gameScreen = onMenu ? &menu : nullptr;
    tree->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f));
    batch.End();
}
