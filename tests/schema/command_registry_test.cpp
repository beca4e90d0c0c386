// The command family as the record registry and the protobuf type model know
// it, checked both ways against the kind table: every kind's number, full
// name, field numbers and labels; the one kind of command instances; and the
// family's roots (with the camera, level and decor records built alongside)
// as keys of the type model.
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "schema/camera_target.h"
#include "schema/commands/command_kinds.h"
#include "schema/decor/decor_condition.h"
#include "schema/level_object_ref.h"
#include "schema/level_runtime_records.h"
#include "schema/session_enums.h"
#include "support/asset_test_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// One expected kind. The rows hold literals and take nothing from the registry, so a renumbered
// field or a renamed kind shows as a difference instead of changing both sides at once.
struct KindRow {
    // Compared with subclassTag. On the wire it is the field number that holds the kind's part, so
    // two kinds cannot share one: kind 44 is written under the key 44 << 3 | 2 = 354.
    int32_t number;
    const char* fullName;
    // Must be in ascending order, because declared_fields sorts what it finds and the two vectors
    // are compared element by element. Gaps are legal: count_ennemies starts at 2 and has no 7,
    // and spawn_reinforcements goes from 4 to 15.
    std::vector<int32_t> fields;
    // Holds just the labelled fields, as field number and text. A field left out here is expected
    // to have an empty label, so a new label in the schema needs an entry here as well.
    std::vector<std::pair<int32_t, const char*>> labels;
};

