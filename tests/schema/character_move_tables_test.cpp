// A fighter's move tables (by name, sorted by priority, per weapon type, the
// grab moves), the searches over them, the look-ups by index from data, the
// hit record's derived values and the weapons' fallback order.
#include "schema/character_data.h"
#include "schema/gameplay_config_data.h"
#include "schema/weapon_data.h"

#include "persistence/asset_cache.h"
#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"
#include "support/record_test.h"
#include "support/root_content.h"
#include "core/utils_threads.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Move = CharacterData::Move;
using Link = CharacterData::Link;
using Hit = CharacterData::Hit;
using Moves = Array<std::shared_ptr<Move>>;

// The defaults leave a move without command or weapon, so a test spells out just what its case
// depends on.
std::shared_ptr<Move> move(const std::string& name, MoveCommandEnum command = MoveCommandEnum::none,
                           WeaponTypeEnum weapon = WeaponTypeEnum::none)
{
    auto m = std::make_shared<Move>();
    m->set_Name(name);
    m->command = command;
    m->weaponType = weapon;
    return m;
}

std::shared_ptr<Link> link_to(const std::string& name)
{
    auto l = std::make_shared<Link>();
    // An empty argument leaves the name null, as in a new link, and does not store an empty text.
    if (!name.empty()) l->set_Name(name);
    return l;
}

std::vector<std::string> names(const Moves& moves)
{
    std::vector<std::string> out;
    // view_or_empty lets a move with a null name be listed as an empty text.
    for (int32_t i = 0; i < moves.Length(); ++i) out.emplace_back(moves[i]->name.view_or_empty());
    return out;
}

class MoveTables : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        // Tests below change the gameplay values held here before asking for results that depend
        // on them.
        root = std::make_unique<InstalledRootContent>();
    }
    void TearDown() override { root.reset(); }

    // The tables are built by on_root_asset_modified from the moves present at that moment, so a
    // test that replaces moveArray later has to call it again.
    static std::shared_ptr<CharacterData> fighter(Moves moves)
    {
        auto data = std::make_shared<CharacterData>();
        data->moveArray = std::move(moves);
        data->on_root_asset_modified("Characters/hero");
        return data;
    }

    std::unique_ptr<InstalledRootContent> root;
};

TEST_F(MoveTables, SortByPriorityStablyAndKeepAuthoringOrderForFindMove)
{
    auto fury = move("fury");
    fury->furyCostCoef = Fix(0x8000);  // 0.5 with command none: priority 0
    // Authored positions run from plainA at 0 to down at 8, which differs from the sorted order
    // expected below.
    const auto data = fighter(Moves{move("plainA"), move("hold", MoveCommandEnum::HoldForward),
                                    move("tap", MoveCommandEnum::TapForward), move("plainB"),
                                    move("back", MoveCommandEnum::Backward), fury,
                                    move("ff", MoveCommandEnum::ForwardForward),
                                    move("diag", MoveCommandEnum::BackwardDiagonalDown),
                                    move("down", MoveCommandEnum::HoldDown)});
    // Lower priorities come first. plainA and plainB differ in name alone, so their order shows
    // the sort is stable; fury has the same command but leads because of its cost.
    EXPECT_EQ(names(data->_sortedMoveArray),
              (std::vector<std::string>{"fury", "ff", "tap", "diag", "down", "hold", "back", "plainA", "plainB"}));
    // _index is the position in moveArray, not in the sorted table, so sorting must leave
    // moveArray itself untouched.
    for (int32_t i = 0; i < data->moveArray.Length(); ++i) EXPECT_EQ(data->moveArray[i]->_index, i);
    // find_move ignores priorities: the first authored match.
    EXPECT_EQ(data->find_move(StanceEnum::standOrCrouch, MoveConditionEnum::None, MoveCommandEnum::none)->name,
              String("plainA"));
    // Compares hold with tap. A positive result puts the first argument later, which agrees with
    // tap standing before hold in the sorted list.
    EXPECT_EQ(data->compare_moves(*data->moveArray[1], *data->moveArray[2]), 3);
}

