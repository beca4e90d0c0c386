/*
 * Builds run-time trees from layout records, then binds, updates and draws them. The asset form of
 * update_root decides whether the caller's tree still fits the record, makes one if needed and
 * hands over to the record form. Drawing works from the tree alone, so update_and_draw_root
 * updates first and skips drawing when that leaves no tree. A per-thread list of refused records
 * keeps a bad layout from being built and reported again on every tick.
 */
#include "gui/gui_tree.h"

#include "core/exceptions.h"
#include "core/utils_log.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gui/gui_component_factory.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_container_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_node_factory.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Deeper than any layout; the reader itself stops at 256 nested messages.
constexpr int32_t maxTreeDepth = 256;

std::shared_ptr<GuiNodeInstance> create(const GuiNodeData& data, int32_t depth)
{
    // The root counts as depth 1, so a node at depth 256 passes and one at 257 throws. Without
    // this limit a cycle among records would recurse until the stack ran out.
    if (depth > maxTreeDepth) throw FormatException("GUI nodes nested deeper than 256 levels.");
    std::shared_ptr<GuiNodeInstance> node;
    try {
        node = new_node_instance(data);
    } catch (const InvalidCastException& e) {
        // Turned into FormatException because that is the only type update_root catches; a cast
        // failure let through would reach the tree's owner instead of being reported as bad data.
        throw FormatException(e.what());
    }
    if (!data.componentArray.is_null()) {
        Array<std::shared_ptr<GuiComponentInstance>> components(data.componentArray.Length());
        for (int32_t i = 0; i < components.Length(); ++i) {
            const auto& component = data.componentArray[i];
            if (!component) throw FormatException("A GUI node holds a missing component.");
            try {
                components[i] = new_component_instance(*component);
            } catch (const InvalidCastException& e) {
                throw FormatException(e.what());
            }
        }
        node->componentArray = components;
    }
    const auto* container = dynamic_cast<const GuiContainerData*>(&data);
    if (container && !container->childArray.is_null() && container->childArray.Length() > 0) {
        Array<std::shared_ptr<GuiNodeInstance>> children(container->childArray.Length());
        for (int32_t i = 0; i < children.Length(); ++i) {
            const auto& child = container->childArray[i];
            if (!child) throw FormatException("A GUI container holds a missing child.");
            children[i] = create(*child, depth + 1);
        }
        // The cast is unchecked: the node factory has to give a GuiContainerInstance for every
        // record derived from GuiContainerData. An empty child array is treated like a null one
        // and assigns nothing.
        static_cast<GuiContainerInstance&>(*node).childArray = children;
    }
    return node;
}

// The records already reported as making no tree, so a layout is reported once.
thread_local std::vector<std::weak_ptr<GuiNodeData>> refusedLayouts;

bool already_refused(const std::shared_ptr<GuiNodeData>& data)
{
    // Dropping expired entries first keeps the list from growing as layouts are replaced. The weak
    // pointers do not keep a refused record alive.
    std::erase_if(refusedLayouts, [](const auto& refused) { return refused.expired(); });
    return std::any_of(refusedLayouts.begin(), refusedLayouts.end(),
                       [&](const auto& refused) { return refused.lock() == data; });
}

}  // namespace

std::shared_ptr<GuiNodeInstance> create_full_instance(const GuiNodeData& data)
{
    return create(data, 1);
}

void update_root(const std::shared_ptr<GuiNodeData>& data, std::shared_ptr<GuiNodeInstance>& instance)
{
    if (!instance) instance = create_full_instance(*data);
    // Transient state is cleared before the update, so whatever the update sets lasts until the
    // next call.
    instance->transient_init(data, nullptr);
    instance->update(data, nullptr);
}

void update_root(AssetRef_s<GuiNodeData>& asset, std::shared_ptr<GuiNodeInstance>& instance)
{
    // Held for the whole call, so the record outlives the building and the update of its tree.
    const std::shared_ptr<GuiNodeData> data = asset.get();
    if (!data) {
        instance = nullptr;
        return;
    }
    // A tree belongs to the record it was made from: a replaced asset makes a new one.
    if (instance && instance->_data && instance->_data != data) instance = nullptr;
    // A tree that has no record yet passes the test above and is kept.
    if (!instance) {
        // Leaves the instance none without another attempt. A reloaded layout is a different
        // record, so it gets its own attempt and, if that fails, its own report.
        if (already_refused(data)) return;
        try {
            instance = create_full_instance(*data);
        } catch (const FormatException& e) {
            refusedLayouts.push_back(data);
            utils::data_error(asset.ToString(), e.what());
            return;
        }
    }
    update_root(data, instance);
}

std::optional<GuiNodeInstance::DrawingContext_s> root_context(const GuiNodeInstance& instance)
{
    const float width = instance.LocalSize().x;
    // The width is the divisor below. The scale comes from the width alone: a root 1920 wide in a
    // rectangle 960 wide is drawn at 0.5, whatever its height.
    if (!std::isfinite(width) || width == 0.0f) return std::nullopt;
    const Rect_s rect = graphics::currentRenderRect;
    return GuiNodeInstance::DrawingContext_s({rect.x, rect.y}, rect.width / width);
}

void draw_root(GuiNodeInstance& instance, bool beginAndEnd)
{
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    gui_context::init(batch);
    const auto context = root_context(instance);
    if (!context) return;
    if (beginAndEnd)
        batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                    fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    // Read after Begin, so it matches the pass really in use, whether begun here or by the caller.
    // With beginAndEnd false the batch must therefore be begun before this call.
    gui_context::currentBlending = batch.BegunBlendState();
    instance.draw(*context);
    if (beginAndEnd) batch.End();
}

void update_and_draw_root(AssetRef_s<GuiNodeData>& asset, std::shared_ptr<GuiNodeInstance>& instance,
                          bool beginAndEnd)
{
    update_root(asset, instance);
    if (instance) draw_root(*instance, beginAndEnd);
}
