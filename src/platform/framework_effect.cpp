/*
 * Keeps an effect's parameters and its techniques with their passes. The declare methods fill the
 * two collections, and the first technique declared becomes the current one until
 * set_CurrentTechnique picks another of the same effect. The public accessors refuse a disposed
 * effect.
 */
#include "platform/framework_effect.h"

#include "core/exceptions.h"

namespace fna {

EffectTechnique::EffectTechnique(std::string name, std::vector<std::string> passNames) : _name(std::move(name))
{
    for (auto& passName : passNames) _passes.emplace_back(std::move(passName));
}

EffectPass& EffectTechnique::pass(int32_t index)
{
    // A bad index raises, while the look-up by name below returns null when nothing matches.
    if (index < 0 || index >= pass_count()) throw ArgumentOutOfRangeException("index");
    return _passes[static_cast<size_t>(index)];
}

EffectPass* EffectTechnique::pass(const std::string& name)
{
    for (auto& candidate : _passes)
        if (candidate.Name() == name) return &candidate;
    return nullptr;
}

Effect::Effect(fna::GraphicsDevice& device, Array<uint8_t> effectCode) : GraphicsResource(device), _effectCode(std::move(effectCode))
{
    // Tests the member because the argument has already been moved from.
    if (_effectCode.is_null()) throw ArgumentNullException("effectCode");
}

const EffectParameterCollection& Effect::Parameters() const
{
    check_not_disposed();
    return _parameters;
}

const EffectTechniqueCollection& Effect::Techniques() const
{
    check_not_disposed();
    return _techniques;
}

EffectTechnique& Effect::CurrentTechnique() const
{
    check_not_disposed();
    // Null until declare_technique has run once.
    if (_currentTechnique == nullptr)
        throw NotSupportedException("This effect declares no technique: its compiled code cannot be read by the headless framework layer.");
    return *_currentTechnique;
}

void Effect::set_CurrentTechnique(EffectTechnique& technique)
{
    check_not_disposed();
    for (int32_t i = 0; i < _techniques.Count(); ++i) {
        // Compares addresses, not names, so a technique of another effect is refused even if its
        // name is the same.
        if (&_techniques[i] == &technique) {
            _currentTechnique = &technique;
            return;
        }
    }
    throw ArgumentException("The technique does not belong to this effect.", "value");
}

EffectParameter& Effect::declare_parameter(std::string name)
{
    auto parameter = std::make_unique<EffectParameter>(std::move(name));
    // Taken before the pointer is moved into the collection; the parameter itself stays where it
    // is on the heap, so the reference remains good. declare_technique does the same.
    EffectParameter& result = *parameter;
    _parameters.add(std::move(parameter));
    return result;
}

EffectTechnique& Effect::declare_technique(std::string name, std::vector<std::string> passNames)
{
    auto technique = std::make_unique<EffectTechnique>(std::move(name), std::move(passNames));
    EffectTechnique& result = *technique;
    _techniques.add(std::move(technique));
    if (_currentTechnique == nullptr) _currentTechnique = &result;
    return result;
}

void Effect::release()
{
    // Drops just the code. Parameters and techniques stay in memory, but Dispose has already set
    // the flag that makes their accessors raise.
    _effectCode = nullptr;
}

}  // namespace fna
