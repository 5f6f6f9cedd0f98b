// The plot panel: the printer's gamut boundary sampled from its profile, the panel's drawing in
// every state it can be in, and the panel on the page following the current colour.

#include "PageTestSupport.h"

#include "ColorConversions.h"
#include "ColorPlotsWidget.h"
#include "GamutBoundary.h"
#include "GamutBoundaryCache.h"
#include "HoverLabel.h"

#include <QHoverEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace support;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QString demoProfile(const QString& name)
{
    return installedProfilesFolder() + QStringLiteral("Demo/") + name;
}

// Conversions through the build's profiles, as the page sets them up.
void usePrinter(ColorConversions& c, const QString& printer, const QString& colorSpace)
{
    c.setLabProfilePath(defaultLabProfilePath());
    c.setDisplayProfilePath(defaultDisplayProfile());
    c.setPrinterProfile(printer, colorSpace);
}

// The gamut of a demo printer, sampled once per suite.
const GamutBoundary& demoGamut(const QString& colorSpace)
{
    static std::map<QString, GamutBoundary> sampled;
    auto it = sampled.find(colorSpace);
    if (it == sampled.end()) {
        ColorConversions c;
        usePrinter(c, demoProfile(colorSpace == QLatin1String("CMYK") ? QStringLiteral("Demo-CMYK-Press-D50.icc")
                                                                      : QStringLiteral("Demo-RGB-Printer-D65.icc")),
                   colorSpace);
        it = sampled.emplace(colorSpace, GamutBoundary::sample(c)).first;
    }
    return it->second;
}

// The Lab the printer gives for `lab`: to its device values and back.
bool printerColor(const QString& colorSpace, const double lab[3], double printed[3])
{
    ColorConversions c;
    const bool cmyk = colorSpace == QLatin1String("CMYK");
    usePrinter(c, demoProfile(cmyk ? QStringLiteral("Demo-CMYK-Press-D50.icc") : QStringLiteral("Demo-RGB-Printer-D65.icc")),
               colorSpace);
    double device[4];
    return cmyk ? c.labToCmyk(lab, device) && c.cmykToLab(device, printed)
                : c.labToDeviceRgb(lab, device) && c.rgbToLab(device, printed);
}

