// A survival run of the sample game as a player plays it, in a real window
// under Xvfb with a pad SDL makes up: SURVIVAL on the main menu, its intro,
// a random run, character selection, then the generated levels: the
// enemies come at the player, who beats them, takes a bonus from a
// dispenser and steps into the portal, until three fighting waves are
// cleared, with the run's sounds and music. The player then stops fighting until the run is over; the
// survival result is shown, the save game on disk keeps the run, and the
// enemies met for the first time are named on the way back to the run
// menu. Every screen on the way draws its layout. At 800x480, the
// result's cards (the enemies met, the reward reached) show their painted
// pictures and large letters inside them, and "Unlocked moves" lists the
// characters in a column with what they earned, or says nothing is yet.
//
// The program is stepped one logic tick at a time, the run from a fixed
// seed, and the script reads the game state as a player watches the screen
// (window_play.h).

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "schema/configuration.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_intro_screen.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_unlocks_screen.h"
#include "framework/data_folders.h"
#include "data_folder/levels_survival.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/decor_condition_extensions.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_text_instance.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/survival/survival_facade.h"
#include "persistence/asset_cache.h"
#include "persistence/serialization_entry_points.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "schema/activable_data.h"
#include "schema/decor_data.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"
#include "schema/survival/survival_campaign.h"
#include "sound_engine/wwise_recording.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/log_capture.h"
#include "support/run_program.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

constexpr int32_t seed = 4242;

std::shared_ptr<GameMode::Survival> run()
{
    return std::dynamic_pointer_cast<GameMode::Survival>(online::GlobalState()->gameMode);
}

bool in_run()
{
    return program::shell().in_gameplay() && game::state && run() && game::get_LevelState() &&
           game::get_character_by_player_id(0);
}

// The fighting waves left behind: each wave of a level but its last (the
// bonus wave) once the sequencer has moved past it.
struct WaveCount {
    std::set<std::pair<int32_t, int32_t>> cleared;

    void note()
    {
        if (!in_run()) return;
        const auto level = game::get_SurvivalLevel();
        const int32_t wave = game::get_LevelState()->survivalWaveId;
        const int32_t fighting = level ? level->waveList.Count() - 1 : 0;
        for (int32_t w = 0; w < std::min(wave, fighting); ++w) cleared.insert({run()->levelId, w});
    }
};

// What the game told the sound engine, by event name and by state value.
struct Heard {
    uint64_t next = Wwise::recording::posted_call_count();
    std::set<std::string> events;
    std::set<std::string> states;
    std::set<std::string> groupStates;  // "group!state"

    void note()
    {
        for (const Wwise::recording::PostedCall& call : Wwise::recording::posted_calls_since(next)) {
            if (call.kind == Wwise::recording::PostedCall::Kind::event) events.insert(call.name);
            if (call.kind == Wwise::recording::PostedCall::Kind::state) {
                states.insert(call.value);
                groupStates.insert(call.name + "!" + call.value);
            }
        }
        next = Wwise::recording::posted_call_count();
    }
};

// What a player goes for between fights: a dispenser's bonus (taken with
// the pickup button), then the portal; else the middle of the street,
// where the next enemies come to.
std::optional<FixVec2> survival_errand()
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return std::nullopt;
    std::optional<FixVec2> portal;
    for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList) {
        auto* activable = dynamic_cast<ActivableInstance*>(object.get());
        if (!activable || activable->IsSpawningOrDestroying()) continue;
        // The front edge of its activation box: the dispensers stand at
        // the back of the road, beyond where a fighter walks.
        if (activable->bonusId >= 0)
            return FixVec2(activable->X(), -(activable->get_LevelSpaceActivationBox().min.y + Fix::from_float(0.1f)));
        const std::shared_ptr<ActivableData> data = activable->Data();
        if (data && data->isSurvivalPortal) portal = FixVec2(activable->X(), activable->Z());
    }
    return portal ? portal : std::optional<FixVec2>(FixVec2(Fix::from_int(14), -Fix::from_int(3)));
}

// Down the main menu to SURVIVAL, one press at a time; the intro, a random
// run (its seed fixed here, as the menu draws one), character selection,
// then the first level. `each_tick` runs on every tick from the intro on.
testing::AssertionResult start_the_run(VirtualPad& pad, const std::function<void()>& each_tick)
{
    testing::AssertionResult reached =
        play_until([] { return top_screen<program::MainMenuScreen>() != nullptr; }, tap_a(pad), 600, "reached the main menu");
    if (!reached) return reached;
    const auto on_survival = [] { return main_menu_on(program::MenuScreen::SubmenuEnum::survival); };
    reached = play_until(on_survival, [&](int32_t tick) {
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, tick % 12 == 6);
    }, 300, "moved to SURVIVAL");
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    if (!reached) return reached;
    const auto through_menus = tap_a(pad);
    return play_until(in_run, [&](int32_t tick) {
        each_tick();
        if (top_screen<program::CharacterSelectionScreen>() && run()) run()->seed = seed;
        through_menus(tick);
    }, 3000, "started the run");
}

