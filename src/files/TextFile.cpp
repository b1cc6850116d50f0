#include "files/TextFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

// Windows-31J is served by ICU in Qt; "Shift_JIS" is the fallback name.
const char* ansiName()
{
    static const char* name = [] {
        for (const char* candidate : {"windows-31j", "cp932", "Shift_JIS"}) {
            QStringDecoder probe(candidate);
            if (probe.isValid())
                return candidate;
        }
        return "Shift_JIS";
    }();
    return name;
}

/// Makes a rename in the folder durable; errors are ignored (the data itself is synced).
void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

/// Counts the lines of a text given in pieces: lines end at CR LF, CR or LF, and a final line
/// end adds no empty line.
class LineCounter {
public:
    /// Bytes: a piece without CR (the common case) is counted by searching for LF.
    void add(const char* data, qsizetype size)
    {
        if (size == 0)
            return;
        if (std::memchr(data, '\r', std::size_t(size))) {
            addEach(data, size);
            return;
        }
        // The LF of a CR LF cut between two pieces ends no further line.
        const qsizetype first = m_afterCr && data[0] == '\n' ? 1 : 0;
        m_afterCr = false;
        if (first == size)
            return;
        const char* const end = data + size;
        for (const char* p = data + first;
             (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))); ++p)
            ++m_count;
        m_open = end[-1] != '\n';
    }
    void add(const char16_t* data, qsizetype size) { addEach(data, size); }
    qsizetype count() const { return m_count + (m_open ? 1 : 0); }

private:
    template <typename Char> void addEach(const Char* data, qsizetype size)
    {
        for (qsizetype i = 0; i < size; ++i) {
            const Char ch = data[i];
            if (ch == Char('\n') && m_afterCr) {
                m_afterCr = false;
                continue;
            }
            m_afterCr = ch == Char('\r');
            if (ch == Char('\r') || ch == Char('\n')) {
                ++m_count;
                m_open = false;
            } else {
                m_open = true;
            }
        }
    }

    qsizetype m_count = 0;
    bool m_open = false; // a line has begun and not ended
    bool m_afterCr = false;
};

/// Checks UTF-8 given in pieces. Valid UTF-8 cut after an ASCII byte is valid on both
/// sides, so each piece is checked up to its last ASCII byte and the rest waits for more.
class Utf8Check {
public:
    void add(QByteArrayView bytes)
    {
        if (!m_valid)
            return;
        m_rest += bytes;
        qsizetype cut = m_rest.size();
        while (cut > 0 && uchar(m_rest[cut - 1]) >= 0x80)
            --cut;
        m_valid = QByteArrayView(m_rest).first(cut).isValidUtf8();
        m_rest.remove(0, cut);
    }
    bool valid() const { return m_valid && QByteArrayView(m_rest).isValidUtf8(); }

private:
    QByteArray m_rest;
    bool m_valid = true;
};

constexpr qsizetype ReadPiece = 256 * 1024;

/// The first CR or LF in data[from, size), else size.
qsizetype lineEnd(const char* data, qsizetype from, qsizetype size)
{
    const void* lf = std::memchr(data + from, '\n', std::size_t(size - from));
    const qsizetype stop = lf ? static_cast<const char*>(lf) - data : size;
    const void* cr = std::memchr(data + from, '\r', std::size_t(stop - from));
    return cr ? static_cast<const char*>(cr) - data : stop;
}

/// Decodes bytes already checked to be valid UTF-8 into out, which has room for as many
/// characters as there are bytes; returns the number of characters. Runs of ASCII, most of a
/// line, go sixteen or eight bytes at a time.
qsizetype decodeValidUtf8(QByteArrayView bytes, char16_t* out)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    char16_t* const start = out;
    while (p < end) {
#ifdef __SSE2__
        while (end - p >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(chunk) != 0)
                break;
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(chunk, zero));
            p += 16;
            out += 16;
        }
#endif
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080u)
                break;
            for (int i = 0; i < 8; ++i)
                out[i] = p[i];
            p += 8;
            out += 8;
        }
        if (p == end)
            break;
        const uchar b = *p;
        if (b < 0x80) {
            *out++ = b;
            p += 1;
        } else if (b < 0xE0) {
            *out++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (b < 0xF0) {
            *out++ = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            const char32_t code = char32_t(((b & 0x07) << 18) | ((p[1] & 0x3F) << 12)
                                           | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
            p += 4;
        }
    }
    return out - start;
}

