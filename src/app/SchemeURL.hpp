#pragma once
// "tavloren://host/path" addresses handed over by other programs, turned into the pad to open.
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct SchemeRequest {
    std::string domainID; // the host without a leading "www."
    std::string address;  // the https address, path, query and fragment byte for byte
    bool operator==(const SchemeRequest&) const = default;
};

// The pad an address asks for, or why it opens none: the launch that handed it over says that to its caller.
struct SchemeAnswer {
    std::optional<SchemeRequest> request;
    // Empty when there is a request.
    std::string refusal;
};

// Only the first address counts. None (with a log line) for an address over the outside text bound and for
// anything but a tavloren address whose host is a plain host name that does not begin with "_".
SchemeAnswer parseSchemeURL(const std::vector<std::string>& uris);

// The command line as GLib may take it: arguments that are not UTF-8 can name no address and would make the
// forwarding to a running instance fail on its D-Bus strings; they are left out with an "Ignored address"
// line. The program's own name stays first.
std::vector<char*> argumentsFitForForwarding(int argc, char* argv[]);

} // namespace tav
