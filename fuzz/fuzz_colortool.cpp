// colortool's text input: the first byte chooses the command, the rest is what it reads —
// the lines of standard input for convert and export-ase, the words of the command line for
// deltae.

#include "ColorTool.h"
#include "FuzzInput.h"
#include "PrinterModel.h"
#include "ProfileMaker.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// A printer profile of the RGB model printer in memory, and a folder for the swatch files.
struct Fixture
{
    Fixture()
    {
        QString error;
        const QByteArray bytes = ProfileMaker::printerProfile(PrinterModel(PrinterModel::RgbPrinter), QStringLiteral("fuzz"), &error);
        printer = std::make_unique<FuzzInput>(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
    std::unique_ptr<FuzzInput> printer;
    QTemporaryDir out;
};

// Making the profile takes seconds on a busy machine; it is made before the first input, so
// that time does not count against an input's timeout.
Fixture& fixture()
{
    static Fixture made;
    return made;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    QByteArray text(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    QString output, errors;
    QTextStream in(&text), out(&output), err(&errors);
    QStringList arguments;
    switch (data[0] % 5) {
    case 0: arguments = QStringList{"convert", "--from", "lab", "--to", "srgb", "--gamut"}; break;
    case 1: arguments = QStringList{"convert", "--from", "srgb", "--to", "lab", "--intent", "3"}; break;
    case 2: arguments = QStringList{"export-ase", "--profile", fixture().printer->path(), fixture().out.filePath("out.ase")}; break;
    default:
        arguments = QString::fromUtf8(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        arguments.prepend(data[0] % 5 == 3 ? QStringLiteral("deltae") : QStringLiteral("spectrum"));
        text.clear(); // nothing on standard input
        break;
    }
    ColorTool tool(in, out, err);
    tool.run(arguments);
    return 0;
}
