#include "render/sorted_drawable_group.h"

#include <typeinfo>
#include <vector>

namespace {

struct TypeAnswer {
    const std::type_info* type = nullptr;
    bool clips = false;
};

}  // namespace

IClipBelowZero* clip_below_zero(ISortedDrawable& drawable)
{
    // Few drawable types exist; a type met twice may be held twice (one type
    // can have two type_info objects across libraries), with the same answer.
    thread_local std::vector<TypeAnswer> answers;
    const std::type_info* type = &typeid(drawable);
    for (const TypeAnswer& answer : answers)
        if (answer.type == type) return answer.clips ? dynamic_cast<IClipBelowZero*>(&drawable) : nullptr;
    IClipBelowZero* clip = dynamic_cast<IClipBelowZero*>(&drawable);
    answers.push_back({type, clip != nullptr});
    return clip;
}
