/*
 * Reads and writes the zip container of a workbook. Reading goes through ZipArchive: open() or
 * openBytes() turn libzip's failures into user messages, checked() caps the entry count, and then
 * each part is taken either by stream(), which inflates through libzip in 64 KiB pieces, or by
 * whole() and wholeInPieces(), which fetch the raw deflate bytes through packed() and inflate them
 * with libdeflate, or with zlib in a worker thread. m_total is shared across all of these, so
 * every part read counts against one archive-wide limit; a PartInPieces adds to it through a
 * pointer, so it must be finished or dropped before its archive goes. ZipWriter appends local
 * headers and deflated data to one buffer, patches each compressed size afterwards, and finish()
 * appends the central directory and end record.
 */
#include "files/xlsx/XlsxZip.h"

#include "core/Beside.h"

#include <QFile>

#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <limits>
#include <optional>
#include <system_error>
#include <thread>

namespace files::xlsx {

namespace {

QString megabytes(std::int64_t bytes)
{
    // Rounds up to whole mebibytes: 1 byte gives 1, 512 MiB gives 512, and 512 MiB plus one byte
    // gives 513, so a message never states a limit below the real one.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

QString tooLarge(const QString& part, std::int64_t limit)
{
    return part + QStringLiteral(" が大きすぎます（展開すると ") + megabytes(limit)
        + QStringLiteral(" MB を超えます）．");
}

QString damaged()
{
    return QStringLiteral("ファイルが壊れているか，途中で切れています．");
}

QString encrypted()
{
    return QStringLiteral("パスワードで保護（暗号化）されたブックは読み込めません．");
}

QString problemOfError(int code)
{
    // Every libzip code not listed falls to the damaged-file message, including ZIP_ER_NOZIP for a
    // file that does start with "PK".
    switch (code) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP: return encrypted();
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("ZIPの圧縮方式に対応していません．");
    case ZIP_ER_MEMORY: return QStringLiteral("メモリーが足りません．");
    default: return damaged();
    }
}

} // namespace

// The OLE signature is tested before the error code, because libzip only reports such a file as
// not being a zip; for that reason the not-a-zip message needs both the error and a head that
// lacks "PK".
QString DescribeUnopenable(const QByteArray& head, int zipError)
{
    // Encrypted workbooks (and the older binary books) are OLE compound files.
    static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head.startsWith(ole))
        return QStringLiteral("パスワードで保護（暗号化）されたブックか，古い形式（.xls）の"
                              "ブックです．どちらも読み込めません．");
    if (zipError == ZIP_ER_NOZIP && !head.startsWith("PK"))
        return QStringLiteral("Excelブック（.xlsx）の形式ではありません．");
    if (zipError == ZIP_ER_OPEN || zipError == ZIP_ER_READ)
        return QStringLiteral("ファイルを読めません．");
    return problemOfError(zipError);
}

ZipArchive::ZipArchive(zip* archive, const ReadLimits& limits)
    : m_zip(archive)
    , m_limits(limits)
{
}

// zip_discard closes without writing anything back, which suits an archive opened read-only.
ZipArchive::~ZipArchive()
{
    zip_discard(m_zip);
}

// Takes ownership of `archive` in both outcomes: it is discarded here when rejected, so the caller
// must not use it after a null result.
std::unique_ptr<ZipArchive> ZipArchive::checked(zip* archive, const ReadLimits& limits,
                                                ZipProblem& problem)
{
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    if (entries > limits.maxEntries) {
        zip_discard(archive);
        problem.detail = QStringLiteral("ZIPの中のファイルが多すぎます（")
            + QString::number(entries) + QStringLiteral(" 個）．");
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive, limits));
}

std::unique_ptr<ZipArchive> ZipArchive::open(const QString& path, const ReadLimits& limits,
                                             ZipProblem& problem)
{
    int error = 0;
    zip* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    // libzip gives no head to look at, so the first 8 bytes are read here; if even that fails, the
    // head stays empty and the error is forced to ZIP_ER_OPEN, giving the cannot-read message.
    if (!archive) {
        QFile file(path);
        QByteArray head;
        if (file.open(QIODevice::ReadOnly))
            head = file.read(8);
        else
            error = ZIP_ER_OPEN;
        problem.detail = DescribeUnopenable(head, error);
        return nullptr;
    }
    return checked(archive, limits, problem);
}

