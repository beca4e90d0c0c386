// Hit reception on a fighter: super armour, parry, the standing and
// crouching guards and their break, light and knocked-out hits in the air,
// the ground reaction, the damage, fury, banked life and score a hit is
// worth, and the context every reception leaves cleared.
#include "fighter_stage.h"

#include "core/utils_log.h"
#include "gameplay/game.h"
#include "platform/online/global_state.h"
#include "support/log_capture.h"

namespace {

using Hit = CharacterData::Hit;

// Each test pits player 0's attacker against an enemy target one unit away. It forces the receiver
// into a state, sends one hit through receive, then reads life, state, timers and score. The state
// under test is created directly rather than reached by play, so timers, stamina and life carry
// over between receptions unless a test resets them.
class HitReception : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        animations({{"Stand", 6}, {"Walk", 8}, {"A", 20}, {"StandHitHigh", 30}, {"AirHit", 20}, {"HitGround", 20},
                    {"StandUp", 12}, {"Guard", 4}, {"GuardHit", 6}});
        data->maxLife = Fix::from_int(100);
        // Two player slots, since one test also spawns player 1; scores and banked life are read
        // back by player id.
        state->playerStateArray = Array<PlayerState_s>(2);
        state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(2);
        CoopConfig_s row;
        // Multipliers of one keep the damage equal to the hit's own number, so a hit of 12 takes
        // exactly 12 life.
        row.damageGivenMultiplier = row.damageTakenMultiplier = Fix::from_int(1);
        row.friendlyFireOnDamageGivenMultiplier = row.friendlyFireOnDamageTakenMultiplier = Fix::from_int(1);
        root->gameplay->coopConfigByPlayerCount = Array<CoopConfig_s>{row};
        // The first argument is the player id: 0 here makes the attacker a player, while the
        // target's -1 marks an enemy with no player slot.
        attacker = spawn(0, {Fix::from_int(0), Fix(), Fix::from_int(-2)});
        target = spawn(-1, {Fix::from_int(1), Fix(), Fix::from_int(-2)});
        // The target stands at x = 1 and is turned toward negative x, so it faces the attacker at
        // x = 0.
        target->change_direction(Fix::from_int(-1));
    }

    static std::shared_ptr<Hit> hit(int32_t damages, int32_t freeze = 20, int32_t stun = 30)
    {
        auto hit = std::make_shared<Hit>();
        hit->damages = Fix::from_int(damages);
        hit->hitFreezeDuration = freeze;
        hit->hitStun = stun;
        return hit;
    }

    // Puts the character in a state of that kind without beginning it.
    static void put_in(const std::shared_ptr<Character>& c, K kind)
    {
        // create is given only a kind, so the current character is set in the global first.
        game::character = c;
        c->state = CharacterState::create(kind);
    }

    void receive(const std::shared_ptr<Character>& c, const std::shared_ptr<Hit>& h, PhysicalObjectBase* source)
    {
        c->receive_hit(source, h, Vec3());
    }

    std::shared_ptr<Character> attacker;
    std::shared_ptr<Character> target;
};

// The context is static and outlives a reception, so a value left behind would be visible to the
// next hit. -1 stands for no team and no player.
void expect_context_cleared()
{
    EXPECT_EQ(CharacterState::contextSourceTeamId, -1);
    EXPECT_EQ(CharacterState::contextSourcePlayerId, -1);
    EXPECT_EQ(CharacterState::contextHitData, nullptr);
    EXPECT_EQ(CharacterState::contextSource, nullptr);
    EXPECT_FALSE(CharacterState::contextBodyHit);
}