TEST_F(MoveTables, FindMoveMatchesGroundStancesTogetherAndAirStancesAlone)
{
    auto standing = move("standing");
    standing->startStance = StanceEnum::stand;
    // This move keeps the stance a new move has. It is authored after standing, so a ground
    // request that fits both gets standing.
    auto either = move("either");
    auto air = move("air");
    air->startStance = StanceEnum::air;
    const auto data = fighter(Moves{standing, either, air});
    const struct {
        StanceEnum asked;
        const char* found;
    } cases[] = {{StanceEnum::crouch, "standing"}, {StanceEnum::stand, "standing"},
                 {StanceEnum::standOrCrouch, "standing"}, {StanceEnum::air, "air"}, {StanceEnum::airVertical, nullptr}};
    // A null in found means that no move is expected. The move for air does not answer
    // airVertical, although both are air stances.
    for (const auto& c : cases) {
        const auto found = data->find_move(c.asked, MoveConditionEnum::None, MoveCommandEnum::none);
        // The inner choice turns a missing move into an empty name, so the case fails as a
        // comparison and not on a null pointer.
        if (c.found) EXPECT_EQ(found ? found->name : String(), String(c.found));
        else EXPECT_EQ(found, nullptr);
    }
    // Stance and command fit a move here; the condition alone rules it out.
    EXPECT_EQ(data->find_move(StanceEnum::stand, MoveConditionEnum::pressX, MoveCommandEnum::none), nullptr);
}

TEST_F(MoveTables, WeaponMovesFillOnlyTheSlotsOfTheirTypes)
{
    auto any = move("any", MoveCommandEnum::none, WeaponTypeEnum::ignore);
    const auto onlyWeapons = fighter(Moves{move("pipe1", MoveCommandEnum::none, WeaponTypeEnum::pipe),
                                           move("trident", MoveCommandEnum::none, WeaponTypeEnum::trident),
                                           move("pipe2", MoveCommandEnum::TapForward, WeaponTypeEnum::pipe)});
    // Moves exist but none can be used without a weapon, so the table is empty and not null. A
    // fighter without moves gets a null table instead.
    ASSERT_FALSE(onlyWeapons->_sortedMoveArray.is_null());
    EXPECT_EQ(onlyWeapons->_sortedMoveArray.Length(), 0);
    for (int32_t slot = 0; slot < CharacterData::WeaponSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        // A slot is the type's number minus one: pipe goes to slot 0 and trident to slot 10, and
        // the other slots stay null.
        EXPECT_EQ(onlyWeapons->_moveArrayByWeapon[slot].is_null(), slot != 0 && slot != 10);
    }
    // Slots are sorted by the same priorities: pipe2 is authored after pipe1 but comes first,
    // because TapForward goes before none.
    EXPECT_EQ(names(onlyWeapons->_moveArrayByWeapon[0]), (std::vector<std::string>{"pipe2", "pipe1"}));
    // A move whose weapon type is ignore lands in the table used without a weapon.
    EXPECT_EQ(names(fighter(Moves{any})->_sortedMoveArray), (std::vector<std::string>{"any"}));
}

TEST_F(MoveTables, NamesLinksAndGrabMovesResolveToTheLaterMove)
{
    auto first = move("jab");
    // The first link carries the name of its own move, which a second move also bears; the other
    // two cover an unknown name and a null one.
    first->linkArray = Array<std::shared_ptr<Link>>{link_to("jab"), link_to("nobody"), link_to("")};
    auto second = move("jab");
    // One combined condition has to fill both the front and the back grab id.
    second->startCondition = MoveConditionEnum::grabFrontOrBack;
    auto air = move("airGrab");
    air->startCondition = MoveConditionEnum::grabAirBack;
    const auto data = fighter(Moves{first, second, air, move("")});
    EXPECT_EQ(data->get_move("jab"), second);
    EXPECT_EQ(first->linkArray[0]->get_Move(), second);
    EXPECT_EQ(first->linkArray[1]->get_Move(), nullptr);
    EXPECT_EQ(first->linkArray[2]->get_Move(), nullptr);
    EXPECT_EQ(data->get_move(""), nullptr);
    EXPECT_EQ(data->get_move(String()), nullptr);
    // Grab ids are positions in moveArray: the second jab is at 1 and airGrab at 2, while -1 means
    // that no move has such a condition.
    EXPECT_EQ(data->_grabFrontMoveId, 1);
    EXPECT_EQ(data->_grabBackMoveId, 1);
    EXPECT_EQ(data->_grabAirFrontMoveId, -1);
    EXPECT_EQ(data->_grabAirBackMoveId, 2);

    // Built again from scratch: nothing of the previous tables is left.
    data->moveArray = Moves{move("kick")};
    data->on_root_asset_modified("Characters/hero");
    EXPECT_EQ(data->get_move("jab"), nullptr);
    // An id left over from before would be 1, which lies beyond the single move now present.
    EXPECT_EQ(data->_grabFrontMoveId, -1);
    EXPECT_EQ(names(data->_sortedMoveArray), (std::vector<std::string>{"kick"}));
}

