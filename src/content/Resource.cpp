/*
 * Changes a counted integer and raises OnChanged once the new value is stored, even when it equals
 * the old one, while a refused SetAmount or Spend returns before either step.
 */
#include "content/Resource.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int SaturatedSum(int a, int b) {
    // Widening one operand makes the addition 64-bit, so 2147483647 + 1 gives 2147483648 and is
    // then clamped to 2147483647 instead of overflowing.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void Resource::AddAmount(int amountAdd) {
    Log::Info("Add Amount");
    amount = SaturatedSum(amount, amountAdd);
    OnChanged.Raise(*this);
}

void Resource::AddAmount(int amountAdd, int minAmount, int maxAmount) {
    const std::int64_t sum = static_cast<std::int64_t>(amount) + amountAdd;
    // Checked against the minimum first, so crossed bounds give the minimum, not undefined behaviour.
    amount = sum < minAmount ? minAmount : sum > maxAmount ? maxAmount : static_cast<int>(sum);
    OnChanged.Raise(*this);
}

bool Resource::SetAmount(int amountSet, Condition condition) {
    if (condition == Condition::IF_HIGHER && amountSet < amount) return false;
    if (condition == Condition::IF_LOWER && amountSet > amount) return false;
    amount = amountSet;
    OnChanged.Raise(*this);
    return true;
}

bool Resource::Spend(int amountSpend) {
    // With 5 held, spending 5 leaves 0 and spending 6 is refused.
    if (amountSpend < 0 || amountSpend > amount) return false;
    amount -= amountSpend;
    OnChanged.Raise(*this);
    return true;
}