// Number, name, field numbers and editor labels of every kind.
const std::vector<KindRow> kindTable = {
    {1, "FunctionData+chr_modify_speed", {1, 2, 3, 4, 5, 6}, {}},
    {2, "FunctionData+select_character", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {{1, "character"}, {6, "spawners"}, {7, "all spawners' characters"}}},
    {3, "FunctionData+multiple", {1}, {}},
    {4, "FunctionData+spawn_character", {1, 2, 3, 4, 5}, {{1, "spawner"}, {2, "choice mode"}}},
    {5, "FunctionData+chr_throw_grabbed_character", {1, 2, 3, 4}, {{2, "jumpSpeed (grab 0)"}, {3, "jumpSpeed (grab 1)"}}},
    {6, "FunctionData+chr_turn", {1, 2, 3}, {}},
    {7, "FunctionData+chr_turn_grabbed_character", {1}, {}},
    {8, "FunctionData+all_characters_spawned_and_killed", {1}, {{1, "spawners"}}},
    {10, "FunctionData+set_music", {1}, {{1, "music state"}}},
    {11, "FunctionData+transition", {}, {}},
    {12, "FunctionData+and", {1}, {{1, "functions"}}},
    {13, "FunctionData+or", {1}, {{1, "functions"}}},
    {14, "FunctionData+check_camera_trigger", {1, 2}, {{1, "triggers"}, {2, "OR multiple triggers"}}},
    {15, "FunctionData+check_custom_trigger", {1, 2}, {{1, "triggers"}, {2, "OR multiple triggers"}}},
    {16, "FunctionData+check_character_trigger", {1, 2}, {{1, "triggers"}, {2, "OR multiple triggers"}}},
    {17, "FunctionData+not", {1}, {{1, "function"}}},
    {18, "FunctionData+timeline_is_active", {1}, {{1, "timelines"}}},
    {19, "FunctionData+timeline_set_active", {1, 2, 3}, {{1, "timelines"}}},
    {20, "FunctionData+timeline_set_time", {1, 2}, {{1, "timelines"}}},
    {21, "FunctionData+set_camera", {1, 2}, {}},
    {22, "FunctionData+set_session_mode", {1, 2}, {}},
    {23, "FunctionData+count_ennemies", {2, 3, 4, 5, 6, 8, 9, 10}, {{2, "lesser or equal to"}, {3, "count dead ennemies"}, {4, "valid characters"}, {5, "only from this timeline"}, {6, "greater or equal"}, {8, "only from spawners"}, {9, "only enemies"}, {10, "apply multiplier"}}},
    {24, "FunctionData+chr_throw_weapon", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {{4, "track depth"}, {5, "track x speed ajust"}}},
    {25, "FunctionData+timeline_is_finished", {1}, {{1, "timelines"}}},
    {26, "FunctionData+play_feedback", {1, 3, 4}, {{1, "feedback"}}},
    {27, "FunctionData+chr_freeze_everything_else", {1, 2, 3, 4}, {}},
    {28, "FunctionData+chr_spawn_projectile", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {{5, "YZ relative to camera"}}},
    {29, "FunctionData+chr_set_invincible_timer", {1, 2}, {}},
    {30, "FunctionData+chr_players_auto_goto", {1, 2, 3, 4}, {}},
    {31, "FunctionData+chr_force_move", {1, 2, 3, 4, 5, 6, 7}, {{1, "spawner"}}},
    {32, "FunctionData+play_anim_on_decor_object", {1, 2, 3}, {}},
    {33, "FunctionData+next_scene", {}, {}},
    {34, "FunctionData+spawn_particle", {1, 2, 3, 4}, {}},
    {36, "FunctionData+police_attack_transition_out_start", {}, {}},
    {37, "FunctionData+pop_level", {}, {}},
    {38, "FunctionData+launch_cutscene", {1}, {{1, "cutscene"}}},
    {39, "FunctionData+end_challenge", {}, {}},
    {40, "FunctionData+deactivate_freeze_effect", {}, {}},
    {41, "FunctionData+spawn_timeline", {1}, {}},
    {42, "FunctionData+finish_spawned_timeline", {}, {}},
    {43, "FunctionData+check_destroyables_destroyed", {1}, {}},
    {44, "FunctionData+spawn_reinforcements", {1, 2, 3, 4, 15, 16, 17, 18, 19}, {{1, "character"}, {2, "weapon"}, {3, "starting ai"}}},
    {45, "FunctionData+set_decor_state_step", {1, 2}, {}},
    {46, "FunctionData+displacement_toward_target", {1, 2, 3}, {}},
    {47, "FunctionData+spawn_hazard", {1}, {{1, "spawner"}}},
    {48, "FunctionData+check_enemy_life", {1, 2, 3, 4}, {{1, "lesser to factor"}, {2, "character filter"}}},
    {49, "FunctionData+kill_all_enemies", {1, 2, 3}, {}},
    {50, "FunctionData+set_simulation_speed_factor", {1}, {}},
    {51, "FunctionData+chr_force_falling", {}, {}},
    {52, "FunctionData+chr_force_gravity_coef", {1}, {}},
    {53, "FunctionData+set_camera_offset", {1, 2, 3, 4}, {{1, "override"}}},
    {54, "FunctionData+set_boss_mode", {}, {}},
    {55, "FunctionData+chr_change_floor_height", {1}, {}},
    {56, "FunctionData+chr_set_phase", {1}, {}},
    {57, "FunctionData+spawn_level", {1, 2}, {{1, "level"}, {2, "return spawn point"}}},
    {58, "FunctionData+hazard_play_hit", {1, 2, 3}, {{1, "hazard spawner"}, {2, "animation name"}, {3, "animation cycle"}}},
    {59, "FunctionData+set_camera_scrolling_direction", {1, 2, 3}, {{1, "max height"}, {3, "min height"}}},
    {60, "FunctionData+chr_set_stance", {1}, {}},
    {61, "FunctionData+chr_spawn_weapon", {1}, {{1, "weapon"}}},
    {62, "FunctionData+spawn_damage", {1, 2}, {}},
    {63, "FunctionData+spawn_robot", {1, 2, 3}, {}},
    {64, "FunctionData+post_audio_event", {1}, {{1, "audio event"}}},
    {65, "FunctionData+chr_set_parry", {1, 2}, {}},
    {66, "FunctionData+set_decor_zone_active", {1, 2}, {}},
    {67, "FunctionData+chr_spawn_npc", {1, 2, 3, 4}, {}},
    {68, "FunctionData+chr_spawn_damage_area", {1, 2, 3}, {}},
    {69, "FunctionData+chr_control_weapons", {1, 2}, {}},
    {70, "FunctionData+chr_jump_to_target", {1, 2}, {}},
    {71, "FunctionData+set_display_train_warning", {1, 2}, {}},
    {72, "FunctionData+set_gravity", {1, 2}, {}},
    {73, "FunctionData+spawn_pickup", {1, 2, 3}, {{1, "spawners"}}},
    {74, "FunctionData+spawn_destroyable", {1, 2, 3, 4, 5, 6, 7}, {{1, "spawners"}}},
    {75, "FunctionData+count_pickups", {1, 2, 4, 5, 6, 7, 8}, {{4, "valid pickups"}, {7, "check pickup in arena"}}},
    {76, "FunctionData+chr_check_phase", {2, 3}, {}},
    {77, "FunctionData+chr_players_teleport", {1, 2}, {}},
    {78, "FunctionData+chr_set_friction_coef", {1}, {}},
    {79, "FunctionData+chr_set_stamina_regen", {1}, {}},
    {80, "FunctionData+chr_goto", {1}, {}},
    {81, "FunctionData+on_hole_spawned", {1}, {}},
    {82, "FunctionData+set_boss_end_1", {1}, {}},
    {83, "FunctionData+set_boss_end_2", {2, 3}, {}},
    {84, "FunctionData+set_boss_end_3", {}, {}},
    {85, "FunctionData+chr_jump_to_safe_place", {1, 2, 3, 4, 5}, {}},
    {86, "FunctionData+set_constant_force", {1}, {}},
    {87, "FunctionData+wait_for_timeline_time", {1, 2, 3}, {{1, "timelines"}}},
    {88, "FunctionData+stop_feedback", {}, {}},
    {89, "FunctionData+chr_reset_dynamic_displacement", {}, {}},
    {90, "FunctionData+chr_set_character_on_ground", {1, 2}, {}},
    {91, "FunctionData+set_achievement", {1}, {}},
    {92, "FunctionData+set_character_trigger_active", {1, 2}, {}},
    {93, "FunctionData+chr_enable_air_grab", {1}, {}},
    {94, "FunctionData+reset_destroyables", {}, {}},
    {95, "FunctionData+display_go", {1, 2, 3, 4, 5}, {}},
    {96, "FunctionData+set_robot_parts_feedback", {1}, {}},
    {97, "FunctionData+chr_check_stance", {1}, {}},
    {98, "FunctionData+set_robot_active", {1}, {}},
    {99, "FunctionData+force_onboarding_tutorial_mode", {1, 2}, {}},
    {100, "FunctionData+set_emergency_teleport", {1}, {}},
    {101, "FunctionData+chr_heal", {1}, {}},
    {102, "FunctionData+wait_objective", {1, 2, 3, 4, 5, 6, 10, 11}, {}},
    {103, "FunctionData+spawn_training_character", {1, 2}, {}},
    {104, "FunctionData+set_training_options", {1, 2, 3, 5}, {}},
    {105, "FunctionData+set_training_cleared", {}, {}},
    {106, "FunctionData+chr_check_life", {1}, {{1, "lesser to factor"}}},
    {107, "FunctionData+chr_check_alt_move", {1}, {}},
    {108, "FunctionData+chr_hit", {1}, {}},
    {109, "FunctionData+remove_weapons", {}, {}},
    {110, "FunctionData+set_decor_tag", {1, 2}, {}},
    {111, "FunctionData+check_decor_condition", {1}, {}},
    {113, "FunctionData+check_game_mode", {1, 2}, {}},
    {114, "FunctionData+has_double_as_player", {1}, {}},
    {115, "FunctionData+chr_set_auto_destruct_timer", {1}, {}},
    {116, "FunctionData+despawn_destroyable", {1}, {}},
};

