#include "gui_behaviour_fixture.h"

#include "framework/global_content.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_tree.h"
#include "gui/gui_wall_clock.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "support/asset_test_records.h"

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
    gui_wall_clock::now = [this] { return ticks; };
}

GuiBehaviourFixture::~GuiBehaviourFixture()
{
    gui_wall_clock::now = gui_wall_clock::local_time_ticks;
    guiProgramLinks = GuiProgramLinks{};
    online::set_GlobalMode(online::GlobalModeEnum::offline);
    online::initialize();
    gui_context::gameScreen = nullptr;
    gui_context::character = nullptr;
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
    if (data != treeData) {
        treeData = data;
        tree = nullptr;
    }
    gui_context::init(*global_content::spriteBatch);
    gui_context::gameScreen = onMenu ? &menu : nullptr;
    gui_context::menuEntryId = menuEntryId;
    gui_context::playerId = playerId;
    gui_context::selectedMenuEntryIdOverride = selectedMenuEntryIdOverride;
    update_root(data, tree);
    return *tree;
}

void GuiBehaviourFixture::update_times(const std::shared_ptr<GuiNodeData>& data, int32_t times)
{
    for (int32_t i = 0; i < times; ++i) update(data);
}

GuiNodeInstance& GuiBehaviourFixture::instance(const std::string& name)
{
    if (tree->_data && tree->_data->name.view_or_empty() == name) return *tree;
    GuiNodeInstance* found = tree->find_node_in_children(name);
    if (!found) throw std::runtime_error("no node " + name);
    return *found;
}

void GuiBehaviourFixture::draw()
{
    auto& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    gui_context::init(batch);
    gui_context::gameScreen = onMenu ? &menu : nullptr;
    tree->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f));
    batch.End();
}
