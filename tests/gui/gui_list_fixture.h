#pragma once
// GuiListFixture: list components on the recording device. Templates are
// installed in the asset cache under a path (taken out after the test); a
// tree is a 1920-wide root holding the list's node, updated and drawn a
// frame at a time; a menu screen double holds entries of given sub-menu
// blocks, set as the screen of every update; ContextProbe, put in place of a child's first component, notes
// the binding context each update of that child saw.

#include "gui/gui_component_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_screen.h"
#include "gui/gui_tree.h"
#include "gui/menu_entry.h"
#include "core/fix_vec3.h"
#include "gui_draw_fixture.h"
#include "schema/gui/gui_color_components.h"

#include <memory>
#include <string>
#include <vector>

class ProbeMenu final : public GuiScreen {
public:
    explicit ProbeMenu(const std::vector<int32_t>& subMenuIds)
    {
        for (int32_t id : subMenuIds) {
            auto entry = std::make_shared<MenuEntry>();
            entry->subMenuId = id;
            entries.Add(entry);
        }
    }
    bool is_menu_screen() const override { return true; }
    const List<std::shared_ptr<MenuEntry>>* menuEntryList() const override { return &entries; }
    int32_t get_selected_menu_entry_id(int32_t /*playerId*/) const override { return selected; }
    List<std::shared_ptr<MenuEntry>> entries = List<std::shared_ptr<MenuEntry>>::make();
    // The entry under every player's cursor, none by default.
    int32_t selected = -1;
};

struct SeenContext {
    int32_t menuEntryId = 0;
    int32_t playerId = 0;
    const Character* character = nullptr;
    float barAmount = 0, barMax = 0;
    int32_t barType = 0;
};

class ContextProbe final : public GuiComponentInstanceBase<GuiSetColorData> {
public:
    std::vector<SeenContext> seen;

protected:
    void internal_update(const GuiSetColorData&) override
    {
        seen.push_back({gui_context::menuEntryId, gui_context::playerId, gui_context::character, gui_context::barAmount,
                        gui_context::barMax, gui_context::barType});
    }
};

class Character;
class GameState;
class LevelState;
class MetaGameGlobalState;

// A running game for the lists: a meta-game state and a game state sharing
// a player array of four (the first `playing` playing), one level with one
// camera; characters added by player id. Made this thread's game and the
// session's state; put back afterwards.
class ListGame {
public:
    explicit ListGame(int32_t playing);
    ~ListGame();
    ListGame(const ListGame&) = delete;
    ListGame& operator=(const ListGame&) = delete;

    void set_playing(int32_t playerId, bool playing);
    std::shared_ptr<Character> add_character(int32_t playerId, FixVec3 position = {});

    std::shared_ptr<MetaGameGlobalState> global;
    std::shared_ptr<GameState> state;
    std::shared_ptr<LevelState> level;

private:
    std::shared_ptr<MetaGameGlobalState> previous;
};

class GuiListFixture : public GuiDrawFixture {
protected:
    ~GuiListFixture() override;

    // The template's record installed under path for the test's length.
    void install_layout(const std::string& path, const std::shared_ptr<GuiNodeData>& layout);
    // A template: a quad of the given size at the origin, with one colour
    // component a probe can take the place of.
    static std::shared_ptr<GuiNodeData> probe_quad(Vec2 size);
    // The list node at `at` in a 1920 x 1080 root (layout scale 1).
    std::shared_ptr<GuiContainerData> list_node(const std::shared_ptr<GuiComponentData>& component, Vec2 at,
                                                Vec2 size = {0, 0}, Vec2 anchor = {0, 0});
    // One update and one draw of the root; the quads drawn by that draw.
    std::vector<BatchQuad> frame();
    // As a screen does, the screen is set before each update (a draw pass clears it).
    void update()
    {
        gui_context::gameScreen = screen;
        update_root(root, tree);
    }
    template <class T>
    T& component() const
    {
        return *tree->find_node_in_children("list")->find_component<T>();
    }
    // A probe in place of the first component of every child made so far.
    static std::vector<std::shared_ptr<ContextProbe>> probe(const Array<std::shared_ptr<GuiNodeInstance>>& children);

    std::shared_ptr<GuiContainerData> root;
    std::shared_ptr<GuiNodeInstance> tree;
    std::vector<std::string> installedLayouts;
    GuiScreen* screen = nullptr;
};