class CommandRegistry : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the model is installed ahead of each body
    // and a test can also be run alone.
    void SetUp() override { test_support::install_asset_record_model(); }
};

// Collects the field numbers a type declares itself, sorted so that the order of declaration does
// not matter. Duplicates stay in: a number used twice would give {1, 1, 2} and fail against {1,
// 2}. A type without members gives an empty vector, which is what the rows with {} expect.
std::vector<int32_t> declared_fields(const Type* type)
{
    std::vector<int32_t> fields;
    // Inherited members must stay out. FunctionInstance has a field 1 and so do its two kinds;
    // taking both would put 1 in a kind's list twice.
    for (const MemberInfo& member : type->ownMembers) fields.push_back(member.attribute.tag);
    std::sort(fields.begin(), fields.end());
    return fields;
}

// Goes from the table to the registry. A kind registered without a row goes unnoticed here;
// EveryRegisteredKindIsInTheTable finds it.
TEST_F(CommandRegistry, EveryKindOfTheTableIsRegisteredWithItsNumberAndFields)
{
    const int32_t rootKey = StandaloneTypeModel::GetKeyImpl(type_of<FunctionData>());
    // Checked first because the loop compares other keys with this one. If the root had no key, a
    // kind without one could return the same negative value and pass.
    ASSERT_GE(rootKey, 0);
    int32_t memberless = 0;
    for (const KindRow& row : kindTable) {
        SCOPED_TRACE(row.fullName);
        const Type* type = reflection::get_type_by_full_name(row.fullName);
        // Ends the whole test at the first unknown name, since the checks after it read through
        // the pointer. The trace above names the row.
        ASSERT_NE(type, nullptr);
        // The kinds sit directly under the root. Members of a class in between would not be among
        // ownMembers, so the field comparison would miss them.
        EXPECT_EQ(type->baseType, type_of<FunctionData>());
        EXPECT_EQ(type->subclassTag, row.number);
        // A kind has no key of its own. It resolves to that of FunctionData, and its subclassTag
        // tells it from its siblings.
        EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type), rootKey);
        EXPECT_EQ(declared_fields(type), row.fields);
        for (const MemberInfo& member : type->ownMembers) {
            SCOPED_TRACE(member.name.str());
            // Finds the expected label by field number. In chr_throw_weapon, field 5 finds its
            // text, while field 1 runs to the end of the list and so expects an empty label.
            const auto label = std::find_if(row.labels.begin(), row.labels.end(),
                                            [&](const auto& l) { return l.first == member.attribute.tag; });
            EXPECT_EQ(member.attribute.displayName.view_or_empty(), label == row.labels.end() ? "" : label->second);
            EXPECT_TRUE(member.attribute.yaml);
        }
        if (row.fields.empty()) ++memberless;
    }
    // Guards the table itself, as the loop would pass just as well with rows missing. The numbers
    // run from 1 to 116 without 9, 35 and 112, and 116 - 3 = 113.
    EXPECT_EQ(kindTable.size(), 113u);
    // Kinds such as transition and next_scene have no fields, so the number alone carries the
    // command. The count catches a kind that loses its members while its row is emptied to match.
    EXPECT_EQ(memberless, 15);
}

