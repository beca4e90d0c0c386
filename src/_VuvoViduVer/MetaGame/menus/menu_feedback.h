#pragma once
// The menu sounds: one of the global assets' feedbacks (`menuChange`,
// `menuSelect`, `menuBack`, `startFromTitleScreen`) played globally with the
// factor 1.0. Nothing plays before the root configuration is loaded, nor a
// feedback that the data does not hold.
//
// Main thread only.

#include "persistence/asset_ref.h"
#include "schema/global_assets_data.h"

namespace program {

void play_menu_feedback(AssetRef_s<FeedbackData> GlobalAssetsData::* feedback);

}  // namespace program
