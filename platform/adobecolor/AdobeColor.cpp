// Palettes of named colours and their Adobe Swatch Exchange form.

#include "AdobeColor.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Block types as the first uint16 of each block: colour entries, and the start and end markers of
// groups, whose bodies parse skips.
constexpr quint16 kBlockColor = 0x0001;
constexpr quint16 kBlockGroupStart = 0xC001;
constexpr quint16 kBlockGroupEnd = 0xC002;
constexpr size_t kMaxNameUnits = 0xFFFE; // plus the terminating zero fits a uint16

// The model of each colour space: its four characters and number of coordinates.
struct Model
{
    int space;
    // The four model characters plus a terminating zero; modelOfCode compares only the first four.
    char code[5];
    int count;
};
// The one table both lookups search, so the writer's model codes and coordinate counts match what
// the reader accepts.
constexpr Model kModels[] = {
    {kACColorSpaceRGB, "RGB ", 3},
    {kACColorSpaceLab, "LAB ", 3},
    {kACColorSpaceCMYK, "CMYK", 4},
    {kACColorSpaceGray, "Gray", 1},
};

const Model* modelOfSpace(int space)
{
    for (const Model& m : kModels)
        if (m.space == space)
            return &m;
    return nullptr;
}

// Matches exactly four bytes at `code`, so the caller must have at least four readable bytes
// there; Reader::take(4) gives that.
const Model* modelOfCode(const char* code)
{
    for (const Model& m : kModels)
        if (std::memcmp(m.code, code, 4) == 0)
            return &m;
    return nullptr;
}

// Base of every handle type: a new object starts with the creator's single reference.
struct Counted
{
    std::atomic<int> references{1};
};

template <typename T>
void releaseCounted(T* object)
{
    if (object && object->references.fetch_sub(1) == 1)
        delete object;
}

template <typename T>
T* retainCounted(T* object)
{
    object->references.fetch_add(1);
    return object;
}

// NaN goes to the low end, since std::min and std::max would let it through; infinities clamp like
// any other value.
double clamped(double value, double low, double high)
{
    if (std::isnan(value))
        return low;
    return std::min(high, std::max(low, value));
}

void putU16(QByteArray& out, quint16 v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}

void putU32(QByteArray& out, quint32 v)
{
    putU16(out, quint16(v >> 16));
    putU16(out, quint16(v & 0xFFFF));
}

// Writes the float's IEEE bit pattern big-endian, the counterpart of Reader::f32.
void putF32(QByteArray& out, float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    putU32(out, bits);
}

