// The settings file's access on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "settings/FileAccess.h"
#include "settings/WriteSteps.h"

namespace morvane {

namespace {

// Owns one descriptor, -1 for none, and closes it on destruction; it can be moved but not copied,
// so each descriptor has a single owner.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Valid() const { return fd_ >= 0; }
  // True when nothing was open or the close succeeded; the field is cleared first, so a failed
  // close is never tried a second time.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// pwrite at an explicit offset leaves the file position alone. Short writes continue from where
// they stopped, an interrupted call is retried, and a zero or failing write ends with false.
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

// Errors that mean the system says no, as opposed to a failure; they let WriteWholeFile fall back
// to the in-place rewrite.
bool IsRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

class PosixWriteSteps final : public WriteSteps {
 public:
  // Only a symbolic link is resolved, through realpath to its final target; a missing path or a
  // plain file stays as given. A link that realpath cannot resolve gives nullopt, and nothing is
  // written.
  std::optional<std::string> Target(const std::string& path) override {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    std::string target = real;
    std::free(real);
    return target;
  }

  Found Probe(const std::string& target) override {
    // The open knows the effective user, the groups, the access lists,
    // read-only mounts and immutable files.
    file_ = Fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // ENOENT means there is no file yet, so the replace may create one; any other failure refuses.
    // O_NONBLOCK keeps a FIFO at the path from holding up the open. The descriptor stays in file_
    // for RewriteInPlace, and old_ keeps mode and owner for the temporary.
    if (!file_.Valid()) return errno == ENOENT ? Found::Nothing : Found::Unwritable;
    if (::fstat(file_.Get(), &old_) != 0 || !S_ISREG(old_.st_mode)) return Found::Unwritable;
    return Found::WritableFile;
  }

  // Every entry is listed, . and .. included; a folder that cannot be opened gives no names, and
  // nothing is cleaned.
  std::vector<std::string> Names(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
  }

  // A temporary file of a killed save is no longer locked by its writer.
  void RemoveUnlessHeld(const std::string& folder, const std::string& name) override {
    const std::string path = JoinPath(folder, name);
    // O_NOFOLLOW keeps a link with a temporary's name from being followed; the entry is unlinked
    // only when the exclusive lock is free at once, which a live save's lock prevents.
    const Fd stale(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (stale.Valid() && ::flock(stale.Get(), LOCK_EX | LOCK_NB) == 0) {
      (void)::unlink(path.c_str());
    }
  }

  Creation CreateTemporary(const std::string& path) override {
    temporary_ =
        Fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!temporary_.Valid()) {
      if (errno == EEXIST) return Creation::NameTaken;
      return IsRefusal(errno) ? Creation::Refused : Creation::Failed;
    }
    (void)::flock(temporary_.Get(), LOCK_EX | LOCK_NB);
    // Only when the probe opened a file; a new file keeps 0666 less the umask.
    if (file_.Valid()) {
      // Keeping the owner needs privileges; keeping the group, membership.
      if (::fchown(temporary_.Get(), old_.st_uid, old_.st_gid) != 0) {
        (void)::fchown(temporary_.Get(), static_cast<uid_t>(-1), old_.st_gid);
      }
      // A file system without modes refuses this; the new bytes still count.
      (void)::fchmod(temporary_.Get(), old_.st_mode & 07777);
    }
    return Creation::Created;
  }

  bool WriteTemporary(const std::string& bytes) override {
    // The bytes reach the disk before the rename, so the renamed file is whole; the close result
    // counts as well, since a write error may show only at the close.
    const bool written = WriteAllAt(temporary_.Get(), bytes, 0) && ::fsync(temporary_.Get()) == 0;
    return temporary_.Close() && written;
  }

  Outcome Replace(const std::string& temporary, const std::string& target) override {
    // rename replaces the target in one step; this holds here because the temporary sits in the
    // same folder.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      // A sticky folder refuses the rename over another user's file.
      return IsRefusal(errno) ? Outcome::Refused : Outcome::Failed;
    }
    // The folder is flushed so that the rename itself survives a crash.
    const Fd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot flush a folder; the rename stands either way.
    if (folder.Valid()) (void)::fsync(folder.Get());
    return Outcome::Done;
  }

  void Remove(const std::string& path) override { (void)::unlink(path.c_str()); }

  // Writes through the descriptor that Probe opened, so it depends on an earlier Probe that found
  // a writable file.
  bool RewriteInPlace(const std::string& bytes, const std::string& previous) override {
    const int fd = file_.Get();
    // Room for the longer content first, so that a full disk fails before a
    // byte of the file has changed.
    if (bytes.size() > previous.size()) {
      const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
      // File systems without reservation report EOPNOTSUPP or EINVAL, and the write goes ahead
      // unreserved; after any other error the file is cut back to its old length, in case the call
      // grew it.
      if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
        (void)::ftruncate(fd, static_cast<off_t>(previous.size()));
        return false;
      }
    }
    // The truncate drops the old tail when the new content is shorter, say 80 bytes over 100.
    if (WriteAllAt(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
        ::fsync(fd) == 0) {
      return true;
    }
    (void)(WriteAllAt(fd, previous, 0) &&
           ::ftruncate(fd, static_cast<off_t>(previous.size())) == 0);
    (void)::fsync(fd);
    return false;
  }

 private:
  Fd file_;  // the settings file, open for writing since the probe
  // Mode and owner of the probed file, copied to the temporary.
  struct stat old_ {};
  // Open only from CreateTemporary to WriteTemporary.
  Fd temporary_;
};

}  // namespace

FileContent ReadWholeFile(const std::string& path) {
  FileContent content;
  const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) {
    // ENOTDIR, a file standing where a folder of the path should be, counts as missing like
    // ENOENT.
    content.result =
        errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    return content;
  }
  // From here on every early return reports Unreadable; only reading through to the end turns the
  // result into Read.
  content.result = ReadResult::Unreadable;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return content;
  // Reads in 64 KiB pieces until read returns 0; an error drops whatever was read so far.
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

std::unique_ptr<WriteSteps> SystemWriteSteps() { return std::make_unique<PosixWriteSteps>(); }

bool IsFile(const std::string& path) {
  struct stat status {};
  // stat follows links, so a link to a regular file counts as a file.
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void CreateFolders(const std::string& folder) {
  // Makes each prefix that ends before a '/', then the whole path: "/a/b" makes "/a", then "/a/b".
  // Starting the search at 1 skips the root, and every mkdir failure, such as a folder that
  // exists, is ignored.
  for (std::size_t at = folder.find('/', 1); at != std::string::npos;
       at = folder.find('/', at + 1)) {
    ::mkdir(folder.substr(0, at).c_str(), 0777);
  }
  ::mkdir(folder.c_str(), 0777);
}

std::string AbsolutePath(const std::string& path) {
  // A leading / is already absolute; otherwise the current folder goes in front, with exactly one
  // separator between. When getcwd fails, the path comes back as given.
  if (path.starts_with('/')) return path;
  char* folder = ::getcwd(nullptr, 0);
  if (folder == nullptr) return path;
  std::string absolute = folder;
  std::free(folder);
  if (!absolute.ends_with('/')) absolute += '/';
  return absolute + path;
}

}  // namespace morvane
