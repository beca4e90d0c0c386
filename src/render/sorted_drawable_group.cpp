#include "render/sorted_drawable_group.h"

#include <array>
#include <cstddef>
#include <typeinfo>

namespace {

// For a drawable of `type`, whether it clips and where its clipping side lies
// from its drawable side: within objects of one complete type the two sides
// always lie the same bytes apart, so one cast per type answers every later
// object of it.
struct TypeAnswer {
    const std::type_info* type;
    bool clips;
    std::ptrdiff_t offset;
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
    char* const bytes = reinterpret_cast<char*>(&drawable);
    for (size_t i = 0; i < known.count; ++i) {
        const TypeAnswer& answer = known.answers[i];
        if (answer.type == type) return answer.clips ? reinterpret_cast<IClipBelowZero*>(bytes + answer.offset) : nullptr;
    }
    IClipBelowZero* clip = dynamic_cast<IClipBelowZero*>(&drawable);
    if (known.count < known.answers.size())
        known.answers[known.count++] = {type, clip != nullptr, clip ? reinterpret_cast<char*>(clip) - bytes : 0};
    return clip;
}
