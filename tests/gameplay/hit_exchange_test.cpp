// The character side of the level's hit exchange: the current hit and its
// box, the protection rules, whom a swing touches (once per hit id, not an
// enemy off screen, not past a parry), the depth teleport of a close
// target, trade hits between two players, and the wall bounce of a body.
#include "fighter_stage.h"

#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"
#include "schema/global_assets_data.h"

#include <vector>

namespace {

using Hit = CharacterData::Hit;

// Receiver and source uids of the feedbacks played for a hit, with 0 for no source. The link's
// lambda captures nothing and so needs this global; it points at a test's local vector and is
// nulled in TearDown.
std::vector<std::pair<uint32_t, uint32_t>>* tradeFeedbacks = nullptr;

// Sets up a swing that is certain to touch: a player at x 0 and an enemy at x 1, at the same
// depth. A test picks the swing's frame with swing_at(), runs exchange() for one pass of the
// level, then reads life, lists and timers. Calling exchange() again without a new swing continues
// the same one.
class HitExchange : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        animations({{"Stand", 6}, {"Walk", 8}, {"A", 20}, {"StandHitHigh", 30}, {"AirHit", 20}, {"HitGround", 20}});
        box("Stand", CollisionBoxEnum::hurtOverride, BoundingBox2d_s(-0.5f, 0, 0.5f, 3), 0, 6);
        // Two hits of the swing: id 0 on frames 0-9, id 1 on frames 10-19.
        box("A", CollisionBoxEnum::hit, BoundingBox2d_s(0.2f, 1, 1.5f, 2), 0, 10);
        box("A", CollisionBoxEnum::hit, BoundingBox2d_s(0.2f, 1, 1.5f, 2), 10, 10);
        swing = add_move("A", C::pressX);
        // The hit ids index this array, so id 0 takes 10 and id 1 takes 5. The tests tell from the
        // life lost which of them landed.
        swing->hitArray = Array<std::shared_ptr<Hit>>{hit(10), hit(5)};
        data->maxLife = Fix::from_int(100);
        // Two slots, because the trade test brings in a second player.
        state->playerStateArray = Array<PlayerState_s>(2);
        state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(2);
        CoopConfig_s row;
        // Multipliers of 1 leave the damage as written in the hit, so 100 life less a hit of 10 is
        // exactly 90.
        row.damageGivenMultiplier = row.damageTakenMultiplier = Fix::from_int(1);
        row.friendlyFireOnDamageGivenMultiplier = row.friendlyFireOnDamageTakenMultiplier = Fix::from_int(1);
        root->gameplay->coopConfigByPlayerCount = Array<CoopConfig_s>{row};
        // The swing covers x 0.2 to 1.5 from here. The target at x 1 is half a unit wide on either
        // side, 0.5 to 1.5, and so lies within it.
        attacker = spawn(0, {Fix(), Fix(), Fix::from_int(-2)});
        target = spawn(-1, {Fix::from_int(1), Fix(), Fix::from_int(-2)});
        target->change_direction(Fix::from_int(-1));
        // A player's swing passes through an enemy without this flag, so the other tests would see
        // no hit at all.
        target->hasEnteredTheScreenOnce = true;
    }
    void TearDown() override
    {
        // The links go first, so no feedback can reach the pointer once it is nulled.
        feedback_links::install(FeedbackLinks{});
        tradeFeedbacks = nullptr;
        FighterStage::TearDown();
    }

    // Adds a box to the animation and keeps those it already has: the array is copied into one a
    // place longer, with the new box last. The order of calls therefore sets the order of the
    // boxes.
    void box(const char* animation, CollisionBoxEnum type, BoundingBox2d_s rectangle, int32_t time, int32_t duration)
    {
        const auto found = sprite->get_animation(String(animation));
        AnimatedSpriteData::Box_s b;
        b.box = rectangle;
        b.type = type;
        b.time = time;
        b.duration = duration;
        // An animation that has no boxes yet has a null array, whose length must not be asked for.
        const int32_t count = found->boxArray.is_null() ? 0 : found->boxArray.Length();
        Array<AnimatedSpriteData::Box_s> boxes(count + 1);
        for (int32_t i = 0; i < count; ++i) boxes[i] = found->boxArray[i];
        boxes[count] = b;
        found->boxArray = boxes;
        // Comes after the new array is in place, so whatever the sprite works out from its boxes
        // includes the added one.
        sprite->on_root_asset_modified("Sprites/fighter");
    }

    // Sets the damage alone. The other fields keep their defaults, and a test changes just those
    // its rule is about.
    static std::shared_ptr<Hit> hit(int32_t damages)
    {
        auto hit = std::make_shared<Hit>();
        hit->damages = Fix::from_int(damages);
        return hit;
    }

    // The attacker starts the swing at `frame`.
    void swing_at(const std::shared_ptr<Character>& c, int32_t frame)
    {
        // States work on the character named by this global, so it has to be set before the state
        // is made and the move started.
        game::character = c;
        // A fresh standing state lets the move start from the same ground even when the character
        // is still in a hit reaction or an earlier swing.
        c->state = CharacterState::create(K::StandWalk);
        c->state->start_move(swing);
        // Set after the move has started, so the start cannot rewind it. The frame selects the
        // hit: 2 falls in the box of id 0, 12 in that of id 1.
        c->sprite->frame = Fix::from_int(frame);
    }

    // One hit pass of the level, after the frame's reset and hurt boxes.
    void exchange()
    {
        // The boxes of all characters are brought up to date before the level compares them.
        // Running the hit pass inside this loop would test some characters against the boxes of
        // the frame before.
        for (const auto& c : level->characterList) {
            c->reset_frame_state();
            // The loop leaves the global on another character, so a test that makes a new state
            // afterwards has to set it again.
            game::character = c;
            // A character without a state has no hit box to update, but it still gets its hurt
            // box.
            if (c->state) c->state->UpdateHitBox();
            c->update_hurt_box();
            c->update_hit_cache();
        }
        level->characters_update_hits();
    }

    std::shared_ptr<Move> swing;
    std::shared_ptr<Character> attacker;
    std::shared_ptr<Character> target;
};

