#pragma once
// The raw layout of an ICC profile: header and tag table, read without interpreting any tag,
// so that a tag can be read as stored and a profile rewritten with one tag added or replaced
// while every other tag keeps its bytes.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace tintora {

class IccFile
{
public:
    // False when the bytes are not an ICC profile (size, signature or tag table out of bounds).
    bool parse(const QByteArray& bytes);

    // The profile with `data` as the tag `signature` (replacing any), other tags copied as
    // they are (shared data stays shared), sizes updated, and the profile ID recomputed when
    // the original had one.
    QByteArray withTag(std::uint32_t signature, const QByteArray& data) const;

private:
    struct Entry
    {
        std::uint32_t signature;
        std::uint32_t offset;
        std::uint32_t size;
    };

    QByteArray m_bytes;
    std::vector<Entry> m_entries;
};

} // namespace tintora