TEST_F(MoveTables, MissingOrEmptyMovesAndIndexesFromDataAnswerNone)
{
    // A null array and one of length 0 must answer alike, even in the clamped look-up, which has
    // no last move to fall back on.
    for (const Moves& moves : {Moves(), Moves(0)}) {
        const auto data = fighter(moves);
        EXPECT_TRUE(data->_sortedMoveArray.is_null());
        EXPECT_EQ(data->get_move("jab"), nullptr);
        EXPECT_EQ(data->find_move(StanceEnum::stand, MoveConditionEnum::None, MoveCommandEnum::none), nullptr);
        EXPECT_EQ(data->get_move_by_id(0), nullptr);
        EXPECT_EQ(data->get_move_by_clamped_id(3), nullptr);
    }
    const auto data = fighter(Moves{move("a"), move("b")});
    EXPECT_EQ(data->get_move_by_id(-1), nullptr);
    EXPECT_EQ(data->get_move_by_id(2), nullptr);  // beyond the moves, as a game dump may carry
    // With two moves the index 7 is clamped to 1, whereas the plain look-up above answers null for
    // an index out of range.
    EXPECT_EQ(data->get_move_by_clamped_id(7)->name, String("b"));

    data->stanceArray = Array<CharacterData::Stance_s>{CharacterData::Stance_s{3, {}, {}, Fix::from_int(1)}};
    // Index 0 gives a stance of zeros although the array holds one with set 3; index 9, far past
    // the end, gives that one entry.
    EXPECT_EQ(data->get_stance(0).animSetId, 0);
    EXPECT_EQ(data->get_stance(9).animSetId, 3);
    data->stanceArray = Array<CharacterData::Stance_s>(0);
    EXPECT_EQ(data->get_stance(2).animSetId, 0);
    // No phases were set, and the answer is still a phase to read from, with a zero break time.
    EXPECT_EQ(data->get_phase(4).aiGrabBreakTime, 0);
}

TEST_F(MoveTables, DerivedValuesOfTheDefinitionAndTheMove)
{
    root->gameplay->furyMax = Fix::from_int(450);
    auto special = move("special");
    special->furyCostCoef = Fix(0x8000);
    special->overrideAnimationName = "SpecialAnim";
    // Raw 0x8000 is 0.5, so the cost is half of the configured maximum: 450 * 0.5 = 225.
    EXPECT_EQ(special->RequiredFury(), Fix::from_int(225));
    EXPECT_EQ(special->AnimationName(), String("SpecialAnim"));
    // An empty override counts as no override, so the move's own name is used again.
    special->overrideAnimationName = "";
    EXPECT_EQ(special->AnimationName(), String("special"));

    auto data = std::make_shared<CharacterData>();
    EXPECT_TRUE(data->NormalWeaponInteractions());
    // A path made of blanks counts as no replacement weapon, the same as an unset one.
    data->pickupReplaceWeapon.set_Path(" \t ");
    EXPECT_TRUE(data->NormalWeaponInteractions());
    data->pickupReplaceWeapon.set_Path("Pickups/bat");
    EXPECT_FALSE(data->NormalWeaponInteractions());

    root->gameplay->defaultTimeToSleepOnGroundBeforeAutoRevive = 77;
    // A new definition has no override, so the configured value is used. It is looked up at the
    // time of the call: 77 was set after this definition was created.
    EXPECT_EQ(data->TimeToSleepOnGroundBeforeAutoRevive(), 77);
    data->overrideTimeToSleepOnGroundBeforeAutoRevive = 5;
    EXPECT_EQ(data->TimeToSleepOnGroundBeforeAutoRevive(), 5);
}

