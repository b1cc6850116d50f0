#pragma once

// The zip container of a workbook, read through libzip with every size capped: a part is
// inflated piece by piece and counted as it comes, whatever its header claims, so that a
// zip bomb ends in a message instead of filling the memory.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QByteArrayView>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct zip;
struct libdeflate_compressor;

namespace files::xlsx {

/// How much a workbook may unpack to. Tests lower them.
struct ReadLimits {
    std::int64_t maxEntries = 10000;
    std::int64_t maxSheetBytes = std::int64_t(512) << 20;   // the worksheet's XML
    std::int64_t maxStringsBytes = std::int64_t(256) << 20; // the shared strings' XML
    std::int64_t maxPartBytes = std::int64_t(32) << 20;     // every other part
    std::int64_t maxTotalBytes = std::int64_t(1) << 30;     // all parts read together
    std::int64_t maxStringChars = std::int64_t(64) << 20;   // characters of the shared strings
};

/// Why a workbook could not be read; `detail` is the user's message.
struct ZipProblem {
    QString detail;
};

/// A part unpacked in a second thread into a buffer of the size its header gives, to be read
/// as it fills; it must come out to exactly that size, checksum included.
class PartInPieces {
public:
    /// A part unpacked already: nothing to wait for.
    explicit PartInPieces(QByteArray whole);
    /// Stops the thread.
    ~PartInPieces();
    PartInPieces(const PartInPieces&) = delete;
    PartInPieces& operator=(const PartInPieces&) = delete;

    /// The part's size.
    qsizetype size() const { return m_bytes.size(); }
    /// The bytes unpacked so far, once there are at least `least` of them or unpacking
    /// ended (finish() tells whether it failed).
    QByteArrayView waitFor(qsizetype least);
    /// Waits for the end: the part, or nullopt when it did not come out exactly.
    std::optional<QByteArray> finish();

private:
    friend class ZipArchive;
    PartInPieces() = default;
    /// Inflates `packed` into m_bytes in the thread (raw deflate), piece by piece.
    void inflate(const QByteArray& packed, std::uint32_t crc, char* out);

    QByteArray m_bytes;
    std::int64_t* m_total = nullptr; // counts the part once it came out whole
    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_grown;
    qsizetype m_ready = 0; // these three under m_mutex
    bool m_ended = true;
    bool m_whole = true;
    bool m_stop = false;
};

/// The parts of a workbook, by name.
class WorkbookParts {
public:
    virtual ~WorkbookParts() = default;
    /// Whether the part exists (names compare ignoring letter case, as parts do).
    virtual bool contains(const QString& name) const = 0;
    /// Hands the part to `sink` in pieces; false (and the problem) when it cannot be read
    /// whole within maxBytes, or when the sink returns false (its own problem).
    virtual bool stream(const QString& name, std::int64_t maxBytes,
                        const std::function<bool(QByteArrayView)>& sink, ZipProblem& problem) = 0;
    /// The part's bytes, at most maxBytes of them; nullopt and the problem otherwise.
    std::optional<QByteArray> read(const QString& name, std::int64_t maxBytes, ZipProblem& problem);
    /// The part unpacked in one go, when that can be done quickly and it checks out whole
    /// within maxBytes; nullopt otherwise, with nothing counted: stream() then tells why.
    virtual std::optional<QByteArray> whole(const QString& name, std::int64_t maxBytes) = 0;
    /// whole() handed out while it unpacks; null where whole() gives nullopt, or (without
    /// anything counted) when unpacking then fails.
    virtual std::unique_ptr<PartInPieces> wholeInPieces(const QString& name, std::int64_t maxBytes);
};

class ZipArchive : public WorkbookParts {
public:
    ~ZipArchive() override;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    /// The archive of the file, or why it is none (not a zip, damaged, encrypted, too many
    /// entries).
    static std::unique_ptr<ZipArchive> open(const QString& path, const ReadLimits& limits,
                                            ZipProblem& problem);
    /// The same over bytes in memory (the fuzzer's input); the bytes must outlive it.
    static std::unique_ptr<ZipArchive> openBytes(const QByteArray& bytes, const ReadLimits& limits,
                                                 ZipProblem& problem);

    /// The names of the parts, in the archive's order.
    QStringList names() const;
    bool contains(const QString& name) const override;
    bool stream(const QString& name, std::int64_t maxBytes,
                const std::function<bool(QByteArrayView)>& sink, ZipProblem& problem) override;
    /// A deflated part is read as it is stored and inflated by libdeflate into a buffer of
    /// the size its header gives, which must come out exactly, checksum included.
    std::optional<QByteArray> whole(const QString& name, std::int64_t maxBytes) override;
    /// The same checks, and the part inflated by zlib in a second thread.
    std::unique_ptr<PartInPieces> wholeInPieces(const QString& name,
                                                std::int64_t maxBytes) override;

private:
    /// A deflated part as stored, which whole() may unpack: within the limits, and stored
    /// in no more bytes than deflate can need.
    struct Packed {
        QByteArray bytes;
        std::int64_t size = 0; // unpacked
        std::uint32_t crc = 0;
    };
    std::optional<Packed> packed(const QString& name, std::int64_t maxBytes);
    ZipArchive(zip* archive, const ReadLimits& limits);
    static std::unique_ptr<ZipArchive> checked(zip* archive, const ReadLimits& limits,
                                               ZipProblem& problem);
    std::optional<std::int64_t> indexOf(const QString& name) const;

    zip* m_zip;
    ReadLimits m_limits;
    std::int64_t m_total = 0;
};

/// A zip archive made in memory, each part deflated with libdeflate: fast levels for large
/// parts, a thorough one for the small.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    /// Adds a part; false when it is too large for a zip without its 64-bit extensions.
    bool add(const QByteArray& name, QByteArrayView data);
    /// The archive: the parts in the order added, then their directory.
    QByteArray finish();

private:
    struct Entry {
        QByteArray name;
        std::uint32_t crc = 0;
        std::uint32_t packed = 0;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
    };
    QByteArray m_out;
    std::vector<Entry> m_entries;
    libdeflate_compressor* m_fast = nullptr;
    libdeflate_compressor* m_small = nullptr;
};

/// The user's message for a file that libzip would not open: not a zip, a cut or damaged
/// one, or an encrypted workbook (an OLE container holding an encrypted package).
QString DescribeUnopenable(const QByteArray& head, int zipError);

} // namespace files::xlsx