// Goes the other way, from the registry to the table, so a kind added to the schema without a row
// fails here.
TEST_F(CommandRegistry, EveryRegisteredKindIsInTheTable)
{
    std::set<std::string> tableNames;
    std::set<int32_t> tableNumbers;
    for (const KindRow& row : kindTable) {
        tableNames.insert(row.fullName);
        tableNumbers.insert(row.number);
    }
    const auto kinds = reflection::get_instantiable_derived_class_array(type_of<FunctionData>());
    // Equal counts and the containment check below together make the two sets of names the same.
    // This is an expectation and not an assertion, so on a wrong count the loop still runs and
    // names the kinds that have no row.
    EXPECT_EQ(kinds.Length(), 113);
    for (const auto& kind : kinds) EXPECT_TRUE(tableNames.contains(kind.type->fullName.str())) << kind.type->fullName;
    // 9, 35 and 112 are the holes in the numbering and 117 is the number after the last kind. The
    // check reads the table, which the first test ties to the registered numbers. Adding a kind as
    // 117 means changing this list and the counts of 113, here and in the round trip test.
    for (int32_t unused : {9, 35, 112, 117}) EXPECT_FALSE(tableNumbers.contains(unused)) << unused;
}

TEST_F(CommandRegistry, CommandInstancesAreTheObjectiveProgressAndTheWalksWait)
{
    const Type* root = type_of<FunctionInstance>();
    // An abstract class cannot be instantiated, so the root itself adds nothing to the count of
    // two below.
    EXPECT_TRUE(root->isAbstract);
    const auto kinds = reflection::get_instantiable_derived_class_array(root);
    ASSERT_EQ(kinds.Length(), 2);
    struct Expected {
        const char* name;
        // The number of the command that the class is nested in: 102 for wait_objective and 30 for
        // chr_players_auto_goto, as in kindTable. The two families have separate roots, so the
        // numbers do not clash.
        int32_t tag;
        std::vector<int32_t> fields;
    };
    const Expected expected[] = {{"FunctionData+wait_objective+Instance", 102, {1, 2, 3, 4, 5, 6, 7, 8}},
                                 {"FunctionData+chr_players_auto_goto+Instance", 30, {1}}};
    for (const Expected& kind : expected) {
        SCOPED_TRACE(kind.name);
        // Searches the derived classes instead of looking the name up in the whole registry, so a
        // match also proves that the class descends from the root. With no match the pointer stays
        // null and the assertion ends the test.
        const Type* type = nullptr;
        for (const auto& derived : kinds)
            if (derived.type->fullName.str() == kind.name) type = derived.type;
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->subclassTag, kind.tag);
        // Kinds share the key of their root here too. That this root has a key at all is checked
        // in TheRootsBuiltHereAreKeysOfTheTypeModel.
        EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type), StandaloneTypeModel::GetKeyImpl(root));
        EXPECT_EQ(declared_fields(type), kind.fields);
    }
    // The braces build a vector with the single element 1; parentheses would give one element of
    // value 0.
    EXPECT_EQ(declared_fields(root), std::vector<int32_t>{1});
}