// Reads big-endian numbers from a byte range, remembering whether it ran past the end.
class Reader
{
public:
    Reader(const char* data, size_t size) : m_data(data), m_size(size) {}
    // m_pos never exceeds m_size (a failed read sets it to m_size), so the subtraction cannot wrap
    // and a huge n simply gives false.
    bool has(size_t n) const { return n <= m_size - m_pos; }
    size_t remaining() const { return m_size - m_pos; }
    quint16 u16()
    {
        if (!has(2)) { m_failed = true; m_pos = m_size; return 0; }
        const auto* p = reinterpret_cast<const unsigned char*>(m_data + m_pos);
        m_pos += 2;
        return quint16((p[0] << 8) | p[1]);
    }
    // When the first half fails, m_pos is already at the end, so the second half fails too and 0
    // comes back with failed() set.
    quint32 u32()
    {
        const quint32 high = u16();
        return (high << 16) | u16();
    }
    float f32()
    {
        const quint32 bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Returns a pointer into the caller's bytes, valid only while they live; a short read gives
    // null and marks the reader failed.
    const char* take(size_t n)
    {
        if (!has(n)) { m_failed = true; m_pos = m_size; return nullptr; }
        const char* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    bool failed() const { return m_failed; }

private:
    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace

struct ACString : Counted
{
    std::u16string text;
};

struct ACColor : Counted
{
    // Never null for a colour made by ACColorCreateWithColorSpace, so the accessors below
    // dereference it once the colour itself is non-null.
    const Model* model = nullptr;
    std::u16string name;
    // Kept apart from `name` so an empty name read from a file still counts as a name, while a
    // colour given none gives null from ACColorCopyName.
    bool hasName = false;
    std::vector<double> coordinates;
    int type = kACColorTypeNormal;
};

struct ACPalette : Counted
{
    // Each colour holds one reference owned by the palette, released by the destructor.
    std::vector<ACColor*> colors;
    ~ACPalette()
    {
        for (ACColor* c : colors)
            releaseCounted(c);
    }
};

namespace {

int readColorBlock(Reader& block, ACPalette* palette)
{
    // nameUnits counts the terminating zero, so 0 is rejected; has() is checked first so the name
    // loop cannot run past the block.
    const quint16 nameUnits = block.u16();
    if (block.failed() || nameUnits == 0 || !block.has(size_t(nameUnits) * 2))
        return kACStatusBadBlock;
    std::u16string name;
    name.reserve(nameUnits);
    for (int i = 0; i < nameUnits; ++i)
        name.push_back(char16_t(block.u16()));
    // With nameUnits at least 1 the name is never empty here, so back() is valid.
    if (name.back() != u'\0')
        return kACStatusBadBlock;
    name.pop_back();

    const char* code = block.take(4);
    const Model* model = code ? modelOfCode(code) : nullptr;
    // The coordinates and the type must all fit: for "CMYK" that is 4 × 4 + 2 = 18 bytes after the
    // model code.
    if (!model || !block.has(size_t(model->count) * 4 + 2))
        return kACStatusBadBlock;
    // The new colour's single reference passes straight to the palette, without retaining.
    ACColor* color = ACColorCreateWithColorSpace(model->space);
    for (double& v : color->coordinates)
        v = block.f32();
    color->type = block.u16();
    color->name = std::move(name);
    color->hasName = true;
    palette->colors.push_back(color);
    return kACStatusOK;
}

ACPalette* parse(const QByteArray& bytes, int* status)
{
    Reader file(bytes.constData(), size_t(bytes.size()));
    const char* signature = file.take(4);
    if (!signature || std::memcmp(signature, "ASEF", 4) != 0) {
        *status = kACStatusNotASE;
        return nullptr;
    }
    const quint16 major = file.u16();
    // The minor version is read but not checked, so any 1.x file is accepted.
    file.u16(); // minor
    const quint32 blocks = file.u32();
    // Checked before the version, so a file that ends inside the header reports truncation rather
    // than a bad version.
    if (file.failed()) {
        *status = kACStatusTruncated;
        return nullptr;
    }
    if (major != 1) {
        *status = kACStatusBadVersion;
        return nullptr;
    }
    auto* palette = new ACPalette;
    for (quint32 i = 0; i < blocks; ++i) {
        const quint16 type = file.u16();
        const quint32 length = file.u32();
        // take() covers every block type, so group bodies are skipped by their length; a block
        // count larger than the file holds ends here as truncated.
        const char* body = file.failed() ? nullptr : file.take(length);
        if (!body) {
            *status = kACStatusTruncated;
            releaseCounted(palette);
            return nullptr;
        }
        if (type == kBlockColor) {
            Reader block(body, length);
            // Each colour is read from a Reader bounded by its own block, so a bad name or model
            // length cannot reach into the next block.
            if (const int s = readColorBlock(block, palette)) {
                *status = s;
                releaseCounted(palette);
                return nullptr;
            }
        } else if (type != kBlockGroupStart && type != kBlockGroupEnd) {
            *status = kACStatusBadBlock;
            releaseCounted(palette);
            return nullptr;
        }
    }
    *status = kACStatusOK;
    return palette;
}

} // namespace

extern "C" {

ACStringRef ACStringCreateWithWideString(const char16_t* text)
{
    if (!text)
        return nullptr;
    auto* s = new ACString;
    s->text = text;
    return s;
}

// A null pointer is allowed with length 0 and gives an empty string.
ACStringRef ACStringCreateWithCharacters(const char16_t* characters, size_t length)
{
    if (!characters && length)
        return nullptr;
    auto* s = new ACString;
    s->text.assign(characters, length);
    return s;
}

size_t ACStringGetLength(ACStringRef string)
{
    return string ? string->text.size() : 0;
}

// Returns the full length even when capacity is smaller, so a caller can tell that the copy was
// cut short; a null buffer just asks for the length.
size_t ACStringGetCharacters(ACStringRef string, char16_t* buffer, size_t capacity)
{
    if (!string)
        return 0;
    if (buffer)
        std::copy_n(string->text.data(), std::min(capacity, string->text.size()), buffer);
    return string->text.size();
}

void ACStringRelease(ACStringRef string)
{
    releaseCounted(string);
}

ACColorRef ACColorCreateWithColorSpace(int colorSpace)
{
    const Model* model = modelOfSpace(colorSpace);
    if (!model)
        return nullptr;
    auto* c = new ACColor;
    c->model = model;
    c->coordinates.assign(size_t(model->count), 0.0);
    return c;
}

int ACColorGetColorSpace(ACColorRef color)
{
    return color ? color->model->space : -1;
}

int ACColorGetCoordinateCount(ACColorRef color)
{
    return color ? color->model->count : 0;
}

void ACColorSetName(ACColorRef color, ACStringRef name)
{
    if (!color)
        return;
    // A null string clears the name and marks the colour as having none.
    color->hasName = name != nullptr;
    color->name = name ? name->text : std::u16string();
}

ACStringRef ACColorCopyName(ACColorRef color)
{
    if (!color || !color->hasName)
        return nullptr;
    return ACStringCreateWithCharacters(color->name.data(), color->name.size());
}

void ACColorSetCoordinates(ACColorRef color, const double* values, int count)
{
    if (!color || !values || count <= 0)
        return;
    std::copy_n(values, std::min<size_t>(size_t(count), color->coordinates.size()), color->coordinates.begin());
}

// The return value is the model's count, not the number copied, so a small or null buffer still
// learns how many values there are.
int ACColorGetCoordinates(ACColorRef color, double* values, int capacity)
{
    if (!color)
        return 0;
    if (values && capacity > 0)
        std::copy_n(color->coordinates.begin(), std::min<size_t>(size_t(capacity), color->coordinates.size()), values);
    return color->model->count;
}

void ACColorSetType(ACColorRef color, int type)
{
    // Values outside 0..2 are ignored and the type stays as it was.
    if (color && type >= kACColorTypeGlobal && type <= kACColorTypeNormal)
        color->type = type;
}

int ACColorGetType(ACColorRef color)
{
    return color ? color->type : -1;
}

void ACColorRelease(ACColorRef color)
{
    releaseCounted(color);
}

ACPaletteRef ACPaletteCreate(void)
{
    return new ACPalette;
}

void ACPaletteAddColor(ACPaletteRef palette, ACColorRef color)
{
    // The palette retains the colour, so the caller still owns and must release its own reference.
    if (palette && color)
        palette->colors.push_back(retainCounted(color));
}

int ACPaletteGetColorCount(ACPaletteRef palette)
{
    return palette ? int(palette->colors.size()) : 0;
}

// The colour stays owned by the palette; the caller must not release it.
ACColorRef ACPaletteGetColorAtIndex(ACPaletteRef palette, int index)
{
    if (!palette || index < 0 || size_t(index) >= palette->colors.size())
        return nullptr;
    return palette->colors[size_t(index)];
}

bool ACPaletteWriteASEToFile(ACPaletteRef palette, ACStringRef path)
{
    if (!palette || !path || path->text.empty())
        return false;

    QByteArray out("ASEF");
    putU16(out, 1);
    putU16(out, 0);
    putU32(out, quint32(palette->colors.size()));
    for (const ACColor* c : palette->colors) {
        // Checked before any file is opened, so a name that is too long leaves nothing on disk.
        if (c->name.size() > kMaxNameUnits)
            return false;
        const quint16 nameUnits = quint16(c->name.size() + 1);
        // The block length counts everything after itself: for "Red" in RGB, 2 + 4 × 2 + 4 + 3 × 4
        // + 2 = 28 bytes.
        const quint32 length = 2u + nameUnits * 2u + 4u + quint32(c->model->count) * 4u + 2u;
        putU16(out, kBlockColor);
        putU32(out, length);
        putU16(out, nameUnits);
        for (char16_t unit : c->name)
            putU16(out, quint16(unit));
        putU16(out, 0);
        out.append(c->model->code, 4);
        for (size_t i = 0; i < c->coordinates.size(); ++i) {
            // Only a and b of Lab keep their range (non-finite becomes 0); L and every coordinate
            // of the other spaces are clamped to 0..1.
            const bool unbounded = c->model->space == kACColorSpaceLab && i > 0;
            const double v = c->coordinates[i];
            putF32(out, float(unbounded ? (std::isfinite(v) ? v : 0.0) : clamped(v, 0.0, 1.0)));
        }
        putU16(out, quint16(c->type));
    }

    // QSaveFile writes to a temporary file; commit() replaces the target only when the whole write
    // succeeded.
    QSaveFile file(QString::fromUtf16(path->text.data(), int(path->text.size())));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

ACPaletteRef ACPaletteReadASEFromFile(ACStringRef path, int* status)
{
    // A null status pointer is allowed; the codes then go to a local value.
    int ignored;
    int* s = status ? status : &ignored;
    if (!path || path->text.empty()) {
        *s = kACStatusBadArgument;
        return nullptr;
    }
    const QString name = QString::fromUtf16(path->text.data(), int(path->text.size()));
    // Looked at before opening: opening a FIFO would wait for a writer, a device may never end.
    const QFileInfo info(name);
    // A path that does not exist gets through here and fails at open() as kACStatusCannotOpen.
    if (info.exists() && !info.isFile()) {
        *s = kACStatusNotRegularFile;
        return nullptr;
    }
    if (info.size() > kACMaxFileSize) {
        *s = kACStatusTooLarge;
        return nullptr;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        *s = kACStatusCannotOpen;
        return nullptr;
    }
    // What the file holds, never more than the limit, also when the file grew since it was
    // looked at; a buffer of the limit's size is never made for a small file.
    QByteArray bytes;
    // Reserves for what the file held when looked at, plus one byte to tell an over-limit file
    // from one exactly at the limit.
    bytes.reserve(int(std::min<qint64>(info.size(), kACMaxFileSize)) + 1);
    char chunk[65536];
    // Reads at most kACMaxFileSize + 1 bytes in all: each chunk is capped by what is left of that,
    // so a file that has grown since stops one byte over the limit.
    while (bytes.size() <= kACMaxFileSize) {
        const qint64 n = file.read(chunk, std::min<qint64>(sizeof chunk, qint64(kACMaxFileSize) + 1 - bytes.size()));
        if (n <= 0)
            break;
        bytes.append(chunk, int(n));
    }
    if (bytes.size() > kACMaxFileSize) {
        *s = kACStatusTooLarge;
        return nullptr;
    }
    // parse sets the final status, including kACStatusOK on success.
    return parse(bytes, s);
}

void ACPaletteRelease(ACPaletteRef palette)
{
    releaseCounted(palette);
}

} // extern "C"