// How far a*, b* lies from the outline (0 inside it).
double distanceOutside(const QPolygonF& outline, double a, double b)
{
    const QPointF p(a, b);
    if (outline.containsPoint(p, Qt::OddEvenFill))
        return 0;
    double best = kInf;
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF u = outline[i], v = outline[(i + 1) % outline.size()];
        const QPointF d = v - u;
        const double t = std::clamp(QPointF::dotProduct(p - u, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
        const QPointF q = u + t * d - p;
        best = std::min(best, std::hypot(q.x(), q.y()));
    }
    return best;
}

ColorPlotsWidget::Entry plotEntry(double l, double a, double b, QVector<double> reflectance = {})
{
    ColorPlotsWidget::Entry e;
    e.lab = {{{l, a, b}, {l + 1, a * 0.9, b * 0.9}, {l - 1, a * 0.8, b * 0.85}}};
    e.color = {QColor(40, 160, 90), QColor(60, 150, 100), QColor(80, 140, 110)};
    e.spectrum.reflectance = std::move(reflectance);
    if (!e.spectrum.reflectance.isEmpty())
        e.spectrum.condition = QStringLiteral("M0");
    return e;
}

QVector<double> smoothSpectrum()
{
    QVector<double> r;
    for (int i = 0; i < MeasuredSpectrum::kSampleCount; ++i)
        r.append(0.05 + 0.6 * std::exp(-std::pow((i - 15) / 6.0, 2)));
    return r;
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

int pixelsOf(const QImage& image, const QColor& color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

// The smallest rectangle holding every pixel of `color`.
QRect boxOf(const QImage& image, const QColor& color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Whether the gamut's outline is drawn: its fill, a light grey (225) laid at 150/255 over the
// white diagram, gives thousands of pixels of 237 at the page's size (hundreds in the widest
// range); the edges of the text give some tens.
bool showsGamut(const QImage& image)
{
    return pixelsOf(image, QColor(237, 237, 237)) > 300;
}

} // namespace

class TestColorPlots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installProfiles(); }

    // A colour the printer reaches lies inside the outline at its lightness, one far beyond it
    // outside; the printer's own colour for the latter lies on the outline.
    void boundaryHoldsThePrinterColours_data()
    {
        QTest::addColumn<QString>("colorSpace");
        QTest::addColumn<double>("l");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("CMYK grey") << "CMYK" << 50.0 << 0.0 << 0.0 << true;
        QTest::newRow("CMYK green") << "CMYK" << 65.0 << -25.0 << 25.0 << true;
        QTest::newRow("CMYK pale beige") << "CMYK" << 85.0 << 0.0 << 5.0 << true;
        QTest::newRow("CMYK dark brown") << "CMYK" << 30.0 << 10.0 << 15.0 << true;
        QTest::newRow("CMYK violet beyond") << "CMYK" << 50.0 << 80.0 << -100.0 << false;
        QTest::newRow("CMYK green beyond") << "CMYK" << 60.0 << -110.0 << 40.0 << false;
        QTest::newRow("CMYK light green just beyond") << "CMYK" << 80.0 << -30.0 << 30.0 << false;
        QTest::newRow("RGB grey") << "RGB" << 50.0 << 0.0 << 0.0 << true;
        QTest::newRow("RGB violet beyond") << "RGB" << 50.0 << 80.0 << -100.0 << false;
    }
    void boundaryHoldsThePrinterColours()
    {
        QFETCH(QString, colorSpace);
        QFETCH(double, l);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, reachable);
        const GamutBoundary& gamut = demoGamut(colorSpace);
        QVERIFY(gamut.sampleCount() > 1000);
        QCOMPARE(gamut.contains(l, a, b), reachable);

        const double lab[3] = {l, a, b};
        double printed[3];
        QVERIFY(printerColor(colorSpace, lab, printed));
        const QPolygonF outline = gamut.outlineAt(printed[0]);
        QCOMPARE(outline.size(), GamutBoundary::kHueSteps);
        const double outside = distanceOutside(outline, printed[1], printed[2]);
        QVERIFY2(outside < 1.5, qPrintable(QStringLiteral("%1 beyond the outline").arg(outside)));
        if (reachable)
            QVERIFY(gamut.contains(printed[0], printed[1], printed[2]));
    }

    // Beyond the printer's lightness range, and for values that are no numbers, there is no
    // outline and nothing lies inside.
    void noOutlineBeyondTheLightness_data()
    {
        QTest::addColumn<double>("l");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("below black") << -5.0 << 0.0 << 0.0;
        QTest::newRow("above white") << 110.0 << 0.0 << 0.0;
        QTest::newRow("NaN lightness") << kNaN << 0.0 << 0.0;
        QTest::newRow("infinite lightness") << kInf << 0.0 << 0.0;
        QTest::newRow("NaN a*") << 50.0 << kNaN << 0.0;
        QTest::newRow("infinite b*") << 50.0 << 0.0 << -kInf;
    }
    void noOutlineBeyondTheLightness()
    {
        QFETCH(double, l);
        QFETCH(double, a);
        QFETCH(double, b);
        const GamutBoundary& gamut = demoGamut(QStringLiteral("CMYK"));
        QVERIFY(!gamut.contains(l, a, b));
        if (!(l >= gamut.minimumLightness() && l <= gamut.maximumLightness()))
            QVERIFY(gamut.outlineAt(l).isEmpty());
    }

    // A printer that cannot be sampled (no profile, not a profile, a colour space without a
    // cube of device values) has an empty boundary; samples that are no numbers are dropped.
    void emptyBoundaries_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("colorSpace");
        QTest::newRow("no profile") << QString() << "CMYK";
        QTest::newRow("not a profile") << QFINDTESTDATA("tst_colorplots.cpp") << "CMYK";
        QTest::newRow("five inks") << demoProfile(QStringLiteral("Demo-CMYK-Press-D50.icc")) << "CMYK+1";
    }
    void emptyBoundaries()
    {
        QFETCH(QString, printer);
        QFETCH(QString, colorSpace);
        ColorConversions c;
        usePrinter(c, printer, colorSpace);
        const GamutBoundary gamut = GamutBoundary::sample(c);
        QVERIFY(gamut.isEmpty());
        QVERIFY(gamut.outlineAt(50).isEmpty());
        QVERIFY(!gamut.contains(50, 0, 0));
    }

    void samplesThatAreNoNumbersAreDropped()
    {
        std::vector<GamutBoundary::Lab> samples;
        for (int i = 0; i < 400; ++i) {
            const float h = float(i) * 0.1f;
            samples.push_back({50.0f + float(i % 3) - 1.0f, 30 * std::cos(h), 30 * std::sin(h)});
        }
        samples.push_back({std::nanf(""), 0, 0});
        samples.push_back({50, std::numeric_limits<float>::infinity(), 0});
        const GamutBoundary gamut(samples);
        QCOMPARE(gamut.sampleCount(), 400);
        QVERIFY(gamut.contains(50, 25, 0));
        QVERIFY(!gamut.contains(50, 35, 0));
        QVERIFY(!gamut.contains(50, 1e6, 0));
    }

    // The cache samples a printer once, in the background, and again when its file changes.
    void cacheSamplesOncePerProfileFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("press.icc"));
        QVERIFY(QFile::copy(demoProfile(QStringLiteral("Demo-CMYK-Press-D50.icc")), path));
        GamutBoundaryCache& cache = GamutBoundaryCache::instance();
        const GamutBoundaryCache::Printer printer{defaultLabProfilePath(), defaultDisplayProfile(), path, "CMYK"};
        const int started = cache.samplingsStarted();
        QVERIFY(!cache.boundary(printer));
        QVERIFY(!cache.boundary(printer)); // still sampling: not started twice
        QTRY_VERIFY_WITH_TIMEOUT(cache.boundary(printer), 60000);
        const auto first = cache.boundary(printer);
        QVERIFY(!first->isEmpty());
        QCOMPARE(cache.samplingsStarted(), started + 1);

        // The file changed (a profile saved again): sampled afresh.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(!cache.boundary(printer));
        QCOMPARE(cache.samplingsStarted(), started + 2);
        QTRY_VERIFY_WITH_TIMEOUT(cache.boundary(printer), 60000);
        QVERIFY(cache.boundary(printer) != first);
        QCOMPARE(cache.boundary(printer)->sampleCount(), first->sampleCount());
    }

    // Every state of the panel draws, at the page's size and at sizes too small for a plot:
    // values that are no numbers or far out of range, a spectrum with gaps or of the wrong
    // length, a printer being sampled and one without an outline. The edited point, drawn over
    // the others, shows in its colour in the legend and, where its values are numbers, in the
    // diagram too; the printer's outline shows where it has one at the colour's lightness.
    void drawsEveryState_data()
    {
        QTest::addColumn<bool>("hasEntry");
        QTest::addColumn<double>("l");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QVector<double>>("reflectance");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("markers"); // places of the edited point: the legend, the diagram
        QTest::addColumn<bool>("outline");   // once the printer is sampled
        QVector<double> gaps = smoothSpectrum();
        gaps[3] = kNaN;
        gaps[20] = kInf;
        gaps[35] = -kInf;
        QVector<double> bright = smoothSpectrum();
        bright[10] = 1.7;
        bright[11] = 40;
        bright[12] = -0.3;
        const QSize page(384, 180);
        QTest::newRow("no entry") << false << 0.0 << 0.0 << 0.0 << QVector<double>() << page << 0 << false;
        QTest::newRow("typed") << true << 60.0 << -30.0 << 40.0 << QVector<double>() << page << 2 << true;
        QTest::newRow("measured") << true << 60.0 << -30.0 << 40.0 << smoothSpectrum() << page << 2 << true;
        QTest::newRow("spectrum with gaps") << true << 60.0 << -30.0 << 40.0 << gaps << page << 2 << true;
        QTest::newRow("fluorescent") << true << 60.0 << -30.0 << 40.0 << bright << page << 2 << true;
        QTest::newRow("short spectrum") << true << 60.0 << -30.0 << 40.0 << QVector<double>{0.5, 0.5} << page << 2
                                        << true;
        QTest::newRow("NaN Lab") << true << kNaN << kNaN << kNaN << smoothSpectrum() << page << 1 << false;
        QTest::newRow("infinite Lab") << true << kInf << -kInf << kInf << QVector<double>() << page << 1 << false;
        QTest::newRow("far out") << true << 50.0 << 1e9 << -1e9 << QVector<double>() << page << 2 << true;
        QTest::newRow("beyond white") << true << 140.0 << 0.0 << 0.0 << QVector<double>() << page << 2 << false;
        QTest::newRow("tiny") << true << 60.0 << -30.0 << 40.0 << smoothSpectrum() << QSize(30, 12) << 0 << false;
        QTest::newRow("too low for the plots") << true << 60.0 << -30.0 << 40.0 << smoothSpectrum() << QSize(900, 60)
                                               << 0 << false;
    }
    void drawsEveryState()
    {
        QFETCH(bool, hasEntry);
        QFETCH(double, l);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QVector<double>, reflectance);
        QFETCH(QSize, size);
        QFETCH(int, markers);
        QFETCH(bool, outline);
        const QColor edited = plotEntry(l, a, b).color[ColorPlotsWidget::EditedMarker];
        // No pixel of the colour, one marker's worth in one place, or two places apart.
        const auto placesOf = [&](const QImage& image) {
            const QRect box = boxOf(image, edited);
            return box.isEmpty() ? 0 : std::max(box.width(), box.height()) <= 11 ? 1 : 2; // a marker is 9 px across
        };
        for (const QString& printer : {QString(), demoProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"))}) {
            ColorPlotsWidget plots;
            plots.resize(size);
            plots.setPrinter({defaultLabProfilePath(), defaultDisplayProfile(), printer, "CMYK"});
            if (hasEntry)
                plots.setEntry(plotEntry(l, a, b, reflectance));
            for (int marker : {ColorPlotsWidget::NoMarker, ColorPlotsWidget::EditedMarker}) {
                plots.setHighlight(ColorPlotsWidget::Marker(marker));
                QCOMPARE(placesOf(plots.grab().toImage()), markers);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!plots.isSampling(), 60000);
            const QImage image = plots.grab().toImage();
            QCOMPARE(placesOf(image), markers);
            QCOMPARE(showsGamut(image), outline && !printer.isEmpty());
        }
    }

    // The area under a measured curve shows in the colour's screen colour; an entry that was
    // not measured, or no entry, draws no curve.
    void curveIsTintedWithTheScreenColour_data()
    {
        QTest::addColumn<bool>("hasEntry");
        QTest::addColumn<QVector<double>>("reflectance");
        QTest::addColumn<bool>("tinted");
        QTest::newRow("measured") << true << smoothSpectrum() << true;
        QTest::newRow("typed") << true << QVector<double>() << false;
        QTest::newRow("no entry") << false << smoothSpectrum() << false;
    }
    void curveIsTintedWithTheScreenColour()
    {
        QFETCH(bool, hasEntry);
        QFETCH(QVector<double>, reflectance);
        QFETCH(bool, tinted);
        ColorPlotsWidget plots;
        plots.resize(384, 180);
        const ColorPlotsWidget::Entry entry = plotEntry(60, -30, 40, reflectance);
        if (hasEntry)
            plots.setEntry(entry);
        const QImage left = plots.grab(QRect(0, 0, 180, 180)).toImage();
        QCOMPARE(pixelsOf(left, entry.color[ColorPlotsWidget::CieMarker]) > 500, tinted);
    }

    // Nothing is drawn again for values that did not change, nor while the panel is hidden.
    void paintsOnlyWhatChanged()
    {
        ColorPlotsWidget plots;
        plots.resize(384, 180);
        plots.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plots));
        QCoreApplication::processEvents();
        PaintCounter paints(&plots);
        plots.setEntry(plotEntry(60, -30, 40));
        QTRY_COMPARE(paints.count, 1);

        plots.setEntry(plotEntry(60, -30, 40));
        plots.setHighlight(ColorPlotsWidget::NoMarker);
        plots.setPrinter({});
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);

        plots.hide();
        plots.setEntry(plotEntry(40, 10, 10, smoothSpectrum()));
        plots.setHighlight(ColorPlotsWidget::DeviceMarker);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
    }

    // On the page: the panel shows the current colour's three points and its spectrum, follows
    // another current colour, the edited values, the patch under the pointer and a new profile,
    // and is empty without a current colour.
    void followsThePage()
    {
        Page p;
        auto* plots = p.child<ColorPlotsWidget>("colorPlotsWidget");
        QVERIFY(plots->isVisible());
        QVERIFY(!plots->hasEntry());
        QVERIFY(!showsGamut(plots->grab().toImage())); // no printer yet

        const QString cmyk = demoProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        QVERIFY(p.page.setPrinterProfile(cmyk));
        QVERIFY(!plots->hasEntry());
        MeasuredSpectrum spectrum;
        spectrum.reflectance = smoothSpectrum();
        spectrum.condition = QStringLiteral("M2");
        QVERIFY(p.page.addColor(Measured, 55, -20, 30, QString(), spectrum));
        p.add(50, 80, -100, QStringLiteral("Violet"));

        auto showsPreview = [&] {
            const CombinedColorsWidget* preview = p.preview();
            const double* labs[] = {preview->cieLab(), preview->deviceLab(), preview->editedLab()};
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k)
                    if (plots->entry().lab[size_t(i)][size_t(k)] != labs[i][k])
                        return false;
            return plots->entry().color[ColorPlotsWidget::DeviceMarker] == preview->deviceColor();
        };
        QVERIFY(plots->hasEntry());
        QVERIFY(showsPreview());
        QCOMPARE(plots->entry().lab[ColorPlotsWidget::CieMarker][1], 80.0);
        QVERIFY(plots->entry().spectrum.isEmpty());
        QCOMPARE(plots->printer().printerPath, cmyk);
        QTRY_VERIFY_WITH_TIMEOUT(!plots->isSampling(), 60000);
        QVERIFY(!plots->gamutOutline().isEmpty());
        QVERIFY(!plots->gamutOutline().containsPoint(QPointF(80, -100), Qt::OddEvenFill));

        p.click(p.entry(0));
        QVERIFY(showsPreview());
        QCOMPARE(plots->entry().spectrum.reflectance, spectrum.reflectance);
        QCOMPARE(plots->entry().spectrum.condition, QStringLiteral("M2"));

        p.type("kSpinBox", QStringLiteral("30"));
        QVERIFY(showsPreview());
        QVERIFY(plots->entry().lab[ColorPlotsWidget::EditedMarker][0] < plots->entry().lab[ColorPlotsWidget::DeviceMarker][0] - 5);

        for (const auto& [patch, marker] : {std::make_pair("deviceColorLabel", ColorPlotsWidget::DeviceMarker),
                                            std::make_pair("editedDeviceColorLabel", ColorPlotsWidget::EditedMarker),
                                            std::make_pair("cieColorLabel", ColorPlotsWidget::CieMarker)}) {
            QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
            QCoreApplication::sendEvent(p.preview()->findChild<HoverLabel*>(QLatin1String(patch)), &enter);
            QCOMPARE(plots->highlight(), marker);
        }

        // Another printer: the entries are recalculated and the first is shown with its gamut.
        const QString rgb = demoProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        QVERIFY(p.page.setPrinterProfile(rgb));
        QCOMPARE(plots->printer().printerPath, rgb);
        QCOMPARE(plots->printer().colorSpace, QStringLiteral("RGB"));
        QVERIFY(showsPreview());
        QTRY_VERIFY_WITH_TIMEOUT(!plots->isSampling(), 60000);
        QVERIFY(plots->gamutOutline().containsPoint(QPointF(plots->entry().lab[ColorPlotsWidget::DeviceMarker][1],
                                                            plots->entry().lab[ColorPlotsWidget::DeviceMarker][2]),
                                                    Qt::OddEvenFill));
        QVERIFY(showsGamut(plots->grab().toImage()));

        p.click("selectAllColorsButton");
        QVERIFY(!plots->hasEntry());
        p.click("selectAllColorsButton");
        p.click(p.entry(1));
        QVERIFY(plots->hasEntry());
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QVERIFY(!plots->hasEntry());
        p.page.hide();
        QCOMPARE(p.page.colorEntries().size(), 0);
        QVERIFY(!plots->hasEntry());
    }
};

QTEST_MAIN(TestColorPlots)
#include "tst_colorplots.moc"
