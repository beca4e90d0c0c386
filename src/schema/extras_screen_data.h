#pragma once
// ExtrasScreenData: the content of the extras, one data asset that the
// meta-game configuration names (`extrasScreen`) and the extras load in the
// background when they open: the artwork collections of the gallery, the
// character biographies, and the tuning of the credits (scroll speeds, the
// sections' layout styles, the start and end phases of the credits'
// cut-scene).
//
// Construction gives the defaults a record read from data keeps for absent
// fields: a scroll speed of 1080/7 units a second with factors -2 and 2, one
// centred style, zero phases, no collections and no biographies.
//
// CreditsScreen+SectionStyleEnum is declared here, in a class that holds only
// it, so the record's readers know it; the credits screen of the program
// builds on it. A value outside 0 to 4 is refused when written and when read.
//
// Biographies' animated sprites are no loading dependency of the record:
// the biography viewer asks for them when it shows them.
//
// Immutable once read. Main thread only.

#include "core/array.h"
#include "core/record.h"
#include "core/string.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "persistence/member_marks.h"
#include "schema/game_condition.h"

#include <cstdint>
#include <memory>

class AnimatedSpriteData;
class SpriteData;

class CreditsScreen {
public:
    enum class SectionStyleEnum : int32_t { centered = 0, singleLine = 1, twoColumns = 2, wide = 3, count = 4 };
};
KEX_ENUM(CreditsScreen::SectionStyleEnum, centered, singleLine, twoColumns, wide, count)

class ExtrasScreenData {
public:
    class ArtworkCollection {
    public:
        String name;
        std::shared_ptr<GameCondition> unlockCondition;
        Array<AssetRef_s<SpriteData>> itemArray;

        // The text key of the collection (menu entry and viewer title).
        const String& Name() const { return name; }
        void set_Name(const String& value) { name = value; }
    };

    class BioInfo {
    public:
        Array<AssetRef_s<AnimatedSpriteData>> spriteRef;
        AssetRef_s<SpriteData> backgroundPortraitRef;
        AssetRef_s<SpriteData> selectedRef;
        AssetRef_s<SpriteData> unselectedRef;
        String fullname;
        String occupation;
        String fightingStyle;
        String hobby;
        String moves;
        String decription;
        int32_t power = 0;
        int32_t technique = 0;
        int32_t speed = 0;
        int32_t jump = 0;
        int32_t stamina = 0;

        // Not persisted: the biography text's key under another name.
        const String& Name() const { return decription; }
        void set_Name(const String& value) { decription = value; }
    };

    class CreditsStyle {
    public:
        CreditsScreen::SectionStyleEnum style = CreditsScreen::SectionStyleEnum::centered;
        float spaceBeforeSection = 2.0f;
        float spaceBeforeTitle = 0.5f;
        Array<int32_t> affectedSections;
        String name;
        Array<int32_t> twoColumnSwapAt;
        float twoColumnOverlapFactor = 0.5f;

        const String& Name() const { return name; }
        void set_Name(const String& value) { name = value; }
    };

    Array<std::shared_ptr<ArtworkCollection>> artworkCollectionArray;
    Array<std::shared_ptr<BioInfo>> bioArray;
    float credits_scroll_speed = 154.28572f;
    float credits_scroll_speed_min = -2.0f;
    float credits_scroll_speed_max = 2.0f;
    Array<std::shared_ptr<CreditsStyle>> styleArray{std::make_shared<CreditsStyle>()};
    Vec2 startEndFrameCount;
    Vec2 startEndDuration;
};

KEX_CLASS(ExtrasScreenData::ArtworkCollection,
    KEX_PROPERTY(1, Name),
    KEX_FIELD(2, unlockCondition),
    KEX_FIELD(3, itemArray))

KEX_CLASS(ExtrasScreenData::BioInfo,
    KEX_FIELD(1, spriteRef),
    KEX_FIELD(2, backgroundPortraitRef),
    KEX_FIELD(3, selectedRef),
    KEX_FIELD(4, unselectedRef),
    KEX_FIELD(5, fullname),
    KEX_FIELD(6, occupation),
    KEX_FIELD(7, fightingStyle),
    KEX_FIELD(8, hobby),
    KEX_FIELD(9, moves),
    KEX_FIELD(10, decription),
    KEX_FIELD(11, power),
    KEX_FIELD(12, technique),
    KEX_FIELD(13, speed),
    KEX_FIELD(14, jump),
    KEX_FIELD(15, stamina))
KEX_MEMBER_MARKS(ExtrasScreenData::BioInfo,
    KEX_MARK(spriteRef, NoAssetLoadingDependency))

KEX_CLASS(ExtrasScreenData::CreditsStyle,
    KEX_FIELD(1, style),
    KEX_FIELD(2, spaceBeforeSection),
    KEX_FIELD(3, spaceBeforeTitle),
    KEX_FIELD(4, affectedSections),
    KEX_PROPERTY(5, Name),
    KEX_FIELD(6, twoColumnSwapAt),
    KEX_FIELD(7, twoColumnOverlapFactor))

KEX_CLASS(ExtrasScreenData,
    KEX_PROTO_ROOT,
    KEX_FIELD(1, artworkCollectionArray),
    KEX_FIELD(2, bioArray),
    KEX_FIELD(3, credits_scroll_speed),
    KEX_FIELD(4, credits_scroll_speed_min),
    KEX_FIELD(5, credits_scroll_speed_max),
    KEX_FIELD(6, styleArray),
    KEX_FIELD(7, startEndFrameCount),
    KEX_FIELD(8, startEndDuration))