TEST_F(HitExchange, ASwingLandsOnceOnItsTargetAndRecordsTheHitId)
{
    swing_at(attacker, 2);
    exchange();
    EXPECT_EQ(target->life, Fix::from_int(90));
    EXPECT_EQ(target->StateKind(), K::StandHit);
    EXPECT_TRUE(attacker->moveHasHit);
    EXPECT_EQ(attacker->hitIdThatConnectedList.Count(), 1);
    EXPECT_EQ(attacker->hitFreezeTimer, Fix::from_int(20));
    // The same swing goes on, with its lists untouched, so its box still overlaps the target and
    // only the record of the first hit holds it off.
    exchange();
    EXPECT_EQ(target->life, Fix::from_int(90)) << "a target is hit once by one hit";
}

TEST_F(HitExchange, AHitIdThatConnectedDoesNotTouchAgainButTheNextHitIdDoes)
{
    swing_at(attacker, 2);
    exchange();
    // The target leaves and comes back: the same hit id no longer touches it.
    attacker->hitObjectUidList.Clear();
    // Puts the target back on its feet as if newly arrived. With the uid list emptied above, the
    // record of connected hit ids is what still bars id 0.
    game::character = target;
    target->state = CharacterState::create(K::StandWalk);
    exchange();
    EXPECT_EQ(target->life, Fix::from_int(90));
    // Frame 12 lies in the second box, so id 1 lands and takes 5: 90 becomes 85.
    swing_at(attacker, 12);
    attacker->hitObjectUidList.Clear();
    exchange();
    EXPECT_EQ(target->life, Fix::from_int(85));
}

