/*
 * Names three scroll states with fixed numbers, 0 to 2.
 */
#pragma once

namespace world {

enum class TypeScrollStatus { Active = 0, Lock = 1, LockAll = 2 };

}  // namespace world
