/*
 * Creates a new, uniquely named scratch folder under the system temporary folder and deletes it,
 * with everything inside, when the object is destroyed. The two free functions read and write
 * whole files in binary mode, so tests compare exact bytes.
 */
#include "TempDir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace morvane {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device random;
  // create_directory returns false when the name already exists, so the loop retries with a fresh
  // random suffix until it has made a new folder.
  for (;;) {
    path_ = fs::temp_directory_path() / ("morvane-test-" + std::to_string(random()));
    if (fs::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  // Every call below reports into this error code instead of throwing, so destruction goes on even
  // if the folder is gone.
  std::error_code ignored;
  // Tests may leave read-only files and folders behind; make them writable first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // When the file cannot be opened, the stream yields no bytes and the result is empty.
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace morvane
