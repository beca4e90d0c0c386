// Deep copy and equality of records through per-type plans: what the typed
// walks of persistence/type_of.h call for a record's members.
#include "core/exceptions.h"
#include "persistence/type.h"
#include "persistence/type_of.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <vector>

namespace type_build {

namespace {

// A value of `type` at `data`, seen through an Object that does not own it.
Object view_of(const Type* type, const void* data)
{
    return Object(type, std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<void*>(data)));
}

// Keyed lists are held by reference like class records but hold entries, not
// declared members: they take the generic walk.
bool is_record(const Type* type)
{
    return type->kind == TypeKind::Class || type->kind == TypeKind::Struct;
}

// A stretch of a record's bytes, from its most-derived object.
struct ByteRun {
    size_t offset;
    size_t size;
};

// One step of a plan: a place in the record, from its most-derived object,
// and what its section of the plan does there. A field is at its location, a
// property at its level's part; a word covers eight bytes of which `mask`
// marks those its section copies or compares (the others are padding or other
// members).
struct PlanStep {
    size_t offset;
    union {
        void (*copy)(void* dest, void* source);  // CopyProperties, CopyCalls
        bool (*equal)(void* a, void* b);          // EqualProperties, EqualCalls
        size_t size;                              // CopyPairs, CopyRuns
        uint64_t mask;                            // CopyWords, CompareWords
    };
};

// The sections of a plan, in the order they lie: the copy reads the first
// seven, the comparison the last six. Runs of bytes are copied by their
// size, with no test of it: those of fewer than eight bytes as their words
// (merged into the destination's), those of eight to sixteen as two words
// that may overlap, longer ones (and any of a record shorter than a word)
// by a library copy.
enum Section : uint8_t {
    CopyProperties,
    CopyWords,
    CopyPairs,
    CopyRuns,
    CopyCalls,
    Handles,  // fields whose targets a walk asks for ahead
    Texts,
    EqualProperties,
    CompareWords,
    Floats,
    Doubles,
    EqualCalls,
    SectionCount
};

// The deep copy and equality of one record type, decided once: properties
// through their accessors in reflection's order, then the fields: those
// taken as bytes copied by runs of neighbours and compared by words of eight
// bytes, floating-point numbers compared by value, texts shared in place, the
// rest through their operations, the targets of handles asked for first.
// Fields are independent of each other, so their order does not change a copy
// or a comparison.
//
// One block holds the plan and its steps, aligned on a cache line: a walk
// that meets a record reads one or two lines of its plan, not one per section.
class CopyPlan {
public:
    using Sections = std::array<std::vector<PlanStep>, SectionCount>;

    static CopyPlan* make(std::shared_ptr<void> (*makeInstance)(), size_t extent, const Sections& sections)
    {
        size_t count = 0;
        for (const auto& steps : sections) count += steps.size();
        if (count > UINT16_MAX) throw InvalidOperationException("A record has too many members to copy");
        void* block = ::operator new(sizeof(CopyPlan) + count * sizeof(PlanStep), Alignment);
        auto* plan = ::new (block) CopyPlan();
        plan->makeInstance = makeInstance;
        plan->extent = static_cast<uint32_t>(extent);
        PlanStep* to = plan->first_step();
        for (size_t s = 0; s < SectionCount; ++s) {
            to = std::copy(sections[s].begin(), sections[s].end(), to);
            plan->_bounds[s + 1] = static_cast<uint16_t>(to - plan->first_step());
        }
        return plan;
    }
    static void destroy(CopyPlan* plan) { ::operator delete(plan, Alignment); }

    std::span<const PlanStep> operator[](Section s) const
    {
        const PlanStep* steps = first_step();
        return {steps + _bounds[s], steps + _bounds[s + 1]};
    }

    std::shared_ptr<void> (*makeInstance)() = nullptr;  // class records: a new instance
    uint32_t extent = 0;  // the record's bytes that hold its fields, from its start

private:
    static constexpr std::align_val_t Alignment{64};

    PlanStep* first_step() { return reinterpret_cast<PlanStep*>(this + 1); }
    const PlanStep* first_step() const { return reinterpret_cast<const PlanStep*>(this + 1); }