TEST_F(HitReception, AStandingHitTakesTheDamageStunsAndFreezesAndCreditsThePlayer)
{
    put_in(target, K::StandWalk);
    receive(target, hit(12), attacker.get());
    EXPECT_EQ(target->life, Fix::from_int(88));
    EXPECT_EQ(target->StateKind(), K::StandHit);
    EXPECT_EQ(target->hitStunTimer, 30);
    EXPECT_EQ(target->hitFreezeTimer, Fix::from_int(20));
    EXPECT_EQ(target->playerIdThatHitMeLast, 0);
    EXPECT_EQ(target->lastHitReceivedSourceUid, attacker->uid);
    // The attacker is player 0, so the 12 damage lands in slot 0 as 12 points.
    EXPECT_EQ(state->playerStateArray[0].score, 12);
    EXPECT_EQ(state->get_ComboTotalDamages(), Fix::from_int(12));
    expect_context_cleared();
}

TEST_F(HitReception, AStandingGuardHoldsFreezesStunsAndCostsAPlayerStamina)
{
    // The guard's freeze is Floor(freeze x guard factor), its stun Ceiling(stun
    // x 0.6): 19, as the stored 0.6 (raw 0x999a) is a little above 0.6.
    data->guardHitFreezeMultiplier = Fix(0x18000);  // 1.5
    // The roles are swapped: the player guards and the enemy strikes, because the stamina cost
    // checked below is the one a player pays.
    put_in(attacker, K::StandGuard);
    attacker->stamina = Fix::from_int(100);
    receive(attacker, hit(10), target.get());
    EXPECT_EQ(attacker->StateKind(), K::StandGuardHit);
    EXPECT_EQ(attacker->hitFreezeTimer, Fix::from_int(30));
    EXPECT_EQ(attacker->hitStunTimer, 19);
    // Raw 52429 over 65536 is about 0.8, so a blocked hit of 10 costs the player about 8 stamina.
    // The product is computed in fixed point here too, to match the rounding exactly.
    EXPECT_EQ(attacker->stamina, Fix::from_int(100) - Fix::from_int(10) * Fix(52429));
    EXPECT_EQ(attacker->life, Fix::from_int(100));
    EXPECT_TRUE(attacker->LastHitReceivedWasInGuard);
    EXPECT_EQ(attacker->TakenHitInGuardCounter, 1);
}

// Stamina equal to the hit's 10 damage is not enough for a plain guard. JustDefend lets the same
// 10 stamina hold, until a stamina modifier of 200 makes the hit too costly even then.
TEST_F(HitReception, AStandingGuardBreaksWhenItsStaminaIsNotAboveTheCost)
{
    const struct {
        int32_t modifier;
        bool justDefend;
        bool breaks;
    } cases[] = {{0, false, true}, {0, true, false}, {200, true, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.modifier * 10 + k.justDefend);
        put_in(target, K::StandGuard);
        // A broken guard leaves stamina at zero and two timers running, so each case starts by
        // restoring them.
        target->stamina = Fix::from_int(10);
        target->staminaBrokenTimer = 0;
        target->hitFreezeTimer = Fix();
        target->controller->JustDefend = k.justDefend;
        auto h = hit(10);
        h->staminaModifier = Fix::from_int(k.modifier);
        receive(target, h, attacker.get());
        if (k.breaks) {
            EXPECT_EQ(target->StateKind(), K::StandHit);
            EXPECT_TRUE(target->IsBrenvik);
            EXPECT_EQ(target->stamina, Fix());
            // A broken guard freezes for 10, not the 20 the hit carries, and the stun on the next
            // line comes from the character's brenvikDuration instead of the hit's 30.
            EXPECT_EQ(target->hitFreezeTimer, Fix::from_int(10));
            EXPECT_EQ(target->hitStunTimer, data->brenvikDuration);
            EXPECT_EQ(target->staminaBrokenTimer, data->staminaBrokenDuration);
        } else {
            EXPECT_EQ(target->StateKind(), K::StandGuardHit);
        }
    }
}