std::unique_ptr<ZipArchive> ZipArchive::openBytes(const QByteArray& bytes, const ReadLimits& limits,
                                                  ZipProblem& problem)
{
    zip_error_t error;
    zip_error_init(&error);
    // A freep of 0 tells libzip not to free the buffer, so `bytes` stays owned by the caller.
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // A source that zip_open_from_source refused is still the caller's to free; once opened,
        // the archive owns it.
        if (source)
            zip_source_free(source);
        problem.detail = DescribeUnopenable(bytes.left(8), zip_error_code_zip(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    return checked(archive, limits, problem);
}

std::optional<std::int64_t> ZipArchive::indexOf(const QString& name) const
{
    // ZIP_FL_NOCASE lets a part be found whatever letter case its stored name uses.
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    return index;
}

QStringList ZipArchive::names() const
{
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    // An entry whose name libzip cannot give is skipped, so the list may be shorter than the entry
    // count.
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(m_zip, zip_uint64_t(i), 0))
            names.append(QString::fromUtf8(name));
    return names;
}

bool ZipArchive::contains(const QString& name) const
{
    return indexOf(name).has_value();
}

bool ZipArchive::stream(const QString& name, std::int64_t maxBytes,
                        const std::function<bool(QByteArrayView)>& sink, ZipProblem& problem)
{
    const std::optional<std::int64_t> index = indexOf(name);
    if (!index) {
        problem.detail =
            QStringLiteral("ブックに必要な部分 ") + name + QStringLiteral(" がありません．");
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Encryption is checked before opening, so the user gets the encrypted-book message and not a
    // password error; if the stat itself fails, zip_fopen_index below reports the problem.
    if (zip_stat_index(m_zip, zip_uint64_t(*index), 0, &stat) == 0
        && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        problem.detail = encrypted();
        return false;
    }
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(*index), 0);
    if (!file) {
        problem.detail = problemOfError(zip_error_code_zip(zip_get_error(m_zip)));
        return false;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    std::int64_t count = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            problem.detail = problemOfError(zip_error_code_zip(zip_file_get_error(file)));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // Bytes are counted, and both limits checked, before the piece reaches the sink, so the
        // sink never sees data past a limit. With maxBytes of 100 KiB, the second 64 KiB piece
        // brings the count to 128 KiB and fails; the sink got only the first. m_total keeps what
        // was read even when the part fails.
        count += n;
        m_total += n;
        if (count > maxBytes) {
            problem.detail = tooLarge(name, maxBytes);
            ok = false;
            break;
        }
        if (m_total > m_limits.maxTotalBytes) {
            problem.detail = QStringLiteral("展開したデータの合計が ")
                + megabytes(m_limits.maxTotalBytes) + QStringLiteral(" MB を超えます．");
            ok = false;
            break;
        }
        // A sink that refuses leaves problem.detail untouched, since the sink reports its own
        // problem.
        if (!sink(QByteArrayView(buffer.constData(), n))) {
            ok = false;
            break;
        }
    }
    // Reached on every path out of the loop, so the file handle is always closed.
    zip_fclose(file);
    return ok;
}

std::optional<ZipArchive::Packed> ZipArchive::packed(const QString& name, std::int64_t maxBytes)
{
    const std::optional<std::int64_t> index = indexOf(name);
    if (!index)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    constexpr zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD
        | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    // Refused unless every needed stat field is valid, the part is plain deflate and unencrypted,
    // its size fits both maxBytes and what remains of the total, it is at most 2 GiB, and it is
    // stored no larger than deflate can make it: a 1000-byte part may take at most 1000 + 125 +
    // 1024 = 2149 stored bytes. Nothing is counted here.
    if (zip_stat_index(m_zip, zip_uint64_t(*index), 0, &stat) != 0
        || (stat.valid & needed) != needed || stat.encryption_method != ZIP_EM_NONE
        || stat.comp_method != ZIP_CM_DEFLATE || stat.size > zip_uint64_t(maxBytes)
        || std::int64_t(stat.size) > m_limits.maxTotalBytes - m_total
        || stat.comp_size > stat.size + stat.size / 8 + 1024 || stat.size > zip_uint64_t(1) << 31)
        return std::nullopt;
    // ZIP_FL_COMPRESSED hands over the stored deflate bytes without libzip inflating them.
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(*index), ZIP_FL_COMPRESSED);
    if (!file)
        return std::nullopt;
    Packed part;
    part.bytes = QByteArray(qsizetype(stat.comp_size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(file, part.bytes.data(), stat.comp_size);
    zip_fclose(file);
    if (got != zip_int64_t(stat.comp_size))
        return std::nullopt;
    part.size = std::int64_t(stat.size);
    part.crc = std::uint32_t(stat.crc);
    return part;
}

std::optional<QByteArray> ZipArchive::whole(const QString& name, std::int64_t maxBytes)
{
    const std::optional<Packed> packed = this->packed(name, maxBytes);
    if (!packed)
        return std::nullopt;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater)
        return std::nullopt;
    // The output buffer is exactly the header's size, so a stream that would produce more fails in
    // libdeflate; a shorter one fails on `made`, and a wrong one on the CRC. Only a part that
    // passes all three is counted.
    QByteArray bytes(qsizetype(packed->size), Qt::Uninitialized);
    std::size_t used = 0;
    std::size_t made = 0;
    const libdeflate_result result = libdeflate_deflate_decompress_ex(
        inflater, packed->bytes.constData(), std::size_t(packed->bytes.size()), bytes.data(),
        std::size_t(bytes.size()), &used, &made);
    libdeflate_free_decompressor(inflater);
    if (result != LIBDEFLATE_SUCCESS || made != std::size_t(packed->size)
        || libdeflate_crc32(0, bytes.constData(), made) != packed->crc)
        return std::nullopt;
    m_total += std::int64_t(made);
    return bytes;
}

std::unique_ptr<PartInPieces> ZipArchive::wholeInPieces(const QString& name, std::int64_t maxBytes)
{
    std::optional<Packed> packed = this->packed(name, maxBytes);
    if (!packed)
        return nullptr;
    // m_ended and m_whole start false so that waitFor() blocks and finish() refuses until the
    // thread has run; m_total points back into this archive, so the part is counted only when
    // finish() sees it whole.
    std::unique_ptr<PartInPieces> part(new PartInPieces);
    part->m_bytes = QByteArray(qsizetype(packed->size), Qt::Uninitialized);
    part->m_total = &m_total;
    part->m_ended = false;
    part->m_whole = false;
    try {
        part->m_worker =
            std::thread([p = part.get(), packed = std::move(*packed), out = part->m_bytes.data()] {
                p->inflate(packed.bytes, packed.crc, out);
            });
    } catch (const std::system_error&) { // no thread to be had: read piece by piece
        return nullptr;
    }
    return part;
}

// The default version unpacks at once through whole(), which has already counted the part; the
// constructed PartInPieces has no m_total, so finish() adds nothing twice.
std::unique_ptr<PartInPieces> WorkbookParts::wholeInPieces(const QString& name,
                                                           std::int64_t maxBytes)
{
    std::optional<QByteArray> bytes = whole(name, maxBytes);
    return bytes ? std::make_unique<PartInPieces>(std::move(*bytes)) : nullptr;
}

// m_ready is the full size, and m_ended and m_whole keep their default true, so waitFor() returns
// at once and finish() hands back the bytes.
PartInPieces::PartInPieces(QByteArray whole)
    : m_bytes(std::move(whole))
    , m_ready(m_bytes.size())
{
}

// The thread sees m_stop after its current piece and ends with the part marked not whole; joining
// before the members go keeps it from writing into a freed buffer.
PartInPieces::~PartInPieces()
{
    if (m_worker.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_worker.join();
    }
}

// Inflates raw deflate (negative window bits, no zlib header) in 256 KiB pieces, updating the CRC
// over each piece and publishing m_ready under the lock: a 1 MiB part is handed over in four
// steps. If inflateInit2 fails, the loop never runs and the part ends not whole.
void PartInPieces::inflate(const QByteArray& packed, std::uint32_t crc, char* const out)
{
    // Pieces small enough that the reader soon has the first, large enough that handing
    // them over costs nothing.
    constexpr qsizetype Piece = 256 << 10;
    z_stream stream{};
    bool whole = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    const qsizetype size = m_bytes.size();
    qsizetype made = 0;
    std::uint32_t sum = 0;
    int result = Z_OK;
    while (whole && made < size) {
        stream.next_out = reinterpret_cast<Bytef*>(out + made);
        // Output is capped at what remains of the buffer, so the stream can never write past the
        // size from the header.
        stream.avail_out = uInt(std::min(Piece, size - made));
        result = ::inflate(&stream, Z_NO_FLUSH);
        const qsizetype now = qsizetype(stream.total_out);
        sum = std::uint32_t(libdeflate_crc32(sum, out + made, std::size_t(now - made)));
        made = now;
        // An early Z_STREAM_END, Z_BUF_ERROR or any other error ends the loop with the part not
        // whole.
        whole = result == Z_OK || (result == Z_STREAM_END && made == size);
        std::lock_guard lock(m_mutex);
        m_ready = made;
        if (m_stop)
            whole = false;
        // On the stream's end, the waiters are woken only below, once m_whole is set, so finish()
        // never sees a half-decided result.
        if (result == Z_STREAM_END)
            break;
        m_grown.notify_all();
    }
    // The stream must end exactly where the part does: nothing more may come out.
    if (whole && result != Z_STREAM_END) {
        // The buffer filled without the stream having ended: one more byte of room shows whether
        // the stream ends cleanly (for example, on a last empty block) or still has output, which
        // would make the part longer than its header says.
        char more = 0;
        stream.next_out = reinterpret_cast<Bytef*>(&more);
        stream.avail_out = 1;
        whole = ::inflate(&stream, Z_NO_FLUSH) == Z_STREAM_END && stream.avail_out == 1;
    }
    inflateEnd(&stream);
    std::lock_guard lock(m_mutex);
    // The part is whole only if it came out at exactly its size and with the stored CRC.
    m_whole = whole && made == size && sum == crc;
    m_ended = true;
    m_grown.notify_all();
}

// `least` is clamped to the size, so a request past the end returns once every byte is ready. The
// view may be shorter than `least` when unpacking ended early; it covers only bytes the thread has
// finished writing.
QByteArrayView PartInPieces::waitFor(qsizetype least)
{
    std::unique_lock lock(m_mutex);
    least = std::min(least, m_bytes.size());
    m_grown.wait(lock, [&] { return m_ended || m_ready >= least; });
    return QByteArrayView(m_bytes.constData(), m_ready);
}

// Joining first makes m_whole final. m_total is cleared after use, so a second call does not count
// the part again.
std::optional<QByteArray> PartInPieces::finish()
{
    if (m_worker.joinable())
        m_worker.join();
    if (!m_whole)
        return std::nullopt;
    if (m_total) {
        *m_total += m_bytes.size();
        m_total = nullptr;
    }
    return m_bytes;
}

// Builds the part from stream()'s pieces; stream() has already checked both limits before each
// append.
std::optional<QByteArray> WorkbookParts::read(const QString& name, std::int64_t maxBytes,
                                              ZipProblem& problem)
{
    QByteArray bytes;
    if (!stream(
            name, maxBytes,
            [&bytes](QByteArrayView piece) {
                bytes.append(piece);
                return true;
            },
            problem))
        return std::nullopt;
    return bytes;
}

namespace {

// Zip fields are little-endian, lowest byte first.
void put16(QByteArray& out, std::uint32_t value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

/// Every part is dated 1980-01-01 00:00, as the library's own archives are.
constexpr std::uint32_t DosDate = (1 << 5) | 1;
/// Parts above this size are deflated at the fastest level.
constexpr qsizetype LargePart = 1 << 20;
/// Parts above this size are deflated in two pieces at once.
constexpr qsizetype SplitPart = 8 << 20;

/// Raw deflate of `data` at the fastest level, ended by a sync flush (an empty stored block,
/// not final) so that another deflate stream may follow it; nullopt on failure.
std::optional<QByteArray> deflateFront(QByteArrayView data)
{
    z_stream stream{};
    // Level 1, raw deflate (window bits -15), memory level 8.
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size())) + 16), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_SYNC_FLUSH);
    // Leftover output room proves that the flush has written everything; a buffer filled to the
    // end may still hold pending output.
    const bool whole = result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

} // namespace

