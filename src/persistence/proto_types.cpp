#include "persistence/proto_types.h"

#include "core/contact_point.h"
#include "core/easings.h"
#include "core/fix.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_modifier.h"
#include "core/random_generator.h"
#include "core/zone.h"
#include "persistence/proto_registration.h"

void register_all_proto_types()
{
    // Core value records.
    // FixEllipse_s is reflected but never persisted: it has no pair.
    register_proto_types<Fix, FixVec2, FixVec3, FixBoundingBox2d_s, FixBoundingBox3d_s, Zone_s, ContactPoint_s,
                         ValueModificationEnum, FixModifier_s, RandomGenerator, CurveKeyTypeEnum>();
}
