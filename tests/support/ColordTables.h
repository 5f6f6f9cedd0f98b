#pragma once
// The CIE tables as Debian's colord-data ships them (CGATS files under /usr/share/colord), read
// here without the project's own tables, so that sums made from them are an independent check.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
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
