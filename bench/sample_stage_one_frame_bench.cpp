// One frame of the sample game's stage 1 as a player meets it: the real
// program started in-process on the folder the data tool writes, headless
// (drawn on the recording device), four pads SDL makes up joined at
// character selection, and the four fighters, scripted as the window tests
// script a player, fought through the first two waves until the largest one
// (a bruiser and two punks) is on the stage. A frame is then the program's
// logic tick with the four scripted pads and its draw (the game, its decor,
// the HUD of four players) through to the device's present. The fighters
// keep hitting, and the wave's foes get their life back after each tick, so
// every timed frame fights the whole wave.
// (The wave used to fall within some 200 frames, and the stage summary's
// screens were timed in its place: frames_off_stage counts such frames.)
// BM_SampleStageOneFrameReferenceQuads sends the same number of quads as a
// stage frame draws, on average, straight through the shared sprite batch.
// Goal: the frame at most 10 times the reference; 0 heap allocations per
// frame after warm-up (the counter allocs_per_frame is the mean over the
// timed frames).
//
// The stage is reached once per process, and the frames go on from where the
// last run left them: run it alone (--benchmark_filter=SampleStageOne), once.
//
// Why the program's frames cost 2 to 3.7 times these: BM_SampleStageOneFramePaced
// times the same frames with a pause of a frame between them, outside the
// timing: none, 16.7 ms spun (as the main loop waits), slept (as a present
// waits for the screen), spun walking 64 MiB (caches emptied on purpose), and
// 1 ms spun. At a load of 36 on 15 cores (the machine is shared): 149 us of
// CPU back to back, 392 spun, 430 slept, 412 with the caches swept, 174 after
// 1 ms. Another thread had the core in 86% of the spun pauses and all the
// slept ones, in 18% of the 1 ms ones and in 0.3% of the frames back to back;
// the thread almost never changed cores. Each paced frame does the same work
// (0.25 texts rendered a frame, no glyph rasterised, in every case) and the
// same instructions (callgrind over the tick and the draw, 360 frames:
// 128.18 million back to back, 128.00 million spun). So the cost is the
// hardware's: the other work run on the core during the pause leaves the
// frame's data, code and branch history out of the caches, as the sweep does
// on its own. No cache or lazy structure of ours empties in a pause; nothing
// to mend in the program.
//
// Figures (RelWithDebInfo, gcc 12, a machine at a load of about 9 on 15
// cores; two runs at a load of 2 to 4, every change of the time merged): a
// frame takes 100 to 112 us of CPU, of which the draw 65 to 73 us, against
// 0.65 to 0.79 us for the reference's 52 quads: about 150 times, far over
// the goal of 10. A frame allocates 0.3 blocks (89 in the 300 timed frames,
// the fighters hitting the foes that are healed after each tick; the tick
// of a probe run without the healing allocated 1 block in 6,000 frames).
// The draw (callgrind, the 360 frames drawn: 303,000 instructions a draw,
// 482,000 before the loading walk reached the fight's textures and before
// the draw's own work): the fighters and their shadows (29%: each lit sprite
// is a draw of its own, with its lights' shader values), the HUD of four
// players (32%, of which its texts 12% and the players' panels' update 7%),
// the decor's sprites and the pickups (7% each). Until the data tool wrote
// what each record needs, every texture of the fight was read from disk the
// first frame it showed, well into the timed frames (23% of the draw).
// The gameplay view's draw (callgrind, GameDrawer::draw_frame over the 360
// frames drawn) then went from 318,000 instructions a frame to 293,000:
// a lit sprite from 5,300 to 3,800 and its shadow from 3,000 to 2,550 (the
// fighters' 89,000 to 74,000), the pickups' 19,600 to 16,300. A lit sprite
// tested each decor light's blink through dynamic_cast before its distance
// (now the distance first, and the kinds by their type information),
// copied the view's targets and projections and asked the retro mode, which
// looks up the level and the decor, for every sprite (now the view's
// matrices are read in place and the retro mode only where a pixel-art
// sprite needs it), inverted its placement with no light near, took its
// shader under the reference's lock (now kept for the frame, as the plain
// shader was) and multiplied out the depth-scaled projection, the same for
// the whole pass (now kept while its inputs hold, bit for bit). Each pass
// applied looked its sampler slots' parameters up by name (now once per
// effect), and each binding the shader does not declare (the lit shader's
// fade below zero) searched the effect's parameter names at every set. A
// shadow resolved the sprite's palette it never uses; level objects were
// told apart by dynamic_cast. Still each lit sprite and each shadow is a
// draw of its own: the lit shader places the sprite with its own world
// matrix and lights it with its lights turned into the sprite's space, so
// two sprites share no draw. What is left: the HUD, 129,000 a frame (44%):
// its texts 72,000, of which 52,000 the rasterising of the texts that
// changed (43 in the 360 frames, TrueType hinting mostly), the players'
// panels' update 20,500, their bars' skewed fills ending and restarting the
// batch 10,500, and the walk setting "player_continue_counter" visible
// 3,700; the particle pools' walks over all their slots, 18,700; the decor
// 19,000; the asset references' locks, some 3,000. Timed at a load of 12
// to 13 (seven runs, the machine's other builds running), the frame took 73
// to 122 us of CPU (median 98) and the draw 47 to 77 us of wall time
// (median 63), against 0.82 to 0.95 us (median 0.88) for the reference:
// about 110 times; the timings move with the load far more than with these
// changes, which the instruction counts show.
// On the tree with all of the time's changes (the particle pools walking up
// to their last live slot, the texts' batch stamp, the tick's work below;
// load about 6, three runs): a frame takes 54 to 66 us of CPU (the draw 35
// to 43, the tick 19 to 23) against 0.75 us for the reference's 52 quads:
// 70 to 90 times, still far over the goal of 10. The 0.3 blocks a frame
// counted above were the draw's, not the tick's (tick_allocs_per_frame is
// 0): the HUD's texts made a small number's text at its first use (now all
// of them at the first call), and each changed score was rendered into a
// new texture while the old ones were not yet idle by the cache's wall
// clock, the timed frames running far faster than 60 a second (the cache
// now sees the frames at 60 a second, as a screen would show them). Left:
// 0.063 blocks a frame (19 in 300, the same after 600 frames of warm-up),
// all the text cache's: a changed text's proxy when no idle texture of its
// size waits (11), the atlas's new columns and the cache's table growing.
// Wall and CPU time agree: the gap of earlier runs (151 us of wall time for
// 99 of CPU) came from the timed frames reaching the stage's end: the frame
// that ends it writes the save to disk (here 2.8 ms of wall time for 1.3 of
// CPU, more on a busy disk), and half of the frames timed the summary
// screen, whose tick allocated 24 blocks a frame. Nothing in the headless
// tick sleeps or waits. The tick allocated when a foe first made a sound
// (the recording sound engine's entries for an object it had not met: 17
// blocks in 300 frames); its objects now come from a table made at start,
// and in 6,000 frames after the warm-up the tick allocates one block (the
// HUD's list of life-bar events outgrowing its room, reached from the
// tick). The replay's input lists are made with room for ten minutes, so a
// long stage's tick does not grow them.
// The tick (callgrind over the 360 ticks of a run, the scripted pads and
// the healing included: --toggle-collect='*StageOne::tick*', the benchmark
// run alone): 104,500 instructions, from 117,300 measured the same way
// (139,000 earlier); the program's do_update 98,400, from 111,300, of which
// the simulation step 77,000 (from 85,000) and the input layer 10,400, SDL's
// event pump 7,100 of it (the four virtual pads' update; pumped once a
// tick: a windowed run pumped a second time a frame, for the window's own
// events, which the window now reads from the tick's pump);
// the scripted players 4,300 and the healing's get_MaxLife 1,400. What
// repeated needlessly each tick: two cross-casts (dynamic_cast to the
// children interface) per behaviour-tree node and the collision pass's casts
// to final kinds, 5,500 (now a per-thread table by dynamic type, and type
// identity); the player-slot views refreshed and shared through a count some
// 60 times a tick, 4,400 (now read by reference, refreshed in place, each
// once where a query reads the four: 1,800); the tick's line marker hashed into the dictionary fifteen times,
// 2,500 (found once a tick: 300); the queries of the animated sprite
// testing an empty base path for blank text by a call, 1,400; the pickups'
// missing global look asked of the asset cache every step, 1,200; the active
// level reached through the state's owner and its per-thread check, 700.
// Left: the uncontended locks of asset references resolved each time (a
// fighter's definition's sprite for its hurt box, 1,500; 4,000 with SDL's),
// the per-thread state's access wrapper (1,000), the difficulty settings
// looked up through the game mode for each enemy's life (700); the rest of
// the simulation is a long tail, no function over 2% of the tick.
// In CPU time (tick_us, five runs each at a load of 13 on 15 cores,
// alternating with the binary before these changes): 29 to 49 us, against
// 31 to 51 us before; at a load of 7, 27 to 33 us (four runs) against 22
// to 32 before: the machine's load moves a run by more than the tenth the
// instructions fell, so the callgrind figures are the ones to compare. The tick allocates 1 block in the 300 timed
// frames (tick_allocs_per_frame: the HUD's list of life-bar events
// outgrowing its room, reached from the tick); the other 87 of a run's
// blocks are taken inside program::draw (counted around it alone).
// The tick once spent 93% of its time asking SDL
// whether each joystick is a game controller: the input layer now looks for
// new pads only when SDL reports a device came, went or was remapped, and
// the frame went from 750 us to 160 us.
// The HUD's texts (callgrind over the 360 frames drawn, program::draw): the
// draw went from 103.2 to 89.9 million instructions, 287,000 a frame to
// 250,000. Each changed score was shaped, then every glyph of it hinted and
// rasterised again by FreeType (render_text 51,800 a frame, FT_Load_Glyph
// 46,500 of it); the text engine now keeps each thread's rasterised glyphs
// by face, 26.6 height and glyph index (platform/text_glyph_cache.h), so a
// changed score copies glyph images it already has: render_text 14,700 a
// frame, of which 8,800 the 11 glyphs first met in the run (at a size
// FreeType has not run the font's hinting program for, some 290,000
// instructions each) and 2,800 the shaping. The pixels are the same bytes.
// The text cache's blocks (0.063 a frame) went too: a changed text's proxy
// comes from spares made at the first use and given back as texts leave the
// cache, the cache's table and eviction lists, the atlas's shelves and their
// free spans, and the text engine's glyph, line and shaping buffers have
// their room from the start. allocs_per_frame read 0.0067 (2 in 300): the
// benchmark's own tick_us and draw_us counters, inserted into the state's
// map before the allocation count was read (now read first: 0); a
// watchpoint on the thread's counts sees nothing allocated in the timed
// frames. Timed alternately with
// the binary before (load 7.6 on 15 cores, two runs each): the frame 116 and
// 87 us of CPU before, 73 and 77 after; the draw 73 and 56 us, then 47 and
// 48. Left in the HUD: the players' panels' update, 18,600 a frame spread
// over their nodes (the texts without a change check asked again
// every frame, 5,700; each node's transient state, 3,500), the bars'
// skewed fills, 9,700 (each fill ends the batch, sets the fill shader's
// three values and begins it twice: the values differ from bar to bar, so
// fills could share a draw only with their values in the vertices), and
// the walk setting "player_continue_counter" visible, 3,700.
// The lit sprites and their shadows (callgrind over the 360 frames drawn,
// --toggle-collect='*GameDrawer::draw_frame*', the benchmark run alone):
// gathering the lit sprites into shared draws would not pay on this stage.
// Each frame of each animation is a texture of its own, and of the 3,600
// lit draws of a run only 15 follow one drawn with the same texture, so no
// choice of shader parameters (lights in world space, the placement done on
// the CPU) gives fewer draws while a draw has one texture. What each sprite
// repeated did pay: the world matrices of the styles were three framework
// matrices multiplied (most of the 64 products a multiply by zero), now
// written out entry by entry with the same bits; the lights were turned
// into a lit sprite's space through a general 4 x 4 inverse, now the
// inverse's few sums that are not zero; the pass's projection and ambiance
// target were stored again for each sprite, the device's blend state and
// sampler set to what they held, and each world quad's texture counted into
// the shader's parameter and out again (now compared and left when the
// same); each light's colour was multiplied down its white parents and
// premultiplied though opaque (now the products that give it back are
// skipped). A third of the lit draws (1,120 of 3,600) drew nothing, their
// sprites beyond the screen's edge (the pickups and the crate mostly), yet
// worked out their lights and shader values first; they now stop at the
// same test the quads meet, made first (which costs each sprite on the
// screen some 220 instructions more). The gameplay view's draw went from
// 271,000 instructions a frame to 252,000: a lit sprite from 3,790 to 2,530
// on average and its shadow from 2,550 to 2,020 (the fighters' 74,100 to
// 64,600, the pickups' 16,400 to 10,500, the crate's 7,650 to 4,800, the
// shadow pass's 44,100 to 39,100); the pixels are the same (the matrices
// have the same bits, and the window tests read back the same colours).
// At a load of 8 on 15 cores (three runs each, alternating with the binary
// before) a frame took 109 to 203 us before (the draw 65 to 143) and 86 to
// 208 us after (the draw 55 to 121): the load moves a run far more than
// these 6% of the draw, which the instruction counts show.
// The tick again (callgrind over the 360 ticks, measured as above): 97,500
// instructions, from 104,700; do_update 91,900 from 98,750, of which the
// simulation step 71,650 (from 77,100) and the input layer 9,000 (from
// 10,350). What each tick asked again of things that hold for many ticks:
// a fighter's hurt box sizes resolved the definition's sprite reference
// under its lock at each ask, 3,000 (now kept with the character, as its
// definition is: 1,600); the player count walked the characters through an
// enumerator that found the level again at each step, 1,100 (300); the
// acting character was reached through its owner's per-thread
// initialisation call at every state query, 1,100 (now a plain per-thread
// pointer kept in step, as the game state's is: 170), and the plain
// per-thread flags and the step trace's listener the same way (now constant
// initialised: one load each); the ground slope and the active-zone query
// found the level twice, once for the decor (1,840 and 1,070; now once:
// 1,500 and 850), the character look-ups took a share of the
// level each time (1,550; 1,200), an object uid of 0 looked for the level
// first (900; 680), the freeze test copied the timeline's path (670; 140),
// the level data came back as a new share for every spawner look-up, and
// the training-dummy test of each character took a share of its spawner
// (870 for the two asks a character makes; now read in place: 650). In
// the input layer, "any button pressed" asked is_pressed for each of the
// fifteen buttons of each pad (880; 180), a stick at rest went through the
// shaping's trigonometry (750 for the four pads; 570), and SDL's queue was
// searched four times a tick for device, pad and leftover joystick events
// (now one pass: the refresh without SDL's pump from 1,380 to 890). Left:
// SDL's pump, 7,130, is SDL updating the four virtual pads (every axis and
// button of each, at every pump; a test pad's cost, not asked by the input
// layer, which reads only events); the scripted players 4,300 (their sets
// of foes seen, 1,100); the online layer's player-slot views refreshed for
// each query, 1,440, and the meta-game state compared whole with the last
// tick's, 1,100; the window title looked up by its text in the
// localisation tables every tick, 770 (headless too); the difficulty
// settings found through the game mode's stage and level groups for each
// enemy's life, 720; the asset references' uncontended locks, 1,850 with
// SDL's. The rest is the long tail: no function over 2% of the tick. In CPU
// time (tick_us, three runs at a load of 10.6 on 15 cores, other builds
// running): 21 to 29 us, within the spread of the runs before at such loads;
// the instruction counts are the figures to compare.
// The HUD's players' panels (callgrind over the 360 frames drawn,
// program::draw): the HUD's draw_hud went from 88,000 instructions a frame
// to 83,400. The walk setting "player_continue_counter" visible searched the
// whole tree every frame, 3,700, for a name no node of the sample's HUD
// has: the view's tree now keeps the nodes of that name until its shape
// changes (gui/gui_tree_shape.h: a node or component made, copied or
// destroyed, a node bound to another record, a list resized), and walked
// once in the 360 frames. The players' panels' update went from 18,600 to
// 17,600: a value without a change key (the panel's name, whose value now
// only has its number) asked every table of each form in turn, and the
// tables of the summary's figures and of the modes looked up the screen's
// summary or the game mode before seeing the value was not theirs (now
// only for their own values); its number is now compared as a number
// before it is turned into text (which saved little: a small number's text
// was already a look-up; the 613,000 instructions under get_number were
// the 46 changed scores' grouped digits). Each node's transient state is
// three stores, 130 a frame: what its reset costs is the walk over the
// nodes and their components' binding, 3,500, left as it is. Left in the
// panels: the name's fallback through every table (650 a panel), the
// portrait's sprite through the sprite tables and the character's asset
// references (430 a panel), the change checks' scores (75 each). The draw
// is 4,500 instructions a frame lighter, 2%: timed at a load of 11 to 14 on
// 15 cores (three runs of each binary, alternating), draw_us read 47 to 65
// after and 35 to 63 before, the load moving it far more than this.
// The sprites' passes (callgrind over the 360 frames drawn,
// --toggle-collect='*GameDrawer::draw_frame*', the benchmark run alone; the
// draw measured 77.4 million instructions before, 214,900 a frame, the HUD's
// texts having gone down since the figure above): each pass of a sprite
// asked the view whether the frame is retro (the settings, the level and the
// decor looked up, 96 instructions, 7,200 times in a run), each fighter's
// pass worked out the survival look (the simulation's survival level id,
// 117 instructions, 5,040 times), and a draw fetched its frame's layer list
// twice (once to see it is not empty, once more in the pass, each some 100
// instructions) and its asset through the reference's lock. The frame's
// retro mode and survival look are now worked out once as draw_frame starts
// (kept for that frame only; a draw outside it asks again), a draw hands its
// layer list to its passes, and a pass reads the asset its sprite already
// holds: 74.8 million, 207,800 a frame, with the same pixels and draws. Not
// kept: looking the layers' sprites up once per animation through the shown
// frames the particles use (render/shown_frames.h) took the layers' locks
// away too (74.1 million), but the first sight of each animation in the
// fight fills a slot's frames, which allocates (1.8 blocks a frame); the
// sprites are looked up through their references still (4,400 instructions
// a frame, a lock each). At a load of 7 on 15 cores (six runs each,
// alternating with the binary before): the frame 44 to 93 us before (the
// draw 45 to 55) and 45 to 81 us after (the draw 40 to 46), 0 allocations.
// Left: the HUD bars' skewed fills (9,600 a frame) could share a draw only
// if the fill shader read its three values from the vertices, a change of
// the shader and of the batch's vertex format; the lock per layer above,
// which needs a kept look-up that allocates nothing after warm-up.
#include "bench_fixture.h"
#include "_VuvoViduVer/MetaGame/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/program_draw.h"
#include "_VuvoViduVer/MetaGame/program_startup.h"
#include "_VuvoViduVer/MetaGame/program_state.h"
#include "_VuvoViduVer/MetaGame/program_tick.h"
#include "_VuvoViduVer/MetaGame/shell_links.h"
#include "framework/framework_recording_backend.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gui/gui_wall_clock.h"
#include "gui/text_texture_cache.h"
#include "platform/online/player_slots.h"
#include "platform/text_rendering.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "reference_quads.h"
#include "recorded_quads.h"
#include "support/alloc_counter.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace window_play;

