// The character's grab rules: who may grab and whom, the boxes that decide
// it, the move chosen, where a grab puts the pair, the held list and the
// release, and how long a held AI waits.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "schema/gameplay_config_data.h"
#include "support/one_layer_sprite.h"
#include "support/running_level.h"

#include <string>

namespace {

using K = CharacterStateKind;

// Every move built here overrides its animation with the same "Stand", so whichever move is
// current, the sprite still shows the frame carrying the grab dummies. Passing
// MoveConditionEnum::None gives a move that no front, back or air condition selects; the double
// throws and the reversal are reached by their names instead.
std::shared_ptr<CharacterData::Move> grab_move(const char* name, MoveConditionEnum condition)
{
    auto move = std::make_shared<CharacterData::Move>();
    move->name = String(name);
    move->startCondition = condition;
    move->isGrab = true;
    move->overrideAnimationName = String("Stand");  // the one animation, which holds the dummies
    return move;
}

// Sets up a grabber at x 2 on team 0 and a target at x 3 on team 1, turned towards each other.
// Every fighter points at the same definition and the same sprite asset, so a test that changes
// `definition` changes the rules for both sides of the grab at once.
class CharacterGrabs : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        // The order matters, because the tests name moves by index: 0 front, 1 back, 2 air front,
        // 3 air back, 4 double throw, 5 double throw with an ally. A new move belongs at the end.
        definition->moveArray = Array<std::shared_ptr<CharacterData::Move>>{
            grab_move("GrabFront", MoveConditionEnum::grabFront), grab_move("GrabBack", MoveConditionEnum::grabBack),
            grab_move("AirFront", MoveConditionEnum::grabAirFront), grab_move("AirBack", MoveConditionEnum::grabAirBack),
            grab_move("Double", MoveConditionEnum::None), grab_move("AllyDouble", MoveConditionEnum::None)};
        definition->doubleThrowMoveName = String("Double");
        definition->doubleThrowAllyMoveName = String("AllyDouble");
        // Runs once the moves and the throw names are filled in. Tests that later replace the move
        // list or change start conditions call it again, so that the definition is processed with
        // the new values.
        definition->on_root_asset_modified(String("characters/wrestler"));
        put("characters/wrestler", definition);

        // Grab dummies O = (0.8, 0.2): index 0 behind the grabber, index 1 over it.
        auto sprite = one_layer_sprite("sprites/wrestler", 1);
        AnimatedSpriteData::GrabDummy_s behind;
        behind.offset = FixVec2(Fix(52429), Fix(13107));
        AnimatedSpriteData::GrabDummy_s over = behind;
        // The two dummies share one offset and differ only in this flag, so any difference in
        // where two held targets end up comes from the dummy's index and its side, not from its
        // distance.
        over.overSource = true;
        sprite->animationArray[0]->runtimeFrameArray[0].grabDummyArray =
            Array<AnimatedSpriteData::GrabDummy_s>{behind, over};
        put("sprites/wrestler", sprite);

