// The settings file's access on Windows, through the Win32 calls themselves.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "settings/FileAccess.h"
#include "text/WideText.h"

namespace fileaccess {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  Handle& operator=(Handle&&) = delete;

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

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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

// The file a link points to, for a path that is one; the path otherwise.
std::optional<std::wstring> Target(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return path;
  }
  const Handle file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return std::nullopt;
  wchar_t buffer[32768];
  const DWORD length = GetFinalPathNameByHandleW(file.Get(), buffer, 32768, VOLUME_NAME_DOS);
  if (length == 0 || length >= 32768) return std::nullopt;
  return std::wstring(buffer, length);
}

// A temporary file of a killed save can be deleted; one that a save still
// under way holds open (without sharing) cannot.
void RemoveStaleTemporaries(const std::wstring& folder, const std::wstring& name) {
  WIN32_FIND_DATAW found;
  const std::wstring pattern = folder + L"\\" + name + L".*.tmp";
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (IsTemporaryNameFor(Narrow(found.cFileName), Narrow(name))) {
      DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

bool IsRefusal(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
         error == ERROR_SHARING_VIOLATION;
}

enum class Outcome { Done, Refused, Failed };

Outcome ReplaceThroughTemporary(const std::wstring& target, bool exists, const std::string& bytes) {
  TemporaryNames names;
  const std::string targetPath = Narrow(target);
  std::wstring temporary;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 16 && created == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = Widen(names.For(targetPath));
    // Not shared: a save under way keeps its temporary file from others.
    created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      return IsRefusal(GetLastError()) ? Outcome::Refused : Outcome::Failed;
    }
  }
  Handle file(created);
  if (!file.Valid()) return Outcome::Failed;
  const bool written = WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get());
  if (!file.Close() || !written) {
    DeleteFileW(temporary.c_str());
    return Outcome::Failed;
  }
  // ReplaceFileW keeps the old file's attributes and access list. NTFS
  // journals the rename, so there is no folder to flush.
  bool replaced = exists && ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
  if (!replaced) {
    replaced = MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }
  if (replaced) return Outcome::Done;
  const Outcome outcome = IsRefusal(GetLastError()) ? Outcome::Refused : Outcome::Failed;
  DeleteFileW(temporary.c_str());
  return outcome;
}

bool WriteAt0(HANDLE file, const std::string& bytes) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, bytes) &&
         SetEndOfFile(file);
}

bool RewriteInPlace(const std::wstring& target, const std::string& bytes,
                    const std::string& previous) {
  const Handle file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  if (WriteAt0(file.Get(), bytes) && FlushFileBuffers(file.Get())) return true;
  (void)(WriteAt0(file.Get(), previous) && FlushFileBuffers(file.Get()));
  return false;
}

}  // namespace

FileContent ReadWholeFile(const std::string& path) {
  FileContent content;
  const Handle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    content.result = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                         ? ReadResult::Missing
                         : ReadResult::Unreadable;
    return content;
  }
  content.result = ReadResult::Unreadable;
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) return content;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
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

bool WriteWholeFile(const std::string& path, const std::string& bytes,
                    const std::string& previous) {
  const std::optional<std::wstring> target = Target(Widen(path));
  if (!target) return false;
  // The open is the test of writability: it knows the access list and the
  // read-only attribute.
  Handle probe(CreateFileW(target->c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!probe.Valid() && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  const bool exists = probe.Valid();
  if (exists && GetFileType(probe.Get()) != FILE_TYPE_DISK) return false;
  probe.Close();  // the replacement needs the file to itself

  const std::string targetPath = Narrow(*target);
  RemoveStaleTemporaries(Widen(FolderOf(targetPath)), Widen(NamePart(targetPath)));
  switch (ReplaceThroughTemporary(*target, exists, bytes)) {
    case Outcome::Done: return true;
    case Outcome::Failed: return false;
    case Outcome::Refused: break;
  }
  return exists && RewriteInPlace(*target, bytes, previous);
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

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
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return path;
  full.resize(written);
  return Narrow(full);
}

}  // namespace fileaccess
