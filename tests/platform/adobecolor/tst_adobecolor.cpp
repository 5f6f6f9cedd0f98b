// Swatch files: the exact bytes written, names in UTF-16, clamping, reading back and
// refusing damaged files, and writes that fail without spoiling what was there.

#include "AdobeColor.h"

#include <QtTest>

#include <sys/stat.h>

#include <memory>

namespace {

// The tests build palettes and colours through the AC C API, write them as .ase files into one
// temporary folder, and compare the written bytes with expected hex. They also read files back,
// checking each colour's space, type, name and coordinates, and feed hand-made or unusual files to
// the reader, checking the status it reports. Two unique_ptr deleters give each owned palette and
// string a single release when it goes out of scope. Helpers convert between QString and the
// library's UTF-16 strings and read or write raw files, so every test reduces to one API call and
// a comparison.
struct PaletteDeleter { void operator()(ACPalette* p) const { ACPaletteRelease(p); } };
struct StringDeleter { void operator()(ACString* s) const { ACStringRelease(s); } };
using Palette = std::unique_ptr<ACPalette, PaletteDeleter>;
using String = std::unique_ptr<ACString, StringDeleter>;

String text(const QString& s)
{
    // The count passed is in UTF-16 units, not characters, so "😀" counts as 2. In calls such as
    // text(path).get(), the temporary String lives until the end of the full expression, so the
    // pointer stays valid for the duration of the call.
    return String(ACStringCreateWithCharacters(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())));
}

void addColor(ACPaletteRef palette, int space, const QString& name, const QVector<double>& values)
{
    // The local reference is released once the colour has been added, leaving the palette as the
    // colour's only holder.
    ACColorRef color = ACColorCreateWithColorSpace(space);
    String n = text(name);
    ACColorSetName(color, n.get());
    ACColorSetCoordinates(color, values.constData(), values.size());
    ACPaletteAddColor(palette, color);
    ACColorRelease(color);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An empty result on open failure makes the following comparison fail instead of crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Returns true only when the whole buffer was written, not just part of it.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString nameOf(ACColorRef color)
{
    String name(ACColorCopyName(color));
    // The string is sized from the library's length and then filled in place by
    // ACStringGetCharacters, with no terminator.
    QString result(int(ACStringGetLength(name.get())), Qt::Uninitialized);
    ACStringGetCharacters(name.get(), reinterpret_cast<char16_t*>(result.data()), size_t(result.size()));
    return result;
}

} // namespace

// There is one test object for all rows, and files inside m_dir keep fixed names, so each row
// overwrites the previous row's file.
class TestAdobeColor : public QObject
{
    Q_OBJECT
private slots:
    void writesTheExactLayout()
    {
        Palette palette(ACPaletteCreate());
        addColor(palette.get(), kACColorSpaceRGB, QStringLiteral("A"), {1.0, 0.5, 0.0});
        addColor(palette.get(), kACColorSpaceCMYK, QStringLiteral("Ü"), {1.0, 0.5, 0.0, 0.1});
        const QString path = m_dir.filePath(QStringLiteral("two.ase"));

        QVERIFY(ACPaletteWriteASEToFile(palette.get(), text(path).get()));

        const QByteArray expected = QByteArray::fromHex(
            "41534546" "00010000" "00000002"
            "0001" "00000018" "0002" "00410000" "52474220" "3f800000" "3f000000" "00000000" "0002"
            "0001" "0000001c" "0002" "00dc0000" "434d594b" "3f800000" "3f000000" "00000000" "3dcccccd" "0002");
        // Comparing hex strings makes a failure show the differing bytes in readable form.
        QCOMPARE(readAll(path).toHex(), expected.toHex());
    }

    void emptyPaletteIsHeaderOnly()
    {
        Palette palette(ACPaletteCreate());
        const QString path = m_dir.filePath(QStringLiteral("empty.ase"));
        QVERIFY(ACPaletteWriteASEToFile(palette.get(), text(path).get()));
        QCOMPARE(readAll(path).toHex(), QByteArray("415345460001000000000000"));
    }

