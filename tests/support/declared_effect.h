#pragma once
// Test double: an effect whose techniques and parameters are declared by the
// test, standing in for compiled shader code that the headless layer cannot
// decode.

#include "framework/framework_effect.h"

#include <string>
#include <utility>
#include <vector>

namespace test_support {

class DeclaredEffect : public fna::Effect {
public:
    struct Technique {
        std::string name;
        std::vector<std::string> passes;
    };

    DeclaredEffect(fna::GraphicsDevice& device, const std::vector<std::string>& parameterNames,
                   const std::vector<Technique>& techniques = {})
        : Effect(device, Array<uint8_t>{0x01, 0x09, 0xFF, 0xFE})
    {
        for (const auto& name : parameterNames) declare_parameter(name);
        for (const auto& technique : techniques) declare_technique(technique.name, technique.passes);
    }
    // A parameter declared after the effect was made, as a self-declared effect may.
    using Effect::declare_parameter;
};

}  // namespace test_support
