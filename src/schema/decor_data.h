#pragma once
// DecorData: the decor asset of a level: its tree of decor objects
// (schema/decor/decor_object.h) with the lighting, shadow, reflection,
// camera and sound settings. Data, read by the asset cache; the name index,
// flat per-kind lists and generation count that the decor builds after
// loading are never stored, copied or compared.
//
// on_root_asset_modified (the cache's notification, on the reading thread,
// at every load and reload) links the tree, indexes the names (an object
// without a name is not indexed; the later of two equal names wins), fills
// the flat lists (sprites stably sorted by z; a scroller's templates in
// none), numbers the zones, builds the zones' triangles and the conditions'
// value lists before the asset is handed out, and counts the build in
// _generation. Everything else: main thread.

#include "core/array.h"
#include "core/color.h"
#include "core/fix.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/record.h"
#include "persistence/member_marks.h"
#include "persistence/root_asset_events.h"
#include "schema/decor/decor_object.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "schema/graphics_config_data.h"

#include <memory>
#include <span>

class DecorData final : public IRootAssetEvents {
public:
    template <class T>
    using ObjectList = List<std::shared_ptr<T>>;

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

    Dictionary<String, std::shared_ptr<DecorObject>> _objectByName = Dictionary<String, std::shared_ptr<DecorObject>>::make();
    Array<std::shared_ptr<DecorObject::Group>> _groupArray;
    // Every zone of the tree, depth first in tree order, each zone's
    // `_globalIndex` being its index here (the level state's zone instances
    // use it); never stored.
    Array<std::shared_ptr<DecorObject::Zone>> _zoneArray = Array<std::shared_ptr<DecorObject::Zone>>(0);
    Array<std::shared_ptr<DecorObject::Light>> _lightArray;
    Array<std::shared_ptr<DecorObject::Sprite>> _spriteArray;
    Array<std::shared_ptr<DecorObject::SpriteAnimation>> _sprAnimsArray;
    Array<std::shared_ptr<DecorObject::Scroller>> _scrollerArray;
    Array<std::shared_ptr<DecorSpriteAnimation>> _animationArray;
    Array<std::shared_ptr<DecorObject::Emitter>> _emitterArray;
    Array<std::shared_ptr<DecorObject::Sound>> _soundArray;
    int32_t _generation = 0;

    // Builds the tree links (every object's parent), the name index and the
    // flat lists, _zoneArray included.
    void on_root_asset_modified(const String& path) override;
    // Every object of the tree: each top object, then its children, depth first.
    List<std::shared_ptr<DecorObject>> AllObjects() const;
    // Sorts objects into the per-kind lists by exact class (a scroller is
    // not a sprite here); any list may be none. The name index, when given,
    // is cleared first.
    static void add_to_list(const List<std::shared_ptr<DecorObject>>& objects, ObjectList<DecorObject::Group>* groups,
                            ObjectList<DecorObject::Zone>* zones, ObjectList<DecorObject::Light>* lights,
                            ObjectList<DecorObject::Sprite>* sprites, ObjectList<DecorObject::SpriteAnimation>* sprAnims,
                            ObjectList<DecorObject::Scroller>* scrollers, ObjectList<DecorSpriteAnimation>* animations,
                            ObjectList<DecorObject::Emitter>* emitters, ObjectList<DecorObject::Sound>* sounds,
                            const Dictionary<String, std::shared_ptr<DecorObject>>* nameIndex);
    std::shared_ptr<DecorObject> get_object_by_name(const String& name) const;
    // The session start of every sprite.
    void initialize();
    // The value of the first active ceiling zone containing the point; the
    // largest Fix without one.
    Fix get_ceiling_height(FixVec2 point, std::span<const ZoneInstance_s> zoneInstances) const;
    // The first zone of that kind, active, containing the point; none without.
    DecorObject::Zone* find_active_zone(FixVec2 point, DecorZoneEnum type, std::span<const ZoneInstance_s> zoneInstances) const;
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
// The decor's sound bank is loaded with the decor (the data folder lists it
// among the decor's dependencies).
KEX_MEMBER_MARKS(DecorData,
    KEX_MARK(audioBank, WwiseBank))
