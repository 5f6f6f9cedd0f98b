// Reading colour book files (the form of the document, the order and types of its members, the
// errors and where they are) and loading the book folder into a book map (where the loading
// stops, the keys, the widgets made from the colours and when they are released).

#include "BookFiles.h"
#include "ColorBookLoader.h"
#include "ColorBookReader.h"
#include "ColorBookWidgets.h"
#include "ColorObjectWidget.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

namespace {

// Owns whatever a parse appends to list and hands it to deleteColorBookEntries when the test
// function ends. The entries are freed even when a failed QCOMPARE returns early.
struct Entries
{
    std::vector<ColorBookEntry*> list;
    ~Entries() { deleteColorBookEntries(list); }
};

// Two well-formed colours reused around the broken ones. books::colour takes a name, three Lab
// numbers and three RGB numbers, in the order the widget test later reads back as cieLab and
// displayRgb.
const QByteArray kRed = books::colour("Red", 54.29, 80.8, 69.89, 255, 0, 0);
const QByteArray kBlue = books::colour("Blue", 29.57, 68.3, -112.03, 0, 0, 255);

} // namespace

class TestColorBooks : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so each one starts on an empty book folder.
    void init() { books::clearFolder(); }

    // Columns: the raw text; whether parseColorBook succeeds; the codes appended in order, which
    // includes colours read before a failure; and, on failure, the error kind, the zero-based
    // index of the colour at fault and its dotted member path. Rows that succeed expect kind 0.
    void readsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("member");

        const QStringList none;
        QTest::newRow("array") << '[' + kRed + ',' + kBlue + ']' << true << QStringList{"Red", "Blue"} << 0 << 0 << "";
        QTest::newRow("empty array") << QByteArray("[]") << true << none << 0 << 0 << "";
        // A top-level null and an empty object both succeed with no colours, like an empty array.
        QTest::newRow("null") << QByteArray("null") << true << none << 0 << 0 << "";
        QTest::newRow("empty object") << QByteArray(" {} ") << true << none << 0 << 0 << "";
        // Object members come out in key order, not text order: "z" holds Red and "a" holds Blue,
        // so the list is Blue, Red.
        QTest::newRow("object read in key order")
            << "{\"z\":" + kRed + ",\"a\":" + kBlue + '}' << true << QStringList{"Blue", "Red"} << 0 << 0 << "";
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF[" + kRed + ']' << true << QStringList{"Red"} << 0 << 0 << "";
        // Unknown members are skipped at every level, also "c" inside lab, and so are members of
        // any type such as the array under "x".
        QTest::newRow("other members ignored")
            << QByteArray("[{\"x\":[1],\"code\":\"A\",\"lab\":{\"l\":1,\"a\":2,\"b\":3,\"c\":true},"
                          "\"rgb\":{\"r\":1,\"g\":2,\"b\":3}}]")
            << true << QStringList{"A"} << 0 << 0 << "";
        QTest::newRow("UTF-8 name") << QByteArray("[{\"code\":\"Gr\xC3\xBCn \\u00e9\",\"lab\":{\"l\":1,\"a\":2,\"b\":3},"
                                                  "\"rgb\":{\"r\":1,\"g\":2,\"b\":3}}]")
                                    << true << QStringList{QStringLiteral("Gr\u00FCn \u00E9")} << 0 << 0 << "";

        // The error kinds as plain ints, because the data columns hold int.
        const int notJson = ColorBookError::NotJson, notObject = ColorBookError::NotAnObject,
                  missing = ColorBookError::MissingMember, wrong = ColorBookError::WrongType;
        // Empty input is a JSON error, not an empty book.
        QTest::newRow("empty text") << QByteArray() << false << none << notJson << 0 << "";
        QTest::newRow("truncated") << '[' + kRed.left(20) << false << none << notJson << 0 << "";
        // A number outside the double range fails the whole document as NotJson before the members
        // are checked, even though lab also lacks a and b here.
        QTest::newRow("number too large") << QByteArray("[{\"code\":\"A\",\"lab\":{\"l\":1e999}}]") << false << none
                                          << notJson << 0 << "";
        // Parsing stops at the bad colour. Red, read before it, stays in the list, and Blue after
        // it is never read. colour 1 is the second element.
        QTest::newRow("second lacks rgb")
            << '[' + kRed + ",{\"code\":\"B\",\"lab\":{\"l\":1,\"a\":2,\"b\":3}}," + kBlue + ']' << false
            << QStringList{"Red"} << missing << 1 << "rgb";
        // When both are wrong, "code" is reported before lab's members.
        QTest::newRow("no code") << QByteArray("[{\"lab\":{}}]") << false << none << missing << 0 << "code";
        // lab's members are checked before rgb: rgb is missing too, but "lab.a" is named.
        QTest::newRow("no lab.a") << QByteArray("[{\"code\":\"A\",\"lab\":{\"l\":1,\"b\":3}}]") << false << none
                                  << missing << 0 << "lab.a";
        QTest::newRow("code is a number")
            << QByteArray("[{\"code\":185,\"lab\":{\"l\":1,\"a\":2,\"b\":3},\"rgb\":{\"r\":1,\"g\":2,\"b\":3}}]")
            << false << none << wrong << 0 << "code";
        QTest::newRow("l is a boolean")
            << QByteArray("[{\"code\":\"A\",\"lab\":{\"l\":true,\"a\":2,\"b\":3},\"rgb\":{\"r\":1,\"g\":2,\"b\":3}}]")
            << false << none << wrong << 0 << "lab.l";
        QTest::newRow("r is a string")
            << QByteArray("[{\"code\":\"A\",\"lab\":{\"l\":1,\"a\":2,\"b\":3},\"rgb\":{\"r\":\"1\",\"g\":2,\"b\":3}}]")
            << false << none << wrong << 0 << "rgb.r";
        QTest::newRow("b is null")
            << QByteArray("[{\"code\":\"A\",\"lab\":{\"l\":1,\"a\":2,\"b\":3},\"rgb\":{\"r\":1,\"g\":2,\"b\":null}}]")
            << false << none << wrong << 0 << "rgb.b";
        // lab as an array is a WrongType on "lab" itself, not a missing "lab.l".
        QTest::newRow("lab is an array") << QByteArray("[{\"code\":\"A\",\"lab\":[1,2,3]}]") << false << none << wrong
                                         << 0 << "lab";
        // A non-object element gives NotAnObject with its own index, and the colours before it are
        // kept.
        QTest::newRow("element is no object") << '[' + kRed + ",7]" << false << QStringList{"Red"} << notObject << 1 << "";
        QTest::newRow("top-level number") << QByteArray("5") << false << none << notObject << 0 << "";
        QTest::newRow("top-level string") << QByteArray("\"Red\"") << false << none << notObject << 0 << "";
        // Nesting is limited before parsing (the parser itself has none); brackets in names do not count.
        const QByteArray deepest = QByteArray(kMaxColorBookDepth, '[') + QByteArray(kMaxColorBookDepth, ']');
        // Exactly kMaxColorBookDepth brackets pass the depth check. The outer array's only element
        // is itself an array, so this fails later as NotAnObject at colour 0.
        QTest::newRow("nested to the limit") << deepest << false << none << notObject << 0 << "";
        QTest::newRow("nested past the limit") << '[' + deepest + ']' << false << none << int(ColorBookError::TooDeep)
                                               << 0 << "";
        // The name holds an escaped quote followed by 100 '[' and a '{'. The depth scan must treat
        // all of these as string contents, so the document parses and the name keeps every
        // bracket.
        QTest::newRow("brackets in a name")
            << QByteArray("[{\"code\":\"\\\"") + QByteArray(100, '[') + QByteArray("{\",\"lab\":{\"l\":1,\"a\":2,\"b\":3},"
                                                                                "\"rgb\":{\"r\":1,\"g\":2,\"b\":3}}]")
            << true << QStringList{"\"" + QString(100, QLatin1Char('[')) + '{'} << 0 << 0 << "";
    }
    // Compares the codes even on failure, so a partly read document shows what was kept. Kind is
    // compared on every row, so a success must leave it at 0. The index, member and a non-empty
    // message are checked only for failures.
    void readsTheDocument()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QStringList, names);
        Entries entries;
        ColorBookError error;
        QCOMPARE(parseColorBook(text.toStdString(), entries.list, &error), ok);
        QStringList read;
        for (const ColorBookEntry* e : entries.list)
            read.append(QString::fromStdString(e->code));
        QCOMPARE(read, names);
        QTEST(int(error.kind), "kind");
        if (!ok) {
            QTEST(int(error.colorIndex), "colour");
            QTEST(QString::fromStdString(error.member), "member");
            QVERIFY(!error.text().isEmpty());
        }
    }

    // The message numbers colours from 1 and names the type found: zero-based index 1 becomes
    // "colour 2". The same list is reused, so later calls append after Red from the first call.
    void errorTextsSayWhere()
    {
        Entries entries;
        ColorBookError error;
        QVERIFY(!parseColorBook("[" + kRed.toStdString() + ",{\"code\":\"B\",\"lab\":{\"l\":\"5\"}}]", entries.list, &error));
        QCOMPARE(error.text(), QStringLiteral("colour 2: \"lab.l\" must be a number, not string"));
        // For text that is not JSON, the error keeps the byte offset where parsing stopped and
        // repeats it in the message, followed by a reason in parentheses.
        QVERIFY(!parseColorBook("[1,", entries.list, &error));
        QCOMPARE(error.byteOffset, size_t(4));
        QVERIFY2(error.text().startsWith(QStringLiteral("no JSON document, parsing stopped at byte 4 (")), qPrintable(error.text()));
        // A run of 100 '{' is refused by the depth limit before the parser runs. The message
        // states the 64-level limit and the byte where it was passed.
        QVERIFY(!parseColorBook(std::string(100, '{'), entries.list, &error));
        QCOMPARE(error.text(), QStringLiteral("arrays and objects are nested deeper than 64 levels (at byte 65)"));
    }

    // Plain integers, exponents in either letter case and fractions are all read as doubles. An
    // RGB value such as 254.9 is kept unrounded.
    void readsNumbersAsDoubles()
    {
        Entries entries;
        QVERIFY(parseColorBook("[{\"code\":\"A\",\"lab\":{\"l\":50,\"a\":-2.5e1,\"b\":0.125},"
                               "\"rgb\":{\"r\":254.9,\"g\":1E2,\"b\":0}}]",
                               entries.list, nullptr));
        QCOMPARE(entries.list.size(), size_t(1));
        const ColorBookEntry& e = *entries.list[0];
        QCOMPARE(e.lab.l, 50.0);
        QCOMPARE(e.lab.a, -25.0);
        QCOMPARE(e.lab.b, 0.125);
        QCOMPARE(e.rgb.r, 254.9);
        QCOMPARE(e.rgb.g, 100.0);
    }

    // Both files hold the same colour. books::write's third argument scrambles with a different
    // key, and readColorBook without a key must use the one books::write uses by default.
    // readColorBook appends, so the count runs 1 from good, 0 from the wrong key, 1 from the right
    // key, 0 from the missing file: 2 in all.
    void readsScrambledFilesOnly()
    {
        const QByteArray text = '[' + kRed + ']';
        const QString good = books::write(QStringLiteral("good.json"), text);
        const QString other = books::write(QStringLiteral("other.json"), text, "another key!");
        Entries entries;
        QVERIFY(readColorBook(good.toStdString(), entries.list));
        QCOMPARE(entries.list.size(), size_t(1));
        ColorBookError error;
        // With the wrong key, the descrambled bytes fail as NotJson; no separate key error exists.
        QVERIFY(!readColorBook(other.toStdString(), entries.list, kColorBookKey, &error));
        QCOMPARE(error.kind, ColorBookError::NotJson);
        QVERIFY(readColorBook(other.toStdString(), entries.list, "another key!", &error));
        QVERIFY(!readColorBook((colorBookFolder() + "missing.json").toStdString(), entries.list, kColorBookKey, &error));
        QCOMPARE(error.kind, ColorBookError::CannotOpen);
        QCOMPARE(entries.list.size(), size_t(2));
    }

    // A widget is made from a colour when first asked for, set up as the colour says.
    void widgetsAreMadeFromTheColours()
    {
        // Edge has fractional RGB values. Out of range has r 300 and g -4, so together they show
        // how the display colour is derived.
        books::write(QStringLiteral("Book.json"),
                     "[" + books::colour("Edge", 50, -3.5, 7, 254.9, 0.5, 128) + ","
                         + books::colour("Out of range", 1, 2, 3, 300, -4, 255) + "]");
        // Keys are the full path, folder plus file name. The book knows its 2 colours, but no
        // widget exists until one is asked for.
        ColorBookMap map;
        loadColorBooks(map);
        const QString key = colorBookFolder() + QStringLiteral("Book.json");
        QCOMPARE(map.keys(), QStringList{key});
        const ColorBookWidgets book = map.value(key);
        QCOMPARE(book.size(), 2);
        QCOMPARE(book.madeCount(), 0);

        // at makes the widget on the first call and returns the same pointer afterwards, even
        // through this const copy. The widget has no parent, so the book, not Qt, decides when it
        // goes.
        ColorObjectWidget* w = book.at(0);
        QCOMPARE(book.madeCount(), 1);
        QCOMPARE(book.at(0), w);
        QVERIFY(!w->parent());
        QCOMPARE(w->name, QStringLiteral("Edge"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("colorNameLabel"))->text(), QStringLiteral("Edge"));
        QCOMPARE(w->cieLab[0], 50.0);
        QCOMPARE(w->cieLab[1], -3.5);
        QCOMPARE(w->cieLab[2], 7.0);
        QCOMPARE(w->displayRgb[0], 254.9);
        QCOMPARE(w->displayRgb[1], 0.5);
        // Fractions are cut off, not rounded: 254.9 becomes 254 and 0.5 becomes 0.
        QCOMPARE(w->color, QColor(254, 0, 128, 255));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("label"))->styleSheet(),
                 QStringLiteral("background-color: rgb( 254, 0, 128 );"));
        // Values beyond 0..255 keep the display colour valid.
        QCOMPARE(book.at(1)->color, QColor(255, 0, 255, 255));
        // Only the display colour is clamped: 300 becomes 255 and -4 becomes 0, while displayRgb
        // keeps 300.
        QCOMPARE(book.at(1)->displayRgb[0], 300.0);
        // Indexes outside 0..size-1 give nullptr instead of making a widget.
        QCOMPARE(book.value(2), nullptr);
        QCOMPARE(book.value(-1), nullptr);
        // Range-for over the book yields a non-null widget for each of the two colours.
        int visited = 0;
        for (ColorObjectWidget* each : book)
            visited += each ? 1 : 0;
        QCOMPARE(visited, 2);
    }

    // A file holding an empty array counts as loaded: no failure, and its path maps to an empty
    // book.
    void emptyArrayStoresAnEmptyBook()
    {
        const QString path = books::write(QStringLiteral("Empty.json"), "[]");
        ColorBookMap map;
        ColorBookLoadFailure failure;
        loadColorBooks(map, &failure);
        QVERIFY(failure.path.isEmpty());
        QVERIFY(map.contains(path));
        QVERIFY(map.value(path).isEmpty());
    }

    // The loading stops at a file that is no book: books met before it stay, it and the ones
    // after it are not loaded, and the failure names it.
    void loadingStopsAtTheFailingFile_data()
    {
        // bad is the content of the failing file, key is what it is scrambled with, and reason
        // must appear in the failure text. The content "huge" is a marker for the size case.
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("reason");
        QTest::newRow("colour without rgb") << '[' + kRed + ",{\"code\":\"B\",\"lab\":{\"l\":1,\"a\":2,\"b\":3}}]"
                                            << QByteArray(kColorBookKey) << "colour 2 has no member \"rgb\"";
        QTest::newRow("code is a number") << QByteArray("[{\"code\":7}]") << QByteArray(kColorBookKey)
                                          << "colour 1: \"code\" must be a string, not number";
        QTest::newRow("another key") << '[' + kRed + ']' << QByteArray("not our key!") << "no JSON document";
        QTest::newRow("empty file") << QByteArray() << QByteArray(kColorBookKey) << "no JSON document";
        // Made larger than any book below (sparse), so it is refused before it is read.
        QTest::newRow("larger than 16 MiB") << QByteArray("huge") << QByteArray(kColorBookKey)
                                            << "the file is larger than 16 MiB (16777217 bytes)";
    }
    void loadingStopsAtTheFailingFile()
    {
        QFETCH(QByteArray, bad);
        QFETCH(QByteArray, key);
        // Five valid books, three colours each, named after their files.
        for (const char* name : {"A.json", "B.json", "C.json", "D.json", "E.json"})
            books::write(QString::fromLatin1(name), books::book(name, 3));
        // The third file in the directory's order is the bad one.
        const QStringList order = books::iterationOrder();
        // The directory's own order, which need not be alphabetical, decides which files are met
        // before the bad one.
        QCOMPARE(order.size(), 5);
        const QString badPath = order.at(2);
        books::write(QFileInfo(badPath).fileName(), bad, key.toStdString());
        // Grows the file to kMaxColorBookSize + 1 bytes. With 16 MiB = 16777216, that is the
        // 16777217 the reason quotes.
        if (bad == "huge")
            QVERIFY(QFile::resize(badPath, qint64(kMaxColorBookSize) + 1));

        ColorBookMap map;
        ColorBookLoadFailure failure;
        loadColorBooks(map, &failure);
        // The map's keys come back sorted, so the two files met first are sorted before the
        // comparison.
        QStringList before{order.at(0), order.at(1)};
        before.sort();
        QCOMPARE(map.keys(), before);
        QCOMPARE(failure.path, badPath);
        QFETCH(QString, reason);
        // The failure text must name both the file's path and the reason.
        QVERIFY2(failure.text().contains(badPath) && failure.text().contains(reason), qPrintable(failure.text()));
    }

    // A pipe named like a book would keep the reading waiting for a writer: the folder's
    // loading passes it over, and reading it by name refuses it.
    void aPipeIsNoBook()
    {
        books::write(QStringLiteral("Basic.json"), books::book("B", 2));
        const QString pipe = colorBookFolder() + QStringLiteral("Pipe.json");
        // Makes a FIFO with a book's name; mkfifo returns 0 on success.
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        ColorBookMap map;
        ColorBookLoadFailure failure;
        loadColorBooks(map, &failure);
        // Loading skips the pipe without recording a failure, so the basic book is the only key.
        QCOMPARE(map.keys(), QStringList{colorBookFolder() + QStringLiteral("Basic.json")});
        QVERIFY(failure.path.isEmpty());

        Entries entries;
        ColorBookError error;
        QVERIFY(!readColorBook(QFile::encodeName(pipe).toStdString(), entries.list, kColorBookKey, &error));
        QCOMPARE(error.kind, ColorBookError::NotAFile);
        QCOMPARE(error.text(), QStringLiteral("not a regular file"));
    }

    void subfoldersAndOtherFiles()
    {
        // Books are found in subfolders at any depth. Keys come sorted by full path: top-level
        // "P…", then "Upper.JSON", then "Vendor/…".
        const QString nested = books::write(QStringLiteral("Vendor/Sub/PIGMENTA Solid Coated.json"), books::book("S", 2));
        const QString top = books::write(QStringLiteral("PIGMENTA Solid Coated.json"), books::book("T", 1));
        books::write(QStringLiteral("notes.txt"), "not a book");
        // A directory whose name ends in .json is not read as a book, and notes.txt is filtered
        // out by its suffix.
        QDir().mkpath(colorBookFolder() + QStringLiteral("folder.json"));
        // The name filter ignores letter case.
        const QString upper = books::write(QStringLiteral("Upper.JSON"), "[]");
        ColorBookMap map;
        ColorBookLoadFailure failure;
        loadColorBooks(map, &failure);
        QVERIFY2(failure.path.isEmpty(), qPrintable(failure.text()));
        QCOMPARE(map.keys(), (QStringList{top, upper, nested}));
        QCOMPARE(nested, colorBookFolder() + QStringLiteral("Vendor/Sub/PIGMENTA Solid Coated.json"));
        QCOMPARE(map.value(nested).size(), 2);
    }

    void missingFolderLeavesTheMap()
    {
        // With the folder gone, loading neither clears the map nor reports anything.
        QDir(colorBookFolder()).removeRecursively();
        ColorBookMap map;
        map.insert(QStringLiteral("/kept.json"), ColorBookWidgets({ColorBookColor()}));
        loadColorBooks(map);
        QCOMPARE(map.keys(), QStringList{QStringLiteral("/kept.json")});
    }

    // A second loading reads every file again into new widgets; those of the replaced books
    // go, unless a copy of the map (as a dialog holds) still shows them; books whose files are
    // gone stay.
    // A book file read before is taken from memory while it stays as it was; whatever happens
    // to the files, the books are what reading them afresh gives: a file rewritten (with the
    // same size), removed, added or broken counts as such.
    void booksFollowTheirFiles()
    {
        // Three and two colours, named "A 1".."A 3" and "B 1", "B 2".
        const QString a = books::write(QStringLiteral("A.json"), books::book("A", 3));
        const QString b = books::write(QStringLiteral("B.json"), books::book("B", 2));
        // Asking at(i) for each colour makes the widgets in order to read their names.
        auto names = [](const ColorBookMap& map, const QString& path) {
            QStringList n;
            for (int i = 0; i < map.value(path).size(); ++i)
                n << map.value(path).at(i)->name;
            return n;
        };
        ColorBookMap first;
        loadColorBooks(first);
        ColorBookMap again;
        loadColorBooks(again);
        QCOMPARE(names(again, a), (QStringList{"A 1", "A 2", "A 3"}));
        QCOMPARE(names(again, b), (QStringList{"B 1", "B 2"}));
        QVERIFY(!again.value(a).sharesWith(first.value(a))); // a book of its own, as when read

        // "Z n" has the same length as "A n", so file size alone cannot tell that A changed; the
        // reload must still show Z.
        books::write(QStringLiteral("A.json"), books::book("Z", 3)); // the same size
        QFile::remove(b);
        const QString c = books::write(QStringLiteral("C.json"), books::book("C", 1));
        ColorBookMap changed;
        loadColorBooks(changed);
        // A fresh map holds only the files now present: B's removal drops its key here, and C is
        // new.
        QCOMPARE(changed.keys(), (QStringList{a, c}));
        QCOMPARE(names(changed, a), (QStringList{"Z 1", "Z 2", "Z 3"}));

        // C is broken after having been read before. The failure names it, and its earlier
        // contents are not used.
        books::write(QStringLiteral("C.json"), QByteArray("[{\"code\":7}]"));
        ColorBookMap broken;
        ColorBookLoadFailure failure;
        loadColorBooks(broken, &failure);
        QCOMPARE(failure.path, c);
        QVERIFY(!broken.contains(c));
    }

    void reloadingReplacesAndReleases()
    {
        const QString a = books::write(QStringLiteral("A.json"), books::book("A", 3));
        const QString b = books::write(QStringLiteral("B.json"), books::book("B", 2));
        ColorBookMap map;
        loadColorBooks(map);
        // QPointer becomes null when the widget is deleted, so it shows when a replaced book is
        // released.
        QPointer<ColorObjectWidget> oldA = map.value(a).at(0);
        QPointer<ColorObjectWidget> oldB = map.value(b).at(1);
        // A copy of the map shares the books, as a dialog's copy does.
        ColorBookMap shownByDialog = map;

        QFile::remove(b);
        loadColorBooks(map);
        // Reloading into the same map keeps B's key after its file is gone, and B stays the very
        // book the copy holds. A gets a new book.
        QCOMPARE(map.keys(), (QStringList{a, b}));
        QVERIFY(!map.value(a).sharesWith(shownByDialog.value(a)));
        QVERIFY(map.value(b).sharesWith(shownByDialog.value(b)));
        QVERIFY(map.value(a).at(0) != oldA.data());
        // The old A widget lives on because the copy still holds the old book.
        QVERIFY(oldA);
        QCOMPARE(oldA->name, QStringLiteral("A 1"));

        // A third loading replaces A again. The copy still holds the first A, so its widget stays.
        loadColorBooks(map);
        QVERIFY(oldA);
        // Dropping the last holder of the old A book deletes its widgets.
        shownByDialog.clear();
        QVERIFY(!oldA);
        // B's book is still held by the map, so its widget goes only when the map is cleared.
        QVERIFY(oldB);
        map.clear();
        QVERIFY(!oldB);
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestColorBooks)
#include "tst_colorbooks.moc"
