#include "ini/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The handful of calls that differ between the C run-time libraries.
#ifdef _WIN32
int CreateNew(const fs::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long WriteSome(int fd, const char* data, std::size_t size) {
  const std::size_t chunk = size < 0x40000000 ? size : 0x40000000;
  return _write(fd, data, static_cast<unsigned int>(chunk));
}
bool Sync(int fd) { return _commit(fd) == 0; }
bool Close(int fd) { return _close(fd) == 0; }
void KeepMode(int, fs::perms) {}
#else
int CreateNew(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
bool Sync(int fd) { return ::fsync(fd) == 0; }
bool Close(int fd) { return ::close(fd) == 0; }
void KeepMode(int fd, fs::perms perms) {
  // A file system without modes refuses this; the new bytes still count.
  (void)::fchmod(fd, static_cast<mode_t>(perms & fs::perms::mask));
}
#endif

bool HasWriteBit(fs::perms perms) {
  return (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) !=
         fs::perms::none;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long written = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Creates a temporary file of a fresh name in the target's folder.
std::optional<std::pair<fs::path, int>> CreateTemporary(const fs::path& target) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    fs::path temporary = target;
    temporary += suffix;
    const int fd = CreateNew(temporary);
    if (fd >= 0) return std::make_pair(temporary, fd);
    if (errno != EEXIST) break;
  }
  return std::nullopt;
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, const std::string& bytes) {
  std::error_code error;
  // A settings file that is a link stays a link: the file it points to is replaced.
  fs::path target = path;
  if (fs::is_symlink(path, error)) {
    target = fs::canonical(path, error);
    if (error) return false;
  }

  const fs::file_status status = fs::status(target, error);
  const bool exists = status.type() != fs::file_type::not_found;
  if (exists && (status.type() != fs::file_type::regular || !HasWriteBit(status.permissions()))) {
    return false;
  }
#ifndef _WIN32
  // Windows ignores the read-only attribute of folders; its own checks refuse
  // the temporary file where the folder is really closed.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!HasWriteBit(fs::status(folder, error).permissions())) return false;
#endif

  const auto temporary = CreateTemporary(target);
  if (!temporary) return false;
  const auto& [temporaryPath, fd] = *temporary;
  if (exists) KeepMode(fd, status.permissions());
  const bool written = WriteAll(fd, bytes) && Sync(fd);
  const bool closed = Close(fd);
  if (written && closed) {
    fs::rename(temporaryPath, target, error);
    if (!error) return true;
  }
  fs::remove(temporaryPath, error);
  return false;
}
