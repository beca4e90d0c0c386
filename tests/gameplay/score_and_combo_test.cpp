// Scores and the shared combo: additions (buff, saturation, HUD hint),
// shares of damage, breaks, the cash-in with tiers, achievements and bonus
// shares, the combo timer, the scores' guarded copies and the bonus curve.
#include "gameplay/characters/character.h"
#include "gameplay/score_guard.h"
#include "schema/save_game.h"
#include "schema/survival/survival_config_data.h"
#include "support/recording_game_links.h"
#include "support/running_level.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Each test runs with two playing slots, a fresh save game and four bonus tiers at 0, 100, 500 and
// 5000 damage. Calls to the HUD, achievements and feedbacks arrive as text lines in
// RecordingGameLinks, so their order can be checked along with their content.
class ScoresAndCombos : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        // The save game is global, so the previous one is kept here and put back in TearDown.
        _previousSaveGame = program::saveGame;
        program::saveGame = std::make_shared<SaveGame>();
        // COMBO_OK and COMBO_WOW get no text; a label without one shows up as its key with an
        // asterisk in front.
        root->add_texts("en", {{"COMBO_GOOD", "Good"}, {"COMBO_GREAT", "Great"}});
        root->gameplay->comboBonusArray = Array<ComboBonus_s>{tier(0, "COMBO_OK", "", "ComboOk"),
                                                              tier(100, "COMBO_GOOD", "combo_good", "ComboGood"),
                                                              tier(500, "COMBO_GREAT", "combo_great", "ComboGreat"),
                                                              tier(5000, "COMBO_WOW", "combo_wow", "ComboWow")};
        players(2);
    }
    void TearDown() override
    {
        // Done for every test, since one of them switches quiet mode on.
        GameState::setup_quiet_mode(false);
        program::saveGame = _previousSaveGame;
        RunningLevel::TearDown();
    }

    static ComboBonus_s tier(int32_t damages, const char* label, const char* achievement, const char* audio)
    {
        ComboBonus_s bonus;
        bonus.damages = damages;
        bonus.label = String(label);
        bonus.achievementId = String(achievement);
        bonus.audioEvent = String(audio);
        return bonus;
    }
    // `count` playing slots, each still in the game through one continue.
    void players(int32_t count)
    {
        // Both arrays are indexed by the player's id and must have the same length.
        state->playerStateArray = Array<PlayerState_s>(count);
        state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(count);
        for (PlayerState_s& player : state->playerStateArray) {
            player.innerPlayableIndex = 1;
            player.continues = 1;
        }
    }
    int32_t score(int32_t id) const { return state->playerStateArray[id].score; }
    Fix damage(int32_t id) const { return state->playerStateArray[id].comboDamages; }

    RecordingGameLinks links;

private:
    std::shared_ptr<SaveGame> _previousSaveGame;
};

TEST_F(ScoresAndCombos, AddingScore)
{
    auto survival = std::make_shared<SurvivalConfigData>();
    auto scoreBuff = std::make_shared<SurvivalBonus>();
    scoreBuff->buff = SurvivalBuffEnum::score;
    scoreBuff->buffAmount = Fix(0x8000);
    survival->bonusArray = Array<std::shared_ptr<SurvivalBonus>>{scoreBuff};
    put("SurvivalConfig", survival);
    auto buffed = add_object<Character>();
    buffed->playerId = 1;
    // The id is the index into the survival configuration's bonus array, so 0 picks the score buff
    // of 0.5.
    buffed->dynamicBonusIdList.Add(0);

    // These four calls are refused without a line: no player, a zero amount, a negative amount and
    // an id past the last slot.
    state->add_score(-1, 10, ScoreIncreaseReasonEnum::pickup);
    state->add_score(0, 0, ScoreIncreaseReasonEnum::pickup);
    state->add_score(0, -4, ScoreIncreaseReasonEnum::pickup);
    state->add_score(7, 10, ScoreIncreaseReasonEnum::pickup);  // no such player
    EXPECT_EQ(score(0), 0);
    EXPECT_TRUE(RecordingGameLinks::lines().empty());

    state->add_score(1, 1, ScoreIncreaseReasonEnum::pickup);  // 1.5 rounded half up
    EXPECT_EQ(score(1), 2);
    // Neither the buffed amount nor the total passes the largest Int32.
    state->add_score(1, std::numeric_limits<int32_t>::max(), ScoreIncreaseReasonEnum::hitEnemy);
    // The total stops at the largest value although only 2147483645 was missing, while the line
    // below still reports the whole saturated amount.
    EXPECT_EQ(score(1), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RecordingGameLinks::lines(),
              (Lines{"score 1 +2 pickup hint -1", "score 1 +2147483647 hitEnemy hint -1"}));
}