TEST_F(HitExchange, APlayersSwingPassesThroughAnEnemyNotYetOnScreen)
{
    // The setting is that of the landing test but for this flag, so the flag alone accounts for
    // the life staying at 100.
    target->hasEnteredTheScreenOnce = false;
    swing_at(attacker, 2);
    exchange();
    EXPECT_EQ(target->life, Fix::from_int(100));
}

TEST_F(HitExchange, ATargetCloseInDepthIsMovedJustInFrontOfTheAttacker)
{
    const struct {
        int32_t gapRaw;
        bool moved;
    } cases[] = {{3000, true}, {3400, false}};
    // The limit lies near 0.05: 3000 raw is about 0.046 and 3400 about 0.052. The closer target is
    // moved from behind the attacker to 0.01 in front, 655 raw, where a smaller z is nearer the
    // front. The farther one keeps its depth.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.gapRaw);
        target->sprite->position.z = attacker->Z() + Fix(k.gapRaw);
        target->hitObjectUidList.Clear();
        attacker->hitIdThatConnectedList.Clear();
        swing_at(attacker, 2);
        exchange();
        EXPECT_EQ(target->Z(), k.moved ? attacker->Z() - Fix(655) : attacker->Z() + Fix(k.gapRaw));
    }
}

TEST_F(HitExchange, AParryNarrowsTheSwingToThoseWhoParried)
{
    // Stands on the same spot as the target, so the swing reaches both and the parry alone decides
    // between them.
    const auto parrier = spawn(-1, {Fix::from_int(1), Fix(), Fix::from_int(-2)});
    parrier->hasEnteredTheScreenOnce = true;
    parrier->parryState = CharacterParryStateEnum::Parry;
    swing_at(attacker, 2);
    exchange();
    // One parry is enough to spare the target, although it did not parry. The parrier loses no
    // life either, its state moves on to HasParried, and the attacker is frozen for the parry's
    // own time.
    EXPECT_EQ(target->life, Fix::from_int(100));
    EXPECT_EQ(parrier->life, Fix::from_int(100));
    EXPECT_EQ(parrier->parryState, CharacterParryStateEnum::HasParried);
    EXPECT_EQ(attacker->hitFreezeTimer, Fix::from_int(root->gameplay->parryTargetHitFreeze));
}

TEST_F(HitExchange, TwoPlayersTradingEqualHitsBothStopAndPlayOneFeedbackPair)
{
    // Players can hit one another only with friendly fire on, and without that there is nothing to
    // trade.
    global->friendlyFireEnabled = true;
    root->gameplay->tradeHitsPlayersAdvantage = true;
    root->globals->tradeHit = AssetRef_s<FeedbackData>(String("Feedbacks/trade"));
    std::vector<std::pair<uint32_t, uint32_t>> feedbacks;
    tradeFeedbacks = &feedbacks;
    FeedbackLinks links;
    links.playForHit = [](AssetRef_s<FeedbackData>&, PhysicalObjectBase* receiver, PhysicalObjectBase* source, Vec3,
                          float, float, float, const String&) {
        tradeFeedbacks->emplace_back(receiver->uid, source ? source->uid : 0);
    };
    feedback_links::install(links);
    // Leaves the two players alone in the level, so no other hit can add to the recorded
    // feedbacks.
    level->characterList.Remove(target);
    const auto other = spawn(1, {Fix::from_int(1), Fix(), Fix::from_int(-2)});
    other->change_direction(Fix::from_int(-1));
    // The players stand 1 apart in x and at the same depth, so these limits of 2 and 1 keep them
    // within reach of friendly fire.
    root->gameplay->friendlyFireMaxDistanceX = Fix::from_int(2);
    root->gameplay->friendlyFireMaxHalfDepth = Fix::from_int(1);
    swing_at(attacker, 2);
    swing_at(other, 2);
    // The advantage adds 10 to a player's rank: 11 with the setting, 1 without. It is switched
    // back on before the exchange. Both players swing the same move, so their ranks are equal and
    // neither wins.
    EXPECT_EQ(attacker->getTradeHitRank(), 11);
    root->gameplay->tradeHitsPlayersAdvantage = false;
    EXPECT_EQ(attacker->getTradeHitRank(), 1);
    root->gameplay->tradeHitsPlayersAdvantage = true;
    exchange();
    EXPECT_GE(attacker->hitFreezeTimer, Fix::from_int(30));
    EXPECT_GE(other->hitFreezeTimer, Fix::from_int(30));
    EXPECT_TRUE(attacker->IsTradeHitOrParry);
    EXPECT_TRUE(other->IsTradeHitOrParry);
    // Each player is the receiver once, in list order. Comparing the whole vector also rules out a
    // feedback played twice.
    const std::vector<std::pair<uint32_t, uint32_t>> pair{{attacker->uid, other->uid}, {other->uid, attacker->uid}};
    EXPECT_EQ(feedbacks, pair);
    EXPECT_EQ(attacker->life, Fix::from_int(100)) << "a trade hits neither";
}

