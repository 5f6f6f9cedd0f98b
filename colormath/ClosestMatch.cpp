#include "ClosestMatch.h"

#include "ColorDifference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMostIterations = 16;   // per stage, within the stage's share of kMostEvaluations
constexpr int kMostRetries = 6;       // damped trials of one iteration
constexpr double kMetCost = 1e-9;     // squared local ΔE 2000 taken as an exact match
constexpr double kStepCmyk = 0.25;    // finite-difference steps, in the device values' units
constexpr double kStepRgb = 0.5;
// How much a percent of black moved away from the table's costs, in ΔE 2000 units: small
// enough never to keep a colour from being reached, large enough to choose, among values that
// reach it equally, those with the table's black.
constexpr double kBlackAnchor = 1e-4;

double deltaE00(const double a[3], const double b[3])
{
    double d = std::numeric_limits<double>::infinity();
    ColorDifference::computeDeltaE(DeltaE2000, a, b, &d);
    return d;
}

// Solves the n x n system m x = v (n <= 5) by elimination with partial pivoting; false when
// it is singular.
bool solve(int n, double m[5][5], double v[5], double x[5])
{
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r) {
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
                pivot = r;
        }
        if (!(std::fabs(m[pivot][c]) > 1e-300))
            return false;
        std::swap(m[c], m[pivot]);
        std::swap(v[c], v[pivot]);
        for (int r = c + 1; r < n; ++r) {
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < n; ++k)
                m[r][k] -= f * m[c][k];
            v[r] -= f * v[c];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        double s = v[r];
        for (int k = r + 1; k < n; ++k)
            s -= m[r][k] * x[k];
        x[r] = s / m[r][r];
    }
    return true;
}

// One search over the device values: which of them may move, their range and ink limit, and
// the measure of how far a colour is from the target.
class Search
{
public:
    Search(const ClosestMatch::Forward& forward, const double target[3], int count, double high, double inkLimit,
           double step, int budget)
        : m_forward(forward)
        , m_budget(budget)
        , m_count(count)
        , m_high(high)
        , m_inkLimit(inkLimit)
        , m_step(step)
    {
        std::copy(target, target + 3, m_target);
        makeMetric();
    }

    void setFree(int index, bool free) { m_free[index] = free; }
    // Makes moving value `index` away from `value` cost `weight` (ΔE units) a unit.
    void anchor(int index, double value, double weight)
    {
        m_anchorIndex = index;
        m_anchorValue = value;
        m_anchorWeight = weight;
    }
    int evaluations() const { return m_evaluations; }

