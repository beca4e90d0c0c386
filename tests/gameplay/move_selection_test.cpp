// Move selection and start: which move the button, stick and situation
// select (weapon lists in fallback order, moves asked by name, stick
// commands, back attacks, forward dashes), what a start costs and resets,
// which move state it enters, and the replacement chains.
#include "fighter_stage.h"

#include "core/utils_log.h"
#include "schema/difficulty_settings.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"

namespace {

// Tests fill the controller by hand, then either ask which move would be chosen through selected,
// or start it with start_move_if_input or start_move and check what it cost and changed. The two
// player arrays get one entry each because tests write to or read index 0.
class MoveSelection : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        state->playerStateArray = Array<PlayerState_s>(1);
        global->playerArray = Array<PlayerState_s>(1);
        root->gameplay->furyEnabled = true;
    }

    // The character holds a weapon of that kind.
    void hold(const std::shared_ptr<Character>& character, WeaponTypeEnum type)
    {
        auto pickup = std::make_shared<PickupData>();
        pickup->weapon = std::make_shared<WeaponData>();
        pickup->weapon->type = type;
        // The held instance refers to its pickup by path, so the data has to be stored under that
        // same path for the weapon type to be found.
        put("Pickups/weapon", pickup);
        character->heldPickup = std::make_shared<PickupInstance>();
        character->heldPickup->pickupDataRef.set_Path("Pickups/weapon");
    }

    std::shared_ptr<Move> selected(const std::shared_ptr<Character>& character)
    {
        // Selection reads the acting character from this global, so it is set before the call.
        // Nothing is started here: the caller gets the move, or null when none fits, and can ask
        // again with other input.
        game::character = character;
        return character->state->get_inputed_move_data();
    }
};

TEST_F(MoveSelection, WeaponListsAreTriedInFallbackOrderAfterAPlainMoveFoundFirst)
{
    // Plain is added before Bat and both use pressX, so Bat winning below comes from the weapon
    // lists and not from the order of adding.
    auto plain = add_move("Plain", C::pressX);
    auto bat = add_move("Bat", C::pressX);
    bat->weaponType = WeaponTypeEnum::bat;
    rebuild();
    const auto c = spawn();
    c->controller->AttackButton = C::pressX;
    EXPECT_EQ(selected(c), plain);  // empty-handed: the plain list only
    hold(c, WeaponTypeEnum::katana);
    EXPECT_EQ(selected(c), bat);  // no katana move: the bat list comes next
    bat->weaponType = WeaponTypeEnum::trident;  // a kind that comes after the plain move
    // Moves are grouped by weapon type when the lists are built, so each change of weaponType
    // needs a rebuild before the next selection.
    rebuild();
    hold(c, WeaponTypeEnum::knife);
    EXPECT_EQ(selected(c), bat);  // knife falls back through to trident
    plain->weaponType = WeaponTypeEnum::ignore;
    rebuild();
    EXPECT_EQ(selected(c), plain);  // an ignore move found first wins at once
}

TEST_F(MoveSelection, AMoveAskedByNameSkipsButtonAndCommandButNotStanceOrCosts)
{
    auto special = add_move("Special", C::pressY, StanceEnum::stand, M::HoldDown);
    auto air = add_move("Air", C::pressX, StanceEnum::air);
    const auto c = spawn();
    // Neither pressY nor a held down stick is set, so Special can be found by its name alone.
    c->controller->Move = "Special";
    EXPECT_EQ(selected(c), special);
    special->lifeCost = Fix::from_int(20);
    c->life = Fix::from_int(1);
    EXPECT_EQ(selected(c), nullptr);  // its life cost is refused at 1.0
    // Air has no cost, so its stance is what refuses it. A name that matches no move, as below,
    // also gives null instead of an error.
    c->controller->Move = "Air";
    EXPECT_EQ(selected(c), nullptr);  // standing
    c->controller->Move = "Nobody";
    EXPECT_EQ(selected(c), nullptr);
    (void)air;
}

