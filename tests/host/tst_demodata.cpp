// The demo printer profiles and colour books a new user gets: what is copied into the user's
// folders and what is left alone, once per user, and the log lines that say so.

#include "DemoData.h"
#include "WriteFile.h"

#include <QtTest>

class TestDemoData : public QObject
{
    Q_OBJECT
private slots:
    // The program's demo files: two profiles, a file that is no profile, two books.
    void init()
    {
        // Each test gets a fresh temporary directory; replacing the pointer destroys the previous
        // QTemporaryDir, which removes that test's files.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QString root = m_dir->path();
        // The four paths are the installed demo profiles, the installed books, the user's colour
        // directory and the user's book folder, in that order. Each ends in a slash because the
        // tests append bare file names to them.
        m_folders = {root + QStringLiteral("/installed/Profiles/Demo/"), root + QStringLiteral("/installed/PigmentaBooks/"),
                     root + QStringLiteral("/user/icc/"), root + QStringLiteral("/user/Kelvra/PigmentaBooks/")};
        // README.txt never shows up in any expected copy list, so only files that look like
        // profiles (.icc, .icm) may be copied.
        for (const char* name : {"Press.icc", "Inkjet.icm", "README.txt"})
            support::writeFile(m_folders.profiles + QLatin1String(name), "demo");
        for (const char* name : {"Coated.json", "Names.json"})
            support::writeFile(m_folders.books + QLatin1String(name), "demo");
    }

    void copies_data()
    {
        // Each entry is written with the content "the user's", so copies() can tell it apart from
        // a copied file, whose content is "demo".
        QTest::addColumn<QStringList>("there");  // the user's files beforehand, under user/
        QTest::addColumn<QStringList>("copied"); // the files the copy adds, under user/
        QTest::addColumn<QStringList>("lines");
        // The %1 placeholders are filled in copies() with the temporary directory's path, which
        // the data function cannot know.
        const QString icc = QStringLiteral("%1/user/icc/");
        const QString books = QStringLiteral("%1/user/Kelvra/PigmentaBooks/");
        const QString profilesLine = QStringLiteral("Demo printer profiles copied to ") + icc;
        const QString booksLine = QStringLiteral("Demo colour books copied to ") + books
                                  + QStringLiteral(": Coated.json, Names.json");
        QTest::newRow("a new user") << QStringList()
                                    << QStringList{"icc/Inkjet.icm", "icc/Press.icc", "Kelvra/PigmentaBooks/Coated.json",
                                                   "Kelvra/PigmentaBooks/Names.json"}
                                    << QStringList{profilesLine + QStringLiteral(": Inkjet.icm, Press.icc"), booksLine};
        QTest::newRow("a profile of that name stays") << QStringList{"icc/Press.icc"}
                                                      << QStringList{"icc/Inkjet.icm", "Kelvra/PigmentaBooks/Coated.json",
                                                                     "Kelvra/PigmentaBooks/Names.json"}
                                                      << QStringList{profilesLine + QStringLiteral(": Inkjet.icm"), booksLine};
        // A book anywhere under the user's book folder, even in a subfolder, is enough to stop the
        // books from being copied, so this row has no books line.
        QTest::newRow("a book of the user's, in a subfolder")
            << QStringList{"Kelvra/PigmentaBooks/Mine/Own.json"} << QStringList{"icc/Inkjet.icm", "icc/Press.icc"}
            << QStringList{profilesLine + QStringLiteral(": Inkjet.icm, Press.icc")};
        // Names.json is missing here, yet nothing is copied and nothing is logged, because the
        // folder already holds a book.
        QTest::newRow("everything there") << QStringList{"icc/Inkjet.icm", "icc/Press.icc", "Kelvra/PigmentaBooks/Coated.json"}
                                          << QStringList() << QStringList();
    }