        // One unit apart is just within reach: the grab box covers 1.4 to 2.6 and the target's box
        // 2.4 to 3.6, an overlap of 0.2. Moving the target to x 4 breaks it.
        grabber = fighter(FixVec3(Fix::from_int(2), Fix(), Fix()), 0);
        target = fighter(FixVec3(Fix::from_int(3), Fix(), Fix()), 1);
        target->sprite->flipX = true;  // facing the grabber
    }

    // Adds a standing fighter showing frame 0 of animation 0, the one with the dummies. It gets a
    // player controller whatever its team; tests about AI behaviour replace the controller
    // afterwards.
    std::shared_ptr<Character> fighter(FixVec3 at, int32_t team)
    {
        auto c = add_object<Character>(at);
        c->dataRef.set_Path("characters/wrestler");
        c->sprite->dataRef.set_Path("sprites/wrestler");
        c->sprite->animationId = 0;
        c->teamId = team;
        c->state = std::make_shared<StandWalk>();
        c->controller = std::make_shared<PlayerCharacterController>();
        return c;
    }

    // A walker pushing the stick towards +x.
    void walk(Character& c)
    {
        c.controller->WalkFactor = Fix::from_int(1);
        c.controller->analogStickDirection = FixVec2(Fix::from_int(1), Fix());
    }

    // Runs grab_first_check with `c` installed as the current character, and takes it away again
    // afterwards so that no later call finds a stale one. Both flags are passed through by
    // reference, so a caller sees what the check wrote even when it returned false.
    bool first_check(Character& c, bool& isAirGrab, bool& second)
    {
        // The aliasing constructor with an empty owner gives a pointer that does not own `c`.
        // Wrapping the raw address in an ordinary shared_ptr would delete the fighter when the
        // pointer is cleared.
        game::character = std::shared_ptr<Character>(std::shared_ptr<void>(), &c);
        const bool result = c.grab_first_check(isAirGrab, second);
        game::character = nullptr;
        return result;
    }

    // Folds the result and the chosen move into one value: nullptr means the grab was refused,
    // anything else is the move to run. The two flags are what the first check would have found,
    // given by hand here so that each rule can be tested alone.
    std::shared_ptr<CharacterData::Move> second_check(Character& c, Character& t, bool isAirGrab = false,
                                                      bool second = false)
    {
        std::shared_ptr<CharacterData::Move> move;
        return c.grab_second_check(t, isAirGrab, second, move) ? move : nullptr;
    }

    // Writes both halves of a hold: the target's StandHit names its holder, and the holder's list
    // names the target. It bypasses do_grab, so positions, speeds and the current move stay as
    // they were. The cast is valid only because the state was replaced just before.
    void hold(Character& c, Character& t)
    {
        t.state = std::make_shared<StandHit>();
        static_cast<StandHit&>(*t.state).grabSourceUid = c.uid;
        c.grabbedCharacterUidList.Add(t.uid);
    }

    std::shared_ptr<CharacterData> definition = std::make_shared<CharacterData>();
    std::shared_ptr<Character> grabber;
    std::shared_ptr<Character> target;
};

TEST_F(CharacterGrabs, TheFirstCheckNeedsAGroundGrabAndAFreeHandAndAnAiThatDecidedToGrab)
{
    walk(*grabber);
    // Starts as the opposite of the expected value, which proves that the check writes the flag
    // rather than leaving it alone.
    bool isAirGrab = true, second = false;
    EXPECT_TRUE(first_check(*grabber, isAirGrab, second));
    EXPECT_FALSE(isAirGrab);
    EXPECT_FALSE(second);

    grabber->canNotGrabTimer = 1;
    EXPECT_FALSE(first_check(*grabber, isAirGrab, second)) << "cannot grab yet";
    grabber->canNotGrabTimer = 0;

    // The number already held decides the outcome: none gives a single grab, one turns `second`
    // on, and two leave no free hand.
    hold(*grabber, *target);
    EXPECT_TRUE(first_check(*grabber, isAirGrab, second));
    EXPECT_TRUE(second) << "one held: a double throw";
    auto other = fighter(FixVec3(), 1);
    hold(*grabber, *other);
    second = false;
    EXPECT_FALSE(first_check(*grabber, isAirGrab, second)) << "two held";
    // Empties the hands first, otherwise the refusal below could come from the two held fighters
    // instead of from the AI's timer.
    grabber->grabbedCharacterUidList.Clear();

    auto ai = std::make_shared<AiCharacterController>();
    ai->WalkFactor = Fix::from_int(1);
    grabber->controller = ai;
    EXPECT_FALSE(first_check(*grabber, isAirGrab, second)) << "an AI that did not decide to grab";
    ai->canGrabTimer = 1;
    EXPECT_TRUE(first_check(*grabber, isAirGrab, second));

    // The AI controller with its timer at 1 passed a moment ago, so this refusal comes from having
    // a player id while the session is not in gameplay.
    state->mode = GameSessionModeEnum::cinematic;
    grabber->playerId = 0;
    EXPECT_FALSE(first_check(*grabber, isAirGrab, second)) << "a player outside gameplay";
}

