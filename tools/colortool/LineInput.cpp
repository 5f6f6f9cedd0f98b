#include "LineInput.h"

#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>

#include <cstring>

namespace {

constexpr qint64 kChunk = 1 << 16;

// A byte order mark that makes QTextStream read the input as UTF-16 or UTF-32.
bool startsWithWideMark(const QByteArray& head)
{
    const auto starts = [&head](const char* mark, int size) { return head.startsWith(QByteArray(mark, size)); };
    return starts("\xFE\xFF", 2) || starts("\xFF\xFE", 2) || starts("\x00\x00\xFE\xFF", 4);
}

} // namespace

LineInput::LineInput(QTextStream& stream)
    : m_stream(stream)
{
    QIODevice* device = stream.device();
    if (!device)
        return;
    const QByteArray head = device->peek(4);
    if (startsWithWideMark(head))
        return;
    m_device = device;
    m_codec = stream.codec() ? stream.codec() : QTextCodec::codecForLocale();
    if (head.startsWith("\xEF\xBB\xBF")) {
        // The stream would take the mark as saying UTF-8, and drop it.
        char mark[3];
        device->read(mark, 3);
        m_codec = QTextCodec::codecForName("UTF-8");
    }
}

bool LineInput::fill()
{
    if (m_atEnd)
        return false;
    m_buffer.erase(0, m_start);
    m_start = 0;
    const std::size_t had = m_buffer.size();
    m_buffer.resize(had + std::size_t(kChunk));
    const qint64 got = m_device->read(&m_buffer[had], kChunk);
    m_buffer.resize(had + std::size_t(got > 0 ? got : 0));
    if (got <= 0)
        m_atEnd = true;
    return got > 0;
}

bool LineInput::next()
{
    if (!m_device) {
        if (!m_stream.readLineInto(&m_text))
            return false;
        m_line = m_text.toStdString();
        return true;
    }
    std::size_t searched = m_start;
    for (;;) {
        const char* from = m_buffer.data() + searched;
        const void* newline = std::memchr(from, '\n', m_buffer.size() - searched);
        if (newline) {
            const std::size_t at = std::size_t(static_cast<const char*>(newline) - m_buffer.data());
            std::size_t length = at - m_start;
            // "\r\n" ends a line as "\n" does.
            const bool crlf = length > 0 && m_buffer[at - 1] == '\r';
            if (crlf)
                --length;
            m_line.assign(m_buffer, m_start, length);
            m_ending = crlf ? "\r\n" : "\n";
            m_start = at + 1;
            return true;
        }
        searched = m_buffer.size() - m_start;
        if (!fill()) {
            // The last line, without an end of line: a line when it holds a character (bytes
            // that begin a character and end the input do not make one); a "\r" at its end
            // ends it as "\r\n" does.
            if (m_start == m_buffer.size())
                return false;
            m_line.assign(m_buffer, m_start, std::string::npos);
            m_start = m_buffer.size();
            m_ending = "";
            m_text = decoded(m_line);
            if (m_text.isEmpty())
                return false;
            if (m_text.endsWith(QLatin1Char('\r'))) {
                m_text.chop(1);
                m_line.pop_back();
            }
            return true;
        }
    }
}

QString LineInput::decoded(const std::string& bytes) const
{
    // The stream's decoder drops a byte order mark only at the start of the input, which the
    // constructor has dealt with.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return m_codec->toUnicode(bytes.data(), int(bytes.size()), &state);
}

QString LineInput::text() const
{
    if (!m_device || !*m_ending)
        return m_text;
    // Decoded with the end of line that followed it, as the stream decodes it: a sequence cut
    // short by the end of line is a bad one there, not one that goes on.
    QString text = decoded(m_line + m_ending);
    text.chop(int(std::strlen(m_ending)));
    return text;
}
