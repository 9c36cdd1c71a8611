#pragma once
#include <cstdint>
#include <string>

namespace Vantorix::Debug::MonkeyWallet {

// The coins the wallet holds now.
int64_t Balance();
// Empty when the wallet's books are sound, else what is wrong with them.
std::string Fault();

} // namespace Vantorix::Debug::MonkeyWallet