    // Searches from `x` (its values within range and limit), leaving the best values found in
    // `x` and their colour in `lab`. False when a conversion fails. The Jacobian is measured by
    // finite differences and, between measurements, carried along each accepted step (Broyden's
    // update); it is measured anew when a step with a carried one fails.
    bool run(double x[4], double lab[3])
    {
        project(x);
        double fx[3];
        if (!evaluate(x, fx))
            return false;
        double r[4];
        double cost = residual(x, fx, r);
        double mu = 1e-3;
        double jac[4][4] = {};
        bool measure = true;   // jac to be measured at x
        bool carried = false;  // jac carried along steps since it was measured
        for (int iteration = 0; iteration < kMostIterations && colourCost(fx) > kMetCost; ++iteration) {
            if (measure) {
                if (m_evaluations + m_count + 1 > m_budget)
                    break;
                if (!measureJacobian(x, r, jac))
                    return false;
                measure = carried = false;
            }
            // The gradient; values at a bound that the gradient pushes beyond it stay there.
            double gradient[4] = {};
            for (int i = 0; i < m_count; ++i) {
                for (int row = 0; row < rows(); ++row)
                    gradient[i] += jac[row][i] * r[row];
            }
            int moving[4];
            int n = 0;
            for (int i = 0; i < m_count; ++i) {
                if (!m_free[i])
                    continue;
                if ((x[i] <= 0.0 && gradient[i] > 0.0) || (x[i] >= m_high && gradient[i] < 0.0))
                    continue;
                moving[n++] = i;
            }
            if (n == 0)
                break;
            double normal[4][4];
            for (int a = 0; a < n; ++a) {
                for (int b = 0; b < n; ++b) {
                    double s = 0.0;
                    for (int row = 0; row < rows(); ++row)
                        s += jac[row][moving[a]] * jac[row][moving[b]];
                    normal[a][b] = s;
                }
            }
            bool improved = false;
            for (int retry = 0; retry < kMostRetries && !improved && !measure; ++retry) {
                if (m_evaluations + 1 > m_budget)
                    break;
                double delta[5] = {};
                if (!step(n, moving, normal, gradient, mu, atInkLimit(x), delta)) {
                    mu *= 10.0;
                    continue;
                }
                double trial[4];
                std::copy(x, x + 4, trial);
                for (int a = 0; a < n; ++a)
                    trial[moving[a]] += delta[a];
                project(trial);
                double ft[3];
                if (!evaluate(trial, ft))
                    return false;
                double rt[4];
                const double trialCost = residual(trial, ft, rt);
                if (trialCost < cost) {
                    carry(x, trial, r, rt, jac);
                    const double gain = cost - trialCost;
                    std::copy(trial, trial + 4, x);
                    std::copy(ft, ft + 3, fx);
                    std::copy(rt, rt + 4, r);
                    cost = trialCost;
                    mu = std::max(mu / 5.0, 1e-9);
                    improved = true;
                    carried = true;
                    if (gain < 1e-12 * (1.0 + cost))
                        iteration = kMostIterations; // no more to gain
                } else if (carried) {
                    measure = true; // the carried Jacobian may be what failed
                } else {
                    mu *= 8.0;
                }
            }
            if (!improved && !measure)
                break;
        }
        std::copy(fx, fx + 3, lab);
        return true;
    }

private:
    int rows() const { return m_anchorIndex >= 0 ? 4 : 3; }

    // The Jacobian of the residual rows at `x` (residuals `r`) by forward differences, backward
    // at the upper end of a value's range.
    bool measureJacobian(const double x[4], const double r[4], double jac[4][4])
    {
        for (int i = 0; i < m_count; ++i) {
            for (int row = 0; row < 4; ++row)
                jac[row][i] = 0.0;
            if (!m_free[i])
                continue;
            const double h = x[i] + m_step <= m_high ? m_step : -m_step;
            double xi[4];
            std::copy(x, x + 4, xi);
            xi[i] += h;
            double fi[3];
            if (!evaluate(xi, fi))
                return false;
            double ri[4];
            residual(xi, fi, ri);
            for (int row = 0; row < rows(); ++row)
                jac[row][i] = (ri[row] - r[row]) / h;
        }
        return true;
    }

    // The damped Gauss-Newton step of the `n` moving values; at the ink limit, a step that would
    // add ink keeps the total instead (by a Lagrange multiplier). False when singular.
    static bool step(int n, const int moving[4], const double normal[4][4], const double gradient[4], double mu,
                     bool atLimit, double delta[5])
    {
        double m[5][5] = {};
        double v[5] = {};
        auto fill = [&]() {
            for (int a = 0; a < n; ++a) {
                for (int b = 0; b < n; ++b)
                    m[a][b] = normal[a][b];
                m[a][a] += mu * normal[a][a] + 1e-12;
                v[a] = -gradient[moving[a]];
            }
        };
        fill();
        if (!solve(n, m, v, delta))
            return false;
        if (!atLimit || n < 2)
            return true;
        double more = 0.0;
        for (int a = 0; a < n; ++a)
            more += delta[a];
        if (more <= 0.0)
            return true;
        fill();
        for (int a = 0; a < n; ++a)
            m[a][n] = m[n][a] = 1.0;
        m[n][n] = 0.0;
        v[n] = 0.0;
        return solve(n + 1, m, v, delta);
    }

