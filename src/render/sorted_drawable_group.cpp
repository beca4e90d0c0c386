#include "render/sorted_drawable_group.h"

#include <array>
#include <typeinfo>

namespace {

struct TypeAnswer {
    const std::type_info* type;
    bool clips;
};

// Few drawable types exist; a type may be held twice (one type can have two
// type_info objects across libraries), with the same answer. Beyond the
// table's room a type is cast each time. Trivial, so a thread's table costs
// no set-up on each use.
struct TypeAnswers {
    std::array<TypeAnswer, 32> answers;
    size_t count;
};

thread_local TypeAnswers known;

}  // namespace

IClipBelowZero* clip_below_zero(ISortedDrawable& drawable)
{
    const std::type_info* type = &typeid(drawable);
    for (size_t i = 0; i < known.count; ++i)
        if (known.answers[i].type == type) return known.answers[i].clips ? dynamic_cast<IClipBelowZero*>(&drawable) : nullptr;
    IClipBelowZero* clip = dynamic_cast<IClipBelowZero*>(&drawable);
    if (known.count < known.answers.size()) known.answers[known.count++] = {type, clip != nullptr};
    return clip;
}
