#pragma once
// Text from outside (pages, feeds, other programs) made fit for where it goes next: a notification server, a
// log line, another program's command line. Control characters there split lines, fake log entries or end
// arguments.
#include <string>
#include <string_view>

namespace tav::printable {

// Valid UTF-8 with every control character (C0, DEL and C1) turned into a space; line feeds are kept when
// `keepLineBreaks`, and a carriage return before one goes.
std::string text(std::string_view text, bool keepLineBreaks = false);

// Control characters, spaces and bytes that are not UTF-8 written as %XX, the rest as it is: an address
// stays readable and recognisable, and never spans two log lines.
std::string escaped(std::string_view text);

// True when a byte is a C0 control character, a space or DEL.
bool hasControlOrSpace(std::string_view text);

} // namespace tav::printable
