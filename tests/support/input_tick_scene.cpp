/*
 * Drives scripted pads and a keyboard through the input and online layers, one tick at a time. The
 * constructor installs a fresh configuration and the devices, starts an offline session, assigns
 * four controllers, fills two states alike and runs the first tick. Each tick changes the devices
 * before input is updated and collected, then sums the results of the queries. The destructor puts
 * back only the configuration.
 */
#include "support/input_tick_scene.h"

#include "platform/input.h"
#include "platform/online/player_slots.h"

namespace {

// Each call builds its own menu and bonus arrays, so the two states match in content although they
// were filled separately.
void fill(MetaGameGlobalState& state)
{
    state.sessionId = 3;
    auto menu = std::make_shared<MetaGameGlobalState::Menu::Loading>();
    menu->levelRef.set_Path(String("Levels/level_3"));
    state.currentMenu = menu;
    for (int32_t i = 0; i < 4; ++i) {
        PlayerState_s& player = state.playerArray[i];
        player.innerPlayableIndex = i + 1;
        player.score = 1000 * i;
        player.life = Fix::from_int(80);
        player.weaponInHandRef.set_Path(String("Pickups/bat"));
        player.bonusIdArray = Array<int32_t>{1, 4};
    }
}

}  // namespace

InputTickScene::InputTickScene() : _savedConfig(program::config)
{
    program::config = std::make_shared<Configuration>();
    _devices = &install_scripted_input();
    for (int32_t pad = 0; pad < 4; ++pad) _devices->connect(pad);
    online::set_GlobalMode(online::GlobalModeEnum::offline);
    online::initialize();
    // Pad 3 is connected and polled but gets no player; the keyboard takes the fourth place.
    for (int32_t controller : {0, 1, 2, input::keyboardController}) online::assign_controller_to_new_local_player(controller);
    fill(_state);
    fill(_sameState);
    tick();
}

InputTickScene::~InputTickScene()
{
    program::config = _savedConfig;
}

int32_t InputTickScene::tick()
{
    ++_tick;
    for (int32_t pad = 0; pad < 4; ++pad) {
        auto& state = _devices->pads[static_cast<size_t>(pad)];
        // Staggered by pad, so A changes between ticks: at tick 1 only pad 2 presses it (1 + 2 =
        // 3), at tick 3 pads 0 and 3 do.
        state.a = (_tick + pad) % 3 == 0;
        state.leftStickX = (_tick % 4) * 0.3f;
    }
    // Cleared on every tick, or the D of earlier even ticks would stay held and pile up.
    _devices->keys.clear();
    if (_tick % 2 == 0) _devices->keys.push_back(KeyboardKeyEnum::D);
    input::update(true);
    online::collect_local_inputs(_inputs);

    int32_t figure = _inputs[0].encodedButtons + _inputs[3].encodedButtons;
    for (int32_t i = 0; i < 4; ++i) {
        figure += online::get_player_slot(i)->ControllerId();
        figure += online::get_local_player_id(i);
        figure += online::get_local_player_id_from_controller_id(i);
        figure += online::is_local(*online::get_player_slot(i)) ? 1 : 0;
    }
    figure += online::get_main_local_player_controller_id() + online::get_local_player_count() +
              online::get_player_count(false) + online::get_assigned_player_count();
    return figure + (_state.is_equal_to(_sameState) ? 1 : 0);
}
