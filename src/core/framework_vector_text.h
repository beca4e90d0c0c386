#pragma once
// Text of arrays of the framework's vectors, for log lines and dumps:
// "[" + "(" + X + "," + Y + "," + Z + ")" per element + "]" with no separator
// between elements ('[(1,2,3)(4,5,6)]'), the components as culture-independent
// Single text; '[]' for an empty array. Allocates the returned text. Any thread.

#include "core/array.h"
#include "core/framework_math.h"

#include <string>

namespace utils {

std::string to_string(const Array<fna::Vector3>& vectors);
std::string to_string(const Array<fna::Vector4>& vectors);

}  // namespace utils
