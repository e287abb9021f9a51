#include "platform/net/Reachability.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::atomic<bool> forceOffline{false};
std::atomic<int> override{-1};  // -1: ask the system

std::string ReadFile(const char* path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

bool Reachability::HasRouteV4(std::string_view table) {
    // Columns: Iface Destination Gateway Flags ...; the first line is the header. Flag 0x1 is "up".
    std::istringstream in{std::string(table)};
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string iface, destination, gateway, flags;
        if (!(row >> iface >> destination >> gateway >> flags)) continue;
        if (iface == "lo") continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        if (f & 0x1) return true;
    }
    return false;
}

bool Reachability::HasRouteV6(std::string_view table) {
    // Columns: dest plen src plen next-hop metric refcnt use flags iface; no header.
    std::istringstream in{std::string(table)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string dest, destLen, src, srcLen, hop, metric, ref, use, flags, iface;
        if (!(row >> dest >> destLen >> src >> srcLen >> hop >> metric >> ref >> use >> flags >> iface)) continue;
        if (iface == "lo") continue;
        // Link-local (fe80::/10) and multicast (ff00::/8) routes exist on every interface that is up.
        if (dest.rfind("fe80", 0) == 0 || dest.rfind("ff", 0) == 0) continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        if ((f & 0x1) && !(f & 0x200)) return true;  // RTF_UP, not a rejecting route
    }
    return false;
}

bool Reachability::IsReachable() {
    if (forceOffline.load()) return false;
    if (int o = override.load(); o >= 0) return o == 1;
    return HasRouteV4(ReadFile("/proc/net/route")) || HasRouteV6(ReadFile("/proc/net/ipv6_route"));
}

void Reachability::SetForceOffline(bool offline) {
    forceOffline.store(offline);
}
bool Reachability::ForceOffline() {
    return forceOffline.load();
}

void Reachability::SetOverride(std::optional<bool> reachable) {
    override.store(reachable ? (*reachable ? 1 : 0) : -1);
}