// Zero stamina would break a standing guard, yet the crouching one holds and gets the same
// shortened stun of 19. Only the kind of hit defeats it here.
TEST_F(HitReception, ACrouchingGuardNeverBreaksByStaminaButAnOverheadGoesThrough)
{
    put_in(target, K::CrouchGuard);
    target->stamina = Fix();
    receive(target, hit(10), attacker.get());
    EXPECT_EQ(target->StateKind(), K::CrouchGuardHit);
    EXPECT_EQ(target->life, Fix::from_int(100));
    EXPECT_EQ(target->hitStunTimer, 19);
    auto overhead = hit(10);
    overhead->HitType = HitTypeEnum::Overhead;
    // The first hit moved the target to CrouchGuardHit, so the guard is set up again before the
    // overhead.
    put_in(target, K::CrouchGuard);
    receive(target, overhead, attacker.get());
    EXPECT_EQ(target->life, Fix::from_int(90));
    EXPECT_EQ(target->StateKind(), K::StandHit);
}

TEST_F(HitReception, HiLowBlockMakesAStandingGuardBlockLowAndUnblockableHits)
{
    root->gameplay->hiLowBlock = true;
    auto low = hit(10);
    low->HitType = HitTypeEnum::Low;
    auto unblockable = hit(10);
    unblockable->set_IsImbloquable(true);
    for (const auto& h : {low, unblockable}) {
        put_in(target, K::StandGuard);
        // Plenty of stamina keeps a stamina break from deciding the outcome; only the hit's type
        // and the setting matter.
        target->stamina = Fix::from_int(1000);
        receive(target, h, attacker.get());
        EXPECT_EQ(target->StateKind(), K::StandGuardHit);
        EXPECT_EQ(target->life, Fix::from_int(100));
    }
    // The same low hit now gets through the same guard, which shows that the setting made the
    // block above.
    root->gameplay->hiLowBlock = false;
    put_in(target, K::StandGuard);
    receive(target, low, attacker.get());
    EXPECT_EQ(target->StateKind(), K::StandHit);
}

// An absorbed hit still costs its full 10 life but leaves the state alone and halves the freeze. A
// freeze of 20 becomes 10; 4 would become 2 and is raised to 5; a running freeze of 30 outlasts
// the new 10 and stays. With 10 life left the hit would kill, so the armour gives way and the
// whole 20 applies.
TEST_F(HitReception, SuperArmourAbsorbsUnlessTheHitWouldKillAndItsFreezeIsAtLeastFive)
{
    const struct {
        int32_t life;
        int32_t freeze;
        int32_t running;
        bool absorbed;
        int32_t expectedFreeze;
    } cases[] = {{20, 20, 0, true, 10}, {20, 4, 0, true, 5}, {20, 20, 30, true, 30}, {10, 20, 0, false, 20}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.life * 100 + k.freeze);
        put_in(target, K::StandWalk);
        target->life = Fix::from_int(k.life);
        target->superArmorTimer = 100;
        target->stamina = Fix::from_int(100);
        // A freeze already running is set up here, as the longer of the old and new freezes is the
        // one that remains.
        target->hitFreezeTimer = Fix::from_int(k.running);
        receive(target, hit(10, k.freeze), attacker.get());
        EXPECT_EQ(target->StateKind() == K::StandWalk, k.absorbed);
        EXPECT_EQ(target->hitFreezeTimer, Fix::from_int(k.expectedFreeze));
        EXPECT_EQ(target->life, Fix::from_int(k.life - 10));
    }
}

