/*
 * Holds an effect's named parameters and techniques, declared either from a known shader's layout
 * or by a subclass. A pass carries just its effect and two indices: Apply hands them to the
 * device, and pass_layout uses the same pair to find the programs. Declaration order must
 * therefore match the layout's order.
 */
#include "framework/framework_effect.h"

#include "core/exceptions.h"

namespace fna {

void EffectPass::Apply() const
{
    _effect->GraphicsDevice().apply_effect_pass(*_effect, _technique, _index);
}

EffectTechnique::EffectTechnique(Effect& effect, int32_t index, std::string name, const std::vector<std::string>& passNames)
    : _index(index), _name(std::move(name))
{
    _passes.reserve(passNames.size());
    // The size before each insertion is the new pass's index, so the passes are numbered 0, 1, 2
    // in the order of their names.
    for (const std::string& passName : passNames)
        _passes.emplace_back(effect, index, static_cast<int32_t>(_passes.size()), passName);
}

EffectPass& EffectTechnique::pass(int32_t index)
{
    if (index < 0 || index >= pass_count()) throw ArgumentOutOfRangeException("index");
    return _passes[static_cast<size_t>(index)];
}

EffectPass* EffectTechnique::pass(const std::string& name)
{
    for (auto& candidate : _passes)
        if (candidate.Name() == name) return &candidate;
    return nullptr;
}

Effect::Effect(fna::GraphicsDevice& device, Array<uint8_t> effectCode, std::string name)
    : GraphicsResource(device), _effectCode(std::move(effectCode)), _name(std::move(name))
{
    // An empty array is accepted, as BasicEffect passes one; a null array alone is refused.
    if (_effectCode.is_null()) throw ArgumentNullException("effectCode");
    _layout = find_shader_layout(_name);
    if (_layout != nullptr) declare_layout();
}

Effect::~Effect()
{
    // The device may still refer to this effect as its current shader. release() makes the same
    // call, but an override here is out of reach once the base class destructor runs.
    GraphicsDevice().forget_effect(*this);
}

void Effect::declare_layout()
{
    for (std::string_view parameter : _layout->parameters) declare_parameter(std::string(parameter));
    for (const TechniqueLayout& technique : _layout->techniques) {
        std::vector<std::string> passNames;
        for (const PassLayout& pass : technique.passes) passNames.emplace_back(pass.name);
        declare_technique(std::string(technique.name), passNames);
    }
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
    if (_currentTechnique == nullptr)
        throw NotSupportedException("The effect \"" + _name +
                                    "\" declares no technique: its compiled code cannot be read by our framework layer.");
    return *_currentTechnique;
}

void Effect::set_CurrentTechnique(EffectTechnique& technique)
{
    check_not_disposed();
    // Compares addresses, not names: a technique of the same name from another effect is refused.
    for (int32_t i = 0; i < _techniques.Count(); ++i) {
        if (&_techniques[i] == &technique) {
            _currentTechnique = &technique;
            return;
        }
    }
    throw ArgumentException("The technique does not belong to this effect.", "value");
}

PassLayout Effect::pass_layout(int32_t technique, int32_t pass) const
{
    // `at` raises std::out_of_range if a subclass declares more techniques or passes than its
    // layout holds.
    if (_layout == nullptr) return {};
    const TechniqueLayout& layout = _layout->techniques.at(static_cast<size_t>(technique));
    return layout.passes.at(static_cast<size_t>(pass));
}

EffectParameter& Effect::declare_parameter(std::string name)
{
    auto parameter = std::make_unique<EffectParameter>(std::move(name));
    // The collection owns the parameter through a pointer, so this reference stays valid as later
    // ones are added; BasicEffect keeps such references as members.
    EffectParameter& result = *parameter;
    _parameters.add(std::move(parameter));
    return result;
}

EffectTechnique& Effect::declare_technique(std::string name, const std::vector<std::string>& passNames)
{
    auto technique = std::make_unique<EffectTechnique>(*this, _techniques.Count(), std::move(name), passNames);
    EffectTechnique& result = *technique;
    _techniques.add(std::move(technique));
    // The first technique declared becomes the current one; later ones leave it alone.
    if (_currentTechnique == nullptr) _currentTechnique = &result;
    return result;
}

void Effect::release()
{
    // Drops this effect's hold on the code. Parameters and techniques stay, but their accessors
    // check for disposal first.
    _effectCode = nullptr;
    GraphicsDevice().forget_effect(*this);
}

}  // namespace fna