TEST_F(MoveTables, HitRecordRules)
{
    root->gameplay->defaultHitBoxHalfDepth = Fix::from_int(2);
    root->gameplay->defaultHitBoxHalfDepthForPlayers = Fix::from_int(3);
    Hit hit;
    hit.overrideHitBoxHalfDepth = Fix();
    // Zero is a real override and gives a depth of zero. The negative value below, raw -0x8000 or
    // -0.5, means no override and gives the configured 2.
    EXPECT_EQ(hit.HitBoxHalfDepth(), Fix());
    hit.overrideHitBoxHalfDepth = Fix(-0x8000);
    EXPECT_EQ(hit.HitBoxHalfDepth(), Fix::from_int(2));
    // With the override still negative, -1 takes the general default of 2 and character 0 takes
    // the players' default of 3.
    EXPECT_EQ(hit.get_hit_box_half_depth_for_character(-1), Fix::from_int(2));
    EXPECT_EQ(hit.get_hit_box_half_depth_for_character(0), Fix::from_int(3));

    hit.set_IsImbloquable(true);
    EXPECT_TRUE(hit.IsImbloquable());
    // The setter works through staminaModifier and stores 200 there, so it overwrites a modifier
    // set earlier.
    EXPECT_EQ(hit.staminaModifier, Fix::from_int(200));
    EXPECT_TRUE(hit.CanBeParried());
    hit.ignoresInvincibleAndSuperArmor = true;
    // The stamina modifier of 200 left the hit open to a parry; it is this flag that rules one
    // out.
    EXPECT_FALSE(hit.CanBeParried());
}

TEST(WeaponFallbacks, EveryRowStartsWithItsTypeAndNamesElevenDistinctTypes)
{
    using enum WeaponTypeEnum;
    // Rows start with type 1, so the row of a type is its number minus one.
    EXPECT_EQ(WeaponData::fallbackListByType[static_cast<int32_t>(vial) - 1],
              (WeaponData::FallbackList{vial, knife, katana, bat, WeaponTypeEnum::pipe, taser, butcherKnife, halberd,
                                        tonfa, umbrella, trident}));
    EXPECT_EQ(WeaponData::fallbackListByType[static_cast<int32_t>(trident) - 1],
              (WeaponData::FallbackList{trident, katana, bat, WeaponTypeEnum::pipe, knife, taser, halberd,
                                        butcherKnife, vial, tonfa, umbrella}));
    for (int32_t row = 0; row < 11; ++row) {
        const WeaponData::FallbackList& list = WeaponData::fallbackListByType[row];
        EXPECT_EQ(static_cast<int32_t>(list[0]), row + 1);
        // Finding the types 1 to 11 exactly once in a row rules out both duplicates and gaps.
        for (int32_t type = 1; type <= 11; ++type)
            EXPECT_EQ(std::count(list.begin(), list.end(), static_cast<WeaponTypeEnum>(type)), 1);
    }
}

// The asset cache builds the tables itself when it reads a definition.
TEST(MoveTablesFromTheCache, AreBuiltWhenTheDefinitionIsRead)
{
    // This suite has no fixture, so the test installs the record model itself before boxing and
    // writing the definition.
    test_support::install_asset_record_model();
    auto fighter = std::make_shared<CharacterData>();
    auto jab = move("jab", MoveCommandEnum::none);
    jab->linkArray = Array<std::shared_ptr<Link>>{link_to("cross")};
    // on_root_asset_modified is not called on this definition, so the tables checked below must
    // come from loading it.
    fighter->moveArray = Moves{jab, move("cross", MoveCommandEnum::TapForward)};
    test_support::DataFolder folder;
    folder.write_bigfile({data_container::record_entry("Characters/hero", box(fighter)),
                          data_container::dependencies_entry({})});
    folder.write_empty_texture_containers();
    // The cache and the main-thread mark are process-wide state; a process of its own keeps them
    // apart from the other tests.
    run_in_fresh_process([&] {
        utils::set_as_main_thread();
        folder.pin();
        asset_cache::init();
        const auto loaded = asset_cache::get<CharacterData>("Characters/hero");
        // The expected order is the reverse of the authored one, since TapForward sorts before
        // none.
        EXPECT_EQ(names(loaded->_sortedMoveArray), (std::vector<std::string>{"cross", "jab"}));
        // Compares pointers: the link must lead to the very move object that the loaded definition
        // holds, not to an equal copy.
        EXPECT_EQ(loaded->moveArray[0]->linkArray[0]->get_Move(), loaded->get_move("cross"));
        asset_cache::shutdown();
    });
}

}  // namespace