// The cost grows with the damage but has a floor of 40: a hit of 10 leaves 60 of 100 stamina, a
// hit of 20 leaves 50. An attacker with only 5 stamina drops to zero, not below, and enters the
// extra damage mode.
TEST_F(HitReception, AParryCostsTheAttackerAtLeastFortyStaminaAndSparesTheParrier)
{
    const auto armoured = add_move("A", C::pressX);
    armoured->superArmor = SuperArmorEnum::wholeMove;
    const struct {
        int32_t damages;
        bool armour;
        int32_t expectedStamina;
    } cases[] = {{10, true, 60}, {20, true, 50}, {10, false, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.damages);
        put_in(target, K::StandWalk);
        // Each parry turns this into HasParried, so it has to be armed again for every case.
        target->parryState = CharacterParryStateEnum::Parry;
        game::character = attacker;
        attacker->state = CharacterState::create(K::StandWalk);
        attacker->state->start_move(armoured);
        // The move is armoured in all three cases; the armour flag only picks the starting
        // stamina, enough to pay the cost or too little.
        attacker->stamina = k.armour ? Fix::from_int(100) : Fix::from_int(5);
        attacker->IsInExtraDamageModeAfterParry = false;
        receive(target, hit(k.damages), attacker.get());
        EXPECT_EQ(target->life, Fix::from_int(100));
        EXPECT_EQ(target->parryState, CharacterParryStateEnum::HasParried);
        EXPECT_EQ(attacker->stamina, Fix::from_int(k.expectedStamina));
        EXPECT_EQ(attacker->IsInExtraDamageModeAfterParry, !k.armour);
        // Being parried does not interrupt the attacker's move, even when its stamina runs out.
        EXPECT_EQ(attacker->StateKind(), K::StandMove);
    }
}

TEST_F(HitReception, APlayerTakesOneLightHitInTheAirAndIsKnockedOutByTheNextEnemiesByTheFirst)
{
    for (const auto& c : {attacker, target}) {
        put_in(c, K::Jump);
        // put_in changes only the state, so the bodies are also lifted one unit off the floor by
        // hand.
        c->sprite->position.y = Fix::from_int(1);
    }
    receive(attacker, hit(5), target.get());
    EXPECT_EQ(attacker->StateKind(), K::AirLightHit);
    // The second hit arrives while the player is still in AirLightHit, and this time it knocks the
    // player out of the air. The enemy below gets no such first chance.
    receive(attacker, hit(5), target.get());
    EXPECT_EQ(attacker->StateKind(), K::AirHit);
    receive(target, hit(5), attacker.get());
    EXPECT_EQ(target->StateKind(), K::AirHit);
}

TEST_F(HitReception, AHitOnADisappearingBodyChangesNothingUnlessItIsUnblockable)
{
    // Forcing the state leaves life at 100, so any loss seen below comes from the hits and not
    // from how the body came to disappear.
    put_in(target, K::Disapear);
    receive(target, hit(10), attacker.get());
    EXPECT_EQ(target->life, Fix::from_int(100));
    EXPECT_EQ(target->StateKind(), K::Disapear);
    auto unblockable = hit(10);
    unblockable->set_IsImbloquable(true);
    receive(target, unblockable, attacker.get());
    EXPECT_EQ(target->life, Fix::from_int(90));
    expect_context_cleared();
}

TEST_F(HitReception, ALaunchingHitOnTheFloorSendsTheBodyIntoTheAirAndAKillingOneToo)
{
    put_in(target, K::StandWalk);
    auto launcher = hit(10);
    // Raw 0x4000 is a quarter of a unit; a positive force is enough to send a standing body up
    // instead of into StandHit.
    launcher->verticalForce = Fix(0x4000);
    receive(target, launcher, attacker.get());
    EXPECT_EQ(target->StateKind(), K::AirHit);
    EXPECT_GT(target->speed.y, Fix());
    put_in(target, K::StandWalk);
    target->life = Fix::from_int(5);
    // The launch speed of the first hit is wiped, so the last check can only see the speed given
    // by the killing one.
    target->speed = FixVec3();
    // This hit sets no vertical force of its own; with 5 life against 10 damage, the upward speed
    // is the gameplay's standDieSpeed.
    receive(target, hit(10), attacker.get());
    EXPECT_EQ(target->StateKind(), K::AirHit);
    EXPECT_EQ(target->speed.y, root->gameplay->standDieSpeed.y);
}

