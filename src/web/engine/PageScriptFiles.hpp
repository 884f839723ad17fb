#pragma once
// The scripts the program runs in pages are .js files (resources/scripts), built into the program, so they can
// be read and checked as JavaScript. A name such as TAV_VIEW_TOKEN in a file stands for a value the program
// gives as it reads the file: the names of its own script world, a bound.
#include <map>
#include <string>
#include <vector>

namespace tav {

using PageScriptValues = std::map<std::string, std::string>;

// The file's text, each TAV_ name replaced whole by its value. A file that is not built in, or a name without a
// value, is a fault of the build: logged, and the text is empty.
std::string pageScriptFile(const std::string& name, const PageScriptValues& values = {});
// The file's text as it stands; empty when it is not built in.
std::string pageScriptFileText(const std::string& name);
// Every built-in script file's name.
std::vector<std::string> pageScriptFileNames();

} // namespace tav
