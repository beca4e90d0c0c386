#include "gameplay/state_hash.h"

#include "gameplay/game_state.h"
#include "persistence/reflection.h"
#include "persistence/type_of.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// XXH3 fed through a small buffer, so that each member costs a copy, not a call.
class Hasher {
public:
    Hasher() { XXH3_64bits_reset(&_state); }

    void bytes(const void* data, size_t size)
    {
        if (_used + size > sizeof(_buffer)) flush();
        if (size > sizeof(_buffer)) {
            XXH3_64bits_update(&_state, data, size);
            return;
        }
        std::memcpy(_buffer + _used, data, size);
        _used += size;
    }
    template <class T>
    void value(T v)
    {
        bytes(&v, sizeof v);
    }
    void text(const String& s)
    {
        if (s.is_null()) {
            value<uint8_t>(0);
            return;
        }
        value<uint8_t>(1);
        value<uint32_t>(static_cast<uint32_t>(s.str().size()));
        bytes(s.str().data(), s.str().size());
    }
    uint64_t digest()
    {
        flush();
        return XXH3_64bits_digest(&_state);
    }

private:
    void flush()
    {
        if (_used) XXH3_64bits_update(&_state, _buffer, _used);
        _used = 0;
    }

    XXH3_state_t _state;
    unsigned char _buffer[256];
    size_t _used = 0;
};

void hash_object(const Object& object, Hasher& h);
void hash_members(const Type* type, const Object& owner, void* part, Hasher& h);

void hash_scalar(const Type* type, const void* at, Hasher& h)
{
    static const Type* const single = scalar_type<float>();
    static const Type* const dbl = scalar_type<double>();
    static const Type* const boolean = scalar_type<bool>();
    if (type == single) {
        float f = *static_cast<const float*>(at);
        if (f == 0.0f) f = 0.0f;
        h.value<uint32_t>(std::isnan(f) ? 0x7FC00000u : std::bit_cast<uint32_t>(f));
    } else if (type == dbl) {
        double d = *static_cast<const double*>(at);
        if (d == 0.0) d = 0.0;
        h.value<uint64_t>(std::isnan(d) ? 0x7FF8000000000000ull : std::bit_cast<uint64_t>(d));
    } else if (type == boolean) {
        h.value<uint8_t>(*static_cast<const bool*>(at) ? 1 : 0);
    } else {
        // The integers: widened by their own signedness, so the size need not be known here.
        int64_t v = 0;
        if (type == scalar_type<int32_t>()) v = *static_cast<const int32_t*>(at);
        else if (type == scalar_type<uint32_t>()) v = *static_cast<const uint32_t*>(at);
        else if (type == scalar_type<uint8_t>()) v = *static_cast<const uint8_t*>(at);
        else if (type == scalar_type<int64_t>()) v = *static_cast<const int64_t*>(at);
        else if (type == scalar_type<uint64_t>()) v = static_cast<int64_t>(*static_cast<const uint64_t*>(at));
        else if (type == scalar_type<int16_t>()) v = *static_cast<const int16_t*>(at);
        else if (type == scalar_type<uint16_t>()) v = *static_cast<const uint16_t*>(at);
        else if (type == scalar_type<int8_t>()) v = *static_cast<const int8_t*>(at);
        else if (type == scalar_type<char16_t>()) v = *static_cast<const char16_t*>(at);
        h.value<int64_t>(v);
    }
}

// A value of `type` stored at `at` (a field, or a boxed value): scalars,
// texts, enumerations and value records are read in place.
bool hash_in_place(const Type* type, void* at, Hasher& h)
{
    switch (type->kind) {
    case TypeKind::Scalar:
        hash_scalar(type, at, h);
        return true;
    case TypeKind::String:
        h.text(*static_cast<const String*>(at));
        return true;
    case TypeKind::Enum:
        h.value<int64_t>(type->ops.to_integer(at));
        return true;
    case TypeKind::Struct:
        if (type->ops.asset_path) h.text(type->ops.asset_path(at));
        else hash_members(type, Object(), at, h);
        return true;
    default:
        return false;
    }
}

void hash_members(const Type* type, const Object& owner, void* part, Hasher& h)
{
    for (const reflection::Member_s& member : reflection::get_member_array(type, false)) {
        const MemberInfo& info = *member.memberInfo;
        void* ownerPart = owner.is_null() ? part : owner.as(info.declaringType());
        if (!info.isProperty && hash_in_place(info.declaredType(), info.location(ownerPart), h)) continue;
        hash_object(info.get_value(ownerPart), h);
    }
}

void hash_object(const Object& object, Hasher& h)
{
    if (object.is_null()) {
        h.value<uint8_t>(0);
        return;
    }
    h.value<uint8_t>(1);
    const Type* type = object.type();
    if (hash_in_place(type, object.data(), h)) return;
    switch (type->kind) {
    case TypeKind::Class:
        h.text(type->fullName);
        hash_members(type, object, nullptr, h);
        return;
    case TypeKind::Array:
    case TypeKind::List: {
        const int32_t count = type->ops.count(object.data());
        h.value<int32_t>(count);
        for (int32_t i = 0; i < count; ++i) hash_object(type->ops.get_at(object.data(), i), h);
        return;
    }
    case TypeKind::Dictionary: {
        // Entries count whatever their order: the sum of their own digests.
        std::vector<std::pair<Object, Object>> entries;
        type->ops.entries(object.data(), entries);
        uint64_t sum = 0;
        for (const auto& [key, value] : entries) {
            Hasher entry;
            hash_object(key, entry);
            hash_object(value, entry);
            sum += entry.digest();
        }
        h.value<int32_t>(static_cast<int32_t>(entries.size()));
        h.value<uint64_t>(sum);
        return;
    }
    default:
        return;
    }
}

}  // namespace

uint64_t record_hash(const Object& record)
{
    Hasher h;
    hash_object(record, h);
    return h.digest();
}

uint64_t state_hash(const GameState& state)
{
    // A view of the state that owns nothing: no copy, no allocation.
    return record_hash(Object(type_of<GameState>(), std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<GameState*>(&state))));
}
