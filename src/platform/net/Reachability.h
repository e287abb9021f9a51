#pragma once
#include <optional>
#include <string_view>

// Whether the operating system has a route to a network beyond this machine: a default route, or
// any route through an interface other than loopback (IPv4 or IPv6). It says nothing about a
// server answering. ForceOffline (the command line's --offline) makes it report none.
class Reachability {
public:
    static bool IsReachable();
    static void SetForceOffline(bool offline);
    static bool ForceOffline();
    // Tests: answer `reachable` whatever the system says (nothing: ask the system again).
    // ForceOffline still wins.
    static void SetOverride(std::optional<bool> reachable);

    // The decisions on the kernel's route tables' text (/proc/net/route, /proc/net/ipv6_route).
    static bool HasRouteV4(std::string_view routeTable);
    static bool HasRouteV6(std::string_view routeTable);
};
