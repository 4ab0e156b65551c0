// The coin arithmetic shared by every writer of the balance: kill rewards and pickups add to the
// stored value, which must never wrap past the largest 32-bit value. A wrapped balance would turn
// negative, and the shop writes 0 over a balance at or below 0, so every coin would be lost.
#pragma once

#include <cstdint>
#include <limits>

namespace game {

// balance + amount, held within the 32-bit range instead of wrapping.
constexpr int addCoins(int balance, int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// Every credit (a kill, a pickup) draws its amount from this range, both ends possible.
inline constexpr int kCoinRewardMin = 100;
inline constexpr int kCoinRewardMax = 199;

}  // namespace game