    // Broyden's update of the Jacobian along the step from `x` to `next`.
    void carry(const double x[4], const double next[4], const double r[4], const double rNext[4],
               double jac[4][4]) const
    {
        double dx[4];
        double norm = 0.0;
        for (int i = 0; i < m_count; ++i) {
            dx[i] = next[i] - x[i];
            norm += dx[i] * dx[i];
        }
        if (!(norm > 1e-18))
            return;
        for (int row = 0; row < rows(); ++row) {
            double predicted = 0.0;
            for (int i = 0; i < m_count; ++i)
                predicted += jac[row][i] * dx[i];
            const double miss = (rNext[row] - r[row]) - predicted;
            for (int i = 0; i < m_count; ++i)
                jac[row][i] += miss * dx[i] / norm;
        }
    }

    bool atInkLimit(const double x[4]) const
    {
        double sum = 0.0;
        for (int i = 0; i < m_count; ++i)
            sum += x[i];
        return sum >= m_inkLimit - 1e-6;
    }

    bool evaluate(const double x[4], double lab[3])
    {
        ++m_evaluations;
        return m_forward(x, lab) && std::isfinite(lab[0]) && std::isfinite(lab[1]) && std::isfinite(lab[2]);
    }

    // The residual rows of values `x` with colour `f`: the colour's difference from the target
    // through the metric's factor, and the anchor's row; returns their sum of squares.
    double residual(const double x[4], const double f[3], double r[4]) const
    {
        const double d[3] = {f[0] - m_target[0], f[1] - m_target[1], f[2] - m_target[2]};
        double sum = 0.0;
        for (int row = 0; row < 3; ++row) {
            r[row] = m_factor[row][0] * d[0] + m_factor[row][1] * d[1] + m_factor[row][2] * d[2];
            sum += r[row] * r[row];
        }
        r[3] = m_anchorIndex >= 0 ? m_anchorWeight * (x[m_anchorIndex] - m_anchorValue) : 0.0;
        return sum + r[3] * r[3];
    }

    double colourCost(const double f[3]) const
    {
        double r[4];
        const double zero[4] = {};
        residual(zero, f, r);
        return r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
    }

    // The squared ΔE 2000 of a small Lab difference d from the target is about d' G d; G from
    // differences of one unit, and its factor R (G = R' R) for the residual rows. The plain Lab
    // distance where G is not positive definite.
    void makeMetric()
    {
        const double h = 0.5;
        auto squared = [this, h](double da, double db, double dc) {
            const double sample[3] = {m_target[0] + h * da, m_target[1] + h * db, m_target[2] + h * dc};
            const double e = deltaE00(m_target, sample);
            return e * e / (h * h);
        };
        double g[3][3];
        const double unit[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        double diagonal[3];
        for (int i = 0; i < 3; ++i)
            diagonal[i] = g[i][i] = squared(unit[i][0], unit[i][1], unit[i][2]);
        for (int i = 0; i < 3; ++i) {
            for (int j = i + 1; j < 3; ++j) {
                const double both = squared(unit[i][0] + unit[j][0], unit[i][1] + unit[j][1], unit[i][2] + unit[j][2]);
                g[i][j] = g[j][i] = (both - diagonal[i] - diagonal[j]) / 2.0;
            }
        }
        // Cholesky: G = L L', R = L'.
        double l[3][3] = {};
        bool definite = true;
        for (int i = 0; i < 3 && definite; ++i) {
            for (int j = 0; j <= i; ++j) {
                double s = g[i][j];
                for (int k = 0; k < j; ++k)
                    s -= l[i][k] * l[j][k];
                if (i == j) {
                    if (!(s > 1e-12) || !std::isfinite(s)) {
                        definite = false;
                        break;
                    }
                    l[i][i] = std::sqrt(s);
                } else {
                    l[i][j] = s / l[j][j];
                }
            }
        }
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                m_factor[row][col] = definite ? l[col][row] : (row == col ? 1.0 : 0.0);
        }
    }

