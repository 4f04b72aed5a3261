#pragma once
// Counts global allocations while armed; the operators are replaced for the whole test program.
namespace anim_test {

void ArmAllocationCount(bool armed);
long AllocationCount();

}  // namespace anim_test