// Either compressor may be null if allocation fails; add() refuses in that case.
ZipWriter::ZipWriter()
    : m_fast(libdeflate_alloc_compressor(1))
    , m_small(libdeflate_alloc_compressor(6))
{
}

ZipWriter::~ZipWriter()
{
    libdeflate_free_compressor(m_fast);
    libdeflate_free_compressor(m_small);
}

bool ZipWriter::add(const QByteArray& name, QByteArrayView data)
{
    // Parts over 1 MiB take level 1; smaller ones take level 6.
    libdeflate_compressor* compressor = data.size() > LargePart ? m_fast : m_small;
    constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
    // Sizes and offsets are 32-bit and the end record counts entries in 16 bits, so a part of 4
    // GiB or more, or a 65536th entry, is refused.
    if (!compressor || std::uint64_t(data.size()) >= most || m_entries.size() >= 0xFFFF)
        return false;
    const std::size_t bound =
        libdeflate_deflate_compress_bound(compressor, std::size_t(data.size()));
    Entry entry;
    entry.name = name;
    entry.crc = libdeflate_crc32(0, data.data(), std::size_t(data.size()));
    entry.size = std::uint32_t(data.size());
    entry.offset = std::uint32_t(m_out.size());
    // Room is left for the directory.
    if (std::uint64_t(m_out.size()) + 30 + std::uint64_t(name.size()) + bound >= most - (1 << 24))
        return false;
    // The local header is 30 bytes plus the name; the compressed size is left as zero and patched
    // once the data is deflated.
    put32(m_out, 0x04034B50);
    put16(m_out, 20);      // version needed: deflate
    put16(m_out, 0);       // flags
    put16(m_out, 8);       // deflate
    put16(m_out, 0);       // time
    put16(m_out, DosDate); // date
    put32(m_out, entry.crc);
    const qsizetype sizes = m_out.size();
    put32(m_out, 0); // compressed size, set below
    put32(m_out, entry.size);
    put16(m_out, std::uint32_t(name.size()));
    put16(m_out, 0); // extra field
    m_out.append(name);
    const qsizetype start = m_out.size();
    // A large part: its front deflated by zlib in a second thread (a stream that goes on)
    // while libdeflate deflates the rest (the final blocks) here.
    if (data.size() > SplitPart) {
        // A 10 MiB part is cut at 3 MiB for zlib, leaving 7 MiB to libdeflate, so that both are
        // meant to finish at about the same time.
        const auto cut = std::size_t(data.size() * 3 / 10); // zlib is about half as fast
        const std::size_t rest = std::size_t(data.size()) - cut;
        std::optional<QByteArray> front;
        const auto deflateTheFront = [&] { front = deflateFront(data.first(qsizetype(cut))); };
        QByteArray back(qsizetype(libdeflate_deflate_compress_bound(compressor, rest)),
                        Qt::Uninitialized);
        std::size_t packedRest = 0;
        const auto deflateTheRest = [&] {
            packedRest = libdeflate_deflate_compress(compressor, data.data() + cut, rest,
                                                     back.data(), std::size_t(back.size()));
        };
        // Each lambda writes only its own results, which are checked after RunBeside returns.
        core::RunBeside(deflateTheFront, deflateTheRest);
        // libdeflate returns 0 when it fails, so a zero here means no output for the rest.
        if (!front || packedRest == 0)
            return false;
        // The front ends byte-aligned in a block that is not final, so the rest's blocks follow it
        // as one deflate stream whose final block comes last.
        m_out.append(*front);
        m_out.append(back.constData(), qsizetype(packedRest));
    } else {
        // Deflates straight into the archive buffer at its bound, then shrinks it to what was
        // made.
        m_out.resize(start + qsizetype(bound));
        const std::size_t made = libdeflate_deflate_compress(
            compressor, data.data(), std::size_t(data.size()), m_out.data() + start, bound);
        if (made == 0)
            return false;
        m_out.resize(start + qsizetype(made));
    }
    const std::size_t packed = std::size_t(m_out.size() - start);
    // Checked again on the real output size, with the same 16 MiB left for the directory and end
    // record.
    if (std::uint64_t(m_out.size()) >= most - (1 << 24))
        return false;
    entry.packed = std::uint32_t(packed);
    // Patches the compressed size into the local header, lowest byte first.
    for (int i = 0; i < 4; ++i)
        m_out[sizes + i] = char((entry.packed >> (8 * i)) & 0xFF);
    m_entries.push_back(std::move(entry));
    return true;
}