TEST_F(CharacterGrabs, AFighterWithOnlyAirGrabsNeverGrabs)
{
    // Only the two air grabs keep a grab condition. The first check still refuses in mid-air, so
    // having a ground grab is required even for a grab that would start in the air.
    definition->moveArray[0]->startCondition = MoveConditionEnum::None;
    definition->moveArray[1]->startCondition = MoveConditionEnum::None;
    definition->on_root_asset_modified(String("characters/wrestler"));
    grabber->state = std::make_shared<Jump>();
    grabber->speed.x = Fix::from_int(1);
    grabber->sprite->position.y = Fix::from_int(1);
    bool isAirGrab = false, second = false;
    EXPECT_FALSE(first_check(*grabber, isAirGrab, second));
    // The flag is written although the check failed, so it must not be read as a sign that a grab
    // is possible.
    EXPECT_TRUE(isAirGrab) << "it was in the air";
}

TEST_F(CharacterGrabs, WhoCanBeGrabbed)
{
    struct Case {
        const char* what;
        void (*change)(Character& target, Character& grabber);
        bool grabbable;
    };
    const Case cases[] = {
        {"standing", [](Character&, Character&) {}, true},
        {"a hair above the floor", [](Character& t, Character&) { t.sprite->position.y = Fix(7); }, false},
        {"not grabbable for a frame", [](Character& t, Character&) { t.canNotBeGrabbedTimer = 1; }, false},
        {"invincible", [](Character& t, Character&) { t.invincibleTimer = 1; }, false},
        {"in a no-grab stance",
         [](Character& t, Character&) {
             // The stance list has a single entry, and stanceId 1 refers to it.
             t.stanceId = 1;
             CharacterData::Stance_s stance;
             stance.armor = CharacterData::StanceArmorEnum::blockNoGrab;
             t.Data()->stanceArray = Array<CharacterData::Stance_s>{stance};
         },
         false},
        {"jumping", [](Character& t, Character&) { t.state = std::make_shared<Jump>(); }, false},
        {"already held",
         [](Character& t, Character& g) {
             // Only the target's half of the hold is written. The grabber's list stays empty, so
             // the refusal rests on the holder's uid in StandHit; the next case has the same state
             // without a uid and can be grabbed.
             t.state = std::make_shared<StandHit>();
             static_cast<StandHit&>(*t.state).grabSourceUid = g.uid;
         },
         false},
        {"stunned, not held", [](Character& t, Character&) { t.state = std::make_shared<StandHit>(); }, true},
    };
    for (const Case& c : cases) {
        // A new fighter for each case, so that timers, heights and states set by one case cannot
        // decide the next.
        auto t = fighter(FixVec3(), 1);
        c.change(*t, *grabber);
        EXPECT_EQ(t->can_be_grabbed(false), c.grabbable) << c.what;
        // The stance case writes through Data() into the definition all fighters share, so a fresh
        // fighter is not enough; without this reset the later cases would start with that stance
        // list.
        definition->stanceArray = Array<CharacterData::Stance_s>();
    }
    auto ai = std::make_shared<AiCharacterController>();
    ai->canGrabTimer = 1;
    target->controller = ai;
    EXPECT_FALSE(target->can_be_grabbed(false)) << "an AI about to grab";
    // The same AI with its timer still running is now accepted, so the argument waives this one
    // rule.
    EXPECT_TRUE(target->can_be_grabbed(true));
}

