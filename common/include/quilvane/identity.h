#pragma once
#include <string>

struct ifaddrs;

namespace quilvane {

// The host name up to its first ".", in upper case, at most 15 characters.
std::string ComputerName();
// The same cut of a given host name: tests give it names, as a process can set its own host
// name only in a namespace of its own, which not every machine grants.
std::string ComputerNameFrom(const std::string& hostName);
// The first non-loopback IPv4 address of an interface that is up, else "127.0.0.1".
std::string LocalIpAddress();
// The same choice made on a list of interfaces as getifaddrs gives it (null: none): tests lay
// out interfaces that no machine can be made to have without a network namespace.
std::string LocalIpAddressFrom(const ifaddrs* interfaces);

}  // namespace quilvane