TEST_F(MoveSelection, StartingPaysStaminaLifeAndFuryAndBanksThePlayersLife)
{
    // Each move has its own button, so one character can pay the three costs in turn. Between the
    // starts the state is put back to StandWalk by hand, as a running move would change what a
    // press does.
    add_move("Stamina", C::pressX)->StaminaCost = Fix::from_int(30);
    add_move("Life", C::pressY)->lifeCost = Fix::from_int(20);
    add_move("Fury", C::furyX)->furyCostCoef = Fix(0x8000);
    const auto c = spawn();

    c->set_Stamina(Fix::from_int(1));
    c->controller->AttackButton = C::pressX;
    EXPECT_TRUE(c->state->start_move_if_input(false));
    EXPECT_EQ(c->stamina, Fix::from_int(-29));  // any stamina left starts it; no floor

    c->state = CharacterState::create(K::StandWalk);
    // The cost of 20 exceeds the 15 left, but the start is allowed and life stops at 1. The bank
    // receives the 14 really lost, not the full 20.
    c->life = Fix::from_int(15);
    c->controller->AttackButton = C::pressY;
    EXPECT_TRUE(c->state->start_move_if_input(false));
    EXPECT_EQ(c->life, Fix::from_int(1));
    EXPECT_EQ(state->playerStateArray[0].bankedLife, Fix::from_int(14));
    c->state = CharacterState::create(K::StandWalk);
    c->controller->AttackButton = C::pressY;
    EXPECT_FALSE(c->state->start_move_if_input(false));  // at 1.0 a life cost is refused

    c->state = CharacterState::create(K::StandWalk);
    c->controller->AttackButton = C::furyX;
    // The fury cost is a share of the maximum, here 0x8000 or 0.5. One point short refuses the
    // start; exactly 225 is enough and leaves 0.
    c->set_Fury(Fix::from_int(224));
    EXPECT_FALSE(c->state->start_move_if_input(false));
    c->set_Fury(Fix::from_int(225));  // furyMax 450 x 0.5
    EXPECT_TRUE(c->state->start_move_if_input(false));
    EXPECT_EQ(c->fury, Fix());
    EXPECT_EQ(move_of(*c), "Fury");
}

TEST_F(MoveSelection, TheDifficultyScalesALifeCostThatNeverKills)
{
    // The multiplier applies to the move's cost before it is paid: 20 x 2 = 40, so 100 falls to
    // 60.
    mode->difficulty->specialMovesLifeCostMultiplier = Fix::from_int(2);
    add_move("Life", C::pressY)->lifeCost = Fix::from_int(20);
    const auto c = spawn();
    c->life = Fix::from_int(100);
    c->controller->AttackButton = C::pressY;
    c->state->start_move_if_input(false);
    EXPECT_EQ(c->life, Fix::from_int(60));
}

TEST_F(MoveSelection, AForwardDashStartsOneForwardDashMovePerStanceOrNothing)
{
    const auto c = spawn();
    // The dash points left while the character faces right, so the direction check at the end
    // shows that starting the move also turns the character.
    c->controller->Dash = FixVec2(Fix::from_int(-1), Fix());
    EXPECT_FALSE(c->state->start_move_if_input(false));
    EXPECT_EQ(c->StateKind(), K::StandWalk);

    // AirDash is added first, so GroundDash starting shows that the stance picks the move and not
    // the order in the list.
    add_move("AirDash", C::forwardDash, StanceEnum::air);
    add_move("GroundDash", C::forwardDash, StanceEnum::stand);
    // A false result does not mean that nothing happened on this path; a caller that needs to know
    // has to look at the state.
    EXPECT_FALSE(c->state->start_move_if_input(false));  // it starts, and still answers false
    EXPECT_EQ(move_of(*c), "GroundDash");
    EXPECT_EQ(c->StateKind(), K::StandMove);
    EXPECT_EQ(c->get_Direction(), Fix::from_int(-1));
}

TEST_F(MoveSelection, DiagonalsAreLooserInSelectionThanInInterrupts)
{
    auto diagonal = add_move("Rising", C::pressX, StanceEnum::stand, M::DiagonalUp);
    const auto c = spawn();  // facing right
    c->controller->AttackButton = C::pressX;
    // Facing right, straight up and up-back pass selection but fail the interrupt check, and
    // up-forward does the reverse. A change to one check must not be copied to the other.
    const struct {
        int32_t x;
        bool selected;
        bool interrupts;
    } cases[] = {{0, true, false}, {-1, true, false}, {1, false, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x);
        c->controller->digitalStickDirection = FixVec2(Fix::from_int(k.x), Fix::from_int(1));
        EXPECT_EQ(selected(c) == diagonal, k.selected);
        // checkDiagonals is handed the move and no character, so it runs after selected, which has
        // just pointed game::character at c.
        EXPECT_EQ(CharacterState::checkDiagonals(*diagonal), k.interrupts);
    }
}

TEST_F(MoveSelection, ABackAttackEnteredWithBackAndAttackTurnsFirst)
{
    add_move("Back", C::pressX, StanceEnum::stand, M::Backward);
    // This option lets back plus X enter a back attack; the round without the dedicated button
    // relies on it.
    global->playerArray[0].ctrlOptionBackAttackWithBackX = true;
    for (const bool dedicatedButton : {false, true}) {
        SCOPED_TRACE(dedicatedButton);
        // A new character each round starts facing right again, since the first round leaves the
        // old one turned around.
        const auto c = spawn();
        auto& player = static_cast<PlayerCharacterController&>(*c->controller);
        player.AttackButton = C::pressX;
        player.backAttack = dedicatedButton;
        // A back tap 3 frames away is recent enough to count as the stick input, which turns the
        // character to -1. The 100 is too far off to count, so backAttack alone selects the move
        // and the facing stays 1.
        player.timeTillTapStickBack = dedicatedButton ? 100 : 3;
        EXPECT_TRUE(c->state->start_move_if_input(false));
        EXPECT_EQ(move_of(*c), "Back");
        EXPECT_EQ(c->get_Direction(), Fix::from_int(dedicatedButton ? 1 : -1));
    }
}

