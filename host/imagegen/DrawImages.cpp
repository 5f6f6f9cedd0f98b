// Draws the images of the host and the plug-in icon into a resources folder:
//   pravix-images <resources folder>
// The PNGs are committed; run this again after changing a drawing.

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// Draws into a transparent, premultiplied ARGB image of the given size and writes it as PNG under
// root. Missing folders are created. On a failed write it prints the path and returns false.
bool save(const QString& root, const QString& relative, const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    const QString path = root + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A pipette lying from the bottom left to the top right, with a drop of colour at its tip.
void drawPipette(QPainter& p, double s, const QColor& drop)
{
    p.save();
    // The pipette is drawn along the local x axis around the image centre. Turning it by -45
    // degrees, with y pointing down, puts negative x (the tip) at the bottom left and the bulb at
    // the top right.
    p.translate(s * 0.5, s * 0.5);
    p.rotate(-45);
    // All sizes follow s, so s = 150 gives a length of 117 and a width of 16.5.
    const double len = s * 0.78;
    const double w = s * 0.11;
    // glass tube
    QLinearGradient glass(0, -w / 2, 0, w / 2);
    glass.setColorAt(0, QColor(235, 242, 250));
    glass.setColorAt(1, QColor(170, 185, 205));
    p.setPen(QPen(QColor(60, 70, 90), s * 0.015));
    p.setBrush(glass);
    // The tube spans -0.35 len to 0.2 len. The tip starts at -0.35 len and the bulb at 0.2 len, so
    // the three pieces meet without gaps.
    p.drawRoundedRect(QRectF(-len * 0.35, -w / 2, len * 0.55, w), w * 0.3, w * 0.3);
    // liquid inside the tube
    p.setPen(Qt::NoPen);
    p.setBrush(drop);
    p.drawRect(QRectF(-len * 0.34, -w * 0.25, len * 0.3, w * 0.5));
    // tip
    QPainterPath tip;
    tip.moveTo(-len * 0.35, -w * 0.35);
    tip.lineTo(-len * 0.52, -w * 0.08);
    tip.lineTo(-len * 0.52, w * 0.08);
    tip.lineTo(-len * 0.35, w * 0.35);
    tip.closeSubpath();
    p.setPen(QPen(QColor(60, 70, 90), s * 0.015));
    p.setBrush(glass);
    p.drawPath(tip);
    // rubber bulb
    QLinearGradient rubber(0, -w, 0, w);
    rubber.setColorAt(0, QColor(90, 95, 110));
    rubber.setColorAt(1, QColor(35, 38, 48));
    p.setBrush(rubber);
    p.drawRoundedRect(QRectF(len * 0.2, -w * 0.8, len * 0.28, w * 1.6), w * 0.7, w * 0.7);
    p.restore();
    // the drop under the tip
    p.setPen(QPen(QColor(40, 40, 40, 120), s * 0.01));
    p.setBrush(drop);
    // The drop is drawn after restore, so it stays upright. The tip's end is mapped by hand
    // through the same rotation. For s = 150, 0.52 len is 60.84, and times cos 45° that is about
    // 43.0, which gives (32.0, 118.0). The drop is then centred at (29.0, 128.5) with radii 7.5
    // and 9.
    const QPointF tipEnd(s * 0.5 - len * 0.52 * qCos(M_PI / 4), s * 0.5 + len * 0.52 * qSin(M_PI / 4));
    p.drawEllipse(QPointF(tipEnd.x() - s * 0.02, tipEnd.y() + s * 0.07), s * 0.05, s * 0.06);
}

void drawColorPicker(QPainter& p)
{
    const double s = 150;
    // three overlapping ink circles on a soft card
    QLinearGradient card(0, 0, 0, s);
    card.setColorAt(0, QColor(250, 251, 253));
    card.setColorAt(1, QColor(222, 228, 238));
    p.setPen(QPen(QColor(150, 160, 175), 2));
    p.setBrush(card);
    p.drawRoundedRect(QRectF(6, 6, s - 12, s - 12), 22, 22);
    p.setPen(Qt::NoPen);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    const QColor inks[] = {QColor(0, 174, 239), QColor(236, 0, 140), QColor(255, 226, 0)};
    // The centres are 30 apart and each radius is 30, so each pair of circles overlaps.
    const QPointF centres[] = {QPointF(62, 66), QPointF(92, 66), QPointF(77, 92)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(inks[i]);
        p.drawEllipse(centres[i], 30, 30);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawPipette(p, s, QColor(236, 0, 140));
}

void drawShoeSole(QPainter& p)
{
    const double s = 150;
    QPainterPath sole;
    sole.moveTo(75, 12);
    sole.cubicTo(112, 12, 118, 52, 108, 78);
    sole.cubicTo(100, 96, 98, 104, 100, 118);
    sole.cubicTo(102, 140, 50, 142, 52, 118);
    sole.cubicTo(54, 102, 48, 94, 42, 78);
    sole.cubicTo(32, 50, 40, 12, 75, 12);
    QLinearGradient rubber(0, 0, s, s);
    rubber.setColorAt(0, QColor(120, 124, 132));
    rubber.setColorAt(1, QColor(52, 55, 62));
    p.setPen(QPen(QColor(30, 32, 36), 3));
    p.setBrush(rubber);
    p.drawPath(sole);
    // tread
    p.setPen(QPen(QColor(200, 204, 210, 160), 3, Qt::SolidLine, Qt::RoundCap));
    // Five tread lines run at y 30 to 74 in steps of 11, each rising 5 toward the right. The two
    // lines below sit on the heel.
    for (int i = 0; i < 5; ++i) {
        const double y = 30 + i * 11;
        p.drawLine(QPointF(55, y), QPointF(95, y - 5));
    }
    for (int i = 0; i < 2; ++i) {
        const double y = 112 + i * 10;
        p.drawLine(QPointF(63, y), QPointF(89, y - 3));
    }
}

void drawSaveLoad(QPainter& p)
{
    // a small folder with a colour chip
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(QColor(240, 196, 80));
    QPainterPath folder;
    folder.moveTo(1.5, 3.5);
    folder.lineTo(6, 3.5);
    folder.lineTo(7.5, 5);
    folder.lineTo(14.5, 5);
    folder.lineTo(14.5, 13.5);
    folder.lineTo(1.5, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 150, 220));
    p.drawRect(QRectF(4, 7.5, 3, 4));
    p.setBrush(QColor(220, 0, 120));
    p.drawRect(QRectF(7, 7.5, 3, 4));
    p.setBrush(QColor(250, 220, 0));
    p.drawRect(QRectF(10, 7.5, 3, 4));
}

void drawCheck(QPainter& p)
{
    const double s = 56;
    // The gradient's centre is above and left of the ball's centre, which puts the highlight at
    // the top left.
    QRadialGradient ball(s * 0.4, s * 0.35, s * 0.6);
    ball.setColorAt(0, QColor(120, 220, 110));
    ball.setColorAt(1, QColor(30, 140, 45));
    p.setPen(QPen(QColor(255, 255, 255), 3));
    p.setBrush(ball);
    // The ball is inset by 2, so the outer half of the 3-pixel white outline (1.5) still fits in
    // the 56-pixel image.
    p.drawEllipse(QRectF(2, 2, s - 4, s - 4));
    QPainterPath mark;
    mark.moveTo(s * 0.27, s * 0.52);
    mark.lineTo(s * 0.44, s * 0.69);
    mark.lineTo(s * 0.75, s * 0.33);
    p.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
}

void drawSpinWheel(QPainter& p, int frame)
{
    const double s = 74;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6));
    p.translate(s / 2, s / 2);
    for (int i = 0; i < 12; ++i) {
        // the spoke at the frame's position is the darkest; the others fade behind it
        const int age = (frame - i + 12) % 12;
        p.save();
        // The 12 spokes sit 30 degrees apart. Each runs from 0.27 s to 0.15 s above the centre,
        // which is 20 to 11 pixels for s = 74.
        p.rotate(i * 30.0);
        p.setBrush(QColor(40, 60, 110, 255 - age * 18));
        p.drawRoundedRect(QRectF(-2.5, -s * 0.27, 5, s * 0.12), 2.5, 2.5);
        p.restore();
    }
}

