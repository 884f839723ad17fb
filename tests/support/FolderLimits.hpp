#pragma once
// Folders that refuse writes the way users' folders do, for tests that run as root (which writes anywhere)
// as well as for those that do not.
#include <cstddef>
#include <string>

namespace tav::test {

// From now on this thread, and every process it starts, obeys folder permissions. False when it cannot.
bool obeyFolderPermissions();
// A fresh file system of a few bytes on a folder, seen by this thread and the processes it starts from now on,
// and taken away with the object.
class SmallDisk {
  public:
    SmallDisk(const std::string& folder, std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // False when mounting is not allowed here.
    bool mounted() const { return mounted_; }

  private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace tav::test