// The activable of the level that `pick` accepts, or none; with `ready`,
// only one that has appeared and is not leaving.
ActivableInstance* activable_where(const std::function<bool(const ActivableInstance&)>& pick, bool ready = true)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return nullptr;
    for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList) {
        auto* activable = dynamic_cast<ActivableInstance*>(object.get());
        if (activable && (!ready || !activable->IsSpawningOrDestroying()) && pick(*activable)) return activable;
    }
    return nullptr;
}

bool is_dispenser(const ActivableInstance& activable) { return activable.bonusId >= 0; }

bool is_portal(const ActivableInstance& activable)
{
    const std::shared_ptr<ActivableData> data = activable.Data();
    return data && data->isSurvivalPortal;
}

// The players' part in a run played for its rules, not its fights: the
// enemies fall whenever the sequencer waits on them, the player takes one
// bonus from the dispensers each time the sequencer waits for one (taking
// it sends the dispensers away) and then the portal, and never loses life.
// With `bonusesToTake`, the player takes those bonuses over the levels, one
// a level: one a dispenser offers when there is, else the first dispenser's
// offer is made the next of them. `fight` (when given) plays the fights
// instead from the level after the last of those bonuses on.
struct SequencerDriver {
    std::vector<int32_t> bonusesToTake;
    // Whether the enemies are taken off the street or beaten (and counted as the run's kills).
    bool enemiesTakenAway = true;
    std::function<void(int32_t)> fight;
    int32_t fightFrom = INT32_MAX;

    void operator()(int32_t tick)
    {
        if (!in_run()) return;
        LevelState& level = *game::get_LevelState();
        const std::shared_ptr<Character> player = game::get_character_by_player_id(0);
        player->life = player->get_MaxLife();
        const bool fighting = fight && run()->levelId >= fightFrom;
        if (fighting) fight(tick);
        const auto wave = game::get_SurvivalWave();
        if (!wave || level.survivalEventId >= wave->eventList.Count()) return;
        const SurvivalEventInstance* event = wave->eventList[level.survivalEventId].get();
        const bool waitsOnEnemies = dynamic_cast<const SEvInstCountEnemies*>(event) || dynamic_cast<const SEvInstCheckEnemyLife*>(event);
        if (waitsOnEnemies && !fighting)
            level.kill_all_enemies(enemiesTakenAway, Array<AssetRef_s<CharacterData>>::empty(), false);
        if (dynamic_cast<const SEvInstWaitForBonus*>(event))
            if (ActivableInstance* dispenser = dispenser_to_take()) take(*dispenser, *player);
        if (dynamic_cast<const SEvInstWaitForPortal*>(event) && level.survivalTransitionTimer == 0)
            if (ActivableInstance* portal = activable_where(is_portal)) portal->on_activate(player.get());
    }

    // The dispenser the player takes from, once one has appeared.
    ActivableInstance* dispenser_to_take() const
    {
        const auto wanted = [&](const ActivableInstance& activable) {
            return is_dispenser(activable) &&
                   std::find(bonusesToTake.begin(), bonusesToTake.end(), activable.bonusId) != bonusesToTake.end();
        };
        if (ActivableInstance* offering = activable_where(wanted)) return offering;
        ActivableInstance* first = activable_where(is_dispenser);
        if (first && !bonusesToTake.empty()) first->bonusId = bonusesToTake.front();
        return first;
    }

    void take(ActivableInstance& dispenser, Character& player)
    {
        const int32_t bonusId = dispenser.bonusId;
        dispenser.on_activate(&player);
        const auto taken = std::find(bonusesToTake.begin(), bonusesToTake.end(), bonusId);
        if (taken == bonusesToTake.end()) return;
        bonusesToTake.erase(taken);
        if (bonusesToTake.empty()) fightFrom = run()->levelId + 1;
    }
};

}  // namespace

using SampleSurvivalInTheWindow = SampleWindowTest;