void drawUpdateWheel(QPainter& p, int step)
{
    const double s = 24;
    p.translate(s / 2, s / 2);
    // Steps 0 to 5 turn the wheel by 60 degrees each, so the six frames make a full turn.
    p.rotate(step * 60.0);
    p.setPen(QPen(QColor(40, 140, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt gives arc angles in sixteenths of a degree. The arc starts at 30 degrees and spans 240,
    // leaving a gap. Its start point, 8 × (cos 30°, −sin 30°) = (6.93, −4), is where the arrowhead
    // below begins.
    p.drawArc(QRectF(-8, -8, 16, 16), 30 * 16, 240 * 16);
    QPainterPath head;
    head.moveTo(6.9, -4);
    head.lineTo(11, -6);
    head.lineTo(10, -0.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 140, 60));
    p.drawPath(head);
}

void drawBadge(QPainter& p)
{
    QLinearGradient red(0, 0, 0, 18);
    red.setColorAt(0, QColor(240, 80, 70));
    red.setColorAt(1, QColor(190, 20, 20));
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(red);
    // A corner radius of 8 on a height of 16 gives fully round ends.
    p.drawRoundedRect(QRectF(1, 1, 42, 16), 8, 8);
}

void drawInstrument(QPainter& p, bool connected)
{
    const double s = 32;
    // a handheld instrument: a rounded body with an aperture ring
    QLinearGradient body(0, 0, s, 0);
    body.setColorAt(0, QColor(80, 84, 92));
    body.setColorAt(1, QColor(30, 32, 38));
    p.setPen(QPen(QColor(15, 15, 18), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(7, 2, 14, 24), 6, 6);
    p.setBrush(QColor(200, 205, 215));
    p.drawEllipse(QPointF(14, 21), 3.5, 3.5);
    // The small lamp is green when connected and amber otherwise, matching the state sign below.
    p.setBrush(connected ? QColor(80, 200, 90) : QColor(250, 170, 0));
    p.drawEllipse(QPointF(14, 8), 2, 2);
    // state sign
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(connected ? QColor(40, 150, 60) : QColor(235, 150, 0));
    // The state sign is a 14-pixel circle in the bottom-right corner, from s−15 to s−1.
    p.drawEllipse(QRectF(s - 15, s - 15, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (connected) {
        // A check mark is drawn when connected. Otherwise an exclamation mark is made of a short
        // line and a point.
        p.drawPolyline(QPolygonF({QPointF(s - 11.5, s - 8), QPointF(s - 9, s - 5.5), QPointF(s - 4.5, s - 10.5)}));
    } else {
        p.drawLine(QPointF(s - 8, s - 12), QPointF(s - 8, s - 7.5));
        p.drawPoint(QPointF(s - 8, s - 4.5));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The exit code is 2 for wrong usage, 1 when any image could not be written, and 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: pravix-images <resources folder>\n");
        return 2;
    }
    // Every image is written below the images folder inside the given resources folder.
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/images");
    bool ok = true;
    // With &=, a failed image does not stop the rest from being drawn, but the exit code still
    // reports it.
    ok &= save(root, QStringLiteral("workflow/ColorPicker.png"), QSize(150, 150), drawColorPicker);
    ok &= save(root, QStringLiteral("host/ShoeSole.png"), QSize(150, 150), drawShoeSole);
    ok &= save(root, QStringLiteral("host/Save_Load_C_16x16.png"), QSize(16, 16), drawSaveLoad);
    ok &= save(root, QStringLiteral("host/glossycheckgreen.png"), QSize(56, 56), drawCheck);
    // The spin-wheel files are numbered 0 to 11, like their frames.
    for (int i = 0; i < 12; ++i)
        ok &= save(root, QStringLiteral("host/glossybutton/spinwheel/progressImage_%1.png").arg(i), QSize(74, 74),
                   [i](QPainter& p) { drawSpinWheel(p, i); });
    // The update-wheel files are numbered 1 to 6, while their steps run 0 to 5.
    for (int i = 1; i <= 6; ++i)
        ok &= save(root, QStringLiteral("host/glossybutton/updatewheel/image%1.png").arg(i), QSize(24, 24),
                   [i](QPainter& p) { drawUpdateWheel(p, i - 1); });
    ok &= save(root, QStringLiteral("host/glossybutton/Number-Badge-5-44x18.png"), QSize(44, 18), drawBadge);
    ok &= save(root, QStringLiteral("host/instrument/InstrumentStatus_Connected.png"), QSize(32, 32),
               [](QPainter& p) { drawInstrument(p, true); });
    ok &= save(root, QStringLiteral("host/instrument/InstrumentStatus_NotConnected.png"), QSize(32, 32),
               [](QPainter& p) { drawInstrument(p, false); });
    return ok ? 0 : 1;
}