// Looks at types the model must know directly and not as a kind of some base: the two command
// roots, enums, level object references and plain records.
TEST_F(CommandRegistry, TheRootsBuiltHereAreKeysOfTheTypeModel)
{
    // The text is the registered name, which can differ from the C++ one: CameraTarget is
    // registered as Camera+Target. Each instantiation of LevelObjectRef_s is a type of its own and
    // needs its own row.
    const std::vector<std::pair<const Type*, const char*>> roots = {
        {type_of<FunctionData>(), "FunctionData"},
        {type_of<FunctionInstance>(), "FunctionInstance"},
        {type_of<CameraScrollingDirectionEnum>(), "Camera+ScrollingDirectionEnum"},
        {type_of<FunctionData::chr_force_move::TargetTypeEnum>(), "FunctionData+chr_force_move+TargetTypeEnum"},
        {type_of<FunctionData::chr_jump_to_safe_place::DirectionEnum>(), "FunctionData+chr_jump_to_safe_place+DirectionEnum"},
        {type_of<FunctionData::chr_set_invincible_timer::TypeEnum>(), "FunctionData+chr_set_invincible_timer+TypeEnum"},
        {type_of<FunctionData::chr_throw_weapon::DropType>(), "FunctionData+chr_throw_weapon+DropType"},
        {type_of<FunctionData::play_feedback::PlayPositionEnum>(), "FunctionData+play_feedback+PlayPositionEnum"},
        {type_of<FunctionData::set_display_train_warning::WarningEnum>(), "FunctionData+set_display_train_warning+WarningEnum"},
        {type_of<FunctionData::spawn_character::ChoiceModeEnum>(), "FunctionData+spawn_character+ChoiceModeEnum"},
        {type_of<FunctionData::wait_objective::CommandEnum>(), "FunctionData+wait_objective+CommandEnum"},
        {type_of<GameSessionModeEnum>(), "GameSessionModeEnum"},
        {type_of<OnboardingTutorialModeEnum>(), "OnboardingTutorialModeEnum"},
        {type_of<LevelObjectRef_s<LevelObject::CameraTrigger>>(), "LevelObjectRef_s<LevelObject+CameraTrigger>"},
        {type_of<LevelObjectRef_s<LevelObject::CharacterSpawner>>(), "LevelObjectRef_s<LevelObject+CharacterSpawner>"},
        {type_of<LevelObjectRef_s<LevelObject::CharacterTrigger>>(), "LevelObjectRef_s<LevelObject+CharacterTrigger>"},
        {type_of<LevelObjectRef_s<LevelObject::CustomTrigger>>(), "LevelObjectRef_s<LevelObject+CustomTrigger>"},
        {type_of<LevelObjectRef_s<LevelObject::HazardSpawner>>(), "LevelObjectRef_s<LevelObject+HazardSpawner>"},
        {type_of<LevelObjectRef_s<LevelObject::PhysicalObjectSpawner>>(), "LevelObjectRef_s<LevelObject+PhysicalObjectSpawner>"},
        {type_of<LevelObjectRef_s<LevelObject::PickupSpawner>>(), "LevelObjectRef_s<LevelObject+PickupSpawner>"},
        {type_of<LevelObjectRef_s<LevelObject::PlayerStartGrid>>(), "LevelObjectRef_s<LevelObject+PlayerStartGrid>"},
        {type_of<LevelObjectRef_s<LevelObject::Timeline>>(), "LevelObjectRef_s<LevelObject+Timeline>"},
        {type_of<AiPositionInstance_s>(), "AiPositionInstance_s"},
        {type_of<CharacterSpawnerInstance_s>(), "CharacterSpawnerInstance_s"},
        {type_of<TimelineInstance_s>(), "TimelineInstance_s"},
        {type_of<TriggerInstance_s>(), "TriggerInstance_s"},
        {type_of<ZoneInstance_s>(), "ZoneInstance_s"},
        {type_of<CameraTarget>(), "Camera+Target"},
        {type_of<FunctionData::wait_objective::Objective>(), "FunctionData+wait_objective+Objective"},
        {type_of<DecorCondition>(), "DecorCondition"},
    };
    // Keeps the list from shrinking unnoticed, since the loop can only check what is in it.
    EXPECT_EQ(roots.size(), 30u);
    for (const auto& [type, fullName] : roots) {
        SCOPED_TRACE(fullName);
        EXPECT_EQ(type->fullName.str(), fullName);
        // Zero marks a type that is not a numbered kind; the numbers in kindTable start at 1.
        EXPECT_EQ(type->subclassTag, 0);
        EXPECT_GE(StandaloneTypeModel::GetKeyImpl(type), 0);
    }
}

// Reaches one label through member lookup and the attribute query, where the table test reads it
// from ownMembers. Both routes must give field 5 and the same text.
TEST_F(CommandRegistry, TheLabelOfTrackXIsItsEditorLabel)
{
    const reflection::Member_s trackX =
        reflection::get_member_by_name(type_of<FunctionData::chr_throw_weapon>(), String("trackX"));
    // Dereferenced without a check, so the attribute must exist. The checks below read a local
    // copy of it.
    const TagAttribute attribute = *reflection::get_custom_attribute<TagAttribute>(trackX.memberInfo, false);
    EXPECT_EQ(attribute.tag, 5);
    // Compared letter for letter with the text that kind 24 has in the table, so a change to the
    // label has to be made in both places.
    EXPECT_EQ(attribute.displayName.str(), "track x speed ajust");
    EXPECT_TRUE(attribute.yaml);
}

}  // namespace