constexpr int32_t players = 4;
constexpr size_t largestWaveFoes = 3;
constexpr size_t foesBeforeAndInTheLargestWave = 8;  // 2, 3, then 3

int32_t enemies_standing()
{
    int32_t count = 0;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return 0;
    for (const std::shared_ptr<Character>& c : level->characterList) count += c->IsEnemy() && c->life > Fix() ? 1 : 0;
    return count;
}

bool all_on_stage()
{
    if (!program::shell().in_gameplay() || !game::state) return false;
    for (int32_t player = 0; player < players; ++player)
        if (!game::get_character_by_player_id(player)) return false;
    return true;
}

void require(const testing::AssertionResult& result)
{
    if (!result) throw std::runtime_error(result.message());
}

// The program on stage 1 with its largest wave, and the four players' scripts.
class StageOne {
public:
    StageOne()
    {
        const auto tool = test_support::run_program(KEX_MAKE_DATA_FOLDER, {_data}, {}, _root.path().string(),
                                                    std::chrono::seconds(120));
        if (tool.exitCode != 0) throw std::runtime_error("the data tool failed: " + tool.output);
        if (!program_window::start_sample_window(_data, true)) throw std::runtime_error("the program did not start");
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
    ~StageOne()
    {
        text_texture_cache::clock = gui_wall_clock::local_time_ticks;
        program::shutdown();
        xna::destroy();
    }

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
    int32_t drawn_quads() const
    {
        return recorded_quads(static_cast<const fna::RecordingBackend&>(graphics::get_Device().backend()));
    }
    int32_t enemies() const { return enemies_standing(); }
    bool on_stage() const { return program::shell().in_gameplay(); }

private:
    void press()
    {
        for (auto& fighter : _fighters) fighter(_tick);
        ++_tick;
    }

    TempFolder _root;
    std::string _data = _root / "data";
    TestSaveFolder _saves;
    std::array<std::unique_ptr<VirtualPad>, players> _pads;
    std::array<Fight, players> _fights;
    std::vector<std::function<void(int32_t)>> _fighters;
    int32_t _tick = 0;
    int64_t _shownFrames = 0;
};

StageOne& stage_one()
{
    static StageOne& stage = bench_fixture::kept<StageOne>();
    return stage;
}

// The stage, or null with the benchmark skipped when the program could not
// reach it: other benchmarks of the same process leave their records in the
// asset cache, in place of the folder's.
StageOne* reached_stage(benchmark::State& state)
{
    try {
        return &stage_one();
    } catch (const std::exception& failure) {
        state.SkipWithError(("run alone (--benchmark_filter=SampleStageOne): " + std::string(failure.what())).c_str());
        return nullptr;
    }
}

double meanQuads = 0;

void BM_SampleStageOneFrame(benchmark::State& state)
{
    StageOne* reached = reached_stage(state);
    if (!reached) return;
    StageOne& stage = *reached;
    for (int32_t i = 0; i < 60; ++i) stage.tick(), stage.draw();
    int64_t quads = 0;
    int64_t frames = 0;
    int64_t offStage = 0;
    const AllocationCounter allocations;
    uint64_t tickAllocations = 0;
    std::chrono::steady_clock::duration ticking{};
    std::chrono::steady_clock::duration drawing{};
    for (auto _ : state) {
        const AllocationCounter tickCounter;
        const auto tickStart = std::chrono::steady_clock::now();
        stage.tick();
        ticking += std::chrono::steady_clock::now() - tickStart;
        tickAllocations += tickCounter.count();
        const auto drawStart = std::chrono::steady_clock::now();
        stage.draw();
        drawing += std::chrono::steady_clock::now() - drawStart;
        quads += stage.drawn_quads();
        offStage += stage.on_stage() ? 0 : 1;
        ++frames;
    }
    // Read before the counters below are added: the state's map allocates.
    const uint64_t frameAllocations = allocations.count();
    state.counters["tick_us"] =
        std::chrono::duration<double, std::micro>(ticking).count() / static_cast<double>(frames);
    state.counters["draw_us"] =
        std::chrono::duration<double, std::micro>(drawing).count() / static_cast<double>(frames);
    meanQuads = static_cast<double>(quads) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / static_cast<double>(frames);
    state.counters["tick_allocs_per_frame"] = static_cast<double>(tickAllocations) / static_cast<double>(frames);
    state.counters["quads"] = meanQuads;
    state.counters["enemies_at_end"] = stage.enemies();
    state.counters["frames_off_stage"] = static_cast<double>(offStage);
}
BENCHMARK(BM_SampleStageOneFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// What a frame waits for the next in the program: nothing (frames back to
// back), a spin on the performance counter as the main loop waits, a sleep
// (a present waiting for the screen), or a spin that walks 64 MiB meanwhile,
// as the machine's other work goes through the caches.
// spunShortly spins 1 ms only, less than the scheduler's time slice.
enum class Pause : int64_t { none, spun, slept, sweptCaches, spunShortly };

void pause_a_frame(Pause pause)
{
    const std::chrono::microseconds frame{pause == Pause::spunShortly ? 1000 : 16667};
    static std::vector<uint8_t> sweep(size_t{64} << 20, 1);
    const auto end = std::chrono::steady_clock::now() + frame;
    if (pause == Pause::slept) std::this_thread::sleep_until(end);
    uint64_t sum = 0;
    while (pause != Pause::none && std::chrono::steady_clock::now() < end)
        if (pause == Pause::sweptCaches)
            for (size_t i = 0; i < sweep.size(); i += 64) sum += sweep[i]++;
    benchmark::DoNotOptimize(sum);
}

void BM_SampleStageOneFramePaced(benchmark::State& state)
{
    StageOne* reached = reached_stage(state);
    if (!reached) return;
    StageOne& stage = *reached;
    const Pause pause = static_cast<Pause>(state.range(0));
    for (int32_t i = 0; i < 60; ++i) stage.tick(), stage.draw();
    std::chrono::steady_clock::duration ticking{};
    std::chrono::steady_clock::duration drawing{};
    int64_t frames = 0;
    int64_t switched = 0;
    int64_t moved = 0;
    const platform::TextEngineCounters texts = platform::textEngineCounters;
    for (auto _ : state) {
        state.PauseTiming();
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        const int cpu = sched_getcpu();
        pause_a_frame(pause);
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        switched += (after.ru_nvcsw + after.ru_nivcsw) != (before.ru_nvcsw + before.ru_nivcsw) ? 1 : 0;
        moved += sched_getcpu() != cpu ? 1 : 0;
        state.ResumeTiming();
        const auto tickStart = std::chrono::steady_clock::now();
        stage.tick();
        const auto drawStart = std::chrono::steady_clock::now();
        stage.draw();
        drawing += std::chrono::steady_clock::now() - drawStart;
        ticking += drawStart - tickStart;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["tick_us"] = std::chrono::duration<double, std::micro>(ticking).count() / n;
    state.counters["draw_us"] = std::chrono::duration<double, std::micro>(drawing).count() / n;
    // Pauses in which another thread had the core, and after which the
    // frame ran on another core; texts rendered and glyphs rasterised a frame.
    state.counters["switched"] = static_cast<double>(switched) / n;
    state.counters["moved"] = static_cast<double>(moved) / n;
    state.counters["renders"] = static_cast<double>(platform::textEngineCounters.renders - texts.renders) / n;
    state.counters["rasterised"] =
        static_cast<double>(platform::textEngineCounters.rasterisations - texts.rasterisations) / n;
}
BENCHMARK(BM_SampleStageOneFramePaced)
    ->ArgName("pause")
    ->Arg(static_cast<int64_t>(Pause::none))
    ->Arg(static_cast<int64_t>(Pause::spun))
    ->Arg(static_cast<int64_t>(Pause::slept))
    ->Arg(static_cast<int64_t>(Pause::sweptCaches))
    ->Arg(static_cast<int64_t>(Pause::spunShortly))
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void BM_SampleStageOneFrameReferenceQuads(benchmark::State& state)
{
    if (!reached_stage(state)) return;
    const int32_t quads = static_cast<int32_t>(meanQuads + 0.5);
    const std::shared_ptr<TextureProxy> white = white_texture(64);
    for (auto _ : state) {
        draw_reference_quads(white->texture, quads, 64, 64);
        graphics::get_Device().Present();
    }
    state.counters["quads"] = quads;
}
BENCHMARK(BM_SampleStageOneFrameReferenceQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
