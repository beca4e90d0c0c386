// libFuzzer target of the generated record readers. For any bytes, reading
// them as each root of the test family (AllKinds holds every member kind and
// members of the three-level Shape family; Tool has a level that takes
// members from a class that is no level), as each root of the data assets
// of fighters, tuning, level-object definitions and behaviour trees, and as
// the program's command, command instance, camera, level, level object,
// decor, run-time decor, survival configuration and survival campaign
// records, and each root of the GUI records, ends either with a record or
// with one of the documented exceptions; a record read is written and read
// again until its bytes settle, which must take one round.
// Any crash, sanitizer report, other exception or mismatch is a finding.

#include "../support/proto_test_records.h"
#include "fuzz_support.h"
#include "core/exceptions.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "schema/activable_data.h"
#include "schema/ball_data.h"
#include "schema/bt_node_data.h"
#include "schema/camera.h"
#include "schema/character_data.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/decor/decor_instance.h"
#include "schema/decor_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/function_data.h"
#include "schema/function_instance.h"
#include "schema/gameplay_config_data.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/gui/gui_text_data.h"
#include "schema/hazard_data.h"
#include "schema/level_data.h"
#include "schema/meta_font.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"

#include <cstdlib>
#include <span>
#include <string>

namespace {

std::string write(const Object& value)
{
    std::string bytes;
    StandaloneTypeModel::serialize(bytes, value);
    return bytes;
}

Object read(std::span<const uint8_t> bytes, const Type* type)
{
    const Object record = StandaloneTypeModel::deserialize(bytes, Object(), type);
    fuzz::forget_rotation_drift(record);
    return record;
}

std::span<const uint8_t> span_of(const std::string& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

void read_as(std::span<const uint8_t> input, const Type* type)
{
    Object record;
    try {
        record = read(input, type);
    } catch (const FormatException&) {
        return;
    } catch (const OverflowException&) {
        return;
    } catch (const EndOfStreamException&) {
        return;
    } catch (const ArgumentException&) {  // a repeated or missing dictionary key
        return;
    } catch (const InvalidCastException&) {  // a member's class not the declared one (a kind-typed command)
        return;
    }
    // An empty collection has no wire form, so the first rewrite may bring back
    // a constructor's collection; from then on the bytes must stay the same.
    const std::string once = write(read(span_of(write(record)), type));
    const std::string twice = write(read(span_of(once), type));
    if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        register_all_record_types();
        register_all_proto_types();
        register_proto_test_family();
        return true;
    }();
    (void)registered;
    const std::span<const uint8_t> input(data, size);
    read_as(input, type_of<AllKinds>());
    read_as(input, type_of<Shape>());
    read_as(input, type_of<Tool>());
    for (const Type* root : {type_of<CharacterData>(), type_of<GameplayConfigData>(), type_of<PickupData>(),
                             type_of<ProjectileData>(), type_of<DamageAreaData>(), type_of<DamageWallData>(),
                             type_of<HazardData>(), type_of<DestroyableObjectData>(), type_of<BallData>(),
                             type_of<ActivableData>(), type_of<BtNodeData>(), type_of<GuiNodeData>(),
                             type_of<GuiComponentData>(), type_of<GuiTextData::Insertable>(),
                             type_of<GuiCutsceneData::Keyframe>(), type_of<GuiCutsceneData::CutsceneTrack>(),
                             type_of<MetaFont>()})
        read_as(input, root);
    read_as(input, type_of<FunctionData>());
    read_as(input, type_of<FunctionInstance>());
    read_as(input, type_of<Camera>());
    read_as(input, type_of<LevelData>());
    read_as(input, type_of<LevelObject>());
    read_as(input, type_of<DecorData>());
    read_as(input, type_of<DecorInstance>());
    read_as(input, type_of<SurvivalConfigData>());
    read_as(input, type_of<SurvivalCampaign>());
    return 0;
}