    std::array<uint16_t, SectionCount + 1> _bounds{};  // where each section begins among the steps, then the end
};
static_assert(sizeof(CopyPlan) % alignof(PlanStep) == 0, "the steps follow the plan");

void extend(std::vector<ByteRun>& runs, size_t offset, size_t size)
{
    if (!runs.empty() && runs.back().offset + runs.back().size == offset) runs.back().size += size;
    else runs.push_back({offset, size});
}

// The words that cover the bytes of `runs`, all inside the first `extent`
// bytes of the record (at least eight): each starts at the first byte not yet
// covered, the last one moved back to end at `extent`.
std::vector<PlanStep> words_over(const std::vector<ByteRun>& runs, size_t extent)
{
    std::vector<unsigned char> taken(extent, 0);
    for (const ByteRun& run : runs) std::fill_n(taken.begin() + static_cast<std::ptrdiff_t>(run.offset), run.size, 0xFF);
    std::vector<PlanStep> words;
    for (size_t at = 0; at < extent; ++at) {
        if (!taken[at]) continue;
        const size_t start = std::min(at, extent - 8);
        uint64_t mask = 0;
        std::memcpy(&mask, &taken[start], 8);
        std::fill_n(taken.begin() + static_cast<std::ptrdiff_t>(start), 8, 0);
        words.push_back({start, {.mask = mask}});
        at = start + 7;
    }
    return words;
}

// `instance` is a most-derived object of `type`, whose levels' parts lie at
// fixed distances from it.
CopyPlan* make_plan(const Type* type, const void* instance)
{
    struct FieldAt {
        size_t offset;
        const MemberInfo* member;
    };
    CopyPlan::Sections plan;
    std::vector<FieldAt> fields;
    char* const object = static_cast<char*>(const_cast<void*>(instance));
    char* part = object;
    size_t extent = 0;
    for (const Type* t = type; t; t = t->baseType) {
        const size_t distance = static_cast<size_t>(part - object);
        for (const MemberInfo& member : t->ownMembers) {
            if (member.isProperty) {
                plan[CopyProperties].push_back({distance, {.copy = member.copyAt}});
                plan[EqualProperties].push_back({distance, {.equal = member.equalAt}});
            } else {
                fields.push_back({distance + member.offset, &member});
                extent = std::max(extent, distance + member.offset + member.size);
            }
        }
        if (t->baseType) part = static_cast<char*>(t->ops.to_base(part));
    }
    std::stable_sort(fields.begin(), fields.end(), [](const FieldAt& a, const FieldAt& b) { return a.offset < b.offset; });
    std::vector<ByteRun> copyRuns, compareRuns;
    for (const FieldAt& field : fields) {
        const MemberInfo& member = *field.member;
        const PlanStep call{field.offset, {.equal = member.equalAt}};
        switch (member.form) {
        case FieldForm::CopyAndCompareBytes:
            extend(copyRuns, field.offset, member.size);
            // Words lie inside the record: one of fewer than eight bytes
            // compares through the fields' operations.
            if (extent >= 8) compareRuns.push_back({field.offset, member.size});
            else plan[EqualCalls].push_back(call);
            break;
        case FieldForm::CopyBytes:
            extend(copyRuns, field.offset, member.size);
            if (member.declaredType() == scalar_type<float>()) plan[Floats].push_back({field.offset, {}});
            else if (member.declaredType() == scalar_type<double>()) plan[Doubles].push_back({field.offset, {}});
            else plan[EqualCalls].push_back(call);
            break;
        case FieldForm::Text:
            plan[Texts].push_back({field.offset, {}});
            break;
        case FieldForm::Handle:
            plan[Handles].push_back({field.offset, {}});
            [[fallthrough]];
        case FieldForm::Other:
            plan[CopyCalls].push_back({field.offset, {.copy = member.copyAt}});
            plan[EqualCalls].push_back(call);
            break;
        }
    }
    std::vector<ByteRun> shortRuns;
    for (const ByteRun& run : copyRuns) {
        if (extent >= 8 && run.size < 8) shortRuns.push_back(run);
        else if (run.size >= 8 && run.size <= 16) plan[CopyPairs].push_back({run.offset, {.size = run.size}});
        else plan[CopyRuns].push_back({run.offset, {.size = run.size}});
    }
    if (extent >= 8) {
        plan[CopyWords] = words_over(shortRuns, extent);
        plan[CompareWords] = words_over(compareRuns, extent);
    }
    return CopyPlan::make(type->kind == TypeKind::Class ? type->ops.make_instance : nullptr, extent, plan);
}

// The plan of a type met for the first time, kept in its descriptor.
[[gnu::noinline, gnu::cold]] const CopyPlan& first_plan(const Type* type, const void* instance)
{
    auto& slot = type->copyPlan.value;
    CopyPlan* plan = make_plan(type, instance);
    const void* expected = nullptr;
    if (!slot.compare_exchange_strong(expected, plan, std::memory_order_acq_rel)) {
        CopyPlan::destroy(plan);  // another thread made the same plan first
        return *static_cast<const CopyPlan*>(expected);
    }
    return *plan;
}

// The plan of a record type, once made; only records have one.
inline const CopyPlan* made_plan(const Type* type)
{
    return static_cast<const CopyPlan*>(type->copyPlan.value.load(std::memory_order_acquire));
}

inline const CopyPlan& plan_of(const Type* type, const void* instance)
{
    if (const CopyPlan* made = made_plan(type)) [[likely]]
        return *made;
    return first_plan(type, instance);
}

uint64_t word_at(const char* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void set_word_at(char* at, uint64_t word)
{
    std::memcpy(at, &word, sizeof word);
}

template <class F>
bool same_number(const char* x, const char* y)
{
    F a, b;
    std::memcpy(&a, x, sizeof a);
    std::memcpy(&b, y, sizeof b);
    return typed_equals(a, b);
}

// A walk is mostly waiting for memory: before it takes a record's steps in
// turn, it asks for the record's further lines and for the targets of its
// handles, so that their loads overlap.
void prefetch_ahead(const CopyPlan& plan, const char* record)
{
    const char* const end = record + plan.extent;
    for (const char* line = record + 64; line < end; line += 64) __builtin_prefetch(line);
    for (const PlanStep& handle : plan[Handles])
        __builtin_prefetch(*reinterpret_cast<void* const*>(record + handle.offset));
}

void copy_planned(const CopyPlan& plan, void* dest, const void* source)
{
    char* const to = static_cast<char*>(dest);
    char* const from = static_cast<char*>(const_cast<void*>(source));
    prefetch_ahead(plan, from);
    for (const PlanStep& property : plan[CopyProperties]) property.copy(to + property.offset, from + property.offset);
    // The destination is a new record that nothing else reaches yet: its
    // bytes outside a word's mask are written back as they were.
    for (const PlanStep& word : plan[CopyWords]) {
        char* const at = to + word.offset;
        set_word_at(at, (word_at(at) & ~word.mask) | (word_at(from + word.offset) & word.mask));
    }
    for (const PlanStep& pair : plan[CopyPairs]) {
        set_word_at(to + pair.offset, word_at(from + pair.offset));
        const size_t last = pair.offset + pair.size - 8;
        set_word_at(to + last, word_at(from + last));
    }
    for (const PlanStep& run : plan[CopyRuns]) std::memcpy(to + run.offset, from + run.offset, run.size);
    for (const PlanStep& text : plan[Texts])
        *reinterpret_cast<String*>(to + text.offset) = *reinterpret_cast<const String*>(from + text.offset);
    for (const PlanStep& field : plan[CopyCalls]) field.copy(to + field.offset, from + field.offset);
}

bool equal_planned(const CopyPlan& plan, const void* a, const void* b)
{
    char* const x = static_cast<char*>(const_cast<void*>(a));
    char* const y = static_cast<char*>(const_cast<void*>(b));
    prefetch_ahead(plan, x);
    prefetch_ahead(plan, y);
    for (const PlanStep& property : plan[EqualProperties])
        if (!property.equal(x + property.offset, y + property.offset)) return false;
    for (const PlanStep& word : plan[CompareWords])
        if ((word_at(x + word.offset) ^ word_at(y + word.offset)) & word.mask) return false;
    for (const PlanStep& number : plan[Floats])
        if (!same_number<float>(x + number.offset, y + number.offset)) return false;
    for (const PlanStep& number : plan[Doubles])
        if (!same_number<double>(x + number.offset, y + number.offset)) return false;
    for (const PlanStep& text : plan[Texts])
        if (!(*reinterpret_cast<const String*>(x + text.offset) == *reinterpret_cast<const String*>(y + text.offset)))
            return false;
    for (const PlanStep& field : plan[EqualCalls])
        if (!field.equal(x + field.offset, y + field.offset)) return false;
    return true;
}

[[noreturn, gnu::cold]] void fail_no_constructor(const Type* type)
{
    throw InvalidOperationException("No parameterless constructor defined for type " + type->fullName.str());
}

}  // namespace

void copy_record_members(const Type* type, void* dest, const void* source)
{
    copy_planned(plan_of(type, source), dest, source);
}

bool equal_record_members(const Type* type, const void* a, const void* b)
{
    if (const CopyPlan* plan = made_plan(type)) [[likely]]
        return equal_planned(*plan, a, b);
    if (!is_record(type)) return reflection::deep_equals(view_of(type, a), view_of(type, b), false);
    return equal_planned(first_plan(type, a), a, b);
}

// A value record has no base: its own members are all its members.
void copy_declared_members(const Type* type, void* dest, const void* source)
{
    copy_record_members(type, dest, source);
}

bool equal_declared_members(const Type* type, const void* a, const void* b)
{
    return equal_record_members(type, a, b);
}

std::shared_ptr<void> clone_instance(const Type* type, const void* source)
{
    const CopyPlan& plan = plan_of(type, source);
    if (!plan.makeInstance) fail_no_constructor(type);
    std::shared_ptr<void> copy = plan.makeInstance();
    copy_planned(plan, copy.get(), source);
    return copy;
}

Object clone_record(const Type* type, const void* source)
{
    if (type->kind == TypeKind::Class) return Object(type, clone_instance(type, source));
    if (!is_record(type)) return reflection::get_deep_clone(view_of(type, source));
    if (!type->ops.create) fail_no_constructor(type);
    Object copy = type->ops.create();
    copy_record_members(type, copy.data(), source);
    return copy;
}

}  // namespace type_build
