#pragma once
// The two shaders of the sprite drawer in use that the view drives itself:
// the post shader (post-processing, pause blur, presentation with gamma) and
// the stage-fade shader. Both come from the meta-game configuration's
// sprite drawer; a drawer or shader that is missing gives none, and the view
// then skips what needs it.
//
// Parameters are set by their names in the shader files; a parameter the
// loaded shader does not declare is skipped. A technique index beyond the
// shader's techniques selects its last one.
//
// Main thread only.

#include "core/framework_math.h"
#include "framework/framework_effect.h"
#include "schema/graphics_config_data.h"

#include <memory>
#include <string_view>

namespace view_shaders {

// The graphics configuration when start-up has read it, none before. The
// shaders too are only taken from the asset cache, never loaded here: until
// start-up has read them, frames are presented without them.
std::shared_ptr<GraphicsConfigData> cached_graphics_config();

std::shared_ptr<fna::Effect> post();
std::shared_ptr<fna::Effect> stage_fade();

void set_parameter(fna::Effect& effect, std::string_view name, float value);
void set_parameter(fna::Effect& effect, std::string_view name, fna::Vector2 value);
void set_parameter(fna::Effect& effect, std::string_view name, fna::Vector3 value);
void select_technique(fna::Effect& effect, int32_t index);

// Parameter names of the two shaders.
inline constexpr std::string_view postBloom = "PostBlur";
inline constexpr std::string_view postBloomHigh = "BlurHighlight";
inline constexpr std::string_view postGamma = "Gamma";
inline constexpr std::string_view stageFadeAmount = "FadeAmount";
inline constexpr std::string_view stageFadeDirection = "FadeDirection";

}  // namespace view_shaders
