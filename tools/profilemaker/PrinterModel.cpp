#include "PrinterModel.h"

#include <algorithm>
#include <cmath>

namespace {

using Triple = PrinterModel::Triple;

const Triple kD50{0.9642, 1.0, 0.8249};

Triple labToXyz(const Triple& lab)
{
    auto f = [](double t) { return t * t * t > 216.0 / 24389.0 ? t * t * t : (116.0 * t - 16.0) / (24389.0 / 27.0); };
    const double fy = (lab[0] + 16.0) / 116.0;
    return {kD50[0] * f(fy + lab[1] / 500.0), kD50[1] * f(fy), kD50[2] * f(fy - lab[2] / 200.0)};
}

Triple xyzToLab(const Triple& xyz)
{
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    const double fx = f(xyz[0] / kD50[0]), fy = f(xyz[1] / kD50[1]), fz = f(xyz[2] / kD50[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Solves the n x n system m x = v (n <= 4) by Gaussian elimination; false when singular.
bool solveN(int n, double m[4][4], double v[4], double x[4])
{
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                pivot = r;
        if (std::fabs(m[pivot][col]) < 1e-14)
            return false;
        std::swap(m[col], m[pivot]);
        std::swap(v[col], v[pivot]);
        for (int r = col + 1; r < n; ++r) {
            const double f = m[r][col] / m[col][col];
            for (int c = col; c < n; ++c)
                m[r][c] -= f * m[col][c];
            v[r] -= f * v[col];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        double sum = v[r];
        for (int c = r + 1; c < n; ++c)
            sum -= m[r][c] * x[c];
        x[r] = sum / m[r][r];
    }
    return true;
}

} // namespace

PrinterModel::PrinterModel(Kind kind, int extraInks)
    : m_kind(kind)
    , m_extraInks(kind == RgbPrinter ? 0 : std::clamp(extraInks, 0, 4))
{
    // Overprints as measured on typical prints (Lab, D50): paper, C, M, CM, Y, CY, MY, CMY, K.
    struct Set
    {
        Triple paper, c, m, cm, y, cy, my, cmy, k;
        double tvi[4];
        double n;
        double limit;
    };
    static const Set kCoated{{95, 0, -2},  {55, -37, -50}, {48, 74, -3},  {24, 22, -46}, {89, -5, 93},
                             {50, -65, 27}, {47, 68, 48},   {23, 0, -1},   {16, 0, 0},    {0.14, 0.14, 0.14, 0.17},
                             1.8,           3.3};
    static const Set kUncoated{{93, 0, -3},  {60, -26, -44}, {56, 61, -2},  {35, 12, -38}, {89, -4, 78},
                               {54, -46, 15}, {54, 57, 34},   {34, 2, -2},   {31, 1, 1},    {0.22, 0.22, 0.22, 0.24},
                               1.7,           2.6};
    static const Set kInkjet{{96, 0, -4},  {57, -40, -52}, {50, 78, -6},  {22, 30, -58}, {90, -6, 96},
                             {52, -70, 30}, {48, 72, 52},   {18, 0, -2},   {12, 0, 0},    {0.10, 0.10, 0.10, 0.12},
                             1.6,           3.0};
    const Set& s = kind == CoatedPress ? kCoated : kind == UncoatedPress ? kUncoated : kInkjet;
    m_paper = labToXyz(s.paper);
    for (int i = 0; i < 4; ++i)
        m_toneIncrease[size_t(i)] = s.tvi[i];
    m_yuleNielsen = s.n;
    m_inkLimit = s.limit;

    // Index bits: 1 C, 2 M, 4 Y, 8 K. Black overprints darken by K's transmittance; 1% of the
    // light is reflected at the surface whatever the inks, so the darkest colour stays above L* 0.
    const Triple* cmy[8] = {&s.paper, &s.c, &s.m, &s.cm, &s.y, &s.cy, &s.my, &s.cmy};
    const double flare = 0.01;
    const Triple black = labToXyz(s.k);
    for (int i = 0; i < 16; ++i) {
        Triple xyz = labToXyz(*cmy[i & 7]);
        if (i & 8)
            for (int a = 0; a < 3; ++a) {
                const double t = std::max(0.0, (black[a] - flare * m_paper[a]) / (m_paper[a] * (1.0 - flare)));
                xyz[a] = (xyz[a] - flare * m_paper[a]) * t + flare * m_paper[a];
            }
        for (int a = 0; a < 3; ++a)
            m_primaries[size_t(i)][a] = std::pow(std::max(xyz[a], 1e-6), 1.0 / m_yuleNielsen);
    }
    // Extra inks (orange, green, violet, blue) act as filters over the CMYK print.
    static const Triple kExtra[4] = {{66, 52, 72}, {58, -68, 22}, {32, 48, -62}, {28, 18, -60}};
    for (int j = 0; j < 4; ++j) {
        const Triple xyz = labToXyz(kExtra[j]);
        for (int a = 0; a < 3; ++a)
            m_extraFactors[size_t(j)][a] = std::pow(xyz[a] / m_paper[a], 1.0 / m_yuleNielsen);
    }
}

int PrinterModel::channels() const
{
    return m_kind == RgbPrinter ? 3 : 4 + m_extraInks;
}

Triple PrinterModel::cmykToXyz(const double* cmyk) const
{
    double a[4];
    for (int i = 0; i < 4; ++i) {
        const double c = std::clamp(cmyk[i], 0.0, 1.0);
        a[i] = c + 4.0 * m_toneIncrease[size_t(i)] * c * (1.0 - c); // tone value increase, peak at 50 %
    }
    Triple sum{0.0, 0.0, 0.0};
    for (int i = 0; i < 16; ++i) {
        double w = 1.0;
        for (int b = 0; b < 4; ++b)
            w *= (i >> b) & 1 ? a[b] : 1.0 - a[b];
        for (int c = 0; c < 3; ++c)
            sum[c] += w * m_primaries[size_t(i)][c];
    }
    return sum; // still in Yule-Nielsen space
}

double PrinterModel::blackFor(double grey) const
{
    // The RGB driver's grey component replacement: black from a grey component of 40 % on,
    // gentle enough that every RGB channel still darkens the print monotonically.
    if (grey <= 0.4)
        return 0.0;
    return std::pow((grey - 0.4) / 0.6, 1.5) * 0.8;
}

double PrinterModel::blackFor(double lightness, double chroma) const
{
    // Black starts in the quarter tones (L* 78) and is full at the press's darkest black;
    // saturated colours get less of it.
    const double t = std::clamp((78.0 - lightness) / (78.0 - 12.0), 0.0, 1.0);
    const double s = std::clamp(1.0 - chroma / 60.0, 0.0, 1.0);
    return std::pow(t, 1.5) * s;
}

Triple PrinterModel::rgbToCmyBlack(const double* rgb, double* cmyk) const
{
    // The printer driver's own separation: complementary CMY, grey-balanced (less magenta and
    // yellow than cyan, so that equal RGB values print neutral), grey component to black.
    double c = 1.0 - std::clamp(rgb[0], 0.0, 1.0);
    double m = std::pow(1.0 - std::clamp(rgb[1], 0.0, 1.0), 1.2) * 0.88;
    double y = std::pow(1.0 - std::clamp(rgb[2], 0.0, 1.0), 1.2) * 0.86;
    const double k = blackFor(std::min({c, m, y}));
    const double keep = 1.0 - 0.3 * k;
    cmyk[0] = c * keep;
    cmyk[1] = m * keep;
    cmyk[2] = y * keep;
    cmyk[3] = k;
    return {cmyk[0], cmyk[1], cmyk[2]};
}

Triple PrinterModel::deviceToXyz(const double* device) const
{
    double cmyk[4];
    if (m_kind == RgbPrinter)
        rgbToCmyBlack(device, cmyk);
    else
        std::copy(device, device + 4, cmyk);
    Triple yn = cmykToXyz(cmyk);
    for (int j = 0; j < m_extraInks; ++j) {
        const double a = std::clamp(device[4 + j], 0.0, 1.0);
        const double eff = a + 4.0 * 0.15 * a * (1.0 - a);
        for (int c = 0; c < 3; ++c)
            yn[c] *= 1.0 - eff + eff * m_extraFactors[size_t(j)][c];
    }
    Triple xyz;
    for (int c = 0; c < 3; ++c)
        xyz[c] = std::pow(std::max(yn[c], 0.0), m_yuleNielsen);
    return xyz;
}

Triple PrinterModel::deviceToRelativeLab(const double* device) const
{
    const Triple xyz = deviceToXyz(device);
    // Media-relative: the paper maps to the D50 white (ICC scaling of each axis).
    return xyzToLab({xyz[0] * kD50[0] / m_paper[0], xyz[1] * kD50[1] / m_paper[1], xyz[2] * kD50[2] / m_paper[2]});
}

// Levenberg-Marquardt over the first `freeCount` channels (3 or 4), the others staying as
// given, with the values kept in 0..1. With four free channels the black is also pulled
// towards `black` (weakly, so that the colour always wins) and the total ink towards the limit.
std::vector<double> PrinterModel::solveInks(const Triple& target, std::vector<double> start, int freeCount, double black) const
{
    // Fixed-size working copies: this runs for every table node, so no allocation inside.
    using Device = std::array<double, 8>;
    Device x{};
    std::copy(start.begin(), start.end(), x.begin());
    const int nf = freeCount;
    const int nr = nf == 4 ? 5 : 3; // residuals: L, a, b [, black pull, ink limit]
    auto residuals = [&](const Device& v, double* r) {
        const Triple lab = deviceToRelativeLab(v.data());
        for (int i = 0; i < 3; ++i)
            r[i] = lab[size_t(i)] - target[size_t(i)];
        if (nf == 4) {
            r[3] = 0.3 * (v[3] - black);
            r[4] = 30.0 * std::max(0.0, v[0] + v[1] + v[2] + v[3] - m_inkLimit);
        }
    };
    auto cost = [&](const double* r) {
        double c = 0.0;
        for (int i = 0; i < nr; ++i)
            c += r[i] * r[i];
        return c;
    };
    double r0[5];
    residuals(x, r0);
    double bestCost = cost(r0);
    double damping = 1e-3;
    for (int iteration = 0; iteration < 40 && bestCost > 1e-6; ++iteration) {
        double jac[5][4];
        for (int j = 0; j < nf; ++j) {
            Device xp = x;
            const double h = x[size_t(j)] > 0.5 ? -1e-4 : 1e-4;
            xp[size_t(j)] += h;
            double r1[5];
            residuals(xp, r1);
            for (int i = 0; i < nr; ++i)
                jac[i][j] = (r1[i] - r0[i]) / h;
        }
        double jtj[4][4], jtr[4], dx[4];
        for (int a = 0; a < nf; ++a) {
            jtr[a] = 0.0;
            for (int i = 0; i < nr; ++i)
                jtr[a] -= jac[i][a] * r0[i];
            for (int b = 0; b < nf; ++b) {
                jtj[a][b] = 0.0;
                for (int i = 0; i < nr; ++i)
                    jtj[a][b] += jac[i][a] * jac[i][b];
            }
            jtj[a][a] += damping * (1.0 + jtj[a][a]);
        }
        if (!solveN(nf, jtj, jtr, dx))
            break;
        Device next = x;
        for (int j = 0; j < nf; ++j)
            next[size_t(j)] = std::clamp(x[size_t(j)] + dx[j], 0.0, 1.0);
        double r1[5];
        residuals(next, r1);
        const double c = cost(r1);
        if (c < bestCost) {
            const bool stalled = bestCost - c < 1e-7 + 1e-5 * bestCost;
            x = next;
            std::copy(r1, r1 + nr, r0);
            bestCost = c;
            damping = std::max(damping * 0.3, 1e-7);
            if (stalled)
                break; // at the gamut boundary: nothing more to gain
        } else {
            damping *= 10.0;
            if (damping > 1e7)
                break;
        }
    }
    start.assign(x.begin(), x.begin() + long(start.size()));
    return start;
}

double PrinterModel::colourError(const Triple& lab, const std::vector<double>& device) const
{
    const Triple got = deviceToRelativeLab(device.data());
    return std::sqrt((got[0] - lab[0]) * (got[0] - lab[0]) + (got[1] - lab[1]) * (got[1] - lab[1])
                     + (got[2] - lab[2]) * (got[2] - lab[2]));
}

std::vector<double> PrinterModel::relativeLabToDevice(const Triple& lab, const std::vector<double>* start) const
{
    const int n = channels();
    const bool rgb = m_kind == RgbPrinter;
    const int free = rgb ? 3 : 4;
    // Black generation: the black a colour should get, a smooth function of lightness and
    // chroma (medium GCR); CMY balance the grey around it, and where the colour needs more or
    // less black to be reached at all, it gets it.
    const double black = rgb ? 0.0 : blackFor(lab[0], std::hypot(lab[1], lab[2]));

    // Start from the neighbour's solution; where that does not reach the colour, also from
    // light, middle and dark starting points, and keep the best.
    std::vector<std::vector<double>> starts;
    if (start && int(start->size()) == n)
        starts.push_back(*start);
    for (double level : {0.3, 0.85}) {
        std::vector<double> x(size_t(n), 0.0);
        for (int i = 0; i < 3; ++i)
            x[size_t(i)] = rgb ? 1.0 - level : level;
        if (!rgb)
            x[3] = black;
        starts.push_back(x);
    }
    std::vector<double> best;
    double bestError = 0.0;
    for (const std::vector<double>& x : starts) {
        std::vector<double> candidate = solveInks(lab, x, free, black);
        const double e = colourError(lab, candidate);
        if (best.empty() || e < bestError - 1e-6) {
            best = candidate;
            bestError = e;
        }
        if (bestError < 0.05)
            break;
    }
    if (!rgb && best[0] + best[1] + best[2] + best[3] > m_inkLimit) {
        const double scale = std::max(0.0, m_inkLimit - best[3]) / std::max(1e-9, best[0] + best[1] + best[2]);
        for (int i = 0; i < 3; ++i)
            best[size_t(i)] *= std::min(1.0, scale);
    }
    return best;
}
