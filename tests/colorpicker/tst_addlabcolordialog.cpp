// The Lab entry dialog as a user works it, its number fields, and the page's "Add Lab Color"
// button that runs it.

#include "AddLabColorDialog.h"
#include "ColorConversions.h"
#include "PageTestSupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <cmath>

using namespace support;

namespace {

// Aborts the whole run with qFatal instead of failing one case, so a renamed field shows up at
// once.
QLineEdit* field(QDialog* dialog, const char* name)
{
    QLineEdit* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
    if (!edit)
        qFatal("no %s", name);
    return edit;
}

// Select-all and Backspace empty the field first; without the Backspace, typing an empty text
// would leave the old text in place.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Presses Ok by mouse, as a user would, so a disabled Ok does nothing.
void clickOk(QDialog* dialog)
{
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

// Reads the number in the offered default name: "Manual Color 7" gives 7, since the prefix is 13
// characters. Any other name gives -1, and a tail that is no number gives 0.
int offeredNumber(QDialog* dialog)
{
    const QString name = field(dialog, "colorNameLineEdit")->text();
    if (!name.startsWith(QLatin1String("Manual Color ")))
        return -1;
    return name.mid(13).toInt();
}

} // namespace

// Qt Test runs these slots in declaration order in one process. Earlier cases accept dialogs and
// so advance the default name counter; defaultNames therefore compares only against the number it
// first reads.
class TestAddLabColorDialog : public QObject
{
    Q_OBJECT

    QString m_demo;

private slots:
    // Installs the Lab profile and sRGB as the display default, and keeps the folder of the demo
    // printer profiles.
    void initTestCase() { m_demo = installProfiles(); }
    // A case that changes the process-wide display profile leaves it to this.
    void cleanup() { setDefaultDisplayProfile(ProfilesDirectory::instance()->srgbProfile()); }

