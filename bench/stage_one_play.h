#pragma once
// StageOnePlay: the sample game's stage 1 as its frame benchmarks play it:
// the real program in-process on the data tool's folder (headless on the
// recording device, or in its window with the OpenGL backend on the display
// DISPLAY names), four scripted pads fought through to the largest wave,
// whose foes get their life back after each tick so that every frame fights
// the whole wave. The program's state is the whole process's: one such
// fixture lives at a time, and no other fixture may be built beside it.

#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gui/gui_wall_clock.h"
#include "gui/text_texture_cache.h"
#include "platform/online/player_slots.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class StageOnePlay {
public:
    static constexpr int32_t players = 4;
    static constexpr size_t largestWaveFoes = 3;
    static constexpr size_t foesBeforeAndInTheLargestWave = 8;  // 2, 3, then 3

    explicit StageOnePlay(bool headless)
    {
        using namespace window_play;
        const auto tool = test_support::run_program(KEX_MAKE_DATA_FOLDER, {_data}, {}, _root.path().string(),
                                                    std::chrono::seconds(120));
        if (tool.exitCode != 0) throw std::runtime_error("the data tool failed: " + tool.output);
        if (!program_window::start_sample_window(_data, headless)) throw std::runtime_error("the program did not start");
        for (auto& pad : _pads) {
            pad = std::make_unique<VirtualPad>();
            if (!pad->attached()) throw std::runtime_error(pad->error());
        }
        require(tap_until(*_pads[0], SDL_CONTROLLER_BUTTON_A,
                          [] { return program_window::top_screen<program::CharacterSelectionScreen>() != nullptr; },
                          "reached character selection"));
        for (int32_t i = 1; i < players; ++i)
            require(tap_until(*_pads[i], SDL_CONTROLLER_BUTTON_A,
                              [i] { return online::get_assigned_player_count() == i + 1; }, "let a pad join"));
        std::vector<std::function<void(int32_t)>> taps;
        for (const auto& pad : _pads) taps.push_back(tap_a(*pad));
        // The cut-scenes before the stage wait for the loading thread, whose
        // pace the machine's load sets, however fast the ticks come: a
        // budget of 3,000 ticks ran out on a busy machine.
        require(play_until(all_on_stage,
                           [&](int32_t tick) {
                               for (size_t i = 0; i < taps.size(); ++i) taps[i](tick + 5 * static_cast<int32_t>(i));
                           },
                           30000, "started the story for everyone"));
        for (int32_t player = 0; player < players; ++player)
            _fighters.push_back(fight_through(*_pads[player], _fights[player], player,
                                              [](const Character& c) { return c.IsEnemy(); }));
        // Four players chasing one foe can pin it where none reaches it:
        // a wave before the largest that stalls is knocked out.
        size_t downBefore = 0;
        int32_t stalledTicks = 0;
        require(play_until(
            [this] {
                return _fights[0].foesSeen.size() >= foesBeforeAndInTheLargestWave &&
                       enemies_standing() == static_cast<int32_t>(largestWaveFoes);
            },
            [&](int32_t) {
                press();
                const size_t down = _fights[0].foesDown.size();
                stalledTicks = down == downBefore ? stalledTicks + 1 : 0;
                downBefore = down;
                if (stalledTicks > 900 && _fights[0].foesSeen.size() < foesBeforeAndInTheLargestWave)
                    game::get_LevelState()->kill_all_enemies(false, {}, false);
            },
            20000, "met the largest wave"));
        // The text cache ages its textures by the wall clock, in 1/60 s: the
        // timed frames run far faster than a screen's 60 a second, and would
        // have every changed score rendered into a new texture while the old
        // ones are not yet idle. The cache sees the frames at 60 a second.
        const int64_t start = text_texture_cache::clock();
        text_texture_cache::clock = [this, start] { return start + _shownFrames * 10'000'000 / 60; };
    }
    ~StageOnePlay()
    {
        text_texture_cache::clock = gui_wall_clock::local_time_ticks;
        program::shutdown();
        xna::destroy();
    }
    StageOnePlay(const StageOnePlay&) = delete;
    StageOnePlay& operator=(const StageOnePlay&) = delete;

    // One program frame: the pads set and a logic tick, then its draw presented.
    // The players' jabs would clear the wave within the timed frames and end
    // the stage (its save written, the summary shown): the wave's foes get
    // their life back after each tick, so every frame fights the whole wave.
    // Kept out of line so that callgrind's --toggle-collect can name it.
    [[gnu::noinline]] void tick()
    {
        press();
        program::do_update();
        for (const std::shared_ptr<Character>& c : game::get_LevelState()->characterList)
            if (c->IsEnemy() && c->life > Fix()) c->life = c->get_MaxLife();
    }
    void draw()
    {
        program::draw(1.0f / 60.0f);
        graphics::get_Device().Present();
        ++_shownFrames;
    }
    int32_t enemies() const { return enemies_standing(); }

    // Lets the wave fall (the foes no longer get their life back) and plays
    // on until the stage's summary shows; then the pads rest.
    void reach_summary()
    {
        if (summary_on_top()) return;
        require(window_play::play_until(summary_on_top, [this](int32_t) { press(); }, 20000, "reached the stage summary"));
        for (auto& pad : _pads) release(*pad);
    }
    static bool summary_on_top() { return program_window::top_screen<program::StageSummaryScreen>() != nullptr; }
    // One frame on the summary: a logic tick, then its draw presented.
    [[gnu::noinline]] void summary_tick() { program::do_update(); }
    bool on_stage() const { return program::shell().in_gameplay(); }

private:
    static void release(VirtualPad& pad)
    {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) pad.set_button(static_cast<SDL_GameControllerButton>(b), false);
    }
    static int32_t enemies_standing()
    {
        int32_t count = 0;
        const std::shared_ptr<LevelState> level = game::get_LevelState();
        if (!level) return 0;
        for (const std::shared_ptr<Character>& c : level->characterList) count += c->IsEnemy() && c->life > Fix() ? 1 : 0;
        return count;
    }
    static bool all_on_stage()
    {
        if (!program::shell().in_gameplay() || !game::state) return false;
        for (int32_t player = 0; player < players; ++player)
            if (!game::get_character_by_player_id(player)) return false;
        return true;
    }
    static void require(const testing::AssertionResult& result)
    {
        if (!result) throw std::runtime_error(result.message());
    }
    void press()
    {
        for (auto& fighter : _fighters) fighter(_tick);
        ++_tick;
    }

    TempFolder _root;
    std::string _data = _root / "data";
    TestSaveFolder _saves;
    std::array<std::unique_ptr<VirtualPad>, players> _pads;
    std::array<window_play::Fight, players> _fights;
    std::vector<std::function<void(int32_t)>> _fighters;
    int32_t _tick = 0;
    int64_t _shownFrames = 0;
};
