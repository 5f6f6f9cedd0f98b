/*
 * Reads an ICC profile's header and tag table into offset and size entries, and rewrites the
 * profile with one tag put in while every other tag keeps its bytes. parse() checks the declared
 * size, the signature and that each tag lies inside the profile, then keeps the bytes up to the
 * declared size. withTag() works only from those kept bytes and entries, so it needs a successful
 * parse() first. Its output has a fresh tag table, 4-byte-aligned copies of the old data with the
 * new tag last, an updated size field and, where the old profile had one, a recomputed ID.
 */
#include "IccFile.h"

#include <QCryptographicHash>

#include <map>
#include <utility>

namespace tintora {

namespace {

constexpr int kHeaderSize = 128;

std::uint32_t readBig32(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void writeBig32(QByteArray& b, int at, std::uint32_t v)
{
    b[at] = char(v >> 24);
    b[at + 1] = char(v >> 16);
    b[at + 2] = char(v >> 8);
    b[at + 3] = char(v);
}

void appendBig32(QByteArray& b, std::uint32_t v)
{
    const int at = b.size();
    b.resize(at + 4);
    writeBig32(b, at, v);
}

void padTo4(QByteArray& b)
{
    while (b.size() % 4 != 0)
        b.append('\0');
}

} // namespace

bool IccFile::parse(const QByteArray& bytes)
{
    m_entries.clear();
    m_bytes.clear();
    // The smallest profile is the 128-byte header plus the 4-byte tag count: 132 bytes.
    if (bytes.size() < kHeaderSize + 4)
        return false;
    const std::uint32_t declared = readBig32(bytes, 0);
    if (declared < kHeaderSize + 4 || declared > std::uint32_t(bytes.size()))
        return false;
    if (readBig32(bytes, 36) != 0x61637370) // 'acsp'
        return false;
    const std::uint32_t count = readBig32(bytes, kHeaderSize);
    // Each table entry is 12 bytes and must end inside the declared size; with a declared size of
    // 156, at most (156 - 132) / 12 = 2 tags are allowed.
    if (count > (declared - kHeaderSize - 4) / 12)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const int at = kHeaderSize + 4 + int(i) * 12;
        Entry e{readBig32(bytes, at), readBig32(bytes, at + 4), readBig32(bytes, at + 8)};
        // Testing offset against declared first keeps declared - offset from wrapping, so a large
        // size cannot overflow offset + size.
        if (e.offset < kHeaderSize || e.offset > declared || e.size > declared - e.offset)
            return false;
        m_entries.push_back(e);
    }
    // Bytes after the declared size are dropped.
    m_bytes = bytes.left(int(declared));
    return true;
}

QByteArray IccFile::withTag(std::uint32_t signature, const QByteArray& data) const
{
    std::vector<Entry> kept;
    for (const Entry& e : m_entries)
        if (e.signature != signature)
            kept.push_back(e);

    QByteArray out = m_bytes.left(kHeaderSize);
    const std::uint32_t count = std::uint32_t(kept.size() + 1);
    appendBig32(out, count);
    const int tableAt = out.size();
    out.resize(tableAt + int(count) * 12);
    padTo4(out);

    // Copy each stored block once, so that tags sharing their data keep sharing it.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> moved;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Entry& e = kept[i];
        // Entries with the same offset and size map to one copied block, and a later tag pointing
        // there gets that copy's new offset.
        const auto key = std::make_pair(e.offset, e.size);
        auto it = moved.find(key);
        if (it == moved.end()) {
            padTo4(out);
            it = moved.emplace(key, std::uint32_t(out.size())).first;
            out.append(m_bytes.constData() + e.offset, int(e.size));
        }
        const int at = tableAt + int(i) * 12;
        writeBig32(out, at, e.signature);
        writeBig32(out, at + 4, it->second);
        writeBig32(out, at + 8, e.size);
    }
    padTo4(out);
    const int at = tableAt + int(kept.size()) * 12;
    writeBig32(out, at, signature);
    writeBig32(out, at + 4, std::uint32_t(out.size()));
    writeBig32(out, at + 8, std::uint32_t(data.size()));
    out.append(data);
    padTo4(out);
    // Offset 0 holds the profile size, written after all the padding.
    writeBig32(out, 0, std::uint32_t(out.size()));

    bool hadId = false;
    for (int i = 84; i < 100; ++i)
        hadId = hadId || m_bytes.at(i) != '\0';
    for (int i = 84; i < 100; ++i)
        out[i] = '\0';
    // The ID is zeroed in any case and recomputed only when some byte of the old one was non-zero.
    if (hadId) {
        // The profile ID is the MD5 of the profile with flags, intent and ID zeroed.
        QByteArray hashed = out;
        for (int i = 44; i < 48; ++i)
            hashed[i] = '\0';
        for (int i = 64; i < 68; ++i)
            hashed[i] = '\0';
        const QByteArray id = QCryptographicHash::hash(hashed, QCryptographicHash::Md5);
        for (int i = 0; i < 16; ++i)
            out[84 + i] = id.at(i);
    }
    return out;
}

} // namespace tintora
