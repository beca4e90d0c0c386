/*
 * Sets up what the list component tests run against: a small four-slot game published through
 * global state, and a one-list GUI tree that is updated and drawn frame by frame. A test describes
 * its tree with list_node, which discards any earlier instance tree; frame then updates, which
 * makes the instances, and draws them. Once children exist, probe swaps a recorder into each, and
 * later updates fill it. Both destructors clean up global state, so that one test's game, layouts
 * and binding context do not reach the next.
 */
#include "gui_list_fixture.h"

#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "platform/online/global_state.h"
#include "schema/meta_game_global_state.h"
#include "support/cached_assets.h"

// `previous` is taken in the initializer list, before the new meta-game state replaces it below.
ListGame::ListGame(int32_t playing) : previous(online::GlobalState())
{
    global = std::make_shared<MetaGameGlobalState>();
    global->playerArray = Array<PlayerState_s>(4);
    for (int32_t i = 0; i < playing; ++i) set_playing(i, true);
    online::set_GlobalState(global);
    state = std::make_shared<GameState>();
    state->playerStateArray = global->playerArray;
    state->internalPlayerStateArray = decltype(state->internalPlayerStateArray)(4);
    level = std::make_shared<LevelState>();
    level->cameraList.Add(std::make_shared<Camera>());
    state->levelStateList.Add(level);
    game::state = state;
}

ListGame::~ListGame()
{
    // This goes to null and not back to an earlier game, so keep one ListGame alive at a time.
    game::state = nullptr;
    online::set_GlobalState(previous);
}

void ListGame::set_playing(int32_t playerId, bool playing)
{
    global->playerArray[playerId].innerPlayableIndex = playing ? 1 : 0;
}

std::shared_ptr<Character> ListGame::add_character(int32_t playerId, FixVec3 position)
{
    auto character = std::make_shared<Character>();
    character->sprite = std::make_shared<AnimatedSprite>();
    character->init_position(position);
    character->playerId = playerId;
    character->uid = game::get_new_physical_object_uid();
    level->characterList.Add(character);
    return character;
}

GuiListFixture::~GuiListFixture()
{
    for (const auto& path : installedLayouts) test_support::drop_asset<GuiNodeData>(path);
    gui_context::gameScreen = nullptr;
    gui_context::menuEntryId = 0;
    gui_context::playerId = 0;
    gui_context::character = nullptr;
    gui_context::currentPlayerSlot = nullptr;
    gui_context::playerSlotContext = PlayerSlotContext();
    gui_context::barAmount = 1.0f;
    gui_context::barMax = 1.0f;
    gui_context::barType = 0;
}

void GuiListFixture::install_layout(const std::string& path, const std::shared_ptr<GuiNodeData>& layout)
{
    test_support::put_asset(path, layout);
    installedLayouts.push_back(path);
}

std::shared_ptr<GuiNodeData> GuiListFixture::probe_quad(Vec2 size)
{
    auto node = quad("item", {0, 0}, size);
    // probe overwrites componentArray[0] of the instance, so a template needs at least this one
    // component.
    node->componentArray = {std::make_shared<GuiSetColorData>()};
    return node;
}

std::shared_ptr<GuiContainerData> GuiListFixture::list_node(const std::shared_ptr<GuiComponentData>& component, Vec2 at,
                                                            Vec2 size, Vec2 anchor)
{
    auto list = container("list", {});
    list->position = at;
    list->localSize = size;
    list->anchor = anchor;
    list->componentArray = {component};
    root = container("root", {list});
    root->localSize = {1920, 1080};
    // Makes the next update start from no tree instead of one made for an earlier root.
    tree = nullptr;
    // Returned so that a test can still change the list's data before the first update.
    return list;
}

std::vector<BatchQuad> GuiListFixture::frame()
{
    mark();
    update();
    draw_root(*tree, true);
    return quads();
}

std::vector<std::shared_ptr<ContextProbe>> GuiListFixture::probe(const Array<std::shared_ptr<GuiNodeInstance>>& children)
{
    std::vector<std::shared_ptr<ContextProbe>> probes;
    for (const auto& child : children) {
        auto probe = std::make_shared<ContextProbe>();
        child->componentArray[0] = probe;
        probes.push_back(probe);
    }
    return probes;
}
