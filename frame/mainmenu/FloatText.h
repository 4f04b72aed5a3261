#pragma once
#include <string>

namespace frame {

// The shortest text that reads back as the same float ("2", "1.7777778"): how the menu's log
// lines show numbers.
std::string FloatText(float value);

}  // namespace frame