TEST_F(CharacterGrabs, SuperArmourLetsAGrabThroughByItsSixRules)
{
    // The last two columns answer for different situations: during a move the move's own flag
    // decides, otherwise the definition's. The final row shows it, where the move allows the grab
    // and the definition refuses, and the grab goes through. The first row shows that continual
    // invincibility beats both.
    struct Case {
        const char* what;
        bool continualInvincible, armour, standMove, moveCanBeGrabbed, always, alwaysCanBeGrabbed, expected;
    };
    const Case cases[] = {
        {"iron will", true, false, false, true, false, true, false},
        {"no armour", false, false, false, true, false, true, true},
        {"armoured move that refuses grabs", false, true, true, false, false, true, false},
        {"armoured move that allows grabs", false, true, true, true, false, true, true},
        {"always armoured, walking, refusing", false, false, false, true, true, false, false},
        {"always armoured, walking, allowing", false, false, false, true, true, true, true},
        {"always armoured, in a move, refusing", false, true, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        // Each round writes all the fields the check depends on, so the rows can be reordered or
        // extended freely.
        target->specialContinualInvincibleTimer = c.continualInvincible ? 1 : 0;
        target->superArmorTimer = c.armour ? 1 : 0;
        // The explicit cast gives both branches the base pointer type; pointers to StandMove and
        // StandWalk have no common type of their own and the expression would not compile.
        target->state = c.standMove ? std::shared_ptr<CharacterState>(std::make_shared<StandMove>())
                                    : std::make_shared<StandWalk>();
        target->currentMoveId = c.standMove ? 0 : -1;
        definition->moveArray[0]->superArmorCanBeGrabbed = c.moveCanBeGrabbed;
        definition->alwaysSuperArmor = c.always;
        definition->alwaysSuperArmorCanBeGrabbed = c.alwaysCanBeGrabbed;
        EXPECT_EQ(target->check_super_armor_can_be_grabbed(), c.expected) << c.what;
    }
}

TEST_F(CharacterGrabs, TheBoxesInLevelSpace)
{
    // grabBoxHalfWidth 0.6 (raw 39322), hurt box half depth from the tuning.
    const Fix depth = game::Config().defaultCharacterHurtBoxHalfDepth;
    // The grabber stands at x 2, raw 131072, so the box runs from 1.4 to 2.6, with the same depth
    // on either side of the fighter.
    EXPECT_EQ(grabber->get_DoGrabBox(), FixBoundingBox2d_s(Fix(131072 - 39322), -depth, Fix(131072 + 39322), depth));
    // Scaled about the centre: 0.5 in x, 0.666672 in depth.
    const FixBoundingBox2d_s narrow = grabber->get_DoGrabLeftRightBox();
    // Half of the full width of 78644 is 39322, so this box covers only 1.7 to 2.3.
    EXPECT_EQ(narrow.Width(), Fix(39322));
    EXPECT_EQ(narrow.Center(), FixVec2(Fix::from_int(2), Fix()));

    // The extra length belongs to the current move and is added only on the side the fighter
    // faces: the right edge goes from 2.6 to 3.6, and after the flip the left edge goes from 1.4
    // to 0.4.
    definition->moveArray[0]->additionalDoGrabBoxInFront = Fix::from_int(1);
    grabber->currentMoveId = 0;
    EXPECT_EQ(grabber->get_DoGrabBox().Right(), Fix(131072 + 39322 + 65536)) << "longer in front";
    grabber->sprite->flipX = true;
    EXPECT_EQ(grabber->get_DoGrabBox().Left(), Fix(131072 - 39322 - 65536));

    // Winding up a move (no hit yet): half as wide, pulled back by a quarter.
    target->state = std::make_shared<StandMove>();
    target->currentMoveId = 0;
    const FixBoundingBox2d_s windUp = target->get_BeGrabbedBox();
    EXPECT_EQ(windUp.Width(), Fix(39322));
    // A quarter of the full width 78644 is 19661, or 0.3, so the centre moves from 3 to 3.3, away
    // from the grabber.
    EXPECT_EQ(windUp.Center().x, Fix::from_int(3) + Fix(19661)) << "facing left, pulled to the right";
}

TEST_F(CharacterGrabs, TheSecondCheckChoosesTheMoveAndRefusesWhatItShould)
{
    EXPECT_EQ(second_check(*grabber, *target), definition->moveArray[0]) << "face to face: the front grab";
    // Turning the target is enough to swap the move: the positions and the grabber's own facing
    // have not changed.
    target->sprite->flipX = false;
    EXPECT_EQ(second_check(*grabber, *target), definition->moveArray[1]) << "from behind: the back grab";
    EXPECT_EQ(second_check(*grabber, *grabber), nullptr) << "never itself";

    target->set_Position(FixVec3(Fix::from_int(4), Fix(), Fix()));
    EXPECT_EQ(second_check(*grabber, *target), nullptr) << "out of reach";

    // Walking away from the target: only beside it, and with the stick pushed.
    target->set_Position(FixVec3(Fix::from_int(2) + Fix(0x4000), Fix(), Fix()));
    // Both previous positions are brought level with the current ones, so neither fighter counts
    // as having moved.
    target->previousPosition = target->Position();
    grabber->previousPosition = grabber->Position();
    grabber->controller->analogStickDirection = FixVec2(Fix::from_int(-1), Fix());
    EXPECT_EQ(second_check(*grabber, *target), nullptr) << "stick not pushed";
    grabber->controller->digitalStickDirection = FixVec2(Fix::from_int(-1), Fix());
    EXPECT_NE(second_check(*grabber, *target), nullptr);
    // The narrower box ends at 2.3 while the target's begins at 2.4, so they miss by 0.1. The full
    // box, ending at 2.6, would have reached.
    target->set_Position(FixVec3(Fix::from_int(3), Fix(), Fix()));
    EXPECT_EQ(second_check(*grabber, *target), nullptr) << "outside the narrower box";
    // The digital stick still points left, yet the full reach is back: the analogue direction
    // decides whether the grabber is walking away.
    grabber->controller->analogStickDirection = FixVec2(Fix::from_int(1), Fix());
    EXPECT_NE(second_check(*grabber, *target), nullptr) << "walking towards it";
}

TEST_F(CharacterGrabs, AnAirGrabTakesOnlyATargetReachingUpToTheFallingGrabber)
{
    grabber->state = std::make_shared<Jump>();
    grabber->sprite->position.y = Fix::from_int(1);
    // The top of the hurt box is level with the grabber's height of 1, which is just enough. The
    // cases below move one value at a time by a single raw step, 1/65536, to pin both limits.
    target->hurtBox.max.y = Fix::from_int(1);
    EXPECT_EQ(second_check(*grabber, *target, true), definition->moveArray[2]);
    grabber->speed.y = Fix(1);
    EXPECT_EQ(second_check(*grabber, *target, true), nullptr) << "still rising";
    // Zero vertical speed is allowed again here, so that only the lowered hurt box can cause the
    // last refusal.
    grabber->speed.y = Fix();
    target->hurtBox.max.y = Fix::from_int(1) - Fix(1);
    EXPECT_EQ(second_check(*grabber, *target, true), nullptr) << "below the grabber";
}

TEST_F(CharacterGrabs, ASecondGrabUsesTheAllyThrowOnceAnAllyIsHeld)
{
    grabber->playerId = 0;
    auto ally = fighter(FixVec3(Fix::from_int(2), Fix(), Fix()), 0);
    ally->playerId = 1;
    EXPECT_EQ(second_check(*grabber, *ally), nullptr) << "an ally without the ally-grab button";
    // Exactly the tuned duration already counts as held.
    grabber->controller->AttackButtonHeld[0] = game::Config().allyGrabMaintainDuration;
    EXPECT_NE(second_check(*grabber, *ally), nullptr);

    // Nobody is held yet; the flag alone selects the double throw. Once the ally is in the list,
    // the same call on the same enemy gives the ally version, so who is already held matters, not
    // only the new target.
    EXPECT_EQ(second_check(*grabber, *target, false, true), definition->moveArray[4]) << "two enemies: the double throw";
    hold(*grabber, *ally);
    EXPECT_EQ(second_check(*grabber, *target, false, true), definition->moveArray[5]);
}

TEST_F(CharacterGrabs, TheAllyGrabButtonFollowsTheTuning)
{
    GameplayConfigData& config = *root->gameplay;
    struct Case {
        ActionEnum button;
        int32_t entry;
    };
    for (const Case& c : {Case{ActionEnum::attack, 0}, Case{ActionEnum::specialAttack, 1}, Case{ActionEnum::pickupThrow, 2}}) {
        config.allyGrabMaintainButton = c.button;
        for (int32_t i = 0; i < 3; ++i) {
            // A new array each round keeps the entry set in the round before from counting as
            // held. Three buttons against three entries make nine checks, of which three must be
            // true.
            grabber->controller->AttackButtonHeld = Array<int32_t>(3);
            grabber->controller->AttackButtonHeld[i] = config.allyGrabMaintainDuration;
            EXPECT_EQ(grabber->is_ally_grab_button_held(), i == c.entry) << static_cast<int>(c.button) << " " << i;
        }
    }
    // The loop leaves the button on pickupThrow, which needs entry 2. With only entry 0 present
    // the answer must be false instead of a read past the end.
    grabber->controller->AttackButtonHeld = Array<int32_t>(1);  // a short record from a dump
    EXPECT_FALSE(grabber->is_ally_grab_button_held());
}

TEST_F(CharacterGrabs, BothMeetInTheMiddleAndTheTargetIsHeld)
{
    // With the grabber at 2 and the target at 4, the meeting point is 3, and each is placed half
    // of the dummy's 0.8 away from it. The speed and stun set next are there to show that the
    // first is cleared and the second survives.
    target->sprite->position.x = Fix::from_int(4);
    target->speed = FixVec3(Fix::from_int(1), Fix(), Fix::from_int(1));
    target->state = std::make_shared<StandHit>();
    static_cast<StandHit&>(*target->state).accumulatedHitStunTime = 7;
    grabber->do_grab(*target, definition->moveArray[0], false, true, false, true, true);

    // MX 3, D +1: grabber at 3 - 0.4, target at 3 + 0.4 (0.8 / 2 rounds up to raw 26215), 0.04 behind.
    EXPECT_EQ(grabber->Position(), FixVec3(Fix(196608 - 26215), Fix(), Fix()));
    EXPECT_EQ(target->Position(), FixVec3(Fix(196608 + 26215), Fix(), Fix(-2621)));
    EXPECT_EQ(target->speed, FixVec3());
    ASSERT_TRUE(target->state_is(K::StandHit));
    EXPECT_EQ(target->GrabSource(), grabber);
    // A held fighter has no stun countdown running; ungrab is what gives it a real duration.
    EXPECT_EQ(target->hitStunTimer, -1);
    EXPECT_EQ(target->AccumulatedHitStunTime(), 7) << "the stun before the grab is kept";
    ASSERT_EQ(grabber->grabbedCharacterUidList.Count(), 1);
    EXPECT_EQ(grabber->grabbedCharacterUidList[0], target->uid);
    EXPECT_EQ(grabber->currentMoveId, 0);

    // A second target takes dummy 1, over the grabber; only it is moved.
    auto second = fighter(FixVec3(Fix::from_int(9), Fix(), Fix()), 1);
    // Facing left mirrors the offset, so the second target lands on the lower x side. Since the
    // grabber stays put, the target takes the whole 0.8, and its depth shift is +0.04 where the
    // dummy behind gave -0.04.
    grabber->sprite->flipX = true;
    const FixVec3 grabberAt = grabber->Position();
    grabber->do_grab(*second, nullptr, false, false, true, false, false);
    EXPECT_EQ(grabber->Position(), grabberAt);
    EXPECT_EQ(second->Position(), FixVec3(grabberAt.x - Fix(52429), Fix(), grabberAt.z + Fix(2621)));
}

TEST_F(CharacterGrabs, CleaningAndReleasing)
{
    hold(*grabber, *target);
    auto walker = fighter(FixVec3(), 1);
    hold(*grabber, *walker);
    walker->state = std::make_shared<StandWalk>();  // left the hold
    // Cleaning must drop two kinds of entry: a fighter that exists but is no longer held, and a
    // uid that belongs to nothing. Of the three entries only the target remains.
    grabber->grabbedCharacterUidList.Add(4242);       // a removed object, from a dump
    grabber->clean_grabbed_character_list();
    ASSERT_EQ(grabber->grabbedCharacterUidList.Count(), 1);
    EXPECT_EQ(grabber->grabbedCharacterUidList[0], target->uid);

    // The unknown uid sits between two real ones, so ungrab has to step over it to reach the
    // walker. The walker is stunned too, although it was not in a hold: being listed is enough
    // here.
    grabber->grabbedCharacterUidList.Add(4242);
    grabber->grabbedCharacterUidList.Add(walker->uid);
    grabber->ungrab();
    EXPECT_EQ(grabber->grabbedCharacterUidList.Count(), 0);
    EXPECT_EQ(target->GrabSource(), nullptr);
    EXPECT_EQ(target->hitStunTimer, game::Config().vaultJumpStunDuration);
    EXPECT_EQ(walker->hitStunTimer, game::Config().vaultJumpStunDuration);
}

TEST_F(CharacterGrabs, AnAiWaitsItsPhasesBreakTimePlusItsHoldersExtra)
{
    CharacterData::Phase_s phase;
    // Phase numbers count from 1: phase 1 reads entry 0, which has no time of its own, and phase 2
    // reads entry 1 with 50. Phase 9 is brought down to 2.
    definition->phaseArray = Array<CharacterData::Phase_s>{CharacterData::Phase_s{}, phase};
    definition->phaseArray[1].aiGrabBreakTime = 50;
    definition->extraGrabBreakTime = 15;
    auto ai = std::make_shared<AiCharacterController>();
    target->controller = ai;
    EXPECT_EQ(target->AiGrabBreakTime(), 180) << "no phase: the definition's";
    ai->phase = 1;
    EXPECT_EQ(target->AiGrabBreakTime(), 180) << "a phase without its own time";
    ai->phase = 2;
    EXPECT_EQ(target->AiGrabBreakTime(), 50);
    ai->phase = 9;  // clamped into the phases
    EXPECT_EQ(target->AiGrabBreakTime(), 50);
    hold(*grabber, *target);
    // The holder's extra 15 was set all along but is added only during a hold: 50 + 15 = 65.
    EXPECT_EQ(target->AiGrabBreakTime(), 65);
}

TEST_F(CharacterGrabs, BreakingFreeRunsTheReversalMove)
{
    auto reversal = grab_move("Reversal", MoveConditionEnum::None);
    definition->moveArray = Array<std::shared_ptr<CharacterData::Move>>{definition->moveArray[0], reversal};
    // With no minimum time and a break time of 1, a single Update is enough to break free.
    definition->moveArray[0]->grabStruggleMinTime = 0;
    definition->grabStruggleReversalMoveName = String("Reversal");
    definition->aiGrabBreakTime = 1;
    definition->on_root_asset_modified(String("characters/wrestler"));
    // Grabs again and runs one frame of the held state with the target as current character. A
    // failed ASSERT leaves only this lambda, not the whole test.
    const auto struggle_free = [&] {
        grabber->do_grab(*target, definition->moveArray[0], false, true, false, true, true);
        ASSERT_TRUE(target->state_is(K::StandHit));
        game::character = target;
        target->state->Update();
        game::character = nullptr;
    };

    // A grab move: the held one takes its holder.
    struggle_free();
    ASSERT_EQ(target->grabbedCharacterUidList.Count(), 1);
    EXPECT_EQ(target->grabbedCharacterUidList[0], grabber->uid);
    EXPECT_TRUE(grabber->state_is(K::StandHit));
    EXPECT_EQ(grabber->GrabSource(), target);

    // Any other move: the holder stands again and the move is forced.
    target->ungrab();
    grabber->state = std::make_shared<StandWalk>();
    // Changed without processing the definition again, so the flag is read at the moment of
    // breaking free.
    reversal->isGrab = false;
    struggle_free();
    EXPECT_TRUE(grabber->state_is(K::StandWalk));
    EXPECT_EQ(target->currentMoveId, 1);
    EXPECT_TRUE(target->state_is(K::StandMove));
    EXPECT_EQ(target->grabbedCharacterUidList.Count(), 0);
}

}  // namespace