bool readFailed(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file && file->error() != QFileDevice::NoError;
}
const QByteArrayView Utf8Mark("\xEF\xBB\xBF");

} // namespace

TextLines::TextLines(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    scan(std::move(buffer), nullptr);
}

core::Result<std::unique_ptr<TextLines>> TextLines::open(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return core::Error{core::ErrorCode::ReadFailed, 0, file->errorString()};
    std::unique_ptr<TextLines> lines(new TextLines);
    QString error;
    if (!lines->scan(std::move(file), &error))
        return core::Error{core::ErrorCode::ReadFailed, 0, error};
    return lines;
}

bool TextLines::scan(std::unique_ptr<QIODevice> device, QString* error)
{
    const auto failed = [&] {
        if (error)
            *error = device->errorString();
        return false;
    };
    QByteArray piece = device->read(ReadPiece);
    const bool utf16 = piece.startsWith("\xFF\xFE") || piece.startsWith("\xFE\xFF");
    qsizetype start = 0;
    if (piece.startsWith(Utf8Mark)) {
        start = 3;
        // The decoder drops a second mark right after the first.
        if (QByteArrayView(piece).sliced(3).startsWith(Utf8Mark))
            start = -1;
    }
    if (!utf16 && start >= 0) {
        Utf8Check check;
        LineCounter counter;
        QByteArrayView part = QByteArrayView(piece).sliced(start);
        while (!part.isEmpty()) {
            check.add(part);
            counter.add(part.data(), part.size());
            piece = device->read(ReadPiece);
            part = piece;
        }
        if (readFailed(*device))
            return failed();
        if (check.valid()) {
            m_encoding = TextEncoding::Utf8;
            m_count = counter.count();
            if (!device->seek(start))
                return failed();
            m_device = std::move(device);
            return true;
        }
    }
    // Any other text is decoded at once, as it stands in for invalid bytes.
    if (!device->seek(0))
        return failed();
    const QByteArray bytes = device->readAll();
    if (readFailed(*device))
        return failed();
    decodeWhole(bytes);
    return true;
}

void TextLines::decodeWhole(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = TextEncoding::Utf16LE;
        m_text = QStringDecoder(QStringDecoder::Utf16LE).decode(QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        m_encoding = TextEncoding::Utf16BE;
        m_text = QStringDecoder(QStringDecoder::Utf16BE).decode(QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith(Utf8Mark)) {
        m_encoding = TextEncoding::Utf8;
        m_text = QStringDecoder(QStringDecoder::Utf8).decode(QByteArrayView(bytes).sliced(3));
    } else {
        m_encoding = TextEncoding::Ansi;
        m_text = DecodeAnsi(bytes);
    }
    LineCounter counter;
    counter.add(reinterpret_cast<const char16_t*>(m_text.utf16()), m_text.size());
    m_count = counter.count();
}

bool TextLines::refill()
{
    if (m_deviceEnd)
        return false;
    m_buffer.remove(0, m_bufferPos);
    m_bufferPos = 0;
    const QByteArray piece = m_device->read(ReadPiece);
    if (piece.isEmpty()) {
        m_deviceEnd = true;
        return false;
    }
    m_buffer += piece;
    return true;
}

QStringView TextLines::next()
{
    if (atEnd())
        return QStringView();
    ++m_taken;
    if (!m_device) {
        const ushort* data = m_text.utf16();
        const qsizetype size = m_text.size();
        qsizetype end = m_textPos;
        while (end < size && data[end] != u'\r' && data[end] != u'\n')
            ++end;
        const QStringView line = QStringView(m_text).mid(m_textPos, end - m_textPos);
        m_textPos = end + 1;
        if (end < size && data[end] == u'\r' && m_textPos < size && data[m_textPos] == u'\n')
            ++m_textPos;
        return line;
    }
    qsizetype end = m_bufferPos;
    for (;;) {
        const char* data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        end = lineEnd(data, end, size);
        // A CR at the end of the piece may be the first half of CR LF.
        if (end < size && !(data[end] == '\r' && end + 1 == size && !m_deviceEnd))
            break;
        const qsizetype offset = end - m_bufferPos;
        const bool more = refill(); // moves the line to the front of the buffer
        end = m_bufferPos + offset;
        if (!more)
            break;
    }
    const char* data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    const QByteArrayView bytes(data + m_bufferPos, end - m_bufferPos);
    m_bufferPos = end + 1;
    if (end < size && data[end] == '\r' && m_bufferPos < size && data[m_bufferPos] == '\n')
        ++m_bufferPos;
    // Valid UTF-8 decodes the same in pieces cut at line ends; a mark inside the text stays.
    if (m_line.size() < std::size_t(bytes.size()))
        m_line.resize(std::size_t(bytes.size()));
    return QStringView(m_line.data(), decodeValidUtf8(bytes, m_line.data()));
}

QStringList DecodeTextLines(const QByteArray& bytes, TextEncoding* detected)
{
    TextLines text(bytes);
    if (detected)
        *detected = text.encoding();
    QStringList lines;
    lines.reserve(text.count());
    while (!text.atEnd())
        lines.append(text.next().toString());
    return lines;
}

core::Result<QStringList> ReadTextLines(const QString& path)
{
    core::Result<std::unique_ptr<TextLines>> text = TextLines::open(path);
    if (!text)
        return text.error();
    TextLines& lines = *text.value();
    QStringList result;
    result.reserve(lines.count());
    while (!lines.atEnd())
        result.append(lines.next().toString());
    return result;
}

QByteArray EncodeAnsi(const QString& text, bool* lossless)
{
    QStringEncoder encoder(ansiName(), QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        // The codec's own substitute is a double-byte character; "?" is the convention of
        // the files this program exchanges, so characters are converted one by one.
        bytes.clear();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype n =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                ? 2
                : 1;
            // A fresh encoder each time: the error flag outlives resetState().
            QStringEncoder single(ansiName(), QStringEncoder::Flag::Stateless);
            const QByteArray one = single.encode(QStringView(text).mid(i, n));
            bytes += single.hasError() ? QByteArray("?") : one;
            i += n - 1;
        }
    }
    if (lossless)
        *lossless = DecodeAnsi(bytes) == text;
    return bytes;
}