TEST_F(SampleSurvivalInTheWindow, APlayerClearsThreeWavesAndTheSavedRunKeepsThem)
{
    play([&](VirtualPad& pad) {

        std::set<std::string> screensSeen;
        std::set<std::string> layoutsMissing;
        const auto note_screen = [&] {
            const auto& screens = program::get_ScreenManager().screenList;
            if (screens.empty()) return;
            screensSeen.insert(typeid(*screens.back()).name());
            const String& layout = screens.back()->guiDataRef.Path();
            if (!asset_cache::try_get_asset_in_cache<GuiNodeData>(layout)) layoutsMissing.insert(layout.str());
        };
        const auto through_menus = tap_a(pad);
        ASSERT_TRUE(start_the_run(pad, note_screen));
        for (const char* screen : {typeid(program::SurvivalIntroScreen).name(), typeid(program::SurvivalScreen).name(),
                                   typeid(program::CharacterSelectionScreen).name()})
            EXPECT_TRUE(screensSeen.contains(screen)) << screen;
        EXPECT_EQ(run()->seed, seed);
        EXPECT_TRUE(asset_cache::try_get_asset_in_cache<GuiNodeData>(main_::get_Globals()->survivalWarning.Path()))
            << "the warnings over a level's start";

        // Three fighting waves, with the bonus and the portal between levels.
        Fight fight;
        WaveCount waves;
        Heard heard;
        const auto fighter = fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); }, survival_errand, true);
        ASSERT_TRUE(play_until([&] { return waves.note(), heard.note(), waves.cleared.size() >= 3; }, fighter, 30000,
                               "cleared three waves"));
        // The run's sounds and music as the levels, the bonus and the portal come.
        for (const char* event : {"start_survival_decor", "survival_start_level_regular", "Survival_Bonus_Spawn",
                                  "Survival_Portal_Spawn", "survival_portal_activated"})
            EXPECT_TRUE(heard.events.contains(event)) << event;
        for (const char* state : {"survival_level_start", "survival_fight_music_on", "survival_fight_music_off",
                                  "survival_portal_transition"})
            EXPECT_TRUE(heard.states.contains(state)) << state;
        EXPECT_GE(fight.foesDown.size(), 3u);
        EXPECT_LT(fight.closestApproach, Fix::from_int(2)) << "the enemies came up to the player";
        EXPECT_LT(fight.lowestLife, game::get_character_by_player_id(0)->get_MaxLife()) << "and their blows landed";
        const int32_t levelReached = run()->levelId;
        EXPECT_GE(levelReached, 1) << "the portal led on to the next level";

        // The player stops fighting: the run ends on its result.
        ASSERT_TRUE(play_until([] { return top_screen<program::SurvivalResultScreen>() != nullptr; }, [&](int32_t) {
            note_screen();
            for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                               SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                               SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_A})
                pad.set_button(b, false);
        }, 60000, "ended the run"));
        const auto save = unbox<std::shared_ptr<SaveGame>>(reflection::bin_deserialize_from_file(
            platform::get_save_file_path("Save.bin"), type_of<std::shared_ptr<SaveGame>>()));
        ASSERT_NE(save, nullptr);
        ASSERT_EQ(save->survivalResultArray.Length(), 1);
        const SurvivalResult& result = *save->survivalResultArray[0];
        EXPECT_EQ(result.seed, seed);
        EXPECT_EQ(result.levelIdAttained, levelReached);
        int32_t kills = 0;
        for (const SurvivalResultKillCount_s& entry : result.killCountArray) kills += entry.killCount;
        EXPECT_GE(kills, static_cast<int32_t>(fight.foesDown.size())) << "every enemy the player beat";

        // The result lists each kind of enemy met.
        program::SurvivalResultScreen& shown = *top_screen<program::SurvivalResultScreen>();
        shown.update_gui();
        const GuiNodeInstance* encounters = shown.find_gui_node("ENCOUNTER_LIST");
        ASSERT_NE(encounters, nullptr);
        const auto* cells = encounters->find_component<GuiMultiChildrenInstance>();
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells->count, result.killCountArray.Length());
        EXPECT_GE(cells->count, 2) << "punks and bruisers";

        // The result, then the enemies met for the first time, back to the run menu.
        ASSERT_TRUE(play_until([] { return top_screen<program::SurvivalScreen>() != nullptr; }, [&](int32_t tick) {
            note_screen();
            through_menus(tick);
        }, 3000, "came back to the run menu"));
        note_screen();
        EXPECT_TRUE(screensSeen.contains(typeid(program::SurvivalResultScreen::NewEnemyPopup).name()));
        EXPECT_TRUE(layoutsMissing.empty()) << "no layout for " << *layoutsMissing.begin();

    });
}

