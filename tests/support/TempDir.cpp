/*
 * Gives a test its own uniquely named folder under the system's temporary directory, deletes the
 * whole tree with the object, and reads or writes whole files as raw bytes.
 */
#include "support/TempDir.hpp"

#include "platform/Paths.hpp"

#include <glib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tav::test {

TempDir::TempDir() {
    std::string pattern = std::string(g_get_tmp_dir()) + "/tavloren-test.XXXXXX";
    // g_mkdtemp replaces the X's inside the buffer it is given, so the string must be writable and
    // holds the real folder name afterwards.
    if (!g_mkdtemp(pattern.data())) throw std::runtime_error("g_mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() { paths::removeTree(path_); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace tav::test
