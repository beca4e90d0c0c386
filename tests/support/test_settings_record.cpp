/*
 * Lists every type the settings record is built from, nested classes before TestSettings.
 */
#include "support/test_settings_record.h"
#include "persistence/type_definition.h"

KEX_DEFINE_TYPES(PadButtonEnum, QualityEnum, SettingsPoint_s, TestSettings::PadConfig, TestSettings::KeyboardConfig, TestSettings::GfxConfig, TestSettings::TrainingConfig, TestSettings)
