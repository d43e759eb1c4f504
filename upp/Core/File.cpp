// Core's file handling on each platform: POSIX calls on byte paths, or the wide Win32 calls.

#include "Core.h"
#include "File.h"

#include <cerrno>
#include <cstring>
#include <random>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Upp {

#ifdef _WIN32
static const char SEPARATOR = '\\';
static bool IsSeparator(int c) { return c == '/' || c == '\\'; }
#else
static const char SEPARATOR = '/';
static bool IsSeparator(int c) { return c == '/'; }
#endif

static int NameStart(const String& path)
{
	int i = path.GetLength();
	while(i > 0 && !IsSeparator(path[i - 1]))
		i--;
	return i;
}

String AppendFileName(const String& folder, const String& name)
{
	if(folder.IsEmpty() || IsSeparator(folder[folder.GetLength() - 1]))
		return folder + name;
	return folder + String(1, SEPARATOR) + name;
}

String GetFileFolder(const String& path)
{
	int start = NameStart(path);
	if(start == 0)
		return String();
	// A root keeps its separator: "/", "C:\\" ("C:" alone is the drive's current folder).
	bool root = start == 1 || (start == 3 && path[1] == ':');
	return path.Mid(0, root ? start : start - 1);
}

String GetFileName(const String& path)
{
	return path.Mid(NameStart(path));
}

// A name no other process picks at the same time: the temporary file's suffix.
static String RandomSuffix()
{
	static std::mt19937_64 generator(std::random_device{}());
	static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
	String suffix;
	for(int i = 0; i < 8; i++)
		suffix.Cat(letters[generator() % 36]);
	return suffix;
}

static const int TEMPORARY_NAME_TRIES = 100;

static String TooLarge(int max_size)
{
	return "larger than " + FormatInteger(max_size / (1024 * 1024)) + " MiB";
}

#ifdef _WIN32

static String SystemError(DWORD code = GetLastError())
{
	wchar_t* text = nullptr;
	DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
	                         nullptr, code, 0, (wchar_t*)&text, 0, nullptr);
	String message = n ? TrimBoth(ToUtf8(WString(std::wstring(text, n)))) : "error " + FormatInteger((int)code);
	LocalFree(text);
	return message;
}

// The full wide path; an absolute one with the \\?\ prefix, which lifts the 260-character limit
// (the prefix takes the path as it is, so it is made full and with backslashes first).
static std::wstring WidePath(const String& path)
{
	WString wide(path);
	std::wstring w(wide.Begin(), wide.GetLength());
	for(wchar_t& c : w)
		if(c == L'/')
			c = L'\\';
	if(w.compare(0, 4, L"\\\\?\\") == 0)
		return w;
	DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
	if(n == 0)
		return w;
	std::wstring full(n, L'\0');
	n = GetFullPathNameW(w.c_str(), n, &full[0], nullptr);
	full.resize(n);
	if(full.compare(0, 2, L"\\\\") == 0)
		return L"\\\\?\\UNC\\" + full.substr(2);
	return L"\\\\?\\" + full;
}

