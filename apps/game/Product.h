#pragma once

// What the engine is told about the product it runs: the window's title and the name of the
// folder for saves in the per-user data folder.
inline constexpr const char* kProductName = "Runner Merge";
inline constexpr const char* kDataFolderName = "runner-merge";