// Three levels played for the survival rules rather than the fights (the
// enemies fall when the sequencer waits on them): each level shows the decor
// of the background step its run drew, the sequencer goes through the
// dispensers to the portal every time, and the run's game over plays the
// survival music.
TEST_F(SampleSurvivalInTheWindow, ThreeLevelsFollowTheSurvivalRules)
{
    play([&](VirtualPad& pad) {
        Heard heard;
        ASSERT_TRUE(start_the_run(pad, [&] { heard.note(); }));

        // What each level's decor showed: the step its survival level drew,
        // the step the game state holds, and which step signs were shown.
        struct Shown {
            int32_t drawn = -1;
            int32_t held = -1;
            std::set<int32_t> signs;
        };
        std::map<int32_t, Shown> shownByLevel;
        const auto street = asset_cache::try_get_asset_in_cache<DecorData>(String(levels_survival::decorPath));
        ASSERT_NE(street, nullptr);
        const auto note_decor = [&] {
            if (!in_run() || !game::get_SurvivalLevel()) return;
            Shown& shown = shownByLevel[run()->levelId];
            shown.drawn = game::get_SurvivalLevel()->decorStateStep;
            shown.held = game::state->decorStateStep;
            for (const std::shared_ptr<DecorObject>& object : street->objectArray) {
                const auto* sign = dynamic_cast<const DecorObject::Sprite*>(object.get());
                const std::string name(object->Name().view_or_empty());
                if (!sign || !name.starts_with(levels_survival::stepSignName)) continue;
                if (decor_condition_extensions::evaluate(sign->visibleCondition))
                    shown.signs.insert(std::stoi(name.substr(std::string(levels_survival::stepSignName).size())));
            }
        };
        SequencerDriver driver;
        ASSERT_TRUE(play_until([&] { return heard.note(), note_decor(), in_run() && run()->levelId >= 3; }, driver, 20000,
                               "played three levels"));
        for (int32_t level = 0; level < 3; ++level) {
            const Shown& shown = shownByLevel[level];
            EXPECT_EQ(shown.held, shown.drawn) << level;
            EXPECT_EQ(shown.signs, std::set<int32_t>{shown.drawn}) << level;
        }
        std::set<int32_t> steps;
        for (const auto& [level, shown] : shownByLevel) steps.insert(shown.drawn);
        EXPECT_EQ(steps, (std::set<int32_t>{0, 1})) << "seed 4242 draws both backgrounds";
        for (const char* event : {"Survival_Bonus_Spawn", "Survival_Portal_Spawn", "survival_portal_activated"})
            EXPECT_TRUE(heard.events.contains(event)) << event;
        EXPECT_TRUE(heard.groupStates.contains("survival_music_alt!false")) << "level 0 of seed 4242 is not a boss level";

        // The player falls with no continue left: the run is over.
        heard.note();
        ASSERT_TRUE(play_until([] { return top_screen<program::SurvivalResultScreen>() != nullptr; }, [&](int32_t) {
            heard.note();
            if (!in_run()) return;
            game::state->playerStateArray[0].continues = 0;
            const std::shared_ptr<Character> player = game::get_character_by_player_id(0);
            game::get_LevelState()->characterList.Remove(player);
        }, 3000, "ended the run"));
        heard.note();
        EXPECT_TRUE(heard.states.contains("survival_end"));
        EXPECT_FALSE(heard.states.contains("main_game_over"));
        EXPECT_TRUE(heard.events.contains("survival_game_over"));

    });
}

// Every bonus of the sample's configuration taken, one from the dispensers
// of each level's bonus wave; on the level after the last the player fights
// with all of them, and the elemental ones play their effects on the enemies
// it hits (poisoned, burning, shocked). Nothing in the view or the
// simulation fails on an effect the data would not hold.
TEST_F(SampleSurvivalInTheWindow, EveryBonusPlaysItsEffects)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(start_the_run(pad, [] {}));
        const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
        const int32_t bonusCount = config->bonusArray.Length();
        ASSERT_GT(bonusCount, 0);

        SequencerDriver driver;
        for (int32_t id = 0; id < bonusCount; ++id) driver.bonusesToTake.push_back(id);
        Fight fight;
        driver.fight = fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); }, survival_errand, true);

        // The elemental bonuses' effects played on the enemies hit, by the
        // name each keeps its last showing under.
        const std::map<SurvivalBuffEnum, String> effectNames{
            {SurvivalBuffEnum::toxic, String("hitToxic")}, {SurvivalBuffEnum::fire, String("hitFire")},
            {SurvivalBuffEnum::electric, String("hitElectric")}};
        std::set<SurvivalBuffEnum> marks;
        const auto note_marks = [&] {
            if (!in_run()) return;
            for (const auto& [buff, name] : effectNames)
                if (game::state->endTimeByBuffEffect.ContainsKey(name)) marks.insert(buff);
        };
        const auto fought_a_level = [&] {
            return in_run() && run()->levelId == driver.fightFrom &&
                   game::get_LevelState()->survivalWaveId >= game::get_SurvivalLevel()->waveList.Count() - 1;
        };
        ASSERT_TRUE(play_until([&] { return note_marks(), fought_a_level(); }, std::ref(driver), 60000, "fought a level with every bonus"));
        EXPECT_EQ(driver.fightFrom, bonusCount) << "one bonus a level";

        const Array<int32_t> held = game::state->playerStateArray[0].bonusIdArray;
        for (int32_t id = 0; id < bonusCount; ++id)
            EXPECT_NE(std::find(held.begin(), held.end(), id), held.end()) << "bonus " << id << " taken";
        EXPECT_FALSE(fight.foesDown.empty());
        for (const auto& bonus : config->bonusArray) {
            if (effectNames.contains(bonus->buff)) {
                EXPECT_TRUE(marks.contains(bonus->buff)) << bonus->iconAnim.view_or_empty();
            }
        }

    });
}


