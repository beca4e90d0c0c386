/*
 * Defines the settings family's types once and hands the same set to reflection and to the
 * protobuf type model. The fifteen types are written out three times, with nothing to check one
 * list against another. A type nested in Configuration is not picked up through its parent, so
 * each one is named explicitly.
 */
#include "schema/settings_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/action_enum.h"
#include "schema/button_display_enum.h"
#include "schema/configuration.h"

// Defining the types does not register them; that happens when the two functions below run at
// start-up.
KEX_DEFINE_TYPES(Configuration, Configuration::GamePadConfig, Configuration::KeyboardConfig, Configuration::GfxConfig,
                 Configuration::TrainingConfig, Configuration::GraphicsQualityEnum, Configuration::ScreenShakeEnum,
                 Configuration::PostFxEnum, Configuration::HudDetailsEnum, Configuration::EffectQualityEnum,
                 Configuration::OverlayDetailsEnum, Configuration::SmallFoodEnum, Configuration::BigFoodEnum, ActionEnum, ButtonDisplayEnum)

void register_settings_record_types()
{
    // The types are template arguments, so the set is fixed at compile time.
    reflection::register_types<Configuration, Configuration::GamePadConfig, Configuration::KeyboardConfig,
                               Configuration::GfxConfig, Configuration::TrainingConfig, Configuration::GraphicsQualityEnum,
                               Configuration::ScreenShakeEnum, Configuration::PostFxEnum, Configuration::HudDetailsEnum,
                               Configuration::EffectQualityEnum, Configuration::OverlayDetailsEnum,
                               Configuration::SmallFoodEnum, Configuration::BigFoodEnum, ActionEnum, ButtonDisplayEnum>();
}

void register_settings_proto_types()
{
    // A type added above but forgotten here would be registered with reflection alone.
    register_proto_types<Configuration, Configuration::GamePadConfig, Configuration::KeyboardConfig,
                         Configuration::GfxConfig, Configuration::TrainingConfig, Configuration::GraphicsQualityEnum,
                         Configuration::ScreenShakeEnum, Configuration::PostFxEnum, Configuration::HudDetailsEnum,
                         Configuration::EffectQualityEnum, Configuration::OverlayDetailsEnum, Configuration::SmallFoodEnum,
                         Configuration::BigFoodEnum, ActionEnum, ButtonDisplayEnum>();
}
