// The settings file's access on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "settings/FileAccess.h"

namespace fileaccess {
namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&&) = delete;

  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Valid() const { return fd_ >= 0; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAllAt(int fd, const std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// A temporary file of a killed save is no longer locked by its writer; one
// that is belongs to a save still under way (another copy of the program).
void RemoveStaleTemporaries(const std::string& folder, const std::string& fileName) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryNameFor(entry->d_name, fileName)) continue;
    const Fd stale(::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (stale.Valid() && ::flock(stale.Get(), LOCK_EX | LOCK_NB) == 0) {
      (void)::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

std::optional<std::pair<std::string, Fd>> CreateTemporary(const std::string& target, int& error) {
  TemporaryNames names;
  error = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = names.For(target);
    Fd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.Valid()) {
      (void)::flock(fd.Get(), LOCK_EX | LOCK_NB);
      return std::make_pair(std::move(name), std::move(fd));
    }
    error = errno;
    if (error != EEXIST) break;
  }
  return std::nullopt;
}

bool IsRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

enum class Outcome { Done, Refused, Failed };

Outcome ReplaceThroughTemporary(const std::string& target, const struct stat* old,
                                const std::string& bytes) {
  int error = 0;
  auto temporary = CreateTemporary(target, error);
  if (!temporary) return IsRefusal(error) ? Outcome::Refused : Outcome::Failed;
  auto& [name, fd] = *temporary;
  if (old != nullptr) {
    // Keeping the owner needs privileges; keeping the group, membership.
    if (::fchown(fd.Get(), old->st_uid, old->st_gid) != 0) {
      (void)::fchown(fd.Get(), static_cast<uid_t>(-1), old->st_gid);
    }
    // A file system without modes refuses this; the new bytes still count.
    (void)::fchmod(fd.Get(), old->st_mode & 07777);
  }
  const bool written = WriteAllAt(fd.Get(), bytes, 0) && ::fsync(fd.Get()) == 0;
  if (!fd.Close() || !written) {
    (void)::unlink(name.c_str());
    return Outcome::Failed;
  }
  if (::rename(name.c_str(), target.c_str()) != 0) {
    // A sticky folder refuses the rename over another user's file.
    const Outcome outcome = IsRefusal(errno) ? Outcome::Refused : Outcome::Failed;
    (void)::unlink(name.c_str());
    return outcome;
  }
  const Fd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Some file systems cannot flush a folder; the rename stands either way.
  if (folder.Valid()) (void)::fsync(folder.Get());
  return Outcome::Done;
}

bool RewriteInPlace(int fd, const std::string& bytes, const std::string& previous) {
  // Room for the longer content first, so that a full disk fails before a
  // byte of the file has changed.
  if (bytes.size() > previous.size()) {
    const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
      (void)::ftruncate(fd, static_cast<off_t>(previous.size()));
      return false;
    }
  }
  if (WriteAllAt(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
      ::fsync(fd) == 0) {
    return true;
  }
  (void)(WriteAllAt(fd, previous, 0) && ::ftruncate(fd, static_cast<off_t>(previous.size())) == 0);
  (void)::fsync(fd);
  return false;
}

}  // namespace

FileContent ReadWholeFile(const std::string& path) {
  FileContent content;
  const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) {
    content.result =
        errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    return content;
  }
  content.result = ReadResult::Unreadable;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      content.bytes.clear();
      return content;
    }
    if (got == 0) break;
    content.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  content.result = ReadResult::Read;
  return content;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes,
                    const std::string& previous) {
  std::string target = path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return false;
    target = real;
    std::free(real);
  }

  // The open is the test of writability: it knows the effective user, the
  // groups, the access lists, read-only mounts and immutable files.
  const Fd file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid() && errno != ENOENT) return false;
  struct stat old {};
  if (file.Valid() && (::fstat(file.Get(), &old) != 0 || !S_ISREG(old.st_mode))) return false;

  RemoveStaleTemporaries(FolderOf(target), NamePart(target));
  switch (ReplaceThroughTemporary(target, file.Valid() ? &old : nullptr, bytes)) {
    case Outcome::Done: return true;
    case Outcome::Failed: return false;
    case Outcome::Refused: break;
  }
  return file.Valid() && RewriteInPlace(file.Get(), bytes, previous);
}

bool IsFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void CreateFolders(const std::string& folder) {
  for (std::size_t at = folder.find('/', 1); at != std::string::npos;
       at = folder.find('/', at + 1)) {
    ::mkdir(folder.substr(0, at).c_str(), 0777);
  }
  ::mkdir(folder.c_str(), 0777);
}

std::string AbsolutePath(const std::string& path) {
  if (path.starts_with('/')) return path;
  char* folder = ::getcwd(nullptr, 0);
  if (folder == nullptr) return path;
  std::string absolute = folder;
  std::free(folder);
  if (!absolute.ends_with('/')) absolute += '/';
  return absolute + path;
}

}  // namespace fileaccess