namespace {

// The sample's card colours (the data tool's layouts): an enemy's card, a
// character's row of the unlocks screen and a pop-up's panel.
const fna::Color cardBlue(60, 72, 140, 255);
const fna::Color plateBlue(40, 48, 96, 255);
const fna::Color moveSlot(16, 18, 40, 255);

bool near(const fna::Color& a, const fna::Color& b, int32_t tolerance)
{
    return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) <= tolerance;
}

// The boxes of the separate patches of `colour` (each at least `least`
// pixels), top to bottom, then left to right.
std::vector<Box> patches_of(const Picture& picture, fna::Color colour, int32_t least)
{
    std::vector<uint8_t> seen(picture.pixels.size(), 0);
    std::vector<Box> found;
    for (int32_t y0 = 0; y0 < picture.height; ++y0)
        for (int32_t x0 = 0; x0 < picture.width; ++x0) {
            if (seen[static_cast<size_t>(y0 * picture.width + x0)] || !(picture.at(x0, y0) == colour)) continue;
            Box box;
            int32_t count = 0;
            std::vector<std::pair<int32_t, int32_t>> pending{{x0, y0}};
            seen[static_cast<size_t>(y0 * picture.width + x0)] = 1;
            while (!pending.empty()) {
                const auto [x, y] = pending.back();
                pending.pop_back();
                ++count;
                box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int32_t nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
                    uint8_t& mark = seen[static_cast<size_t>(ny * picture.width + nx)];
                    if (mark || !(picture.at(nx, ny) == colour)) continue;
                    mark = 1;
                    pending.push_back({nx, ny});
                }
            }
            if (count >= least) found.push_back(box);
        }
    return found;
}

bool inside(const Box& inner, const Box& outer)
{
    return inner.minX >= outer.minX && inner.maxX <= outer.maxX && inner.minY >= outer.minY && inner.maxY <= outer.maxY;
}

// The box of what is drawn on `background` within `area`: a text's letters.
Box ink_of(const Picture& picture, const Box& area, fna::Color background)
{
    Box ink;
    for (int32_t y = std::max(area.minY, 0); y <= std::min(area.maxY, picture.height - 1); ++y)
        for (int32_t x = std::max(area.minX, 0); x <= std::min(area.maxX, picture.width - 1); ++x)
            if (!near(picture.at(x, y), background, 90)) {
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

// How many different colours `area` shows, and how many of its pixels are white.
struct Colours {
    size_t distinct = 0;
    int32_t white = 0;
    int32_t pixels = 0;
};

Colours colours_in(const Picture& picture, const Box& area)
{
    std::set<uint32_t> distinct;
    Colours made;
    for (int32_t y = area.minY; y <= area.maxY; ++y)
        for (int32_t x = area.minX; x <= area.maxX; ++x) {
            const fna::Color& c = picture.at(x, y);
            distinct.insert(static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 | c.B);
            made.white += c.R > 240 && c.G > 240 && c.B > 240;
            ++made.pixels;
        }
    made.distinct = distinct.size();
    return made;
}

// A text as drawn: its node's name and text, and its box in the window.
struct Drawn {
    std::string node;
    std::string text;
    Box box;
};

// The texts the next frame draws, in window pixels, and the frame. The
// screens draw in the window's 16:9 middle, between a band at its top and
// one at its bottom; a text is told where it lies in that middle.
std::pair<Picture, std::vector<Drawn>> draw_with_texts()
{
    std::vector<Drawn> drawn;
    GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& text) {
        Box box;
        box.minX = static_cast<int32_t>(text.topLeft.x), box.minY = static_cast<int32_t>(text.topLeft.y);
        box.maxX = box.minX + text.box.x - 1, box.maxY = box.minY + text.box.y - 1;
        drawn.push_back({std::string(text.node._data ? text.node._data->name.view_or_empty() : std::string_view()),
                         std::string(text.text), box});
    };
    Picture shown = draw_and_read();
    GuiTextInstance::drawnTextListener = nullptr;
    const int32_t band = (shown.height - shown.width * 9 / 16) / 2;
    for (Drawn& text : drawn) text.box.minY += band, text.box.maxY += band;
    return {std::move(shown), std::move(drawn)};
}

// Whether a frame's texts hold the notice the shell shows while assets load.
bool shows_the_loading_notice(const std::vector<Drawn>& texts)
{
    const std::string notice(main_::get_string(String("LOADING")).view_or_empty());
    return std::any_of(texts.begin(), texts.end(), [&](const Drawn& d) { return d.text == notice; });
}

// A text an 800x480 window shows large enough to read: its letters at
// least 12 pixels from top to bottom.
constexpr int32_t readableHeight = 12;

void release_every_button(VirtualPad& pad)
{
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
                                       SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                       SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN})
        pad.set_button(b, false);
}

}  // namespace

