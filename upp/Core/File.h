#pragma once
// Core's own file handling, the few operations the translation files need. A path is a String:
// the file system's bytes on Linux, whatever the locale; UTF-8 on Windows, where it is opened
// by its wide form (long absolute paths with the \\?\ prefix). Errors are one line.

#include <cstdint>

namespace Upp {

String AppendFileName(const String& folder, const String& name);
String GetFileFolder(const String& path);   // "" when the path has no folder
String GetFileName(const String& path);

// The names of the entries of `folder` that are not folders (a link counts as what it points to).
bool ListFiles(const String& folder, Vector<String>& names, String& error);

// Reads a whole plain file of at most `max_size` bytes; anything else (a FIFO, a device, a
// folder) is refused without waiting on it. `missing` tells that nothing has the name.
bool ReadFileData(const String& path, int max_size, String& data, bool& missing, String& error);

// Replaces `path` whole: the data goes into a new temporary file of a unique name in the same
// folder (created exclusively, no link followed), is flushed to the disk and renamed over `path`.
// A reader sees the old file or the new one; on failure the temporary file is removed.
bool ReplaceFileData(const String& path, const String& data, String& error);

// Holds an exclusive lock named `path` for as long as it lives, across processes; nothing of it
// stays in the folder afterwards. Waits while another process holds it.
class FileLock {
public:
	FileLock() = default;
	FileLock(const FileLock&) = delete;
	FileLock& operator=(const FileLock&) = delete;
	~FileLock();

	bool Acquire(const String& path, String& error);

private:
	String   path;
	intptr_t handle = -1;
};

}
