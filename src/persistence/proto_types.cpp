/*
 * Adds the core value types to the protobuf type model in two groups, simulation types first and
 * presentation types second, then calls the asset code to add its own kinds.
 */
#include "persistence/proto_types.h"

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/contact_point.h"
#include "core/easings.h"
#include "core/ellipse.h"
#include "core/fix.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_modifier.h"
#include "core/int_vec.h"
#include "core/random_generator.h"
#include "core/rect.h"
#include "core/utils_checks.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/vec4.h"
#include "core/zone.h"
#include "persistence/asset_registration.h"
#include "persistence/proto_registration.h"

// The two lists match those of register_persistence_record_types except for FixEllipse_s, so a new
// persisted value type belongs in both functions.
void register_persistence_proto_types()
{
    // Core value records.
    // FixEllipse_s is reflected but never persisted: it has no pair.
    register_proto_types<Fix, FixVec2, FixVec3, FixBoundingBox2d_s, FixBoundingBox3d_s, Zone_s, ContactPoint_s,
                         ValueModificationEnum, FixModifier_s, RandomGenerator, CurveKeyTypeEnum>();
    // Presentation value records.
    register_proto_types<Vec2, Vec3, Vec4, IntVec2, IntVec3, Rect_s, IntRect_s, BoundingBox2d_s, Ellipse_s, Color_s,
                         utils::ComparisonEnum, utils::BoolOverrideEnum>();
    register_asset_proto_types();
}
