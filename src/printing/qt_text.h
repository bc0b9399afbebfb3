// Text conversion at the Qt boundary: the program's UTF-8 text to and from
// QString, and file-system paths, which are the system's own bytes.
// Only the printing and widgets layers include this.
#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace qm::platform {

inline QString ToQt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// A path as the file system names it, and back.
inline QString PathToQt(const std::string& path) { return QFile::decodeName(path.c_str()); }
inline std::string PathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A path as program text for messages (bytes that are not UTF-8 as U+FFFD).
inline std::string PathText(const std::string& path) { return FromQt(PathToQt(path)); }

}  // namespace qm::platform