TEST_F(MoveSelection, AReplacementStartsInsteadAndACycleEndsAsADataError)
{
    auto asked = add_move("Asked", C::pressX);
    // Other has no button, so it can start here through the replacement alone.
    auto other = add_move("Other", C::None);
    asked->replaceMoveArray = Array<CharacterData::ReplaceMove_s>(1);
    asked->replaceMoveArray[0].moveName = "Other";
    const auto c = spawn();
    c->controller->AttackButton = C::pressX;
    c->state->start_move_if_input(false);
    EXPECT_EQ(move_of(*c), "Other");

    // Now Asked leads to Other and Other back to Asked. start_move has to give up on the chain,
    // log it and still leave the character in a move state instead of looping forever.
    other->replaceMoveArray = Array<CharacterData::ReplaceMove_s>(1);
    other->replaceMoveArray[0].moveName = "Asked";
    const int32_t logged = utils::logLineList.snapshot().Count();
    c->state = CharacterState::create(K::StandWalk);
    c->state->start_move(asked);
    EXPECT_EQ(c->StateKind(), K::StandMove);
    EXPECT_GT(utils::logLineList.snapshot().Count(), logged);
}

TEST_F(MoveSelection, AButtonWithoutAMoveIsConsumedForTheThrowAndTheSpecial)
{
    const auto c = spawn();
    auto& player = static_cast<PlayerCharacterController&>(*c->controller);
    player.AttackButton = C::pressB;
    // No move is added in this test, so every press fails. With stamina at 0 the throw button is
    // cleared, and with life at 1 the special button is cleared, so neither press lingers for a
    // later frame.
    c->set_Stamina(Fix());
    EXPECT_FALSE(c->state->start_move_if_input(false));
    EXPECT_EQ(player.AttackButton, C::None);
    player.AttackButton = C::pressY;
    c->life = Fix::from_int(1);
    EXPECT_FALSE(c->state->start_move_if_input(false));
    EXPECT_EQ(player.AttackButton, C::None);
    player.AttackButton = C::pressX;  // nothing to refuse: the button waits
    EXPECT_FALSE(c->state->start_move_if_input(false));
    EXPECT_EQ(player.AttackButton, C::pressX);
}

TEST_F(MoveSelection, AStartResetsWhatTheLastMoveLeftAndEntersTheStateOfItsStance)
{
    animations({{"Stand", 6}, {"Punch", 10}});
    add_move("Punch", C::pressX);
    // The move is the same in every row, so the state entered follows from where the character
    // was. For a jump, either height or vertical speed above zero is enough for AirMove; with both
    // at zero it counts as landed and gets StandMove.
    const struct {
        K from;
        Fix height;
        Fix verticalSpeed;
        K into;
    } cases[] = {{K::StandWalk, Fix(), Fix(), K::StandMove},     {K::Crouch, Fix(), Fix(), K::CrouchMove},
                 {K::Jump, Fix::from_int(1), Fix(), K::AirMove},  {K::Jump, Fix(), Fix(100), K::AirMove},
                 {K::Jump, Fix(), Fix(), K::StandMove},           {K::Dash, Fix(), Fix(), K::StandMove}};
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.from));
        const auto c = spawn();
        c->state = CharacterState::create(k.from);
        c->sprite->position.y = k.height;
        c->speed.y = k.verticalSpeed;
        // These leftovers all differ from the values expected after the start, so a reset that is
        // dropped shows up as a failure.
        c->frictionCoef = Fix::from_int(3);
        c->gravityCoef = Fix::from_int(3);
        c->_hitId = 4;
        c->hitObjectUidList.Add(9);
        c->grabbedCharacterUidList.Add(9);
        c->moveHasHit = true;
        // start_move skips the input and stance checks, which lets one standing punch start from a
        // crouch or a jump.
        c->state->start_move(data->get_move("Punch"));
        EXPECT_EQ(c->StateKind(), k.into);
        EXPECT_EQ(c->frictionCoef, Fix::from_int(1));
        EXPECT_EQ(c->gravityCoef, Fix::from_int(1));
        EXPECT_EQ(c->_hitId, -1);
        EXPECT_EQ(c->hitObjectUidList.Count(), 0);
        EXPECT_EQ(c->grabbedCharacterUidList.Count(), 0);  // not a grab: released
        EXPECT_FALSE(c->moveHasHit);
        EXPECT_EQ(animation_of(*c), "Punch");
    }
}

}  // namespace