    // The dialog opened with the CMYK demo profile: fixed size, title, defaults 60, 20 and -38,
    // captions, buttons, and a preview patch that matches an independent conversion.
    void form()
    {
        AddLabColorDialog dialog(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc"), QStringLiteral("CMYK"), {});
        QCOMPARE(dialog.objectName(), QStringLiteral("AddLabColorDialog"));
        QCOMPARE(dialog.size(), QSize(345, 232));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Lab Values..."));
        QCOMPARE(field(&dialog, "lineEditL")->text(), QStringLiteral("60"));
        QCOMPARE(field(&dialog, "lineEditA")->text(), QStringLiteral("20"));
        QCOMPARE(field(&dialog, "lineEditB")->text(), QStringLiteral("-38"));
        QCOMPARE(dialog.l(), 60.0);
        QCOMPARE(dialog.a(), 20.0);
        QCOMPARE(dialog.b(), -38.0);
        QVERIFY(offeredNumber(&dialog) > 0);
        QStringList captions;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            captions.append(label->text());
        for (const char* caption : {"L*", "a*", "b*", "Color name"})
            QVERIFY2(captions.contains(QLatin1String(caption)), caption);
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

        // The preview shows the typed colour: bluish for the defaults.
        QLabel* patch = dialog.findChild<QLabel*>(QStringLiteral("colorLabel"));
        // The patch must be square, 60 to 80 pixels wide.
        QVERIFY(patch->width() >= 60 && patch->width() <= 80 && patch->height() == patch->width());
        // For the defaults (b = -38), blue must exceed both red and green by more than 40.
        const QColor c = dialog.previewColor();
        QVERIFY2(c.blue() > c.red() + 40 && c.blue() > c.green() + 40, qPrintable(c.name()));
        // A separate conversion with the same Lab and display profiles gives the values the dialog
        // should show.
        ColorConversions conversions;
        conversions.setLabProfilePath(defaultLabProfilePath());
        conversions.setDisplayProfilePath(defaultDisplayProfile());
        const double lab[3] = {60, 20, -38};
        double rgb[3] = {};
        QVERIFY(conversions.labToScreenRgb(lab, rgb));
        // Worked out by hand: D50 Lab to XYZ, Bradford to D65, the sRGB matrix and tone curve.
        const double byHand[3] = {152.45, 134.03, 212.09};
        // Each channel may differ from the hand-worked value by less than 0.6.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(rgb[i] - byHand[i]) < 0.6, qPrintable(QString::number(rgb[i])));
        // QString::number keeps six significant digits, so the expected sheet carries the same
        // unrounded values the dialog writes.
        QCOMPARE(patch->styleSheet(), QStringLiteral("border: 2px solid black;background-color: rgb( %1, %2, %3 );")
                                          .arg(QString::number(rgb[0]), QString::number(rgb[1]), QString::number(rgb[2])));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The centre pixel is read only once the window is exposed; a difference of 1 allows for
        // the style sheet rounding the fractions.
        const QColor painted = patch->grab().toImage().pixelColor(patch->width() / 2, patch->height() / 2);
        QVERIFY2(qAbs(painted.red() - rgb[0]) <= 1 && qAbs(painted.green() - rgb[1]) <= 1
                     && qAbs(painted.blue() - rgb[2]) <= 1,
                 qPrintable(painted.name()));
    }

    // Typing a value updates the value and the preview; a text that is no number leaves both as
    // they were; a colour outside the screen's gamut comes clipped to 0..255, so the patch keeps
    // a colour.
    void typingUpdatesThePreview()
    {
        // No profiles and no existing names; the preview still uses the default Lab and display
        // profiles.
        AddLabColorDialog dialog(QString(), QString(), {});
        dialog.show();
        const QColor bluish = dialog.previewColor();
        // Moving b from -38 to 60 turns the preview from blue to yellow: red must exceed blue by
        // more than 60.
        typeInto(field(&dialog, "lineEditB"), QStringLiteral("60"));
        QCOMPARE(dialog.b(), 60.0);
        const QColor yellowish = dialog.previewColor();
        QVERIFY2(yellowish.red() > yellowish.blue() + 60, qPrintable(yellowish.name()));
        QVERIFY(yellowish != bluish);
        typeInto(field(&dialog, "lineEditL"), QStringLiteral("12.25"));
        QCOMPARE(dialog.l(), 12.25);
        const QColor dark = dialog.previewColor();
        // A lone minus is no number, so a keeps 20 and the preview stays the dark colour from L =
        // 12.25.
        typeInto(field(&dialog, "lineEditA"), QStringLiteral("-"));
        QCOMPARE(dialog.a(), 20.0);
        QCOMPARE(dialog.previewColor(), dark);

        // L 90, a -120, b 120 lie outside the screen's gamut.
        typeInto(field(&dialog, "lineEditL"), QStringLiteral("90"));
        typeInto(field(&dialog, "lineEditA"), QStringLiteral("-120"));
        typeInto(field(&dialog, "lineEditB"), QStringLiteral("120"));
        ColorConversions conversions;
        conversions.setLabProfilePath(defaultLabProfilePath());
        conversions.setDisplayProfilePath(defaultDisplayProfile());
        const double lab[3] = {90, -120, 120};
        double raw[3] = {};
        QVERIFY(conversions.labToScreenRgb(lab, raw));
        // After clipping, blue must be exactly 0.
        QCOMPARE(raw[2], 0.0); // clipped: the screen has no such blue-less green
        QVERIFY(raw[0] >= 0 && raw[1] <= 255);
        // The sheet must equal the one built from the clipped values, so clipping happens in the
        // conversion and the sheet writes what it gets.
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("colorLabel"))->styleSheet(),
                 AddLabColorDialog::previewStyleSheet(raw));
        QVERIFY(dialog.previewColor().isValid());
        QCOMPARE(dialog.previewColor().blue(), 0);

        // Without a display profile the patch stays black.
        setDefaultDisplayProfile(QString());
        // With the display profile empty the preview falls back to black; cleanup sets sRGB again
        // for later cases.
        AddLabColorDialog blind(QString(), QString(), {});
        QCOMPARE(blind.previewColor(), QColor(Qt::black));
    }