TEST_F(HitExchange, TheProtectionRulesFollowTheTimersAndTheMovesArmour)
{
    // The first hit box opens on frame 0. On that very frame beforeFirstHit still gives super
    // armour, but invincibleBeforeFirstHit has already ended. The ultra kind counts as invincible
    // too, and the invincible kinds do not report super armour.
    const struct {
        SuperArmorEnum armour;
        int32_t frame;
        bool invincible, ultra, superArmour;
    } cases[] = {
        {SuperArmorEnum::none, 2, false, false, false},
        {SuperArmorEnum::beforeFirstHit, 0, false, false, true},
        {SuperArmorEnum::beforeFirstHit, 2, false, false, false},
        {SuperArmorEnum::wholeMove, 2, false, false, true},
        {SuperArmorEnum::invincibleBeforeFirstHit, 0, false, false, false},
        {SuperArmorEnum::invincibleWholeMove, 2, true, false, false},
        {SuperArmorEnum::ultraInvincibleWholeMove, 2, true, true, false},
        {SuperArmorEnum::wholeMoveDoNotAffectStaminaAndTakeDamage, 2, false, false, true},
    };
    for (const auto& k : cases) {
        // Joins armour and frame into one number, as the same armour appears with more than one
        // frame: kind 1 at frame 2 reads 102.
        SCOPED_TRACE(static_cast<int>(k.armour) * 100 + k.frame);
        swing->superArmor = k.armour;
        swing_at(target, k.frame);
        EXPECT_EQ(target->Invincible(), k.invincible);
        EXPECT_EQ(target->UltraInvincible(), k.ultra);
        EXPECT_EQ(target->get_SuperArmor(), k.superArmour);
    }
    game::character = target;
    // Ends the last case's move, so its armour plays no part and the timer below is the sole
    // protection.
    target->state = CharacterState::create(K::StandWalk);
    target->invincibleTimer = 1;
    const auto plain = hit(1);
    EXPECT_FALSE(target->can_be_hit_by(attacker.get(), *plain, 0));
    // Stays on for the checks that follow. The timer is still running, so without it the team
    // checks would fail for the wrong reason.
    plain->ignoresInvincibleAndSuperArmor = true;
    EXPECT_TRUE(target->can_be_hit_by(attacker.get(), *plain, 0));
    target->isScriptControlled = true;
    EXPECT_FALSE(target->can_be_hit_by(attacker.get(), *plain, 0)) << "scripted invincibility comes first";
    target->isScriptControlled = false;
    EXPECT_FALSE(target->can_be_hit_by(attacker.get(), *plain, 1)) << "the same team";
    plain->hitCharactersInTheSameTeam = true;
    EXPECT_TRUE(target->can_be_hit_by(attacker.get(), *plain, 1));
}

