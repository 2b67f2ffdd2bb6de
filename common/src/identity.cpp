/*
 * Derives this machine's identity as text: a computer name from the host name, and an IPv4 address
 * from the interface list. Each has a part that works on given input and a wrapper that fetches
 * that input from the system.
 */
#include "quilvane/identity.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace quilvane {

namespace {

// The longest computer name the stored file names were made for.
constexpr std::size_t kMaxComputerName = 15;

}  // namespace

std::string ComputerNameFrom(const std::string& hostName) {
    // Keeps the text before the first dot, or all of it when there is none; "lab3.school.local"
    // becomes "LAB3".
    std::string name = hostName.substr(0, hostName.find('.'));
    if (name.size() > kMaxComputerName) name.resize(kMaxComputerName);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

std::string ComputerName() {
    char host[256] = {};
    // Passing one byte less than the buffer keeps the zeroed last byte, so a cut-off name still
    // ends in a terminator.
    if (gethostname(host, sizeof host - 1) != 0) return "";
    return ComputerNameFrom(host);
}

std::string LocalIpAddressFrom(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        // The first interface in list order that is up, not loopback and IPv4 gives the address.
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) return text;
    }
    return "127.0.0.1";
}

std::string LocalIpAddress() {
    ifaddrs* list = nullptr;
    // On failure the null list yields the loopback fallback, and nothing needs freeing.
    if (getifaddrs(&list) != 0) return LocalIpAddressFrom(nullptr);
    const std::string address = LocalIpAddressFrom(list);
    freeifaddrs(list);
    return address;
}

}  // namespace quilvane
