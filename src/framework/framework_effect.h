#pragma once
// Effects (shaders) of our framework layer. An Effect holds its compiled code
// as an opaque block of bytes, exactly as the content file delivered it, its
// asset name, and the techniques (each with its passes) and named parameters
// it declares.
//
// The compiled code targets another graphics API and is never decoded. An
// effect whose asset name is one of the game's known shaders
// (framework_shader_layout.h) declares that shader's techniques and
// parameters, and our backends draw its passes with programs of their own.
// Any other effect made from code alone stays opaque: it declares no
// technique and no parameter, a look-up by name finds nothing, and drawing
// with it raises NotSupportedException naming the effect. A subclass can
// declare techniques and parameters of its own (BasicEffect, and test doubles).
//
// EffectPass::Apply makes the pass the device's shader for the draws that
// follow, and puts the effect's texture parameters into the device's texture
// slots in the layout's order.
//
// EffectParameter keeps the last value set. Each setter stores its kind of
// value; reading it back as another kind raises InvalidCastException. A
// texture parameter shares the texture (it is not copied).
//
// Cost: a name look-up is a linear scan (done once per shader load by the
// callers, never per frame); setting a value is a copy of it. Threads: main
// thread only, as drawing.

#include "core/array.h"
#include "core/framework_math.h"
#include "framework/framework_graphics_device.h"
#include "framework/framework_shader_layout.h"
#include "framework/framework_texture.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace fna {

class Effect;

class EffectParameter {
public:
    explicit EffectParameter(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    void SetValue(bool value) { store(value); }
    void SetValue(int32_t value) { store(value); }
    void SetValue(float value) { store(value); }
    void SetValue(Vector2 value) { store(value); }
    void SetValue(Vector3 value) { store(value); }
    void SetValue(Vector4 value) { store(value); }
    void SetValue(const Matrix& value) { store(value); }
    // Arrays are copied, as a device copies them into its constant buffer.
    // Setting an array where one of its kind was set reuses its storage.
    void SetValue(const Array<float>& values) { copy_into(values); }
    void SetValue(const Array<Vector3>& values) { copy_into(values); }
    void SetValue(const Array<Vector4>& values) { copy_into(values); }
    void SetValue(std::shared_ptr<Texture> texture) { store(std::move(texture)); }

    bool GetValueBoolean() const { return get<bool>(); }
    int32_t GetValueInt32() const { return get<int32_t>(); }
    float GetValueSingle() const { return get<float>(); }
    Vector2 GetValueVector2() const { return get<Vector2>(); }
    Vector3 GetValueVector3() const { return get<Vector3>(); }
    Vector4 GetValueVector4() const { return get<Vector4>(); }
    Matrix GetValueMatrix() const { return get<Matrix>(); }
    std::vector<float> GetValueSingleArray() const { return get<std::vector<float>>(); }
    std::vector<Vector3> GetValueVector3Array() const { return get<std::vector<Vector3>>(); }
    std::vector<Vector4> GetValueVector4Array() const { return get<std::vector<Vector4>>(); }
    std::shared_ptr<Texture> GetValueTexture() const { return get<std::shared_ptr<Texture>>(); }

    using Value = std::variant<std::monostate, bool, int32_t, float, Vector2, Vector3, Vector4, Matrix, std::vector<float>,
                               std::vector<Vector3>, std::vector<Vector4>, std::shared_ptr<Texture>>;
    // What was set last (monostate: nothing yet), for backends.
    const Value& value() const { return _value; }

private:
    // A held run of draws read the value it replaces (framework_pending_draws.h).
    template <class T>
    void store(T value)
    {
        flush_pending_draws();
        _value = std::move(value);
    }
    template <class T>
    void copy_into(const Array<T>& values)
    {
        if (values.is_null()) throw ArgumentNullException("value");
        flush_pending_draws();
        if (auto* held = std::get_if<std::vector<T>>(&_value)) held->assign(values.begin(), values.end());
        else _value = std::vector<T>(values.begin(), values.end());
    }
    template <class T>
    T get() const
    {
        if (const T* value = std::get_if<T>(&_value)) return *value;
        throw InvalidCastException();
    }

    std::string _name;
    Value _value;
};

class EffectPass {
public:
    EffectPass(Effect& effect, int32_t technique, int32_t index, std::string name)
        : _effect(&effect), _technique(technique), _index(index), _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    // Makes this pass the device's shader for the draws that follow.
    void Apply() const;

private:
    Effect* _effect;
    int32_t _technique;
    int32_t _index;
    std::string _name;
};

class EffectTechnique {
public:
    EffectTechnique(Effect& effect, int32_t index, std::string name, const std::vector<std::string>& passNames);
    const std::string& Name() const { return _name; }
    int32_t index() const { return _index; }
    int32_t pass_count() const { return static_cast<int32_t>(_passes.size()); }
    // The pass at index (ArgumentOutOfRangeException outside 0..count-1), or by
    // name (null when absent).
    EffectPass& pass(int32_t index);
    EffectPass* pass(const std::string& name);

private:
    int32_t _index;
    std::string _name;
    std::vector<EffectPass> _passes;
};

// A named collection of the effect's items in declaration order; the items
// live as long as the effect.
template <class T>
class EffectCollection {
public:
    int32_t Count() const { return static_cast<int32_t>(_items.size()); }
    T& operator[](int32_t index) const
    {
        if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("index");
        return *_items[static_cast<size_t>(index)];
    }
    // The item of that name, or null.
    T* operator[](const std::string& name) const
    {
        for (const auto& item : _items)
            if (item->Name() == name) return item.get();
        return nullptr;
    }
    void add(std::unique_ptr<T> item) { _items.push_back(std::move(item)); }

private:
    std::vector<std::unique_ptr<T>> _items;
};

using EffectParameterCollection = EffectCollection<EffectParameter>;
using EffectTechniqueCollection = EffectCollection<EffectTechnique>;

class Effect : public GraphicsResource {
public:
    // An effect of compiled code, named by its asset name: a known shader's
    // name declares its layout, any other leaves the effect opaque. A missing
    // array raises ArgumentNullException ("effectCode").
    Effect(fna::GraphicsDevice& device, Array<uint8_t> effectCode, std::string name = {});
    ~Effect() override;