TEST_F(ScoresAndCombos, TheHudHintTellsWhatIsLeftToTheNextRewardWhenAThousandIsCrossed)
{
    mode->scoreForExtraContinue = 1500;
    root->globals->extraContinueFeedback.set_Path("feedbacks/continue");
    // Sets the starting point without a line to the HUD, so the list below begins with the first
    // addition.
    state->set_score(0, 900);
    // The hint counts from the thousand that was crossed, not from the new score of 1100, so it is
    // 500 and not 400.
    state->add_score(0, 200, ScoreIncreaseReasonEnum::pickup);  // crosses 1000: 1500 - 1000 % 1500
    state->add_score(0, 100, ScoreIncreaseReasonEnum::pickup);  // crosses nothing
    state->add_score(0, 400, ScoreIncreaseReasonEnum::pickup);  // reaches 1500: a continue
    // The feedback for the extra continue comes before the line of the addition that earned it,
    // and that addition's hint is 0.
    EXPECT_EQ(RecordingGameLinks::lines(), (Lines{"score 0 +200 pickup hint 500", "score 0 +100 pickup hint -1",
                                                  "global feedback feedbacks/continue", "score 0 +400 pickup hint 0"}));
    // One continue from the set-up plus the one earned at 1500.
    EXPECT_EQ(state->playerStateArray[0].continues, 2);
}

TEST_F(ScoresAndCombos, ForAllPlayersTheShareIsWholeOrNothing)
{
    players(4);
    // 5 split four ways gives 1 each, and the remainder is dropped.
    game::add_score_for_all_players(5, ScoreIncreaseReasonEnum::pickup);
    for (int32_t id = 0; id < 4; ++id) EXPECT_EQ(score(id), 1);
    state->playerStateArray[3].continues = 0;  // out of the game
    // 2 is less than one whole point for each of the three players left, so nobody gains and the
    // scores stay at 1.
    game::add_score_for_all_players(2, ScoreIncreaseReasonEnum::pickup);
    for (int32_t id = 0; id < 4; ++id) EXPECT_EQ(score(id), 1);
}

TEST_F(ScoresAndCombos, DamageFromNoPlayerIsSharedAmongThoseStillInTheGame)
{
    state->combo_increase(-1, Fix::from_int(3));
    state->combo_increase(1, Fix::from_int(2));
    // The 3 without a player split into 1.5 for each of the two, 0x18000; player 1 then adds 2 of
    // its own and holds 3.5, 0x38000.
    EXPECT_EQ(damage(0), Fix(0x18000));
    EXPECT_EQ(damage(1), Fix(0x38000));
    // A shared hit counts once, not once for each player.
    EXPECT_EQ(state->comboHitCount, 2);
    EXPECT_EQ(state->comboTimer, root->gameplay->comboAdditionalDuration);
    state->playerStateArray[0].comboDamages = Fix::MaxValue;
    state->combo_increase(0, Fix::from_int(1));
    // Adding to a full value saturates instead of wrapping, and so does the total, which also
    // includes player 1's 3.5.
    EXPECT_EQ(damage(0), Fix::MaxValue);
    EXPECT_EQ(state->get_ComboTotalDamages(), Fix::MaxValue);
}

