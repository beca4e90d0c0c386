#pragma once
// DecorData: the decor asset of a level: its tree of decor objects
// (schema/decor/decor_object.h) with the lighting, shadow, reflection,
// camera and sound settings. Data, read by the asset cache; the name index,
// flat per-kind lists and generation count that the decor builds after
// loading are never stored, copied or compared.

#include "core/array.h"
#include "core/color.h"
#include "core/fix.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/record.h"
#include "persistence/root_asset_events.h"
#include "schema/decor/decor_object.h"
#include "schema/graphics_config_data.h"

#include <memory>

class DecorData : public IRootAssetEvents {
public:
    // Builds _zoneArray: every zone of the tree, depth first in tree order,
    // each zone's `_globalIndex` being its index there (the level state's
    // zone instances use it); sets every object's parent.
    void on_root_asset_modified(const String& path) override;

    Array<std::shared_ptr<DecorObject>> objectArray = Array<std::shared_ptr<DecorObject>>(0);  // the top objects
    bool pixelArt = false;
    float scale = 1.0f;
    Vec3 lightAngle{0.25f, 0.86f, 0.45f};
    Color_s shadowColor{127, 127, 127, 255};
    std::shared_ptr<PostFxSetting> postFx = std::make_shared<PostFxSetting>();
    Array<Vec2> reflectionPlane = Array<Vec2>{Vec2()};
    Fix cameraDefaultSizeY{0x000ACCCC};  // 10.8 cut to 16 fraction bits
    String audioBank;                    // a sound bank
    bool hitGroundAfterFallInHoleFeedbackActive = true;
    String hitGroundAfterFallInHoleSound = "hit_ground_after_fall_in_hole";  // a sound-engine event

    Array<std::shared_ptr<DecorObject::Zone>> _zoneArray = Array<std::shared_ptr<DecorObject::Zone>>(0);  // never stored
};
KEX_CLASS(DecorData,
    KEX_FIELD(8, objectArray),
    KEX_FIELD(2, pixelArt),
    KEX_FIELD(3, scale),
    KEX_FIELD(6, lightAngle),
    KEX_FIELD(7, shadowColor),
    KEX_FIELD(9, postFx),
    KEX_FIELD(10, reflectionPlane),
    KEX_FIELD(11, cameraDefaultSizeY),
    KEX_FIELD(12, audioBank),
    KEX_FIELD(14, hitGroundAfterFallInHoleFeedbackActive),
    KEX_FIELD(13, hitGroundAfterFallInHoleSound),
    KEX_PROTO_ROOT)
