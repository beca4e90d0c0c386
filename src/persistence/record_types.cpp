/*
 * Defines the core value types for reflection and enters them in the type registry, with the asset
 * kinds last. Order matters: the registry keeps types in the order they arrive, name look-ups stop
 * at the first match, and an abstract type is instantiated as its first registered concrete class.
 */
#include "persistence/record_types.h"

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/contact_point.h"
#include "core/easings.h"
#include "core/ellipse.h"
#include "core/fix.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_ellipse.h"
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
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

// These two lists name the same types, in the same order, as the two register_types calls below; a
// type added to one belongs in the other.
KEX_DEFINE_TYPES(Fix, FixVec2, FixVec3, FixBoundingBox2d_s, FixBoundingBox3d_s, FixEllipse_s, Zone_s, ContactPoint_s,
                 ValueModificationEnum, FixModifier_s, RandomGenerator, CurveKeyTypeEnum)
KEX_DEFINE_TYPES(Vec2, Vec3, Vec4, IntVec2, IntVec3, Rect_s, IntRect_s, BoundingBox2d_s, Ellipse_s, Color_s,
                 utils::ComparisonEnum, utils::BoolOverrideEnum)

void register_persistence_record_types()
{
    // Core value records.
    reflection::register_types<Fix, FixVec2, FixVec3, FixBoundingBox2d_s, FixBoundingBox3d_s, FixEllipse_s, Zone_s,
                               ContactPoint_s, ValueModificationEnum, FixModifier_s, RandomGenerator, CurveKeyTypeEnum>();
    // Presentation value records.
    reflection::register_types<Vec2, Vec3, Vec4, IntVec2, IntVec3, Rect_s, IntRect_s, BoundingBox2d_s, Ellipse_s, Color_s,
                               utils::ComparisonEnum, utils::BoolOverrideEnum>();
    // Asset identity, references, the asset cache's kinds and records.
    register_asset_record_types();
}
