#pragma once

#include <optional>

// Whether the internet can be reached, for screens that warn before the user tries. It follows the system's network
// information when a backend for it loads; without one it answers "reachable" (the request itself will then tell).
// Only a network that the system reports as disconnected counts as unreachable: a local network may still reach the
// API server. Tests override the answer.
class Reachability
{
public:
    static bool isInternetReachable();
    // Tests: a fixed answer, or nothing to follow the system again.
    static void setOverride(std::optional<bool> reachable);
    static bool hasSystemBackend();
};