// Writes a central directory entry per part, matching its local header and adding its offset, then
// the end record with the entry counts, the directory's size and its offset. The entries are
// cleared afterwards.
QByteArray ZipWriter::finish()
{
    const std::uint32_t directory = std::uint32_t(m_out.size());
    for (const Entry& e : m_entries) {
        put32(m_out, 0x02014B50);
        put16(m_out, 20); // made by: version 2.0
        put16(m_out, 20); // version needed
        put16(m_out, 0);
        put16(m_out, 8);
        put16(m_out, 0);
        put16(m_out, DosDate);
        put32(m_out, e.crc);
        put32(m_out, e.packed);
        put32(m_out, e.size);
        put16(m_out, std::uint32_t(e.name.size()));
        put16(m_out, 0); // extra field
        put16(m_out, 0); // comment
        put16(m_out, 0); // disk
        put16(m_out, 0); // internal attributes
        put32(m_out, 0); // external attributes
        put32(m_out, e.offset);
        m_out.append(e.name);
    }
    const std::uint32_t end = std::uint32_t(m_out.size());
    put32(m_out, 0x06054B50);
    put16(m_out, 0);
    put16(m_out, 0);
    // The entries on this disk and in total are the same, since the archive spans one disk.
    put16(m_out, std::uint32_t(m_entries.size()));
    put16(m_out, std::uint32_t(m_entries.size()));
    put32(m_out, end - directory);
    put32(m_out, directory);
    put16(m_out, 0); // comment
    m_entries.clear();
    return std::move(m_out);
}

} // namespace files::xlsx