TEST_F(HitReception, FuryGrowsForBothFightersExceptFromTheAttackersOwnFuryMove)
{
    root->gameplay->furyEnabled = true;
    // Raw 0x8000 is one half, so 12 damage gives the target 6 fury while the attacker gains the
    // full 12.
    root->gameplay->furyGainWhenDamageTakenCoef = Fix(0x8000);
    put_in(target, K::StandWalk);
    receive(target, hit(12), attacker.get());
    EXPECT_EQ(attacker->fury, Fix::from_int(12));
    EXPECT_EQ(target->fury, Fix::from_int(6));
    const auto furyMove = add_move("A", C::starMove);
    furyMove->isFury = true;
    // The attacker becomes the current character again before its move starts, as put_in left the
    // target there.
    game::character = attacker;
    attacker->state->start_move(furyMove);
    put_in(target, K::StandWalk);
    receive(target, hit(12), attacker.get());
    // The attacker stays at 12 because its fury move earns nothing, while the target gains another
    // 6.
    EXPECT_EQ(attacker->fury, Fix::from_int(12));
    EXPECT_EQ(target->fury, Fix::from_int(12));
}

TEST_F(HitReception, AFriendsHitInCoopIsBankedAndAnEnemysHitEmptiesTheBank)
{
    global->friendlyFireEnabled = true;
    const auto friendly = spawn(1, {Fix::from_int(1), Fix(), Fix::from_int(-2)});
    put_in(friendly, K::StandWalk);
    receive(friendly, hit(10), attacker.get());
    // A friend's hit is scaled by the friendly fire factor, and the life lost is exactly what goes
    // into the bank of the player hit.
    EXPECT_EQ(friendly->life, Fix::from_int(100) - Fix::from_int(10) * root->gameplay->playerFriendlyFireDamageFactor);
    EXPECT_EQ(state->playerStateArray[1].bankedLife, Fix::from_int(100) - friendly->life);
    // The first hit took the friend out of StandWalk; it is put back so the enemy's hit meets the
    // same state.
    put_in(friendly, K::StandWalk);
    receive(friendly, hit(10), target.get());
    EXPECT_EQ(state->playerStateArray[1].bankedLife, Fix());
    EXPECT_TRUE(state->playerStateArray[1].didTakeDamage);
}

TEST_F(HitReception, AVersusHitScoresEvenOnABodyThatTakesNoDamageButNeverAboveItsLife)
{
    mode->kind = GameModeEnum::Versus;
    data->takesNoDamage = true;
    put_in(target, K::StandWalk);
    target->life = Fix::from_int(7);
    receive(target, hit(12), attacker.get());
    EXPECT_EQ(target->life, Fix::from_int(7));
    // The score is the smaller of damage and remaining life: a hit of 12 on 7 life is worth 7,
    // although the body loses nothing.
    EXPECT_EQ(state->playerStateArray[0].score, 7);
}

// The context is shared by all characters, so a nested reception would overwrite the outer hit's
// data. The inner hit is refused with a log line and the outer one finishes normally.
TEST_F(HitReception, AHitDealtWhileOneIsReceivedIsRefusedAndTheOuterKeepsItsContext)
{
    // The receiving character's controller deals a hit to the attacker from inside the reception.
    struct Striking final : public CharacterController {
        std::shared_ptr<Character> other;
        std::shared_ptr<Hit> strike;
        void update() override {}
        // Called from within the target's reception, this makes the second receive_hit start
        // before the first has returned.
        void on_receive_hit(Character&) override { other->receive_hit(nullptr, strike, Vec3()); }
    };
    auto striking = std::make_shared<Striking>();
    striking->other = attacker;
    striking->strike = hit(30);
    target->controller = striking;
    put_in(target, K::StandWalk);
    // The capture has to exist before the reception, since it gathers only the lines logged after
    // it.
    const LogLinesSince log;
    receive(target, hit(12), attacker.get());
    // The refused strike of 30 leaves the attacker whole, while the outer hit of 12 still costs
    // life and scores.
    EXPECT_EQ(attacker->life, Fix::from_int(100));
    EXPECT_EQ(target->life, Fix::from_int(88));
    EXPECT_EQ(state->playerStateArray[0].score, 12);
    bool refused = false;
    for (const std::string& line : log.lines()) refused |= line.find("while another one was being received") != std::string::npos;
    EXPECT_TRUE(refused);
    expect_context_cleared();
}

}  // namespace
