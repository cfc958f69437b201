/*
 * Buffers script text in memory and writes it to the device in chunks of about 64 KiB. Every
 * operator<< ends in the string_view one, which flushes once the buffer reaches the chunk size.
 * Lines end with CR LF, QStrings are converted to code page 1252, and a short write throws
 * LpFileError. Callers must call Flush at the end, since the destructor writes nothing.
 */
#include "lp/model/scriptout.h"

#include "lp/model/lperrors.h"
#include "lp/model/lpnumbers.h"
#include "platform/text/codepage.h"

#include <QIODevice>

#include <charconv>

namespace brumeo {

namespace {
constexpr std::size_t kScriptChunk = std::size_t(1) << 16;
}

ScriptOut::ScriptOut(QIODevice &Device) : device_(Device)
{
    // The spare room keeps one append past the chunk size from reallocating the buffer.
    buffer_.reserve(kScriptChunk + 1024);
}

ScriptOut::~ScriptOut() = default;

ScriptOut &ScriptOut::operator<<(std::string_view Text)
{
    buffer_.append(Text);
    if (buffer_.size() >= kScriptChunk)
        Flush();
    return *this;
}

ScriptOut &ScriptOut::operator<<(const QString &Text)
{
    const QByteArray bytes = ToCp1252(Text);
    return *this << std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

ScriptOut &ScriptOut::operator<<(int Number)
{
    char digits[16];
    // Sixteen characters hold any 32-bit int with its sign.
    const auto end = std::to_chars(digits, digits + sizeof digits, Number).ptr;
    return *this << std::string_view(digits, std::size_t(end - digits));
}

ScriptOut &ScriptOut::operator<<(const LpNumberText &Number)
{
    return *this << Number.view();
}

void ScriptOut::EndLine()
{
    *this << std::string_view("\r\n");
}

void ScriptOut::Line(std::string_view Text)
{
    *this << Text;
    EndLine();
}

void ScriptOut::Flush()
{
    if (buffer_.empty())
        return;
    const auto size = static_cast<qint64>(buffer_.size());
    // A partial write counts as failure; the buffer is kept as it is when the exception is thrown.
    if (device_.write(buffer_.data(), size) != size)
        throw LpFileError(device_.errorString());
    buffer_.clear();
}

} // namespace brumeo