TEST_F(HitExchange, AWallBounceNeedsAWallFacingTheFlightAndAGlancingOneClearsIt)
{
    // The flight is towards +x, so a wall that faces it has a negative normal x. The limit is a
    // third: -21846 raw is just beyond it and bounces, -21845 falls just short, and 21846 points
    // along the flight.
    const struct {
        int32_t normalRaw;
        bool bounces;
    } cases[] = {{-21846, true}, {-21845, false}, {21846, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.normalRaw);
        game::character = target;
        target->state = CharacterState::create(K::AirHit);
        target->sprite->position.y = Fix::from_int(1);
        target->speed = FixVec3(Fix(0x3333), Fix(), Fix());
        target->bounceCounter = 1;
        // The bouncing case leaves this at 1 and the freeze at 5, so both are put back for the
        // cases after it.
        target->wallBounceCounter = 0;
        target->hitFreezeTimer = Fix();
        // The bounce freezes for 5 frames, takes 3 life, 100 to 97, and sends the body up at
        // 0x2000, which is 0.125. The speed in x is turned round at its full size.
        target->wallBounce = CharacterData::WallBounce_s{5, Fix::from_int(3), Fix(0x2000), Fix::from_int(1)};
        target->lastFrameBackgroundCollisionNormal = FixVec2(Fix(k.normalRaw), Fix(0xb000));
        target->update_body_hit_and_wall_bounce();
        // Holds in every case: a touch that does not bounce uses the pending bounce up as well, so
        // it cannot fire on a later wall.
        EXPECT_EQ(target->wallBounce.freeze, 0);
        if (k.bounces) {
            EXPECT_EQ(target->speed.x, -Fix(0x3333));
            EXPECT_EQ(target->speed.y, Fix(0x2000));
            EXPECT_EQ(target->hitFreezeTimer, Fix::from_int(5));
            EXPECT_EQ(target->life, Fix::from_int(97));
            EXPECT_EQ(target->wallBounceCounter, 1);
        } else {
            EXPECT_EQ(target->speed.x, Fix(0x3333));
            EXPECT_EQ(target->life, Fix::from_int(100));
        }
        target->life = Fix::from_int(100);
    }
}

// Global because the link's lambda captures nothing. Nothing in TearDown resets it, so the test
// zeroes it before counting.
int breakFeedbacks = 0;

