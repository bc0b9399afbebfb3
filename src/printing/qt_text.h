// Text conversion at the Qt boundary: the program's Windows-1252 bytes to
// and from QString, and file-system paths, which are the system's own bytes.
// Only the printing and widgets layers include this.
#pragma once

#include <QFile>
#include <QString>
#include <string>

#include "text/text.h"

namespace qm::platform {

inline QString ToQt(const std::string& text) { return QString::fromUtf8(Cp1252ToUtf8(text).c_str()); }
inline std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toUtf8().toStdString()); }

// A path as the file system names it, and back.
inline QString PathToQt(const std::string& path) { return QFile::decodeName(path.c_str()); }
inline std::string PathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A path as program text for messages (characters outside the code page as "?").
inline std::string PathText(const std::string& path) { return FromQt(PathToQt(path)); }

}  // namespace qm::platform