TEST_F(ScoresAndCombos, ABreakTooSoonLosesTheComboALaterOneCashesItIn)
{
    struct Case {
        const char* what;
        int32_t damage;
        int32_t timer;
        Lines lines;
        int32_t score;
    };
    // With 6 or more frames left on the timer the combo is lost, with 5 it is cashed in. A lost
    // combo is shown only if it had passed the second tier at 100. The 250 comes from 150 / 6 = 25
    // and 2 x 25^1.5.
    for (const Case& c : {Case{"lost past the second tier", 150, 6, {"combo break"}, 0},
                          Case{"lost below the second tier", 90, 10, {}, 0},
                          Case{"cashed in", 150, 5,
                               {"achievement combo_good", "combo bonus 250 Good ComboGood", "score 0 +250 comboBonus hint -1"},
                               250}}) {
        RecordingGameLinks::lines().clear();
        state->set_score(0, 0);
        state->combo_increase(0, Fix::from_int(c.damage));
        // Set after the increase, which refills the timer.
        state->comboTimer = c.timer;
        state->combo_break();
        EXPECT_EQ(RecordingGameLinks::lines(), c.lines) << c.what;
        EXPECT_EQ(score(0), c.score) << c.what;
        EXPECT_EQ(state->comboHitCount, 0) << c.what;
        EXPECT_EQ(damage(0), Fix()) << c.what;
    }
}

TEST_F(ScoresAndCombos, WithASingleTierATooEarlyBreakTellsTheHudNothing)
{
    // The check for showing a break looks at the second tier. With one tier there is none, so even
    // 500 damage is lost silently.
    root->gameplay->comboBonusArray = Array<ComboBonus_s>{tier(10, "COMBO_OK", "", "")};
    state->combo_increase(0, Fix::from_int(500));
    // The timer was just refilled by the increase, so this break comes too soon.
    state->combo_break();
    EXPECT_TRUE(RecordingGameLinks::lines().empty());
    EXPECT_EQ(state->comboHitCount, 0);
}

TEST_F(ScoresAndCombos, CashingInPaysTheReachedTierSplitByDamage)
{
    // The total of 600.75 counts as 600, and 600 / 6 = 100 gives 2 x 100^1.5 = 2000. Player 0's
    // share, 200.5 / 600, is 342.2 / 1024, rounded up to 343, which pays 669 after truncation.
    // Player 1's 400.25 / 600 becomes 684 / 1024 and pays 1335.
    state->playerStateArray[0].comboDamages = Fix::from_float(200.5f);
    state->playerStateArray[1].comboDamages = Fix::from_float(400.25f);
    state->comboHitCount = 30;
    state->combo_validate();
    // Shares are rounded up to 1/1024: 669 + 1335 pays a little over 2000.
    EXPECT_EQ(RecordingGameLinks::lines(),
              (Lines{"achievement combo_good", "achievement combo_great", "combo bonus 2000 Great ComboGreat",
                     "score 0 +669 comboBonus hint -1", "score 1 +1335 comboBonus hint -1"}));
    // The save game keeps the whole part of the total.
    EXPECT_EQ(program::saveGame->biggestComboDamage, 600);
    EXPECT_EQ(state->comboHitCount, 0);

    RecordingGameLinks::lines().clear();
    state->playerStateArray[0].comboDamages = Fix::from_int(24);  // all of a whole total: exactly the bonus
    // Lowers the second tier so that 24 damage reaches it. 24 / 6 = 4 and 2 x 4^1.5 = 16, all of
    // it for player 0.
    root->gameplay->comboBonusArray[1].damages = 20;
    state->combo_validate();
    EXPECT_EQ(RecordingGameLinks::lines(),
              (Lines{"achievement combo_good", "combo bonus 16 Good ComboGood", "score 0 +16 comboBonus hint -1"}));
    // The smaller combo does not replace the record.
    EXPECT_EQ(program::saveGame->biggestComboDamage, 600);
}

TEST_F(ScoresAndCombos, NothingIsPaidBelowTheTiersNorWithoutTiers)
{
    state->playerStateArray[0].comboDamages = Fix::from_int(99);  // tier 0 counts only in free training
    state->combo_validate();
    root->gameplay->comboBonusArray = Array<ComboBonus_s>(0);
    // Far above every former tier, but with an empty tier array nothing can be reached.
    state->playerStateArray[0].comboDamages = Fix::from_int(9000);
    state->combo_validate();
    EXPECT_TRUE(RecordingGameLinks::lines().empty());
    EXPECT_EQ(score(0), 0);
    // The damage is cleared even when nothing is paid.
    EXPECT_EQ(damage(0), Fix());
}

