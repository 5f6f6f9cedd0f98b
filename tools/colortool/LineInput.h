#pragma once
// The lines of colortool's standard input for its long runs of colours, read as bytes rather
// than through QTextStream's decoding: a line's bytes without its end of line, and on request
// the line as the text stream would have given it (decoded with the stream's codec, a leading
// UTF-8 byte order mark dropped). Input that starts with a UTF-16 or UTF-32 byte order mark,
// or a stream without a device, is read through the stream itself, line by line.

#include <QString>

#include <string>

class QIODevice;
class QTextCodec;
class QTextStream;

class LineInput
{
public:
    explicit LineInput(QTextStream& stream);

    // Moves to the next line; false at the end of the input.
    bool next();
    // The current line's bytes (those of text() in UTF-8 when the stream is read as text).
    const char* begin() const { return m_line.data(); }
    const char* end() const { return m_line.data() + m_line.size(); }
    // The current line as QTextStream::readLineInto() gives it.
    QString text() const;

private:
    bool fill();
    QString decoded(const std::string& bytes) const;

    QTextStream& m_stream;
    QIODevice* m_device = nullptr; // null: read through the stream
    QTextCodec* m_codec = nullptr;
    std::string m_buffer;
    std::size_t m_start = 0; // where the next line starts in m_buffer
    bool m_atEnd = false;
    std::string m_line;
    const char* m_ending = ""; // the current line's end of line: "\n", "\r\n" or none
    QString m_text; // the current line when read through the stream, and the last line
};