    // Into range, then down to the ink limit: the moving values lose the same amount, each
    // down to no less than 0.
    void project(double x[4]) const
    {
        for (int i = 0; i < m_count; ++i)
            x[i] = std::clamp(x[i], 0.0, m_high);
        auto total = [this, x](double cut) {
            double sum = 0.0;
            for (int i = 0; i < m_count; ++i)
                sum += m_free[i] ? std::max(x[i] - cut, 0.0) : x[i];
            return sum;
        };
        if (total(0.0) <= m_inkLimit)
            return;
        double low = 0.0;
        double high = m_high;
        for (int i = 0; i < 50; ++i) {
            const double mid = (low + high) / 2.0;
            (total(mid) > m_inkLimit ? low : high) = mid;
        }
        for (int i = 0; i < m_count; ++i) {
            if (m_free[i])
                x[i] = std::max(x[i] - high, 0.0);
        }
    }

    const ClosestMatch::Forward& m_forward;
    int m_budget;
    double m_target[3];
    double m_factor[3][3];
    int m_count;
    double m_high;
    double m_inkLimit;
    double m_step;
    bool m_free[4] = {true, true, true, true};
    int m_anchorIndex = -1;
    double m_anchorValue = 0.0;
    double m_anchorWeight = 0.0;
    int m_evaluations = 0;
};

// What a search found: values `x` with colour `lab`, its ΔE 2000 from `target`.
ClosestMatch::Result resultOf(const double target[3], const double x[4], const double lab[3], int evaluations)
{
    ClosestMatch::Result r;
    std::copy(x, x + 4, r.device);
    std::copy(lab, lab + 3, r.lab);
    r.deltaE00 = deltaE00(target, lab);
    r.evaluations = evaluations;
    return r;
}

} // namespace

bool ClosestMatch::cmyk(const Forward& forward, const double target[3], const double start[4], double inkLimit,
                        Result* result)
{
    // C, M and Y with the table's black.
    Search cmy(forward, target, 4, 100.0, inkLimit, kStepCmyk, kMostEvaluations / 2);
    cmy.setFree(3, false);
    double x[4];
    std::copy(start, start + 4, x);
    double lab[3];
    if (!cmy.run(x, lab))
        return false;
    Result best = resultOf(target, x, lab, cmy.evaluations());
    if (best.deltaE00 > kReached) {
        // Not reached: black moves as well, held to the table's by a light anchor.
        Search all(forward, target, 4, 100.0, inkLimit, kStepCmyk, kMostEvaluations - cmy.evaluations());
        all.anchor(3, std::clamp(start[3], 0.0, 100.0), kBlackAnchor);
        if (!all.run(x, lab))
            return false;
        const Result moved = resultOf(target, x, lab, best.evaluations + all.evaluations());
        if (moved.deltaE00 < best.deltaE00)
            best = moved;
        else
            best.evaluations = moved.evaluations;
    }
    *result = best;
    return true;
}

double ClosestMatch::inkLimit(const Table& table)
{
    constexpr double kNoLimit = 400.0;
    double largest = -1.0;
    for (int l = 0; l <= 100; l += 4) {
        for (int a = -128; a <= 128; a += 8) {
            for (int b = -128; b <= 128; b += 8) {
                const double lab[3] = {double(l), double(std::min(a, 127)), double(std::min(b, 127))};
                double cmyk[4];
                if (table(lab, cmyk))
                    largest = std::max(largest, cmyk[0] + cmyk[1] + cmyk[2] + cmyk[3]);
            }
        }
    }
    return largest < 0.0 ? kNoLimit : std::min(largest, kNoLimit);
}

bool ClosestMatch::rgb(const Forward& forward, const double target[3], const double start[3], Result* result)
{
    Search search(forward, target, 3, 255.0, std::numeric_limits<double>::infinity(), kStepRgb, kMostEvaluations);
    double x[4] = {start[0], start[1], start[2], 0.0};
    double lab[3];
    if (!search.run(x, lab))
        return false;
    *result = resultOf(target, x, lab, search.evaluations());
    return true;
}