    void namesAndValuesSurviveReading_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVector<double>>("given");
        QTest::addColumn<QVector<double>>("stored");
        QTest::addColumn<int>("nameUnits");
        // nameUnits is one more than the name's UTF-16 units. "Ink" has 3 units and gives 4, the
        // empty name gives 1, and "Grin 😀" has 5 + 2 units and gives 8.
        QTest::newRow("outside the BMP") << int(kACColorSpaceRGB) << QStringLiteral("Grin 😀") << QVector<double>{0, 0, 0}
                                         << QVector<double>{0, 0, 0} << 8;
        QTest::newRow("empty name") << int(kACColorSpaceGray) << QString() << QVector<double>{0.25}
                                    << QVector<double>{0.25} << 1;
        // Out-of-range values are clamped: 300.99/255 is above 1 and becomes 1, -0.2 becomes 0,
        // and NaN becomes 0. The Lab row shows that a and b outside 0..1 are not clamped.
        QTest::newRow("RGB clamped") << int(kACColorSpaceRGB) << QStringLiteral("Spin box maximum")
                                     << QVector<double>{300.99 / 255, -0.2, qQNaN()} << QVector<double>{1, 0, 0} << 17;
        QTest::newRow("CMYK clamped") << int(kACColorSpaceCMYK) << QStringLiteral("Ink")
                                      << QVector<double>{1.2, 0.5, -3, 0.1} << QVector<double>{1, 0.5, 0, 0.1} << 4;
        QTest::newRow("Lab a and b kept") << int(kACColorSpaceLab) << QStringLiteral("Lab")
                                          << QVector<double>{0.5, -20.5, 80} << QVector<double>{0.5, -20.5, 80} << 4;
    }

    void namesAndValuesSurviveReading()
    {
        QFETCH(int, space);
        QFETCH(QString, name);
        QFETCH(QVector<double>, given);
        QFETCH(QVector<double>, stored);
        QFETCH(int, nameUnits);
        Palette palette(ACPaletteCreate());
        addColor(palette.get(), space, name, given);
        const QString path = m_dir.filePath(QStringLiteral("round.ase"));
        QVERIFY(ACPaletteWriteASEToFile(palette.get(), text(path).get()));
        const QByteArray bytes = readAll(path);
        // Bytes 18 and 19, read big-endian, hold the first block's name length in this layout.
        QCOMPARE((int(quint8(bytes.at(18))) << 8) | int(quint8(bytes.at(19))), nameUnits);

        // Presetting the status to -1 makes a reader that never sets it fail the comparison.
        int status = -1;
        Palette read(ACPaletteReadASEFromFile(text(path).get(), &status));
        QCOMPARE(status, int(kACStatusOK));
        QCOMPARE(ACPaletteGetColorCount(read.get()), 1);
        ACColorRef color = ACPaletteGetColorAtIndex(read.get(), 0);
        QCOMPARE(ACColorGetColorSpace(color), space);
        QCOMPARE(ACColorGetType(color), int(kACColorTypeNormal));
        QCOMPARE(nameOf(color), name);
        QVector<double> values(ACColorGetCoordinateCount(color));
        // The return value is the number of coordinates copied, and it must match the expected
        // count for the space.
        QCOMPARE(ACColorGetCoordinates(color, values.data(), values.size()), stored.size());
        for (int i = 0; i < stored.size(); ++i)
            QCOMPARE(float(values[i]), float(stored[i]));
        // Asking for an index past the end yields null rather than a stray colour.
        QVERIFY(ACPaletteGetColorAtIndex(read.get(), 1) == nullptr);
    }

    void coordinateCounts()
    {
        // Each pair maps a colour space to the number of coordinates a colour in it must have.
        const int counts[][2] = {{kACColorSpaceRGB, 3}, {kACColorSpaceLab, 3}, {kACColorSpaceCMYK, 4}, {kACColorSpaceGray, 1}};
        for (const auto& c : counts) {
            ACColorRef color = ACColorCreateWithColorSpace(c[0]);
            QCOMPARE(ACColorGetCoordinateCount(color), c[1]);
            ACColorRelease(color);
        }
        // Creation returns null for a space value it does not accept, as with 7 here.
        QVERIFY(ACColorCreateWithColorSpace(7) == nullptr);
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        const QByteArray header = QByteArray::fromHex("4153454600010000");
        const QByteArray good = QByteArray::fromHex("0001" "00000010" "0002" "00410000" "47726179" "3f000000" "0002");
        QTest::newRow("empty file") << QByteArray() << int(kACStatusNotASE);
        QTest::newRow("wrong signature") << QByteArray::fromHex("414245460001000000000000") << int(kACStatusNotASE);
        // An empty file counts as NotASE, while one that breaks off inside the header counts as
        // Truncated.
        QTest::newRow("header cut short") << QByteArray::fromHex("41534546000100") << int(kACStatusTruncated);
        QTest::newRow("version 2") << QByteArray::fromHex("415345460002000000000000") << int(kACStatusBadVersion);
        // These rows are built from the 8-byte header, a 4-byte block count and then the blocks.
        // Claiming two blocks but supplying only one must be reported as Truncated.
        QTest::newRow("more blocks than there are") << header + QByteArray::fromHex("00000002") + good << int(kACStatusTruncated);
        QTest::newRow("block longer than the file") << header + QByteArray::fromHex("00000001") + good.left(good.size() - 1)
                                                   << int(kACStatusTruncated);
        // Each of these rows keeps the block's declared length but changes what is inside it. The
        // reader must therefore check a block's contents, not only that its bytes are present.
        QTest::newRow("unknown model") << header + QByteArray::fromHex("00000001" "0001" "00000010" "0002" "00410000" "58595a20" "3f000000" "0002")
                                       << int(kACStatusBadBlock);
        QTest::newRow("name without its zero") << header + QByteArray::fromHex("00000001" "0001" "00000010" "0002" "00410042" "47726179" "3f000000" "0002")
                                               << int(kACStatusBadBlock);
        QTest::newRow("name longer than block") << header + QByteArray::fromHex("00000001" "0001" "00000010" "0009" "00410000" "47726179" "3f000000" "0002")
                                                << int(kACStatusBadBlock);
        QTest::newRow("values missing") << header + QByteArray::fromHex("00000001" "0001" "0000000c" "0002" "00410000" "47726179" "0002")
                                        << int(kACStatusBadBlock);
        QTest::newRow("unknown block type") << header + QByteArray::fromHex("00000001" "0007" "00000000") << int(kACStatusBadBlock);
    }

    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        const QString path = m_dir.filePath(QStringLiteral("damaged.ase"));
        QVERIFY(writeAll(path, bytes));
        int got = -1;
        QVERIFY(ACPaletteReadASEFromFile(text(path).get(), &got) == nullptr);
        QCOMPARE(got, status);
    }

    // Only regular files of at most 64 MiB are read: a FIFO would block the reader, a device
    // or a huge file would never end or fill the memory.
    void onlyRegularFilesOfSensibleSizeAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("folder") << "folder" << int(kACStatusNotRegularFile);
        QTest::newRow("fifo") << "fifo" << int(kACStatusNotRegularFile);
        QTest::newRow("device") << "device" << int(kACStatusNotRegularFile);
        QTest::newRow("larger than 64 MiB") << "large" << int(kACStatusTooLarge);
    }

    void onlyRegularFilesOfSensibleSizeAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        // The rows use different names, so the folder and the FIFO do not collide within the
        // shared folder.
        QString path = m_dir.filePath(kind);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == QLatin1String("device")) {
            // /dev/zero never reaches an end of file, so reading it unchecked would never finish.
            path = QStringLiteral("/dev/zero");
        } else {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.write("ASEF") == 4);
            // The file is one byte larger than kACMaxFileSize, the smallest size that must be
            // refused as TooLarge.
            QVERIFY(big.resize(qint64(kACMaxFileSize) + 1)); // sparse: takes no room on the disk
        }
        int got = -1;
        QVERIFY(ACPaletteReadASEFromFile(text(path).get(), &got) == nullptr);
        QCOMPARE(got, status);
    }

    void groupsAreSkipped()
    {
        const QString path = m_dir.filePath(QStringLiteral("groups.ase"));
        QVERIFY(writeAll(path, QByteArray::fromHex(
            "41534546000100000000" "0003"
            "c001" "00000008" "0002" "00470000" "0000"
            "0001" "00000010" "0002" "00410000" "47726179" "3f000000" "0001"
            "c002" "00000000")));
        int status = -1;
        Palette read(ACPaletteReadASEFromFile(text(path).get(), &status));
        QCOMPARE(status, int(kACStatusOK));
        // Only the colour between the two group blocks is counted, and it comes back as a spot
        // colour instead of the normal type that the written files give.
        QCOMPARE(ACPaletteGetColorCount(read.get()), 1);
        QCOMPARE(ACColorGetType(ACPaletteGetColorAtIndex(read.get(), 0)), int(kACColorTypeSpot));
    }

    void failedWriteKeepsWhatWasThere()
    {
        const QString path = m_dir.filePath(QStringLiteral("kept.ase"));
        QVERIFY(writeAll(path, "earlier export"));
        Palette palette(ACPaletteCreate());
        // A name of 65535 units needs a length of 65536, which the two-byte field cannot hold, so
        // the write must fail.
        addColor(palette.get(), kACColorSpaceRGB, QString(0xFFFF, QLatin1Char('x')), {0, 0, 0});

        QVERIFY(!ACPaletteWriteASEToFile(palette.get(), text(path).get()));
        QCOMPARE(readAll(path), QByteArray("earlier export"));
        // No other file starting with kept.ase is left beside it, so a failed write leaves nothing
        // of its own behind.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("kept.ase*")}, QDir::Files),
                 QStringList{QStringLiteral("kept.ase")});

        Palette small(ACPaletteCreate());
        // Writes also fail for a missing folder, a path that is itself a folder, and a null path.
        QVERIFY(!ACPaletteWriteASEToFile(small.get(), text(m_dir.filePath(QStringLiteral("no/such/folder/x.ase"))).get()));
        QVERIFY(!ACPaletteWriteASEToFile(small.get(), text(m_dir.path()).get())); // a folder
        QVERIFY(!ACPaletteWriteASEToFile(small.get(), nullptr));
        int status = -1;
        QVERIFY(ACPaletteReadASEFromFile(text(m_dir.filePath(QStringLiteral("missing.ase"))).get(), &status) == nullptr);
        // A missing file reports CannotOpen, which is distinct from the NotRegularFile status
        // given for folders and devices.
        QCOMPARE(status, int(kACStatusCannotOpen));
    }

    void paletteKeepsAddedColors()
    {
        Palette palette(ACPaletteCreate());
        ACColorRef color = ACColorCreateWithColorSpace(kACColorSpaceCMYK);
        ACPaletteAddColor(palette.get(), color);
        ACColorRelease(color); // the palette's reference keeps it
        QCOMPARE(ACColorGetCoordinateCount(ACPaletteGetColorAtIndex(palette.get(), 0)), 4);
        // A colour that was never named returns null from ACColorCopyName.
        QVERIFY(ACColorCopyName(ACPaletteGetColorAtIndex(palette.get(), 0)) == nullptr);
    }

private:
    QTemporaryDir m_dir;
};

// The library needs no GUI, so a plain core application runs the tests.
QTEST_GUILESS_MAIN(TestAdobeColor)
#include "tst_adobecolor.moc"