    // Missing profiles are copied, books only into a folder without any; the user's files stay
    // as they are.
    void copies()
    {
        QFETCH(QStringList, there);
        QFETCH(QStringList, copied);
        QFETCH(QStringList, lines);
        const QString user = m_dir->path() + QStringLiteral("/user/");
        for (const QString& file : there)
            support::writeFile(user + file, "the user's");

        // Starting at true lets the check below prove that copyDemoData actually clears the flag.
        bool failed = true;
        const QStringList logged = copyDemoData(m_folders, &failed);

        QVERIFY(!failed);
        QStringList expected;
        for (const QString& line : lines)
            expected.append(line.arg(m_dir->path()));
        QCOMPARE(logged, expected);
        QStringList found;
        // Any file whose content is neither "demo" nor "the user's" fails the comparison, so a
        // user's file that was overwritten or altered is caught.
        QDirIterator it(user, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            if (content == "demo")
                found.append(file.fileName().mid(user.size()));
            else
                QCOMPARE(content, QByteArray("the user's"));
        }
        // Both lists are sorted because QDirIterator gives no fixed order.
        found.sort();
        copied.sort();
        QCOMPARE(found, copied);
    }

    // Only the first start copies: a demo profile the user removed stays removed.
    void onceForAUser()
    {
        QSettings settings(m_dir->filePath(QStringLiteral("Pravix.conf")), QSettings::IniFormat);
        // The two lines are the profiles line and the books line. The second call uses the same
        // settings and returns nothing, so the first start is remembered there rather than
        // inferred from which files exist.
        QCOMPARE(copyDemoDataOnFirstStart(settings, m_folders).size(), 2);
        QVERIFY(QFile::remove(m_folders.colorDirectory + QStringLiteral("Press.icc")));
        QCOMPARE(copyDemoDataOnFirstStart(settings, m_folders), QStringList());
        QVERIFY(!QFile::exists(m_folders.colorDirectory + QStringLiteral("Press.icc")));
    }

    // What cannot be copied is logged and tried again at the next start; without a colour
    // directory the books still come.
    void failuresAreRetried()
    {
        QSettings settings(m_dir->filePath(QStringLiteral("Pravix.conf")), QSettings::IniFormat);
        const QString blocked = m_folders.colorDirectory;
        // A plain file at the folder's path (without its trailing slash) makes creating the folder
        // fail, while the book folder is unaffected.
        support::writeFile(blocked.chopped(1), "a file where the folder belongs");
        QCOMPARE(copyDemoDataOnFirstStart(settings, m_folders),
                 (QStringList{QStringLiteral("The folder %1 could not be made for the demo files.").arg(blocked),
                              QStringLiteral("Demo colour books copied to %1: Coated.json, Names.json").arg(m_folders.colorBookFolder)}));

        DemoDataFolders noDirectory = m_folders;
        noDirectory.colorDirectory.clear();
        // With no colour directory the profiles are skipped without a message, and the books,
        // already copied, are not logged again.
        QCOMPARE(copyDemoDataOnFirstStart(settings, noDirectory), QStringList());

        QVERIFY(QFile::remove(blocked.chopped(1)));
        // Once the blocker is gone the profiles are copied, and the books line does not return.
        // The final call returns nothing once every copy has succeeded.
        QCOMPARE(copyDemoDataOnFirstStart(settings, m_folders),
                 QStringList{QStringLiteral("Demo printer profiles copied to %1: Inkjet.icm, Press.icc").arg(blocked)});
        QCOMPARE(copyDemoDataOnFirstStart(settings, m_folders), QStringList());
    }

    void booksLine_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QStringList{"notes.txt"} << QStringLiteral("No colour books in %1");
        QTest::newRow("folder missing") << QStringList() << QStringLiteral("No colour books in %1");
        // Books are named by their base names, found in subfolders too and sorted, while notes.txt
        // is ignored. A missing folder gives the same line as a folder with no books.
        QTest::newRow("books and subfolders") << QStringList{"X11 Colors.json", "Mine/Own Inks.json", "PIGMENTA Demo Coated.json", "notes.txt"}
                                              << QStringLiteral("Colour books in %1: Own Inks, PIGMENTA Demo Coated, X11 Colors");
    }

    void booksLine()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, line);
        const QString folder = m_dir->path() + QStringLiteral("/books/");
        for (const QString& file : files)
            support::writeFile(folder + file, "{}");
        QCOMPARE(colorBooksLine(folder), line.arg(folder));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    DemoDataFolders m_folders;
};

// The tests need only files and settings, so no GUI application is created.
QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demodata.moc"