struct SampleSurvivalCardsInTheWindow : SampleWindowTest {
    SampleSurvivalCardsInTheWindow() : SampleWindowTest(800, 480, Fonts::needed) {}
};

// A run beaten down to its result after six levels, which log no data
// error on the way, the last level's load long over, so no loading notice
// shows on any of its screens: each kind of enemy met has a card with its
// painted portrait and its count in letters a player reads from the sofa,
// inside the card; continuing, the new enemies' cards
// and then the card of the reward level 5 brought, with its painted cup
// and its line in the same large letters, inside the pop-up.
TEST_F(SampleSurvivalCardsInTheWindow, TheResultsCardsShowTheirPicturesAndReadableTextsInsideThem)
{
    play([&](VirtualPad& pad) {
        const LogLinesSince log;
        ASSERT_TRUE(start_the_run(pad, [] {}));
        SequencerDriver driver;
        driver.enemiesTakenAway = false;
        ASSERT_TRUE(play_until([&] { return in_run() && run()->levelId >= 6; }, driver, 30000, "played six levels"));
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find("DataError"), std::string::npos) << line;
        ASSERT_TRUE(play_until([] { return top_screen<program::SurvivalResultScreen>() != nullptr; }, [&](int32_t) {
            if (!in_run()) return;
            game::state->playerStateArray[0].continues = 0;
            game::get_LevelState()->characterList.Remove(game::get_character_by_player_id(0));
        }, 3000, "ended the run"));
        release_every_button(pad);
        int32_t settled = 0;
        ASSERT_TRUE(play_until([&] { return ++settled > 30; }, [](int32_t) {}, 60, "let the result settle"));

        // The result: one card per kind of enemy beaten.
        const program::SurvivalResultScreen& result = *top_screen<program::SurvivalResultScreen>();
        const int32_t kinds = result.result->killCountArray.Length();
        ASSERT_GE(kinds, 2) << "the run beat punks and bruisers";
        auto [shown, texts] = draw_with_texts();
        EXPECT_FALSE(shows_the_loading_notice(texts)) << "the last level's load is over";
        const std::vector<Box> cards = patches_of(shown, cardBlue, 400);
        ASSERT_EQ(static_cast<int32_t>(cards.size()), std::min(kinds, 8)) << "a card per kind, two rows of four in view";
        for (const Box& card : cards) {
            // The portrait on the card's left: a painted face, not a white square.
            const int32_t side = (card.maxY - card.minY) * 120 / 150;
            Box portrait{card.minX + side / 8, card.minX + side / 8 + side - 1, card.minY + side / 8, card.minY + side / 8 + side - 1};
            const Colours painted = colours_in(shown, portrait);
            EXPECT_GE(painted.distinct, 6u) << "the card at " << card.minX << "," << card.minY;
            EXPECT_LT(painted.white * 10, painted.pixels) << "the card at " << card.minX << "," << card.minY;
        }
        int32_t counts = 0;
        for (const Drawn& text : texts) {
            if (text.node != "COUNT" && text.node != "NEW") continue;
            const auto card = std::find_if(cards.begin(), cards.end(), [&](const Box& c) { return inside(text.box, c); });
            ASSERT_NE(card, cards.end()) << text.node << " \"" << text.text << "\" lies outside every card ";
            const Box ink = ink_of(shown, text.box, cardBlue);
            EXPECT_GE(ink.maxY - ink.minY + 1, readableHeight) << text.node << " \"" << text.text << "\"";
            EXPECT_TRUE(inside(ink, *card)) << text.text;
            counts += text.node == "COUNT";
        }
        EXPECT_EQ(counts, static_cast<int32_t>(cards.size())) << "every card counts its enemies";
        // In French the new mark is longest: a text too wide for its box
        // shrinks, so its letters stay as large only when the box holds it.
        program::config->currentLanguage = String("fr");
        auto [french, frenchTexts] = draw_with_texts();
        program::config->currentLanguage = String("en");
        int32_t marks = 0;
        for (const Drawn& text : frenchTexts) {
            if (text.node != "NEW") continue;
            ++marks;
            EXPECT_EQ(text.text, "Nouveau !");
            const Box ink = ink_of(french, text.box, cardBlue);
            EXPECT_GE(ink.maxY - ink.minY + 1, readableHeight) << text.text;
        }
        EXPECT_EQ(marks, static_cast<int32_t>(cards.size())) << "every enemy is new to a first run";

        // Continue: the new enemies, then the reward's card.
        bool sawNewEnemies = false;
        ASSERT_TRUE(play_until([] { return top_screen<program::SurvivalResultScreen::MoveUnlockScreen>() != nullptr; },
                               [&](int32_t tick) {
                                   if (!sawNewEnemies && top_screen<program::SurvivalResultScreen::NewEnemyPopup>()) {
                                       sawNewEnemies = true;
                                       EXPECT_FALSE(shows_the_loading_notice(draw_with_texts().second)) << "over the new enemies";
                                   }
                                   pad.set_button(SDL_CONTROLLER_BUTTON_A, tick % 30 < 2);
                               }, 600, "showed the reward"));
        EXPECT_TRUE(sawNewEnemies);
        release_every_button(pad);
        ASSERT_NE(top_screen<program::SurvivalResultScreen::MoveUnlockScreen>()->reward, nullptr) << "level 5's reward";
        auto [card, lines] = draw_with_texts();
        EXPECT_FALSE(shows_the_loading_notice(lines)) << "over the reward";
        const std::vector<Box> panels = patches_of(card, plateBlue, 20000);
        ASSERT_EQ(panels.size(), 1u) << "the pop-up's panel";
        const Box& panel = panels[0];
        // The cup in the middle of the panel: gold on its dark plate, not a white square.
        const int32_t w = panel.maxX - panel.minX, h = panel.maxY - panel.minY;
        const Box middle{panel.minX + w * 2 / 5, panel.minX + w * 3 / 5, panel.minY + h * 2 / 5, panel.minY + h * 4 / 5};
        const Colours cup = colours_in(card, middle);
        EXPECT_GE(cup.distinct, 8u);
        EXPECT_LT(cup.white * 10, cup.pixels);
        int32_t gold = 0;
        for (int32_t y = middle.minY; y <= middle.maxY; ++y)
            for (int32_t x = middle.minX; x <= middle.maxX; ++x) gold += near(card.at(x, y), fna::Color(245, 195, 50, 255), 120);
        EXPECT_GE(gold, 100) << "the cup's gold";
        const auto line = std::find_if(lines.begin(), lines.end(), [](const Drawn& d) { return d.node == "CHARACTER UNLOCKED!"; });
        ASSERT_NE(line, lines.end());
        EXPECT_EQ(line->text, main_::get_string(String("SURVIVAL_NEW_REWARD"), main_::get_string(String("SURVIVAL_REWARD_5"))).str());
        const Box ink = ink_of(card, line->box, plateBlue);
        EXPECT_GE(ink.maxY - ink.minY + 1, readableHeight);
        EXPECT_TRUE(inside(ink, panel));
    });
}

