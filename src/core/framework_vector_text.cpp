/*
 * Formats arrays of framework vectors as one line of text. Both overloads share one template,
 * handing it a callback that returns the components of element i as a fixed-size array.
 */
#include "core/framework_vector_text.h"

#include "core/number_text.h"

#include <array>

namespace {

std::string tuples(int32_t count, auto componentsOf)
{
    std::string text = "[";
    for (int32_t i = 0; i < count; ++i) {
        text += '(';
        // Reset for each element, so commas stand only between components.
        bool first = true;
        for (float component : componentsOf(i)) {
            if (!first) text += ',';
            first = false;
            text += number_text::format_single(component);
        }
        text += ')';
    }
    text += ']';
    return text;
}

}  // namespace

namespace utils {

std::string to_string(const Array<fna::Vector3>& vectors)
{
    // Capturing by reference is enough, as the callback runs only before tuples returns.
    return tuples(vectors.Length(), [&](int32_t i) {
        const fna::Vector3& v = vectors[i];
        return std::array<float, 3>{v.X, v.Y, v.Z};
    });
}

std::string to_string(const Array<fna::Vector4>& vectors)
{
    return tuples(vectors.Length(), [&](int32_t i) {
        const fna::Vector4& v = vectors[i];
        return std::array<float, 4>{v.X, v.Y, v.Z, v.W};
    });
}

}  // namespace utils