TEST_F(HitExchange, ABatWearsTwentyAHitAndBreaksOutOfTheHandOnTheFifth)
{
    auto pickup = std::make_shared<PickupData>();
    pickup->weapon = std::make_shared<WeaponData>();
    put("Pickups/bat", pickup);
    // The swing has to ask for the kind of weapon held for its hits to wear the bat.
    swing->weaponType = WeaponTypeEnum::bat;
    for (const auto& h : swing->hitArray) {
        h->damageOnWeapon = Fix::from_int(20);
        h->weaponModifiesHitBox = false;  // the swing's own box
        h->weaponHitId = -1;
    }
    // Puts a new bat in the hand. The instance is made directly, so its life is filled from the
    // weapon data by hand.
    const auto hold_bat = [&] {
        attacker->heldPickup = std::make_shared<PickupInstance>();
        attacker->heldPickup->pickupDataRef.set_Path("Pickups/bat");
        attacker->heldPickup->life = pickup->weapon->maxLife;
    };
    // Makes a blow count as a first one: the attacker's lists are emptied after the swing starts,
    // and the target is taken out of its hit reaction. Otherwise the blows after the first would
    // not touch.
    const auto land_swing = [&] {
        swing_at(attacker, 2);
        attacker->hitObjectUidList.Clear();
        attacker->hitIdThatConnectedList.Clear();
        game::character = target;
        target->state = CharacterState::create(K::StandWalk);
        exchange();
    };
    FeedbackLinks links;
    links.playAtPosition = [](AssetRef_s<FeedbackData>& feedback, Vec3, float) {
        if (feedback.Path() == String("Feedbacks/FxWeaponBreak")) ++breakFeedbacks;
    };
    feedback_links::install(links);
    breakFeedbacks = 0;

    hold_bat();
    // The bat starts at 100 and reads 80, 60, 40 and 20 after these four blows, so the fifth takes
    // it to 0.
    for (int32_t blow = 1; blow <= 4; ++blow) {
        land_swing();
        ASSERT_TRUE(attacker->heldPickup);
        EXPECT_EQ(attacker->heldPickup->life, Fix::from_int(100 - 20 * blow));
    }
    // Counted before the breaking blow, so the fallen bat shows as exactly one more object, added
    // at the end of the list.
    const size_t objects = level->physicalObjectList.Count();
    land_swing();
    EXPECT_FALSE(attacker->heldPickup) << "broken on the fifth blow";
    EXPECT_EQ(breakFeedbacks, 1);
    ASSERT_EQ(level->physicalObjectList.Count(), objects + 1) << "the broken bat falls from the hand";
    auto fallen = std::dynamic_pointer_cast<ThrownPickup>(level->physicalObjectList[level->physicalObjectList.Count() - 1]);
    ASSERT_TRUE(fallen);
    EXPECT_TRUE(fallen->dropped);
    EXPECT_LE(fallen->get_Pickup()->life, Fix());

    // Either hit refusing to break it keeps the bat at 1.0: the move's own,
    // then the weapon's hit that replaces it.
    hold_bat();
    // One blow of 20 would take this to 0 and break the bat. The refusal stops the wear at 1
    // instead, so the bat stays in the hand.
    attacker->heldPickup->life = Fix::from_int(20);
    swing->hitArray[0]->canBreakWeapon = false;
    land_swing();
    ASSERT_TRUE(attacker->heldPickup);
    EXPECT_EQ(attacker->heldPickup->life, Fix::from_int(1));
    // The move's own hit allows the break again and hands over to hit 0 of the weapon, so the
    // refusal tested next can come only from the weapon's hit.
    swing->hitArray[0]->canBreakWeapon = true;
    swing->hitArray[0]->weaponHitId = 0;
    auto weaponHit = hit(10);
    weaponHit->weaponModifiesHitBox = false;
    weaponHit->damageOnWeapon = Fix::from_int(20);
    weaponHit->canBreakWeapon = false;
    pickup->weapon->hitArray = Array<std::shared_ptr<Hit>>{weaponHit};
    attacker->heldPickup->life = Fix::from_int(20);
    land_swing();
    ASSERT_TRUE(attacker->heldPickup);
    EXPECT_EQ(attacker->heldPickup->life, Fix::from_int(1));
}

TEST_F(HitExchange, ABackToAWallIsAWallOfTheArenaOrACollisionZoneWithinReach)
{
    // The target's ellipse reaches 1.0 either side of x 1; a wall face at x 2.5.
    ASSERT_EQ(target->CollisionEllipseRadius().x, Fix::One);
    // With no zone and no arena wall near, a move to the right meets nothing.
    EXPECT_FALSE(target->is_back_to_wall(Fix::from_int(20)));
    // The target's right edge is at 1 + 1 = 2, half a unit short of this face. A move of 1.0
    // crosses the gap and one of 0.25 does not.
    add_zone(DecorZoneEnum::collision, {{2.5, 0}, {4, 0}, {4, 6}, {2.5, 6}});
    EXPECT_TRUE(target->is_back_to_wall(Fix::from_int(20))) << "a move of 1.0 meets it";
    EXPECT_FALSE(target->is_back_to_wall(Fix::from_int(5))) << "a move of 0.25 does not";
    // The sign gives the direction to look in: the zone is on the right, so a move to the left
    // does not meet it.
    EXPECT_FALSE(target->is_back_to_wall(Fix::from_int(-20)));
    // The target's left edge is at 1 - 1 = 0, so a move of 1.0 to the left just reaches this wall.
    level->leftWallX = Fix::from_int(-1);
    EXPECT_TRUE(target->is_back_to_wall(Fix::from_int(-20))) << "the arena's left wall";
}

}  // namespace
