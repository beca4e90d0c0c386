// A survival run of the sample game as a player plays it, in a real window
// under Xvfb with a pad SDL makes up: SURVIVAL on the main menu, its intro,
// a random run, character selection, then the generated levels: the
// enemies come at the player, who beats them, takes a bonus from a
// dispenser and steps into the portal, until three fighting waves are
// cleared, with the run's sounds and music. The player then stops fighting until the run is over; the
// survival result is shown, the save game on disk keeps the run, and the
// enemies met for the first time are named on the way back to the run
// menu. Every screen on the way draws its layout.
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
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_intro_screen.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen.h"
#include "framework/data_folders.h"
#include "data_folder/levels_survival.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/decor_condition_extensions.h"
#include "gui/gui_list_component_instances.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/survival/survival_facade.h"
#include "persistence/asset_cache.h"
#include "persistence/serialization_entry_points.h"
#include "platform/online/global_state.h"
#include "schema/activable_data.h"
#include "schema/decor_data.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"
#include "schema/survival/survival_campaign.h"
#include "sound_engine/wwise_recording.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/run_program.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>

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
        if (waitsOnEnemies && !fighting) level.kill_all_enemies(true, Array<AssetRef_s<CharacterData>>::empty(), false);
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