QString DecodeAnsi(const QByteArray& bytes)
{
    QStringDecoder decoder(ansiName());
    return decoder.decode(bytes);
}

QByteArray EncodeTextLines(const QStringList& lines, bool unicode)
{
    QString text;
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    text.reserve(total);
    for (const QString& line : lines) {
        text += line;
        text += u"\r\n";
    }
    if (!unicode)
        return EncodeAnsi(text);
    QByteArray bytes("\xFF\xFE", 2);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    else
        bytes += QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    return bytes;
}

core::Result<core::Unit> WriteFileSafely(const QString& path, const QByteArray& bytes)
{
    SafeFileWriter file(path);
    file.write(bytes);
    return file.commit();
}

SafeFileWriter::SafeFileWriter(const QString& path)
    : m_file(path)
    , m_path(path)
{
    m_open = m_file.open(QIODevice::WriteOnly);
    if (!m_open)
        m_openError = m_file.errorString();
}

void SafeFileWriter::write(QByteArrayView bytes)
{
    if (!m_open || m_failed)
        return;
    m_failed = m_file.write(bytes.data(), bytes.size()) != bytes.size();
    m_unsynced += bytes.size();
    if (m_unsynced >= WritebackBytes)
        startWriteback();
}

void SafeFileWriter::startWriteback()
{
    m_unsynced = 0;
#ifdef Q_OS_LINUX
    // A large file starts going to the disk while the rest is written, so that the sync at
    // the end has less to wait for. Errors show there.
    if (!m_file.flush()) {
        m_failed = true;
        return;
    }
    const qint64 end = m_file.pos();
    ::sync_file_range(m_file.handle(), m_writtenBack, end - m_writtenBack, SYNC_FILE_RANGE_WRITE);
    m_writtenBack = end;
#endif
}

core::Result<core::Unit> SafeFileWriter::commit()
{
    if (!m_open)
        return core::Error{core::ErrorCode::WriteFailed, 0, m_openError};
    m_open = false;
    if (m_failed || !m_file.flush() || ::fsync(m_file.handle()) != 0) {
        m_file.cancelWriting();
        const QString reason = m_file.errorString();
        m_file.commit();
        return core::Error{core::ErrorCode::WriteFailed, 0, reason};
    }
    if (!m_file.commit())
        return core::Error{core::ErrorCode::WriteFailed, 0, m_file.errorString()};
    syncFolderOf(m_path);
    return core::Unit{};
}

} // namespace files
