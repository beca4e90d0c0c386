#pragma once
// GuiBehaviourFixture: behaviour components on small trees, updated through
// update_root with a fresh binding context per pass. The root records are
// installed (InstalledRootContent), the player slots are offline and empty,
// the GUI's wall clock reads `ticks` (100-ns units, so half a second is
// 5,000,000) and a menu screen double (`menu`) can be made current. Drawing
// goes through GuiDrawFixture's recording device.

#include "gui_draw_fixture.h"

#include "gui/gui_screen.h"
#include "gui/menu_entry.h"
#include "schema/level_object.h"
#include "support/root_content.h"

#include <cstdint>

class Character;
#include <memory>
#include <vector>

// A menu screen whose selections, validations, locks and transition are set by the test.
class BehaviourMenu final : public GuiScreen {
public:
    bool is_menu_screen() const override { return true; }
    const List<std::shared_ptr<MenuEntry>>* menuEntryList() const override { return &entries; }
    int32_t get_selected_menu_entry_id(int32_t player) const override
    {
        return player >= 0 && player < 4 ? selections[player] : -1;
    }
    std::vector<int32_t> get_player_ids_for_menu_entry(int32_t entry, bool onlyValidated) const override;
    bool is_menu_entry_locked(int32_t entry) override { return entry >= 0 && entry < 8 && locked[entry]; }
    bool is_current_menu_entry_validated(int32_t player) const override
    {
        return player >= 0 && player < 4 && validated[player];
    }
    bool NavigationIsSimultaneous() const override { return simultaneous; }
    int32_t TransitionOutTimer() const override { return transitionOutTimer; }
    ActionEnum TransitionOutAction() const override { return transitionOutAction; }
    bool is_in_alt_move_menu(int32_t player) const override { return player >= 0 && player < 4 && altMoves[player]; }

    List<std::shared_ptr<MenuEntry>> entries = {std::make_shared<MenuEntry>(String("ENTRY_A")),
                                                std::make_shared<MenuEntry>(String("ENTRY_B")),
                                                std::make_shared<MenuEntry>(String("ENTRY_C"))};
    // Ids in listing order (reported in this order, not sorted).
    std::vector<int32_t> listingOrder = {0, 1, 2, 3};
    int32_t selections[4] = {0, 0, 0, 0};
    bool validated[4] = {false, false, false, false};
    bool locked[8] = {};
    bool altMoves[4] = {};
    bool simultaneous = false;
    int32_t transitionOutTimer = 0;
    ActionEnum transitionOutAction = ActionEnum::none;
};

class GuiBehaviourFixture : public GuiDrawFixture {
protected:
    GuiBehaviourFixture();
    ~GuiBehaviourFixture() override;

    // A quad named `name` running `components` in order.
    static std::shared_ptr<GuiQuadData> node(const std::string& name,
                                             std::vector<std::shared_ptr<GuiComponentData>> components,
                                             Color_s color = Color_s::white);
    static void give(const std::shared_ptr<GuiNodeData>& data, std::vector<std::shared_ptr<GuiComponentData>> components);

    // One update pass over the tree of `data` (made on the first call) with
    // the binding context as a draw pass starts it, then `context` applied.
    GuiNodeInstance& update(const std::shared_ptr<GuiNodeData>& data);
    void update_times(const std::shared_ptr<GuiNodeData>& data, int32_t times);
    // The run-time node of `data`'s tree named `name` (the root itself included).
    GuiNodeInstance& instance(const std::string& name);
    template <class T>
    T& component(const std::string& nodeName, int32_t index = 0)
    {
        return dynamic_cast<T&>(*instance(nodeName).componentArray[index]);
    }
    // Draws the tree at scale 1 at (0, 0) in a batch of its own.
    void draw();
    // A running game (game::state) whose main level has this challenge director.
    void run_challenge(const std::shared_ptr<LevelObject::ChallengeDirector>& director);
    // Locks the menu's entry: it gets a condition, and no condition holds.
    void lock_entry(int32_t index);
    // Makes `menu` the binding context's screen for the following updates.
    void on_menu() { onMenu = true; }

    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<GuiNodeData> treeData;
    std::shared_ptr<GuiNodeInstance> tree;
    BehaviourMenu menu;
    bool onMenu = false;
    int32_t menuEntryId = 0;
    int32_t playerId = 0;
    int32_t selectedMenuEntryIdOverride = -1;
    Character* character = nullptr;
    float barAmount = 1.0f;
    float barMax = 1.0f;
    int64_t ticks = 0;
};
