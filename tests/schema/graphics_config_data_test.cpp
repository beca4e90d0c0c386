/*
 * Pins the stored form of the graphics settings: the exact bytes of default post effects, the
 * defaults kept when fields are missing, the handling of the preset array and the refusal of
 * colour components too large for a byte. Most tests write or hand-build a message, read it
 * through the fixture's helper and compare it with a newly constructed record. The fixture
 * registers the record and message types before each test, as reading and writing depend on them.
 */
#include "schema/graphics_config_data.h"

#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/reflection.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

namespace {

class GraphicsConfig : public testing::Test {
protected:
    void SetUp() override
    {
        register_persistence_record_types();
        register_schema_record_types();
        register_persistence_proto_types();
        register_schema_proto_types();
    }

    static std::shared_ptr<GraphicsConfigData> read(const std::string& bytes)
    {
        return proto_read<std::shared_ptr<GraphicsConfigData>>(bytes, nullptr);
    }
};

TEST_F(GraphicsConfig, PostEffectsWithDefaultsWriteTheirFiveFields)
{
    // Fields 3 and 4 are 15-byte messages of three floats each, zeros and then ones (00 00 80 3F
    // is 1.0). Fields 5, 6 and 7 follow as 0, 1.0 and 0: zeros are written out too.
    EXPECT_EQ(proto_write(std::make_shared<PostFxSetting>()),
              proto_bytes({0x1A, 0x0F, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00, 0x00, 0x1D, 0x00, 0x00, 0x00, 0x00,
                           0x22, 0x0F, 0x0D, 0x00, 0x00, 0x80, 0x3F, 0x15, 0x00, 0x00, 0x80, 0x3F, 0x1D, 0x00, 0x00, 0x80, 0x3F,
                           0x28, 0x00, 0x35, 0x00, 0x00, 0x80, 0x3F, 0x38, 0x00}));
}

TEST_F(GraphicsConfig, AFreshRecordWritesNoPresetsAndReadsBackItsDefaults)
{
    const auto fresh = std::make_shared<GraphicsConfigData>();
    const std::string bytes = proto_write(fresh);
    EXPECT_EQ(bytes.find("\xA2\x03"), std::string::npos);  // field 52, length-delimited
    const auto back = read(bytes);
    EXPECT_TRUE(reflection::deep_equals(back, fresh));
    // The four empty slots come from the constructor, since the message carries no preset.
    ASSERT_EQ(back->gfxConfig.Length(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(back->gfxConfig[i], nullptr);
    ASSERT_EQ(back->eliteShieldColors.Length(), 5);
    EXPECT_EQ(back->eliteShieldColors[4], (Color_s{237, 32, 38, 255}));
    EXPECT_EQ(back->toxicReflection, (Color_s{102, 102, 255, 102}));
    EXPECT_EQ(back->shadowScaleFactor.y, 0.8f);
}

TEST_F(GraphicsConfig, AMessageOfOnlyTheBlurWidthKeepsEveryOtherDefault)
{
    const auto back = read(proto_bytes({0xA8, 0x03, 0xC8, 0x01}));  // field 53 = 200
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->menuBlurWidth, 200);
    ASSERT_NE(back->postFx, nullptr);
    // Putting back the initial width, 160, undoes the one difference the message made, so a single
    // deep comparison covers every other member.
    back->menuBlurWidth = 160;
    EXPECT_TRUE(reflection::deep_equals(back, std::make_shared<GraphicsConfigData>()));
}

TEST_F(GraphicsConfig, PresetsReplaceTheArrayAndMissingOnesAreSkipped)
{
    const auto data = std::make_shared<GraphicsConfigData>();
    data->gfxConfig[1] = std::make_shared<Configuration::GfxConfig>();
    data->gfxConfig[1]->shadowQuality = Configuration::EffectQualityEnum::off;
    data->gfxConfig[3] = std::make_shared<Configuration::GfxConfig>();
    const auto back = read(proto_write(data));
    // Null presets have no stored trace, so positions are not kept: slots 1 and 3 come back as 0
    // and 1 in an array of two, not four. The setting `off` identifies the first one.
    ASSERT_EQ(back->gfxConfig.Length(), 2);
    EXPECT_EQ(back->gfxConfig[0]->shadowQuality, Configuration::EffectQualityEnum::off);
    EXPECT_EQ(back->gfxConfig[1]->shadowQuality, Configuration::EffectQualityEnum::high);
}

// Header FA 02 is 378, or 47 << 3 | 2, and 80 02 is 256. The component is neither clamped to 255
// nor wrapped to 0, and the caller gets no partly filled record.
TEST_F(GraphicsConfig, AColourComponentAbove255FailsTheWholeRead)
{
    // eliteShieldColors (47) holding a colour whose red is 256.
    EXPECT_THROW(read(proto_bytes({0xFA, 0x02, 0x03, 0x08, 0x80, 0x02})), OverflowException);
}

}  // namespace
