// The settings file's access on Windows, through the Win32 calls themselves.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "settings/FileAccess.h"
#include "settings/WriteSteps.h"
#include "text/WideText.h"

namespace morvane {

namespace {

// Owns one handle, INVALID_HANDLE_VALUE for none, and closes it on destruction; it can be moved
// but not copied.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }

  [[nodiscard]] HANDLE Get() const { return handle_; }
  [[nodiscard]] bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// Lets other processes read, write and delete, so these opens never lock anyone out.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// WriteFile takes a DWORD length, so the bytes go in chunks of at most 1 GiB; a write of zero
// bytes counts as a failure, so the loop cannot spin without progress.
bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1 << 30);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

// A sharing violation counts as a refusal too, so a file that another process holds open may still
// be rewritten in place.
bool IsRefusal(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
         error == ERROR_SHARING_VIOLATION;
}

// Rewinds to the start, writes everything and cuts the file at the new end, so shorter content
// leaves no old tail.
bool WriteAt0(HANDLE file, const std::string& bytes) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, bytes) &&
         SetEndOfFile(file);
}

class Win32WriteSteps final : public WriteSteps {
 public:
  // Only reparse points are resolved. An open with no access rights follows the link to its
  // target, and GetFinalPathNameByHandleW gives that target's full path.
  std::optional<std::string> Target(const std::string& path) override {
    const std::wstring wide = Widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      return path;
    }
    const Handle file(CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return std::nullopt;
    wchar_t buffer[32768];
    const DWORD length = GetFinalPathNameByHandleW(file.Get(), buffer, 32768, VOLUME_NAME_DOS);
    // A result of 32768 or more is the size needed for a buffer that was too small; either case
    // gives nullopt, and nothing is written.
    if (length == 0 || length >= 32768) return std::nullopt;
    return Narrow(std::wstring(buffer, length));
  }

  Found Probe(const std::string& target) override {
    // target_ is kept for RewriteInPlace, which opens the file again.
    target_ = Widen(target);
    // The open knows the access list and the read-only attribute.
    const Handle probe(CreateFileW(target_.c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.Valid()) {
      // Only ERROR_FILE_NOT_FOUND means there is no file yet; every other failed open refuses the
      // write.
      return GetLastError() == ERROR_FILE_NOT_FOUND ? Found::Nothing : Found::Unwritable;
    }
    // Closed again at once: the replacement needs the file to itself.
    if (GetFileType(probe.Get()) != FILE_TYPE_DISK) return Found::Unwritable;
    // exists_ tells Replace that there is a file for ReplaceFileW to swap.
    exists_ = true;
    return Found::WritableFile;
  }

  std::vector<std::string> Names(const std::string& folder) override {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    // A wildcard search lists the folder, . and .. included; a failed search gives no names.
    const HANDLE search = FindFirstFileW((Widen(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      names.push_back(Narrow(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

  // A temporary file that a save under way holds open (without sharing)
  // cannot be deleted.
  void RemoveUnlessHeld(const std::string& folder, const std::string& name) override {
    DeleteFileW((Widen(folder) + L"\\" + Widen(name)).c_str());
  }

  Creation CreateTemporary(const std::string& path) override {
    // Not shared: a save under way keeps its temporary file from others.
    temporary_ = Handle(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    // CREATE_NEW fails with ERROR_FILE_EXISTS on a taken name, and the caller then tries another.
    if (temporary_.Valid()) return Creation::Created;
    if (GetLastError() == ERROR_FILE_EXISTS) return Creation::NameTaken;
    return IsRefusal(GetLastError()) ? Creation::Refused : Creation::Failed;
  }

  bool WriteTemporary(const std::string& bytes) override {
    // The bytes are flushed to disk before the replacement; a failed close counts as a failure
    // too.
    const bool written = WriteAll(temporary_.Get(), bytes) && FlushFileBuffers(temporary_.Get());
    return temporary_.Close() && written;
  }

  Outcome Replace(const std::string& temporary, const std::string& target) override {
    const std::wstring from = Widen(temporary);
    const std::wstring to = Widen(target);
    // ReplaceFileW keeps the old file's attributes and access list. NTFS
    // journals the rename, so there is no folder to flush.
    bool replaced = exists_ && ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    // With no file to replace, or when ReplaceFileW fails, MoveFileExW renames over the target
    // with write-through, so the move is on disk when the call returns. The error of the last call
    // decides between a refusal and a failure.
    if (!replaced) {
      replaced =
          MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (replaced) return Outcome::Done;
    return IsRefusal(GetLastError()) ? Outcome::Refused : Outcome::Failed;
  }

  void Remove(const std::string& path) override { DeleteFileW(Widen(path).c_str()); }

  bool RewriteInPlace(const std::string& bytes, const std::string& previous) override {
    // Opened anew, since Probe closed its handle; others may still read, but no other writer gets
    // in, and a failed open leaves the file as it was.
    const Handle file(CreateFileW(target_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    if (WriteAt0(file.Get(), bytes) && FlushFileBuffers(file.Get())) return true;
    (void)(WriteAt0(file.Get(), previous) && FlushFileBuffers(file.Get()));
    return false;
  }

 private:
  std::wstring target_;
  bool exists_ = false;
  // Unshared and open only from CreateTemporary to WriteTemporary.
  Handle temporary_;
};

}  // namespace

FileContent ReadWholeFile(const std::string& path) {
  FileContent content;
  const Handle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    // A missing file or a missing folder on the path counts as Missing; every other failed open is
    // Unreadable.
    content.result = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                         ? ReadResult::Missing
                         : ReadResult::Unreadable;
    return content;
  }
  content.result = ReadResult::Unreadable;
  // Anything but a disk file, such as a pipe or a device, is Unreadable.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) return content;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    // ReadFile reporting no bytes marks the end of the file; a failing read drops the partial
    // content.
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
      content.bytes.clear();
      return content;
    }
    if (got == 0) break;
    content.bytes.append(buffer, got);
  }
  content.result = ReadResult::Read;
  return content;
}

std::unique_ptr<WriteSteps> SystemWriteSteps() { return std::make_unique<Win32WriteSteps>(); }

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  // Any existing path without the folder attribute counts as a file.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Makes each prefix up to a separator, then the whole path: "C:\a\b" tries "C:", "C:\a", then
// "C:\a\b".
void CreateFolders(const std::string& folder) {
  const std::wstring wide = Widen(folder);
  // From the top down; a folder that exists, or a drive, refuses harmlessly.
  for (std::size_t at = wide.find_first_of(L"\\/", 1); at != std::wstring::npos;
       at = wide.find_first_of(L"\\/", at + 1)) {
    CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryW(wide.c_str(), nullptr);
}

std::string AbsolutePath(const std::string& path) {
  const std::wstring wide = Widen(path);
  // The first call gives the size needed, terminator included; the second returns the length
  // without it, so a written length of length or more means the path no longer fit. Any failure
  // returns the path as given.
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return path;
  full.resize(written);
  return Narrow(full);
}

}  // namespace morvane