    void previewStyleSheet_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QColor>("painted");
        // A fraction such as 12.25 stays as written. Out-of-range values clamp (-3.5 to 0, 300 to
        // 255), and 254.75 paints as 255. Tiny values are written without an exponent: 1e-05 as 0
        // and 2e-4 as 0.0002.
        QTest::newRow("fractions stay") << 12.25 << 128.0 << 0.0 << "12.25, 128, 0" << QColor(12, 128, 0);
        QTest::newRow("outside clamped") << -3.5 << 300.0 << 254.75 << "0, 255, 254.75" << QColor(0, 255, 255);
        QTest::newRow("no exponent") << 1e-05 << 2e-4 << 200.0 << "0, 0.0002, 200" << QColor(0, 0, 200);
    }

    // The patch takes the values as written (the style sheet rounds them) and always paints.
    void previewStyleSheet()
    {
        QFETCH(double, r);
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(QString, values);
        QFETCH(QColor, painted);
        const double rgb[3] = {r, g, b};
        const QString sheet = AddLabColorDialog::previewStyleSheet(rgb);
        // The sheet is compared as text first, then painted on a bare 70 by 70 label whose centre
        // pixel must be within 1 of the expected colour.
        QCOMPARE(sheet, QStringLiteral("border: 2px solid black;background-color: rgb( %1 );").arg(values));
        QLabel patch;
        patch.resize(70, 70);
        patch.setStyleSheet(sheet);
        const QColor seen = patch.grab().toImage().pixelColor(35, 35);
        QVERIFY2(qAbs(seen.red() - painted.red()) <= 1 && qAbs(seen.green() - painted.green()) <= 1
                     && qAbs(seen.blue() - painted.blue()) <= 1,
                 qPrintable(seen.name()));
    }

    void validators_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("value"); // when taken
        QTest::addColumn<QString>("range");
        // The bounds are inclusive: L 0 to 100, a and b -128 to 127. Values just past them
        // (100.01, 127.5), an empty text and a lone minus are refused. The value column is read
        // only for rows that are taken.
        QTest::newRow("L* 150") << "lineEditL" << "150" << false << 0.0 << "0 to 100";
        QTest::newRow("L* 100.01") << "lineEditL" << "100.01" << false << 0.0 << "0 to 100";
        QTest::newRow("L* -5") << "lineEditL" << "-5" << false << 0.0 << "0 to 100";
        QTest::newRow("L* empty") << "lineEditL" << "" << false << 0.0 << "0 to 100";
        QTest::newRow("L* 100") << "lineEditL" << "100" << true << 100.0 << "0 to 100";
        QTest::newRow("L* 0") << "lineEditL" << "0" << true << 0.0 << "0 to 100";
        QTest::newRow("a* 200") << "lineEditA" << "200" << false << 0.0 << "-128 to 127";
        QTest::newRow("a* -129") << "lineEditA" << "-129" << false << 0.0 << "-128 to 127";
        QTest::newRow("a* minus alone") << "lineEditA" << "-" << false << 0.0 << "-128 to 127";
        QTest::newRow("a* -128") << "lineEditA" << "-128" << true << -128.0 << "-128 to 127";
        QTest::newRow("b* 127.5") << "lineEditB" << "127.5" << false << 0.0 << "-128 to 127";
        QTest::newRow("b* 127") << "lineEditB" << "127" << true << 127.0 << "-128 to 127";
    }

    // Each field shows its range beside it. A number out of range (or none) stays as typed, also
    // after leaving the field, and is refused where it is seen: the field and its range turn
    // red, and neither Ok nor Enter closes the dialog until the number is mended. A number
    // within the range is taken.
    void validators()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(double, value);
        QFETCH(QString, range);
        AddLabColorDialog dialog(QString(), QString(), {});
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The field name's last letter (L, A or B) picks the matching range label, for example
        // rangeLabelA.
        const QString suffix = field.right(1);
        QLineEdit* edit = ::field(&dialog, field.toLatin1().constData());
        auto* rangeLabel = dialog.findChild<QLabel*>(QStringLiteral("rangeLabel") + suffix);
        QVERIFY(rangeLabel && rangeLabel->isVisible());
        QCOMPARE(rangeLabel->text(), range);
        // The range label must sit entirely to the right of its field.
        QVERIFY(rangeLabel->geometry().left() > edit->geometry().right());
        auto current = [&dialog, &suffix] { return suffix == "L" ? dialog.l() : suffix == "A" ? dialog.a() : dialog.b(); };
        // Red letters on the label, and on the field.
        auto red = [](QWidget* widget) {
            // Any pixel with red above 150 and green and blue below 60 counts as red writing; the
            // whole grab is scanned.
            const QImage image = widget->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 150 && c.green() < 60 && c.blue() < 60)
                        return true;
                }
            return false;
        };
        // Neither label nor field is red before anything is typed.
        QVERIFY(!red(rangeLabel) && !red(edit));

        typeInto(edit, typed);
        // Tab leaves the field; the text must stay as typed, with no correction on leaving.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), typed);
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
        if (taken) {
            QCOMPARE(current(), value);
            QVERIFY(ok->isEnabled());
            QVERIFY(!red(rangeLabel) && !red(edit));
            return;
        }
        // For a refused number, Ok is disabled and the range label turns red. An empty field has
        // no letters to paint red, so the field itself is checked only for non-empty text.
        QVERIFY(!ok->isEnabled());
        QVERIFY(red(rangeLabel));
        QVERIFY(typed.isEmpty() || red(edit));
        // Neither Return in the field nor a click on the disabled Ok may close the dialog;
        // finished must not have been emitted.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        clickOk(&dialog);
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);

        // 50 lies within all three ranges, so the same repair works for every row; Return then
        // accepts once.
        typeInto(edit, QStringLiteral("50"));
        QVERIFY(ok->isEnabled());
        QVERIFY(!red(rangeLabel) && !red(edit));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(current(), 50.0);
    }

    void decimalSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        // Both locales must take a comma and a point. A third decimal is not taken: "1,234" shows
        // "1,23" and gives 1.23.
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German comma") << german << "lineEditL" << "55,5" << 55.5;
        QTest::newRow("German point") << german << "lineEditL" << "55.5" << 55.5;
        QTest::newRow("German negative comma") << german << "lineEditB" << "-12,25" << -12.25;
        QTest::newRow("German third decimal refused") << german << "lineEditA" << "1,234" << 1.23;
        QTest::newRow("English point") << english << "lineEditA" << "-7.5" << -7.5;
        QTest::newRow("English session, comma") << english << "lineEditL" << "50,5" << 50.5;
        QTest::newRow("English session, negative comma") << english << "lineEditB" << "-12,25" << -12.25;
        QTest::newRow("English session, third decimal refused") << english << "lineEditA" << "1,234" << 1.23;
    }

    // The fields take a decimal comma and a decimal point alike, in any language (no field holds
    // a number of four digits that a group separator could split); the typed text stays as typed,
    // also after leaving the field.
    void decimalSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, value);
        const QLocale before;
        QLocale::setDefault(locale);
        // The scope guard restores the default locale even when a failed check leaves the case
        // early.
        auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        AddLabColorDialog dialog(QString(), QString(), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* edit = ::field(&dialog, field.toLatin1().constData());
        typeInto(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(edit->hasAcceptableInput());
        const QString shown = edit->text();
        // The shown text must begin the typed one; it is shorter only where the third decimal was
        // refused.
        QVERIFY2(typed.startsWith(shown), qPrintable(shown));
        const double got = field == QLatin1String("lineEditL") ? dialog.l()
                           : field == QLatin1String("lineEditA") ? dialog.a()
                                                                 : dialog.b();
        QCOMPARE(got, value);
    }

    void enterPressesOk_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        // Eight rows: four fields, each with Return and with keypad Enter.
        for (const char* name : {"lineEditL", "lineEditA", "lineEditB", "colorNameLineEdit"}) {
            QTest::addRow("%s Return", name) << name << int(Qt::Key_Return);
            QTest::addRow("%s Enter", name) << name << int(Qt::Key_Enter);
        }
    }

    // Return and Enter in any field press Ok (the dialog takes what the field shows); a name
    // the list holds keeps the dialog open as Ok does; Escape cancels.
    void enterPressesOk()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        auto prompts = std::make_shared<ScriptedPrompts>();
        // "Taken" is in the list of names, so the first key press must be refused.
        AddLabColorDialog dialog(QString(), QString(), {QStringLiteral("Taken")});
        dialog.setPrompts(prompts);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Ok must be the default button, since that is what Return and Enter press.
        QVERIFY(dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->isDefault());
        typeInto(::field(&dialog, "colorNameLineEdit"), QStringLiteral("Taken"));
        QLineEdit* edit = ::field(&dialog, field.toLatin1().constData());
        edit->setFocus();
        // Enter is the keypad key, so it is sent with the keypad modifier as a real keypad press
        // would be.
        QTest::keyClick(edit, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);
        // The refusal shows exactly one information message, and the dialog stays open.
        QCOMPARE(prompts->informations.size(), 1);

        typeInto(::field(&dialog, "colorNameLineEdit"), QStringLiteral("Free"));
        // Each number field gets "12,5"; L and B are then checked to have taken it through the
        // comma.
        if (field != QLatin1String("colorNameLineEdit"))
            typeInto(edit, QStringLiteral("12,5"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.name(), QStringLiteral("Free"));
        if (field == QLatin1String("lineEditL"))
            QCOMPARE(dialog.l(), 12.5);
        else if (field == QLatin1String("lineEditB"))
            QCOMPARE(dialog.b(), 12.5);
    }

    // Escape in a focused field rejects the dialog: it hides and finishes once with Rejected.
    void escapeCancels()
    {
        AddLabColorDialog dialog(QString(), QString(), {});
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* edit = ::field(&dialog, "lineEditA");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void names_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // The comparison is exact: a different case or a trailing blank is a new name. An empty
        // name is accepted unless the list already holds an empty one.
        QTest::newRow("new name") << QStringList{"Blue"} << "Red" << true;
        QTest::newRow("same name") << QStringList{"Red", "Blue"} << "Blue" << false;
        QTest::newRow("other case") << QStringList{"Blue"} << "blue" << true;
        QTest::newRow("trailing blank") << QStringList{"Blue"} << "Blue " << true;
        QTest::newRow("empty name") << QStringList{"Blue"} << "" << true;
        QTest::newRow("empty name taken") << QStringList{"Blue", ""} << "" << false;
    }

    // A name the list holds (exact comparison) is refused with a message and the dialog stays
    // open; after changing the name, Ok accepts.
    void names()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        auto prompts = std::make_shared<ScriptedPrompts>();
        AddLabColorDialog dialog(QString(), QString(), existing);
        dialog.setPrompts(prompts);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        typeInto(field(&dialog, "colorNameLineEdit"), typed);
        clickOk(&dialog);
        if (accepted) {
            QCOMPARE(finished.count(), 1);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.name(), typed);
            QVERIFY(prompts->informations.isEmpty());
            return;
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);
        // The refusal message has the title "Color Picker" and no parent widget.
        QCOMPARE(prompts->informations,
                 QStringList{"A color with this name already exists. Please choose another name."});
        QCOMPARE(prompts->titles, QStringList{"Color Picker"});
        QCOMPARE(prompts->parents, QList<QWidget*>{nullptr});
        typeInto(field(&dialog, "colorNameLineEdit"), QStringLiteral("Another"));
        clickOk(&dialog);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog.name(), QStringLiteral("Another"));
    }

    // The default names count accepted dialogs of the process; a cancelled one does not count.
    void defaultNames()
    {
        // The prompts are used only by the refused duplicate below; its message count proves Ok
        // was refused.
        auto prompts = std::make_shared<ScriptedPrompts>();
        int first = 0;
        {
            AddLabColorDialog dialog(QString(), QString(), {});
            // The first number depends on the cases run before, so every later check is relative
            // to it.
            first = offeredNumber(&dialog);
            QVERIFY(first > 0);
            dialog.show();
            clickOk(&dialog);
            QCOMPARE(dialog.name(), QStringLiteral("Manual Color %1").arg(first));
        }
        {
            AddLabColorDialog dialog(QString(), QString(), {QStringLiteral("Manual Color %1").arg(first)});
            // The accepted first dialog advanced the count by one.
            QCOMPARE(offeredNumber(&dialog), first + 1);
            dialog.show();
            clickOk(&dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        {
            AddLabColorDialog dialog(QString(), QString(), {});
            // The second dialog was accepted too, so the count is first + 2; the cancel below must
            // not change it.
            QCOMPARE(offeredNumber(&dialog), first + 2);
            dialog.show();
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        {
            // A refused duplicate does not count either.
            AddLabColorDialog dialog(QString(), QString(), {QStringLiteral("Manual Color %1").arg(first + 2)});
            dialog.setPrompts(prompts);
            // The list already holds the offered name, so Ok is refused; the final dialog must
            // still offer first + 2.
            QCOMPARE(offeredNumber(&dialog), first + 2);
            dialog.show();
            clickOk(&dialog);
            QCOMPARE(prompts->informations.size(), 1);
        }
        AddLabColorDialog dialog(QString(), QString(), {});
        QCOMPARE(offeredNumber(&dialog), first + 2);
    }

    // The page's button: a profile first, then the event, then the dialog (no parent, the
    // page's names and profile); an accepted dialog adds the colour.
    void pageButton()
    {
        // With no profile loaded, the button only prompts. The title is the application display
        // name, the parent is the page, and no analytics event is sent.
        Page p;
        p.click("addLabColorButton");
        QCOMPARE(p.prompts->informations, QStringList{"Please load ICC Profile."});
        QCOMPARE(p.prompts->titles, QStringList{"Pravix Test"});
        QCOMPARE(p.prompts->parents, QList<QWidget*>{&p.page});
        QVERIFY(p.tracker.events.isEmpty());

        // A loaded profile and one entry named "Taken"; the records are cleared so the counts
        // below start at zero.
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        QVERIFY(p.page.addColor(ManualLab, 50, 10, 10, QStringLiteral("Taken")));
        p.tracker.events.clear();
        p.prompts->informations.clear();

        // Sentinel values that the callback overwrites, so the checks below prove it ran inside
        // the dialog.
        int eventsWhenShown = -1;
        QObject* parentWhenShown = &p.page;
        // The callback answers the dialog the next click opens, reading the event count and the
        // dialog's parent while it is shown.
        whenModal<AddLabColorDialog>([&](AddLabColorDialog* dialog) {
            eventsWhenShown = p.tracker.events.size();
            parentWhenShown = dialog->parent();
            typeInto(field(dialog, "lineEditL"), QStringLiteral("45.5"));
            typeInto(field(dialog, "lineEditA"), QStringLiteral("-20"));
            typeInto(field(dialog, "lineEditB"), QStringLiteral("30.25"));
            typeInto(field(dialog, "colorNameLineEdit"), QStringLiteral("Taken"));
            clickOk(dialog); // refused: the page holds the name
            // setText, not typing, puts in a name with an accented letter and a character outside
            // the Basic Multilingual Plane, which must reach the entry unchanged.
            field(dialog, "colorNameLineEdit")->setText(QStringLiteral("Olive \u00e9\U0001F3A8"));
            clickOk(dialog);
        });
        p.click("addLabColorButton");
        // One event had already been sent when the dialog showed, so the event comes before the
        // dialog; the dialog has no parent.
        QCOMPARE(eventsWhenShown, 1);
        QCOMPARE(parentWhenShown, nullptr);
        QCOMPARE(p.tracker.events, (QList<QStringList>{{"ColorPickerEvents", "AddManualColorButtonClick", ""}}));
        QCOMPARE(p.prompts->informations,
                 QStringList{"A color with this name already exists. Please choose another name."});
        QCOMPARE(p.page.colorEntries().size(), 2);
        ColorObjectWidget* added = p.entry(1);
        QCOMPARE(added->name, QStringLiteral("Olive \u00e9\U0001F3A8"));
        QCOMPARE(added->cieLab[0], 45.5);
        QCOMPARE(added->cieLab[1], -20.0);
        QCOMPARE(added->cieLab[2], 30.25);
        // The list item's user data marks the entry as a manually entered Lab colour.
        QCOMPARE(p.child<QListWidget>("listWidget")->item(1)->data(Qt::UserRole).toInt(), int(ManualLab));
        QCOMPARE(p.page.currentColor(), added);

        // Cancelled: nothing added, the event was sent all the same.
        whenModal<AddLabColorDialog>([](AddLabColorDialog* dialog) { dialog->reject(); });
        // A rejected dialog adds nothing, but the button still sends its event, making two.
        p.click("addLabColorButton");
        QCOMPARE(p.page.colorEntries().size(), 2);
        QCOMPARE(p.tracker.events.size(), 2);
    }
};

// Creates the application object the widgets need and runs the slots in order.
QTEST_MAIN(TestAddLabColorDialog)
#include "tst_addlabcolordialog.moc"
