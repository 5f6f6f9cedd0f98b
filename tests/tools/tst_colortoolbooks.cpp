// colortool book as a user runs it: packing and unpacking, listing, finding by name and by
// colour, other keys, the errors for files that are no books, and the demo books of the build.

#include "ColorBookKey.h"
#include "WriteFile.h"
#include "ColorBookReader.h"
#include "ToolRunner.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// colortool book COMMAND ...
ToolResult runBook(const QStringList& arguments)
{
    // Every call goes through the book subcommand, so the arguments start with its own command.
    return runTool(QStringList{"book"} + arguments);
}

const QByteArray kBook = R"([
 {"code": "Warm Red", "lab": {"l": 50, "a": 60.5, "b": 40}, "rgb": {"r": 230, "g": 60, "b": 50}},
 {"code": "Ocean \u00e9", "lab": {"l": 45, "a": -10, "b": -40}, "rgb": {"r": 0, "g": 110, "b": 170.5}},
 {"code": "Red Oxide", "lab": {"l": 40, "a": 35, "b": 25}, "rgb": {"r": 140, "g": 70, "b": 50}}
]
)";

} // namespace

class TestColorToolBooks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A path in the temporary folder that all test functions share; names such as in.json are
    // reused and simply overwritten.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void packUnpackAndList()
    {
        const QString json = support::writeFile(path("in.json"), kBook);
        const QString book = path("books/Mine.json");
        // The books folder is made before packing into it.
        QDir().mkpath(path("books"));
        ToolResult r = runBook({"pack", json, book});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

        // The file is the text scrambled with the book key, as the program reads it.
        QFile file(book);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Scrambling keeps the length: one byte out for each byte in.
        QCOMPARE(bytes.size(), kBook.size());
        // Unscrambling with the same key must give back kBook byte for byte.
        QCOMPARE(QByteArray::fromStdString(unscrambleColorBook(bytes.toStdString(), kColorBookKey)), kBook);

        r = runBook({"unpack", book});
        QCOMPARE(r.code, 0);
        // unpack prints the JSON exactly as packed, not reformatted.
        QCOMPARE(r.out.toUtf8(), kBook);

        r = runBook({"list", book});
        QCOMPARE(r.code, 0);
        // One line per colour in file order: name, Lab and RGB separated by tabs and numbers by
        // spaces, with 60.5 and 170.5 kept and whole numbers printed without decimals.
        QCOMPARE(r.out, QStringLiteral("Warm Red\t50 60.5 40\t230 60 50\n"
                                       "Ocean \u00e9\t45 -10 -40\t0 110 170.5\n"
                                       "Red Oxide\t40 35 25\t140 70 50\n"));
    }

    // A book made from a colour file of another tool (Debian's ColorChecker.cie, argyll-ref):
    // its patches by name with their Lab, and RGB through sRGB as LittleCMS's transicc gives it
    // (relative colorimetric: 115.5156 80.9239 67.3672 for A01). Of a name given twice the first
    // colour is kept, and the tool says so.
    void packFromColourFiles()
    {
        const QString chart = QStringLiteral("/usr/share/color/argyll/ref/ColorChecker.cie");
        // The chart comes from the system; without it the test fails with the install hint instead
        // of being skipped.
        QVERIFY2(QFile::exists(chart), "ColorChecker.cie is missing (Debian package argyll-ref; scripts/setup installs it)");
        const QString book = path("from-chart.json");
        ToolResult r = runBook({"pack", "--from", chart, book});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = runBook({"list", book});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // 24 patches, one line each, the first being A01.
        QCOMPARE(lines.size(), 24);
        const QStringList first = lines.first().split('\t');
        QCOMPARE(first.value(0), QStringLiteral("A01"));
        QCOMPARE(first.value(1), QStringLiteral("37.99 13.56 14.06"));
        const QStringList rgb = first.value(2).split(' ');
        // The RGB is compared within 0.05 with the values in the comment above.
        const double expected[3] = {115.5156, 80.9239, 67.3672};
        for (int k = 0; k < 3; ++k)
            QVERIFY2(std::abs(rgb.value(k).toDouble() - expected[k]) < 0.05, qPrintable(lines.first()));

        // A minimal CGATS file of three sets in which "Sky" appears twice.
        const QString twice = support::writeFile(path("twice.txt"), QByteArray("CGATS.17\nNUMBER_OF_FIELDS 4\n"
            "BEGIN_DATA_FORMAT\nSAMPLE_NAME LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n"
            "\"Sky\" 60 20 -38\n\"Leaf\" 55 -40 30\n\"Sky\" 20 0 0\nEND_DATA\n"));
        r = runBook({"pack", "--from", twice, path("twice.json")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The number of dropped colours is reported on standard error while the exit code stays 0.
        QVERIFY2(r.err.contains(QLatin1String("Colours left out for a name given before: 1.")), qPrintable(r.err));
        r = runBook({"list", path("twice.json")});
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 2);
        // The first Sky, Lab 60 20 -38, is the one kept.
        QVERIFY(r.out.startsWith(QLatin1String("Sky\t60 20 -38\t")));
    }

    void otherKeys()
    {
        const QString json = support::writeFile(path("in.json"), kBook);
        const QString book = path("keyed.json");
        // "--key value" and "--key=value" are both accepted.
        QCOMPARE(runBook({"pack", "--key", "another key", json, book}).code, 0);
        QCOMPARE(runBook({"list", "--key=another key", book}).code, 0);
        // Listed without --key the book is read with the default key, which yields no JSON
        // document: exit code 1, naming the file.
        const ToolResult r = runBook({"list", book});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(book) && r.err.contains(QStringLiteral("no JSON document")), qPrintable(r.err));
        // An empty key is a usage error, code 2.
        QCOMPARE(runBook({"list", "--key", "", book}).code, 2);
    }

    // Input that is no book is refused with the file and the place named; nothing is written.
    void notABook_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        // The parse error is placed by its byte offset in the file.
        QTest::newRow("bad JSON") << QByteArray("[{\"code\": \"A\",]") << "at byte 15";
        QTest::newRow("member of the wrong type")
            << QByteArray("[{\"code\": \"A\", \"lab\": {\"l\": 1, \"a\": 2, \"b\": 3}, \"rgb\": {\"r\": \"1\"}}]")
            << "colour 1: \"rgb.r\" must be a number, not string";
        QTest::newRow("missing member") << QByteArray("[{\"code\": \"A\"}]") << "colour 1 has no member \"lab\"";
        // An empty file gives the same message as a book read with the wrong key.
        QTest::newRow("empty file") << QByteArray() << "no JSON document";
    }
    void notABook()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const QString json = support::writeFile(path("bad.json"), text);
        const QString out = path("never.json");
        const ToolResult r = runBook({"pack", json, out});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(json) && r.err.contains(message), qPrintable(r.err));
        // A refused pack leaves no output file behind.
        QVERIFY(!QFile::exists(out));
    }

    void findAndNearest()
    {
        const QString folder = path("folder");
        QVERIFY(QDir().mkpath(folder + "/sub"));
        QString error;
        // writeColorBook writes scrambled books directly, without the tool; error receives the
        // text on failure.
        QVERIFY(writeColorBook(folder + "/First.json", kBook.toStdString(), kColorBookKey, &error));
        QVERIFY(writeColorBook(folder + "/sub/Second.json",
                               R"([{"code": "Deep Red", "lab": {"l": 41, "a": 36, "b": 24}, "rgb": {"r": 1, "g": 2, "b": 3}}])",
                               kColorBookKey, &error));

        // The search ignores case: "RED" matches "Warm Red", "Red Oxide" and "Deep Red".
        ToolResult r = runBook({"find", "--folder", folder, "RED"});
        QCOMPARE(r.code, 0);
        // Each hit starts with its book's path relative to the folder, without ".json"; books in
        // subfolders are searched too.
        QCOMPARE(r.out, QStringLiteral("First\tWarm Red\t50 60.5 40\t230 60 50\n"
                                       "First\tRed Oxide\t40 35 25\t140 70 50\n"
                                       "sub/Second\tDeep Red\t41 36 24\t1 2 3\n"));
        r = runBook({"find", "--folder", folder, "violet"});
        // No hit gives exit code 1 and a message, not an empty success.
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("No colour's name contains \"violet\"")));

        // --count 2 keeps the two colours nearest to Lab 40 35 25.
        r = runBook({"nearest", "--folder", folder, "--count", "2", "40", "35", "25"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // Red Oxide has exactly that Lab, so its distance is 0.00; the distance comes first and
        // the RGB is left out.
        QCOMPARE(lines.at(0), QStringLiteral("0.00\tFirst\tRed Oxide\t40 35 25"));
        QVERIFY(lines.at(1).endsWith(QStringLiteral("\tsub/Second\tDeep Red\t41 36 24")));
        // Deep Red's distance, the first tab field, is above 0.
        QVERIFY(lines.at(1).section('\t', 0, 0).toDouble() > 0);

        // A file that is no book is named; the others are still searched.
        support::writeFile(folder + "/Broken.json", "not scrambled");
        // With Broken.json in the folder the hit is still printed, but the exit code is 1 and the
        // error names that file.
        r = runBook({"find", "--folder", folder, "ocean"});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.contains(QStringLiteral("Ocean")));
        QVERIFY2(r.err.contains(folder + "/Broken.json"), qPrintable(r.err));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        // Usage faults give 2; values, folders or files that cannot be used give 1.
        QTest::newRow("no command") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"burn"} << 2;
        QTest::newRow("pack without output") << QStringList{"pack", "in.json"} << 2;
        QTest::newRow("count zero") << QStringList{"nearest", "--count", "0", "1", "2", "3"} << 2;
        QTest::newRow("two numbers") << QStringList{"nearest", "1", "2"} << 2;
        QTest::newRow("not a number") << QStringList{"nearest", "1", "x", "3"} << 1;
        // An infinite value is refused like a word that is no number.
        QTest::newRow("infinite") << QStringList{"nearest", "1", "inf", "3"} << 1;
        QTest::newRow("missing folder") << QStringList{"find", "--folder", "/no/such/folder", "a"} << 1;
        QTest::newRow("missing file") << QStringList{"list", "/no/such/book.json"} << 1;
    }
    void badUsage()
    {
        QFETCH(QStringList, arguments);
        const ToolResult r = runBook(arguments);
        // QTEST compares r.code with the "code" column of the current row.
        QTEST(r.code, "code");
        // Every error message starts with the program's name.
        QVERIFY(r.err.startsWith(QStringLiteral("colortool: ")));
    }

    // The demo books of the build: the X11 colour names in Lab D50 and the demo press book.
    void demoBooks()
    {
        // The demo books are expected beside the test executable, in PigmentaBooks.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/PigmentaBooks");
        ToolResult r = runBook({"list", folder + "/X11 Colors.json"});
        QCOMPARE(r.code, 0);
        // More than 500 named colours.
        QVERIFY(r.out.split('\n', Qt::SkipEmptyParts).size() > 500);
        // The leading newline anchors the match at a line start, so a longer name ending in
        // "white" does not count.
        QVERIFY(r.out.contains(QStringLiteral("\nwhite\t100 0 0\t255 255 255\n")));
        // sRGB red is L* 54.29, a* 80.81, b* 69.89 under D50.
        QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("\nred\t54\\.29 80\\.8\\d* 69\\.(89|9)\t255 0 0\n"))),
                 qPrintable(r.out.left(400)));
        r = runBook({"list", folder + "/PIGMENTA Demo Coated.json"});
        QCOMPARE(r.code, 0);
        // The demo press book holds exactly 2048 colours.
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 2048);
    }
};

QTEST_GUILESS_MAIN(TestColorToolBooks)
#include "tst_colortoolbooks.moc"
