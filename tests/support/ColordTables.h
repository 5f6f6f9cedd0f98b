#pragma once
// The CIE tables as Debian's colord-data ships them (CGATS files under /usr/share/colord), read
// here without the project's own tables, so that sums made from them are an independent check.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

struct ColordTable
{
    // Each data set of the file, by wavelength in nm.
    std::vector<std::map<int, double>> sets;

    // `relative` under /usr/share/colord, e.g. "cmf/CIE1931-2deg-XYZ.cmf"; no sets when the file
    // cannot be read.
    explicit ColordTable(const QString& relative)
    {
        QFile file(QStringLiteral("/usr/share/colord/") + relative);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        double start = 0, end = 0;
        int bands = 0;
        bool inData = false;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QList<QByteArray> fields = raw.simplified().split(' ');
            const QByteArray& key = fields.first();
            if (fields.size() == 2 && key == "SPECTRAL_START_NM")
                start = fields[1].toDouble();
            else if (fields.size() == 2 && key == "SPECTRAL_END_NM")
                end = fields[1].toDouble();
            else if (fields.size() == 2 && key == "SPECTRAL_BANDS")
                bands = fields[1].toInt();
            else if (key == "BEGIN_DATA")
                inData = true;
            else if (key == "END_DATA")
                inData = false;
            else if (inData && !key.isEmpty() && bands > 1) {
                std::map<int, double> set;
                for (int i = 0; i < fields.size(); ++i)
                    set[int(std::lround(start + (end - start) / (bands - 1) * i))] = fields[i].toDouble();
                sets.push_back(set);
            }
        }
    }
};

// The XYZ of a reflectance (a function of the wavelength in nm) under colord-data's D50 or D65
// ("D50", "D65") with the 1931 2-degree observer, by the 5 nm sum from 360 to 780 nm, and the
// white's; both scaled to the white's Y of 1. colord-data's D illuminants start at 380 nm;
// below, the CIE's daylight of the basis functions with its factors M1, M2, on the file's scale.
struct ColordSum
{
    bool valid = false;
    std::array<double, 3> xyz{};
    std::array<double, 3> white{};

    ColordSum(const std::function<double(double)>& reflectance, const QString& illuminant)
    {
        const std::map<QString, std::array<double, 2>> factors = {{QStringLiteral("D50"), {-1.040, 0.367}},
                                                                  {QStringLiteral("D65"), {-0.295, -0.689}}};
        const ColordTable cmf(QStringLiteral("cmf/CIE1931-2deg-XYZ.cmf"));
        const ColordTable light(QStringLiteral("illuminant/CIE-%1.sp").arg(illuminant));
        const ColordTable basis(QStringLiteral("ref/CIE-1986-daylight-SPD.cmf"));
        if (cmf.sets.size() != 3 || light.sets.size() != 1 || basis.sets.size() != 3 || !factors.count(illuminant))
            return;
        const auto m = factors.at(illuminant);
        const auto daylight = [&](int nm) {
            return basis.sets[0].at(nm) + m[0] * basis.sets[1].at(nm) + m[1] * basis.sets[2].at(nm);
        };
        const double scale = light.sets[0].at(560) / daylight(560);
        for (int nm = 360; nm <= 780; nm += 5) {
            const auto found = light.sets[0].find(nm);
            const double power = found != light.sets[0].end() ? found->second : scale * daylight(nm);
            for (size_t axis = 0; axis < 3; ++axis) {
                xyz[axis] += reflectance(nm) * power * cmf.sets[axis].at(nm);
                white[axis] += power * cmf.sets[axis].at(nm);
            }
        }
        const double norm = white[1];
        for (size_t axis = 0; axis < 3; ++axis) {
            xyz[axis] /= norm;
            white[axis] /= norm;
        }
        valid = true;
    }

    // CIELAB relative to the illuminant's white.
    std::array<double, 3> lab() const
    {
        const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
        const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
        return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
    }
};

// A reflectance of 36 samples (380..730 nm, 10 nm) between them: linear, held beyond the ends.
inline std::function<double(double)> linearBetween(const std::vector<double>& samples)
{
    return [samples](double nm) {
        const double pos = std::min(std::max((nm - 380.0) / 10.0, 0.0), 35.0);
        const size_t i = std::min(size_t(pos), size_t(34));
        const double t = pos - double(i);
        return samples[i] * (1 - t) + samples[i + 1] * t;
    };
}