bool ListFiles(const String& folder, Vector<String>& names, String& error)
{
	WIN32_FIND_DATAW entry;
	HANDLE find = FindFirstFileExW((WidePath(folder) + L"\\*").c_str(), FindExInfoBasic, &entry,
	                               FindExSearchNameMatch, nullptr, 0);
	if(find == INVALID_HANDLE_VALUE) {
		DWORD code = GetLastError();
		if(code == ERROR_FILE_NOT_FOUND)
			return true;
		error = SystemError(code);
		return false;
	}
	do
		if(!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
			names.Add(ToUtf8(WString(entry.cFileName)));
	while(FindNextFileW(find, &entry));
	DWORD code = GetLastError();
	FindClose(find);
	if(code != ERROR_NO_MORE_FILES) {
		error = SystemError(code);
		return false;
	}
	return true;
}

bool ReadFileData(const String& path, int max_size, String& data, bool& missing, String& error)
{
	std::wstring wide = WidePath(path);
	missing = false;
	DWORD attributes = GetFileAttributesW(wide.c_str());
	if(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
		error = "not a regular file";
		return false;
	}
	HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
	                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
	if(file == INVALID_HANDLE_VALUE) {
		DWORD code = GetLastError();
		missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
		error = "cannot open: " + SystemError(code);
		return false;
	}
	bool ok = GetFileType(file) == FILE_TYPE_DISK;
	if(!ok)
		error = "not a regular file";
	std::string text;
	while(ok) {
		char chunk[65536];
		DWORD n = 0;
		if(!::ReadFile(file, chunk, sizeof(chunk), &n, nullptr)) {
			error = "cannot read: " + SystemError();
			ok = false;
		}
		else if(n == 0)
			break;
		text.append(chunk, n);
		if(text.size() > (size_t)max_size) {
			error = TooLarge(max_size);
			ok = false;
		}
	}
	CloseHandle(file);
	if(ok)
		data = String(std::move(text));
	return ok;
}

static bool WriteAndFlush(HANDLE file, const String& data, String& error)
{
	const char* p = data.Begin();
	for(DWORD left = data.GetLength(), n = 0; left > 0; p += n, left -= n)
		if(!WriteFile(file, p, left, &n, nullptr)) {
			error = SystemError();
			return false;
		}
	if(!FlushFileBuffers(file)) {
		error = SystemError();
		return false;
	}
	return true;
}

// Another program reading the file without sharing its deletion holds off the rename briefly.
static bool RenameOver(const std::wstring& from, const std::wstring& to, String& error)
{
	for(int tries = 200;; tries--) {
		if(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
			return true;
		DWORD code = GetLastError();
		if(tries == 0 || (code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION)) {
			error = SystemError(code);
			return false;
		}
		Sleep(10);
	}
}

bool ReplaceFileData(const String& path, const String& data, String& error)
{
	std::wstring target = WidePath(path);
	std::wstring temporary;
	HANDLE file = INVALID_HANDLE_VALUE;
	for(int i = 0; i < TEMPORARY_NAME_TRIES && file == INVALID_HANDLE_VALUE; i++) {
		temporary = WidePath(path + ".tmp-" + RandomSuffix());
		file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
		if(file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
			error = "cannot create a temporary file: " + SystemError();
			return false;
		}
	}
	if(file == INVALID_HANDLE_VALUE) {
		error = "cannot create a temporary file: every name tried exists";
		return false;
	}
	bool ok = WriteAndFlush(file, data, error);
	CloseHandle(file);
	if(ok)
		ok = RenameOver(temporary, target, error);
	if(!ok)
		DeleteFileW(temporary.c_str());
	return ok;
}

// Opened unshared, the lock file is the lock; the system deletes it when the handle closes,
// also when the process dies. Another holder shows as a sharing violation: wait for it.
bool FileLock::Acquire(const String& lock_path, String& error)
{
	std::wstring wide = WidePath(lock_path);
	const int wait_ms = 30000, denied_ms = 500, step_ms = 10;
	for(int waited = 0;; waited += step_ms) {
		HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
		                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
		if(file != INVALID_HANDLE_VALUE) {
			path = lock_path;
			handle = (intptr_t)file;
			return true;
		}
		// Access is denied, briefly, to a lock file whose deletion is pending.
		DWORD code = GetLastError();
		bool held = code == ERROR_SHARING_VIOLATION || (code == ERROR_ACCESS_DENIED && waited < denied_ms);
		if(!held || waited >= wait_ms) {
			error = "cannot lock " + lock_path + ": " + SystemError(code);
			return false;
		}
		Sleep(step_ms);
	}
}

FileLock::~FileLock()
{
	if(handle != -1)
		CloseHandle((HANDLE)handle);
}

#else

static String SystemError()
{
	return String(std::strerror(errno));
}

bool ListFiles(const String& folder, Vector<String>& names, String& error)
{
	DIR* dir = opendir(folder);
	if(!dir) {
		error = SystemError();
		return false;
	}
	for(;;) {
		errno = 0;
		dirent* entry = readdir(dir);
		if(!entry)
			break;
		struct stat st;
		if(fstatat(dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))
			continue;
		names.Add(entry->d_name);
	}
	bool ok = errno == 0;
	if(!ok)
		error = SystemError();
	closedir(dir);
	return ok;
}

bool ReadFileData(const String& path, int max_size, String& data, bool& missing, String& error)
{
	// Without O_NONBLOCK, opening a FIFO that has no writer would wait for ever.
	int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	missing = fd < 0 && errno == ENOENT;
	if(fd < 0) {
		error = "cannot open: " + SystemError();
		return false;
	}
	struct stat st;
	bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
	if(!ok)
		error = "not a regular file";
	std::string text;
	while(ok) {
		char chunk[65536];
		ssize_t n = read(fd, chunk, sizeof(chunk));
		if(n < 0 && errno == EINTR)
			continue;
		if(n < 0) {
			error = "cannot read: " + SystemError();
			ok = false;
		}
		if(n <= 0)
			break;
		text.append(chunk, n);
		if(text.size() > (size_t)max_size) {
			error = TooLarge(max_size);
			ok = false;
		}
	}
	close(fd);
	if(ok)
		data = String(std::move(text));
	return ok;
}

static bool WriteAndFlush(int fd, const String& data, String& error)
{
	const char* p = data.Begin();
	for(size_t left = data.GetLength(); left > 0;) {
		ssize_t n = write(fd, p, left);
		if(n < 0 && errno == EINTR)
			continue;
		if(n < 0) {
			error = SystemError();
			return false;
		}
		p += n;
		left -= n;
	}
	if(fsync(fd) < 0) {
		error = SystemError();
		return false;
	}
	return true;
}

bool ReplaceFileData(const String& path, const String& data, String& error)
{
	String temporary;
	int fd = -1;
	for(int i = 0; i < TEMPORARY_NAME_TRIES && fd < 0; i++) {
		temporary = path + ".tmp-" + RandomSuffix();
		// O_EXCL: a name that exists, a link included, is never opened.
		fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
		if(fd < 0 && errno != EEXIST) {
			error = "cannot create a temporary file: " + SystemError();
			return false;
		}
	}
	if(fd < 0) {
		error = "cannot create a temporary file: every name tried exists";
		return false;
	}
	bool ok = WriteAndFlush(fd, data, error);
	if(close(fd) < 0 && ok) {
		error = SystemError();
		ok = false;
	}
	if(ok && rename(temporary, path) < 0) {
		error = SystemError();
		ok = false;
	}
	if(!ok)
		unlink(temporary);
	return ok;
}

// flock on a lock file that the holder removes before letting go: a waiter that then gets the
// lock of a removed file starts again on the file now under the name.
bool FileLock::Acquire(const String& lock_path, String& error)
{
	for(;;) {
		int fd = open(lock_path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
		if(fd < 0) {
			error = "cannot lock " + lock_path + ": " + SystemError();
			return false;
		}
		int locked;
		while((locked = flock(fd, LOCK_EX)) < 0 && errno == EINTR)
			;
		if(locked < 0) {
			error = "cannot lock " + lock_path + ": " + SystemError();
			close(fd);
			return false;
		}
		struct stat held, named;
		if(fstat(fd, &held) == 0 && lstat(lock_path, &named) == 0 &&
		   held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
			path = lock_path;
			handle = fd;
			return true;
		}
		close(fd);
	}
}

FileLock::~FileLock()
{
	if(handle != -1) {
		unlink(path);
		close((int)handle);
	}
}

#endif

}