namespace {

// From the main menu down to SURVIVAL, through the intro to the run menu,
// then down its entries to "Unlocked moves", which it opens.
testing::AssertionResult open_the_unlocked_moves(VirtualPad& pad)
{
    testing::AssertionResult reached =
        play_until([] { return top_screen<program::MainMenuScreen>() != nullptr; }, tap_a(pad), 600, "reached the main menu");
    if (reached) reached = tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return main_menu_on(program::MenuScreen::SubmenuEnum::survival); },
                                     "moved to SURVIVAL");
    if (reached) reached = tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::SurvivalScreen>() != nullptr; },
                                     "reached the run menu");
    const String wanted = main_::get_string(String("UNLOCKED_MOVES"));
    const auto on_unlocks = [&] {
        const program::SurvivalScreen* menu = top_screen<program::SurvivalScreen>();
        const MenuEntry* entry = menu ? menu->entry_at(menu->get_selected_menu_entry_id(0)) : nullptr;
        return entry && entry->text.view_or_empty() == wanted.view_or_empty();
    };
    if (reached) reached = tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, on_unlocks, "moved to Unlocked moves");
    if (reached) reached = tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::SurvivalUnlocksScreen>() != nullptr; },
                                     "opened Unlocked moves");
    if (!reached) return reached;
    int32_t settled = 0;
    return play_until([&] { return ++settled > 20; }, [](int32_t) {}, 40, "let the screen settle");
}

// The characters' rows of the unlocks screen, top to bottom, and the texts drawn.
struct UnlocksShown {
    Picture picture;
    std::vector<Drawn> texts;
    std::vector<Box> rows;
};

UnlocksShown look_at_the_unlocks()
{
    auto [picture, texts] = draw_with_texts();
    std::vector<Box> rows = patches_of(picture, plateBlue, 2000);
    return {std::move(picture), std::move(texts), std::move(rows)};
}

