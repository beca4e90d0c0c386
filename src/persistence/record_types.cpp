#include "persistence/record_types.h"

#include "core/contact_point.h"
#include "core/easings.h"
#include "core/fix.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_ellipse.h"
#include "core/fix_modifier.h"
#include "core/random_generator.h"
#include "core/zone.h"
#include "persistence/asset_registration.h"
#include "persistence/reflection.h"

void register_all_record_types()
{
    // Core value records.
    reflection::register_types<Fix, FixVec2, FixVec3, FixBoundingBox2d_s, FixBoundingBox3d_s, FixEllipse_s, Zone_s,
                               ContactPoint_s, ValueModificationEnum, FixModifier_s, RandomGenerator, CurveKeyTypeEnum>();
    // Asset identity, references, the asset cache's kinds and records.
    register_asset_record_types();
}
