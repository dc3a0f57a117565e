#pragma once
// A scope object: null, boolean, number, text, list of values, or a map from text keys to
// values. nlohmann::json is exactly that tagged value, and its objects keep keys byte-wise
// sorted, which is the order every map of the context uses.
#include <nlohmann/json.hpp>

namespace vyr::context {

using ScopeValue = nlohmann::json;

}  // namespace vyr::context