TEST_F(ScoresAndCombos, FreeTrainingCountsTheFirstTierPaysNothingAndTakesNoShareOfATotalBelowOne)
{
    mode->freeTraining = true;
    state->set_score(1, 40);
    // Half a point of damage has a whole total of 0, which cannot serve as the divisor for shares;
    // the combo must still end normally.
    state->combo_increase(0, Fix(0x8000));  // the first hit of a combo clears the scores
    EXPECT_EQ(score(1), 0);
    state->combo_validate();
    // Free training lets the tier at 0 count, so the HUD gets its label with a bonus of 0. It has
    // no achievement id, so no achievement line appears.
    EXPECT_EQ(RecordingGameLinks::lines(), (Lines{"combo bonus 0 *COMBO_OK ComboOk"}));
    EXPECT_EQ(score(0), 0);
}

TEST_F(ScoresAndCombos, AQuietCopyWritesNeitherTheSaveGameNorAchievementsNorTheHud)
{
    GameState::setup_quiet_mode(true);
    state->playerStateArray[0].comboDamages = Fix::from_int(600);
    state->combo_validate();
    EXPECT_TRUE(RecordingGameLinks::lines().empty());
    EXPECT_EQ(program::saveGame->biggestComboDamage, 0);
    // The score itself is still paid, since quiet mode holds back only what leaves the state: 600
    // damage gives 2000.
    EXPECT_EQ(score(0), 2000);
}

TEST_F(ScoresAndCombos, TheComboTimer)
{
    const int32_t full = root->gameplay->comboAdditionalDuration;
    state->combo_increase(0, Fix::from_int(150));
    state->framesElapsed = 120;
    state->combo_update();
    EXPECT_EQ(state->comboTimer, full) << "still during the first 120 frames";
    // The first frame on which the timer runs.
    state->framesElapsed = 121;
    state->combo_update();
    EXPECT_EQ(state->comboTimer, full - 1);

    auto enemy = add_object<Character>();
    enemy->teamId = 1;
    // An opposing character in a hit state is what holds the timer.
    enemy->state = std::make_shared<StandHit>();
    state->comboTimer = 3;
    state->combo_update();
    state->combo_update();
    // Each update refills the timer to full and then takes one off, so two updates from 3 end at
    // full - 1 and not at full - 2.
    EXPECT_EQ(state->comboTimer, full - 1) << "held while an enemy is being comboed, then this frame's step";

    state->mode = GameSessionModeEnum::cinematic;
    state->combo_update();
    EXPECT_EQ(state->comboTimer, full - 1) << "cinematics stop the timer";
    // The kill ends the combo even though the session is still in a cinematic, and the 150 damage
    // is cashed in for 250.
    state->bossHasBeenKilled = true;
    state->combo_update();
    EXPECT_EQ(state->comboTimer, 0) << "a boss kill ends the combo";
    EXPECT_EQ(score(0), 250);
}

TEST_F(ScoresAndCombos, AScoreChangedBehindTheRulesIsPutBack)
{
    state->add_score(0, 250, ScoreIncreaseReasonEnum::pickup);
    // Every regular addition also stores a scrambled copy of the score, which the check compares
    // against.
    EXPECT_EQ(state->internalPlayerStateArray[0].previousScrambledScore, score_guard::scramble(250));
    // Written straight into the field, so the scrambled copy still stands for 250 and the check
    // restores that value.
    state->playerStateArray[0].score = 999999;
    state->check_scores_untampered();
    EXPECT_EQ(score(0), 250);
}

TEST(ComboBonus, FollowsTheCurveForEveryTotalAFixCanHold)
{
    // Damage counts in whole sixes: 5 gives none and pays 0, 6 gives one and pays 2, 24 gives four
    // and pays 16.
    EXPECT_EQ(game::get_combo_bonus(5), 0);
    EXPECT_EQ(game::get_combo_bonus(6), 2);
    EXPECT_EQ(game::get_combo_bonus(24), 16);
    // 32767 is the largest whole number a 16.16 value holds, so the loop covers every whole total.
    for (int32_t damage = 0; damage <= 32767; ++damage) {
        // The integer division comes before the conversion, so the remainder is dropped before the
        // power is taken.
        const double share = static_cast<double>(damage / 6);
        const auto expected = static_cast<int64_t>(std::floor(std::min(2.0 * std::pow(share, 1.5), 536870911.0)));
        ASSERT_EQ(game::get_combo_bonus(damage), expected) << damage;
    }
}

}  // namespace