    const std::string& Name() const { return _name; }
    // The known shader's layout, null for an opaque or self-declared effect.
    const ShaderLayout* layout() const { return _layout; }
    // The compiled code as loaded (shared, not copied).
    const Array<uint8_t>& effect_code() const { return _effectCode; }
    const EffectParameterCollection& Parameters() const;
    const EffectTechniqueCollection& Techniques() const;
    // The first declared technique until another is set. An effect that
    // declares no technique (compiled code the layer cannot read) raises
    // NotSupportedException naming the effect: it cannot be drawn with.
    EffectTechnique& CurrentTechnique() const;
    // Raises ArgumentException when the technique is not one of this effect's.
    void set_CurrentTechnique(EffectTechnique& technique);

    // The programs a pass runs: from the layout, else (a self-declared
    // effect) the sprite batch's vertex stage with texture times colour.
    PassLayout pass_layout(int32_t technique, int32_t pass) const;

protected:
    EffectParameter& declare_parameter(std::string name);
    EffectTechnique& declare_technique(std::string name, const std::vector<std::string>& passNames);
    // A self-declared effect may still run on our programs.
    void set_layout(const ShaderLayout* layout) { _layout = layout; }

private:
    void declare_layout();
    void release() override;

    Array<uint8_t> _effectCode;
    std::string _name;
    const ShaderLayout* _layout = nullptr;
    EffectParameterCollection _parameters;
    EffectTechniqueCollection _techniques;
    EffectTechnique* _currentTechnique = nullptr;
};

}  // namespace fna