// Each unlocked character's row: its portrait and its name inside it.
void expect_every_character_in_its_row(const UnlocksShown& shown, int32_t characters)
{
    ASSERT_EQ(static_cast<int32_t>(shown.rows.size()), characters) << "one row per character, no other box";
    for (size_t i = 1; i < shown.rows.size(); ++i) {
        EXPECT_EQ(shown.rows[i].minX, shown.rows[0].minX) << "the rows stand in one column";
        EXPECT_GT(shown.rows[i].minY, shown.rows[i - 1].maxY);
    }
    for (size_t i = 0; i < shown.rows.size(); ++i) {
        const Box& row = shown.rows[i];
        const int32_t h = row.maxY - row.minY;
        const Colours portrait = colours_in(shown.picture, {row.minX + 1, row.minX + h, row.minY + 1, row.maxY - 1});
        EXPECT_GE(portrait.distinct, 6u) << "row " << i << "'s portrait";
        const auto name = std::find_if(shown.texts.begin(), shown.texts.end(), [&](const Drawn& d) {
            return d.node == "NAME" && inside(ink_of(shown.picture, d.box, plateBlue), row) && d.box.minY >= row.minY &&
                   d.box.maxY <= row.maxY;
        });
        EXPECT_NE(name, shown.texts.end()) << "row " << i << " names its character ";
    }
}

}  // namespace

// A first look, nothing earned yet: the unlocked characters stand in a
// column, each with its portrait and name, and a line says that no move is
// unlocked yet; no empty box shows anywhere.
TEST_F(SampleSurvivalCardsInTheWindow, UnlockedMovesSaysSoWhenNothingIsUnlockedYet)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(open_the_unlocked_moves(pad));
        const program::SurvivalUnlocksScreen& screen = *top_screen<program::SurvivalUnlocksScreen>();
        const UnlocksShown shown = look_at_the_unlocks();
        expect_every_character_in_its_row(shown, static_cast<int32_t>(screen.playableIdList.size()));
        const std::string none(main_::get_string(String("UNLOCKED_MOVES_NONE")).view_or_empty());
        EXPECT_TRUE(std::any_of(shown.texts.begin(), shown.texts.end(), [&](const Drawn& d) { return d.text == none; }));
        EXPECT_TRUE(patches_of(shown.picture, moveSlot, 1).empty()) << "no move slot: the sample's characters have no move to earn";
    });
}

// A character with two moves to earn, the first earned and the second half
// way: its row shows the first move's picture in its slot and the second's
// slot empty, and the line saying nothing is unlocked is gone.
TEST_F(SampleSurvivalCardsInTheWindow, UnlockedMovesShowsTheMovesACharacterEarned)
{
    play([&](VirtualPad& pad) {
        const auto earned = [](int32_t points) {
            auto move = std::make_shared<MetaGameConfigData::AlternateMove>();
            move->nameArray = Array<String>{String("ALT_NEUTRALSPECIAL"), String("ALT_NEUTRALSPECIAL")};
            move->pointsToUnlock = points;
            return move;
        };
        const auto& first = main_::get_MetaGameConfig()->playableCharacterArray[0];
        first->neutralSpecial = earned(10);
        first->starMove = earned(30);
        program::saveGame->set_alternative_moves_progression(0, 20);
        ASSERT_TRUE(open_the_unlocked_moves(pad));
        const program::SurvivalUnlocksScreen& screen = *top_screen<program::SurvivalUnlocksScreen>();
        ASSERT_EQ(screen.playableIdList.front(), 0);
        const UnlocksShown shown = look_at_the_unlocks();
        expect_every_character_in_its_row(shown, static_cast<int32_t>(screen.playableIdList.size()));
        const std::string none(main_::get_string(String("UNLOCKED_MOVES_NONE")).view_or_empty());
        EXPECT_FALSE(std::any_of(shown.texts.begin(), shown.texts.end(), [&](const Drawn& d) { return d.text == none; }));

        // Two slots in the first row only: the earned move's picture (the
        // neutral special's blue mark) in the first, the second still dark.
        const std::vector<Box> slots = patches_of(shown.picture, moveSlot, 4);
        ASSERT_FALSE(slots.empty());
        for (const Box& slot : slots) EXPECT_TRUE(inside(slot, shown.rows[0])) << "a slot outside the first character's row";
        int32_t blue = 0;
        for (int32_t y = shown.rows[0].minY; y <= shown.rows[0].maxY; ++y)
            for (int32_t x = shown.rows[0].minX; x <= shown.rows[0].maxX; ++x)
                blue += near(shown.picture.at(x, y), fna::Color(60, 150, 230, 255), 90);
        EXPECT_GE(blue, 40) << "the earned move's picture";
    });
}
