// A fighter's sound object: the switches and game parameter set on it before
// an event is posted, and nothing at all posted without a view or in a
// quiet step.
#include "gameplay/characters/character_sound.h"

#include "gameplay/characters/character.h"
#include "schema/character_data.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "support/recording_game_links.h"
#include "support/running_level.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Wwise::recording::switch_value;

// Posts sounds for two fighters in a running level and reads back what the recording sound engine
// received. One fighter is an enemy on team 1 and the other is player 0 on team 0; both use the
// same definition. Posting first sets the switches and the stamina parameter on the fighter's own
// sound object, which is identified by its uid, and then posts the event there. The recorder keeps
// its calls across tests, so a test notes the call count before acting and looks only at what came
// after. A RecordingGameLinks object acts as the view for as long as it is in scope.
class CharacterSoundObject : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        // The sound engine outlives a single test, so it is started only when no earlier test in
        // the process has done so.
        if (!Wwise::recording::is_initialized()) Wwise::native_wwise_init("data");
        // With the stamina of 20 given to each fighter in add_fighter, a maximum of 80 makes 20 /
        // 80 = 25 percent.
        data->maxStamina = Fix::from_int(80);
        data->audioSwitch = String("brawler");
        data->dieSoundEvent = String("brawler_die");
        put("Characters/brawler", data);
        enemy = add_fighter(-1, 1);
        player = add_fighter(0, 0);
    }

    // A playerId of -1 makes a fighter that no player controls. The definition is referred to by
    // path, so it must have been put under that path for the sound code to find it.
    std::shared_ptr<Character> add_fighter(int32_t playerId, int32_t team)
    {
        auto fighter = add_object<Character>();
        fighter->dataRef = AssetRef_s<CharacterData>(String("Characters/brawler"));
        fighter->playerId = playerId;
        fighter->teamId = team;
        fighter->stamina = Fix::from_int(20);
        return fighter;
    }
    // Takes the call count noted before the action and keeps only the calls of kind event, so the
    // sizes checked by the tests don't depend on other recorded calls.
    static std::vector<Wwise::recording::PostedCall> events_since(uint64_t first)
    {
        std::vector<Wwise::recording::PostedCall> events;
        for (const auto& call : Wwise::recording::posted_calls_since(first))
            if (call.kind == Wwise::recording::PostedCall::Kind::event) events.push_back(call);
        return events;
    }

    // Shared with the asset store, so a test can change a value here after SetUp and the fighters
    // see it without another put.
    std::shared_ptr<CharacterData> data = std::make_shared<CharacterData>();
    std::shared_ptr<Character> enemy;
    std::shared_ptr<Character> player;
};

TEST_F(CharacterSoundObject, TheSwitchesSayWhoItIsWhatItHoldsAndWhoHitItLast)
{
    RecordingGameLinks view;
    auto sword = std::make_shared<PickupInstance>();
    // The switch value expected below is "sword", the last segment of this path.
    sword->pickupDataRef.set_Path(String("Pickups/Weapons/sword"));
    player->heldPickup = sword;
    // Links the enemy to its last attacker by uid. That uid leads to the player, and the player's
    // held pickup gives the enemy's SourceWeapon switch.
    enemy->lastHitReceivedSourceUid = player->uid;
    const uint64_t start = Wwise::recording::posted_call_count();
    character_sound::post("hit", *enemy);
    character_sound::post("shout", *player);

    const auto events = events_since(start);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].gameObjectId, enemy->uid);  // on the fighter's own sound object
    EXPECT_EQ(switch_value(enemy->uid, "Player"), "False");  // a player's fighter hit it last
    EXPECT_EQ(switch_value(enemy->uid, "character"), "brawler");
    EXPECT_EQ(switch_value(enemy->uid, "object_type"), "character");
    EXPECT_EQ(switch_value(enemy->uid, "Weapon"), "none");
    EXPECT_EQ(switch_value(enemy->uid, "SourceWeapon"), "sword");
    EXPECT_EQ(Wwise::recording::rtpc("Stamina", enemy->uid), 25.0f);
    EXPECT_EQ(switch_value(player->uid, "Player"), "True");
    EXPECT_EQ(switch_value(player->uid, "Weapon"), "sword");
    EXPECT_EQ(switch_value(player->uid, "SourceWeapon"), "none");

    // In versus a player's fighter is one more fighter; nobody hit: "Other".
    mode->kind = GameModeEnum::Versus;
    EXPECT_EQ(character_sound::player_switch(*player), "Other");
    // No object has this uid, so the lookup finds nobody and the answer is the same as for a
    // fighter that was never hit.
    enemy->lastHitReceivedSourceUid = 999;  // gone
    EXPECT_EQ(character_sound::player_switch(*enemy), "Other");
}

TEST_F(CharacterSoundObject, AMaximumStaminaOfZeroOrLessGivesZeroNeverInfinity)
{
    for (const Fix maximum : {Fix(), Fix::from_int(-5)}) {
        // The fighter's stamina stays at 20, so a plain division would give infinity for 0 and a
        // negative percentage for -5.
        data->maxStamina = maximum;
        EXPECT_EQ(character_sound::stamina_percent(*enemy), 0.0f);
    }
}

TEST_F(CharacterSoundObject, DyingPostsItsSoundOnItselfOnlyWithAViewAndNeverInAQuietStep)
{
    // Gives the enemy exactly 10 life and takes 10 away, so life reaches zero. Life is set anew on
    // each call, which lets the same fighter die several times in one test.
    const auto die = [this] {
        const uint64_t start = Wwise::recording::posted_call_count();
        enemy->life = Fix::from_int(10);
        enemy->life_substract(Fix::from_int(10), UiEventTypeEnum::gotHit, nullptr);
        return events_since(start);
    };
    EXPECT_TRUE(die().empty());  // no view
    {
        // The inner scope limits the view's lifetime. Quiet mode is tested with the view present,
        // so the silence can only come from the quiet flag.
        RecordingGameLinks view;
        game::isQuietMode = true;
        EXPECT_TRUE(die().empty());
        // The flag is global. It must be cleared before the audible death below, and so that it
        // doesn't silence later tests.
        game::isQuietMode = false;
        const auto events = die();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "brawler_die");
        EXPECT_EQ(events[0].gameObjectId, enemy->uid);
        EXPECT_EQ(switch_value(enemy->uid, "object_type"), "character");
    }
}

}  // namespace
