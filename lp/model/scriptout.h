#pragma once

// The text of an LP script as it is written: lines ending in CR LF, texts
// in Windows-1252, buffered and passed on to the file in large chunks.

#include <QString>

#include <string>
#include <string_view>

class QIODevice;

namespace brumeo {

class LpNumberText;

class ScriptOut {
public:
    explicit ScriptOut(QIODevice &Device);
    ~ScriptOut();
    ScriptOut(const ScriptOut &) = delete;
    ScriptOut &operator=(const ScriptOut &) = delete;

    ScriptOut &operator<<(std::string_view Text);
    ScriptOut &operator<<(const char *Text) { return *this << std::string_view(Text); }
    ScriptOut &operator<<(const std::string &Text) { return *this << std::string_view(Text); }
    ScriptOut &operator<<(const QString &Text);
    ScriptOut &operator<<(int Number);
    ScriptOut &operator<<(const LpNumberText &Number);
    // CR LF.
    void EndLine();
    // A whole line: Text and CR LF.
    void Line(std::string_view Text);
    // Everything written so far handed to the device; throws LpFileError
    // when the device refuses it.
    void Flush();

private:
    QIODevice &device_;
    // Plain bytes: the script is written in hundreds of thousands of short
    // pieces, each a copy into room already there.
    std::string buffer_;
};

} // namespace brumeo
