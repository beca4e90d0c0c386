#include "gui/gui_child_list.h"

#include "core/array_resizing.h"
#include "core/exceptions.h"
#include "core/utils_log.h"
#include "gui/gui_tree.h"
#include "gui/gui_tree_shape.h"
#include "persistence/asset_cache.h"
#include "persistence/type_of.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gui_child_list {

namespace {

// The templates whose children are being updated right now, outermost first.
thread_local std::vector<const GuiNodeData*> refreshing;
// The templates already reported, so each is reported once.
thread_local std::vector<std::weak_ptr<GuiNodeData>> reported;

void report_once(const std::shared_ptr<GuiNodeData>& layout, const std::string& context, const std::string& message)
{
    std::erase_if(reported, [](const auto& entry) { return entry.expired(); });
    for (const auto& entry : reported)
        if (entry.lock() == layout) return;
    reported.push_back(layout);
    utils::data_error(context, message);
}

// The paths already reported as missing.
thread_local std::vector<std::string> missing;

void report_missing_once(const std::string& path)
{
    if (std::find(missing.begin(), missing.end(), path) != missing.end()) return;
    missing.push_back(path);
    utils::data_error(path, "The GUI layout of a list is not in the data; the list makes no children.");
}

std::string name_of(const GuiNodeData& layout)
{
    return std::string(layout.name.view_or_empty());
}

class Refreshing {
public:
    explicit Refreshing(const GuiNodeData* layout) { refreshing.push_back(layout); }
    ~Refreshing() { refreshing.pop_back(); }
    Refreshing(const Refreshing&) = delete;
    Refreshing& operator=(const Refreshing&) = delete;
};

}  // namespace

std::shared_ptr<GuiNodeData> resolve(AssetRef_s<GuiNodeData>& reference, GuiNodeInstance* owner)
{
    if (reference.IsNull()) return nullptr;
    // The cache refuses to load what was not loaded ahead: a layout the data
    // does not hold makes no children instead of failing the whole tree.
    if (!asset_cache::contains_asset(reference.Path(), type_of<GuiNodeData>())) {
        report_missing_once(reference.ToString());
        return nullptr;
    }
    std::shared_ptr<GuiNodeData> layout = reference.get();
    if (!layout) return nullptr;
    const bool ownTree = owner && owner->find_root()->_data == layout;
    const bool nested = std::find(refreshing.begin(), refreshing.end(), layout.get()) != refreshing.end();
    if (ownTree || nested) {
        report_once(layout, reference.ToString(), "A GUI layout includes itself; it is not inserted again.");
        // The layout holds this reference: keeping the layout cached in it
        // would make a cycle that outlives every tree and the cache.
        reference.release();
        return nullptr;
    }
    return layout;
}

void resize(Children& children, int32_t n)
{
    if (count(children) != std::max(n, 0)) gui_tree_shape::changed();
    array::resize(children, std::max(n, 0));
}

void refresh(std::shared_ptr<GuiNodeInstance>& child, const std::shared_ptr<GuiNodeData>& layout)
{
    if (!layout) return;
    if (!child) {
        try {
            child = create_full_instance(*layout);
        } catch (const FormatException& e) {
            report_once(layout, name_of(*layout), e.what());
            return;
        }
    }
    const Refreshing guard(layout.get());
    child->transient_init(layout, nullptr);
    child->update(layout, nullptr);
}

GuiNodeInstance* at(const Children& children, int32_t i)
{
    return i >= 0 && i < count(children) ? children[i].get() : nullptr;
}

int32_t count(const Children& children)
{
    return children.is_null() ? 0 : children.Length();
}

Vec2 size_of(const GuiNodeInstance* child)
{
    return child ? child->LocalSize() : Vec2();
}

void draw(GuiNodeInstance* child, const GuiNodeInstance::DrawingContext_s& context)
{
    if (child) child->draw(context);
}

}  // namespace gui_child_list
