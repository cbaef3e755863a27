// Paths between Qt's text and the file system's bytes. On Linux a file name is bytes, and
// Qt decodes it in the locale's encoding: a name that is not valid there (a Latin-2 name
// under UTF-8) comes out with U+FFFD in place of the bytes it could not read, and
// encoding that text again names no file. The window keeps paths in native bytes.
#pragma once

#include <QString>
#include <filesystem>

namespace mainform {

// The native path of a path Qt's dialog or a drop gave: its encoding when that names an
// entry; else, when only the last name's text has lost bytes, the one entry of its folder
// whose decoded name is that text. A name that matches none or several stays as encoded
// (and is then reported as missing).
std::filesystem::path NativePathOf(const QString& path);

// The text of a native path for the user and for Qt: undecodable bytes show as U+FFFD.
QString DisplayPathOf(const std::filesystem::path& nativePath);

}  // namespace mainform
