/*
 * Reads a CxF3 document in one pass of a namespace-aware QXmlStreamReader, keeping a stack of open
 * element names so that each element is interpreted by its parent, and device channels also by
 * their grandparent. Objects under ObjectCollection become colours when they start; their Lab,
 * device values and tags are filled in as child elements arrive, and an Object with neither Lab
 * nor spectrum is removed when it ends. Spectra wait as pending entries because their
 * ColorSpecification may come later, and resolve() matches them once the whole document is read.
 * Any fault throws Failure, which run() catches, returning the error text with no colours.
 */
#include "CxfColorReader.h"

#include "ColorFileReader.h"
#include "SpectralResampling.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <cmath>

namespace {

const QString kNamespace = QStringLiteral("http://colorexchangeformat.com/CxF3-core");
const char* const kCmykNames[] = {"Cyan", "Magenta", "Yellow", "Black"};
const char* const kRgbNames[] = {"R", "G", "B"};

// The place of `name` among `names`, or -1.
template<int N> int indexOf(const char* const (&names)[N], const QString& name)
{
    for (int i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return i;
    }
    return -1;
}

// What a ColorSpecification says about the values that refer to it.
struct ColorSpec
{
    bool hasRange = false;
    double start = 0.0;
    double increment = 0.0;
    QString condition;
    QString illuminant;
    QString observer;
};

// A ReflectanceSpectrum until its ColorSpecification is known (ColorSpecification elements follow the objects).
struct PendingSpectrum
{
    int color = -1;
    qint64 line = 0;
    QString colorSpec;
    bool hasStart = false;
    double start = 0.0;
    QVector<double> values;
};

// The document's colours and ColorSpecification elements as the reading goes.
class Reading
{
public:
    // Namespace processing must be on, because startElement compares each element's namespaceUri
    // with kNamespace.
    Reading(const QByteArray& xml, const QString& path)
        : m_reader(xml)
        , m_path(path)
    {
        m_reader.setNamespaceProcessing(true);
    }

    ImportedColors run();

private:
    // Failure carries nothing: the message is already in m_result.error when it is thrown.
    struct Failure
    {
    };

    // Names the innermost open element, or "CxF" before any has started, together with the
    // reader's current line.
    [[noreturn]] void fail(const QString& problem)
    {
        const QString element = m_elements.isEmpty() ? QStringLiteral("CxF") : m_elements.last();
        m_result.error = ColorFileReader::elementError(m_path, element, m_reader.lineNumber(), problem);
        throw Failure{};
    }
    // parent(1) is the element directly around the current one and parent(2) the one around that.
    // The result is empty when the stack is not deep enough: with [CxF, X] open, parent(1) is
    // "CxF" and parent(2) is empty.
    QString parent(int up = 1) const
    {
        return m_elements.size() > up ? m_elements.at(m_elements.size() - 1 - up) : QString();
    }
    bool inObject() const { return m_object >= 0; }
    // The element's text; the element is read to its end then, but stays the one named in
    // messages until the caller calls done().
    QString text();
    // Pops the name that endElement() would have popped, because readElementText has already
    // consumed the end tag.
    void done() { m_elements.removeLast(); }
    double number(const QString& text);
    double numberAttribute(const char* name);
    void startElement();
    void endElement();
    void resolve();

    QXmlStreamReader m_reader;
    QString m_path;
    ImportedColors m_result;
    QStringList m_elements;
    // The Object being read (-1 outside one): its index in m_result.colors.
    int m_object = -1;
    // Only the first ColorCIELab and the first ReflectanceSpectrum of an Object count; later ones
    // are skipped.
    bool m_objectHasLab = false;
    bool m_objectHasSpectrum = false;
    qint64 m_objectLine = 0;
    // The ColorSpecification of the Lab being read. m_firstLabColorSpec keeps the first finished
    // Lab's non-empty one, whose illuminant and observer are reported for the whole file.
    QString m_labColorSpec;
    QString m_firstLabColorSpec;
    // Bits L=1, A=2, B=4, so the value is 7 when all three were given.
    int m_labValues = 0;
    // The device values of the Object being read: which of them were given (bits in the order
    // of kCmykNames or kRgbNames).
    int m_deviceValues = 0;
    QVector<PendingSpectrum> m_spectra;
    QHash<QString, ColorSpec> m_colorSpecs;
    // The Id of the ColorSpecification being read, empty outside one. Its child elements are only
    // read while it is set.
    QString m_colorSpec;
};

QString Reading::text()
{
    // ErrorOnUnexpectedElement turns a child element into an error, which becomes a failure
    // carrying the reader's message.
    const QString t = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_reader.hasError())
        fail(CxfColorReader::tr("this element may only hold text (%1)").arg(m_reader.errorString()));
    return t.trimmed();
}

double Reading::number(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        fail(CxfColorReader::tr("\"%1\" is not a finite number").arg(text.left(40)));
    return v;
}

double Reading::numberAttribute(const char* name)
{
    // A missing attribute gives an empty text, which fails as not a number.
    return number(m_reader.attributes().value(QLatin1String(name)).toString());
}

ImportedColors Reading::run()
{
    try {
        // A DTD or entity reference stops the reading at once, because fail() does not return.
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                fail(CxfColorReader::tr("the document declares a DTD or entities, which are not read"));
            case QXmlStreamReader::StartElement: startElement(); break;
            case QXmlStreamReader::EndElement: endElement(); break;
            default: break;
            }
        }
        // A reader error ends the loop with atEnd() true, so the error is checked after it.
        if (m_reader.hasError())
            fail(CxfColorReader::tr("the XML is not well-formed (%1)").arg(m_reader.errorString()));
        // resolve() runs only on a well-formed document, after every ColorSpecification has been
        // seen.
        resolve();
    } catch (const Failure&) {
        // On any failure only the error is returned, with no colours.
        m_result.colors.clear();
        return m_result;
    }
    // A readable document without a usable Object is also an error, so a successful read always
    // has at least one colour.
    if (m_result.colors.isEmpty())
        m_result.error = ColorFileReader::fileError(
            m_path, CxfColorReader::tr("the document holds no Object with a ColorCIELab or a ReflectanceSpectrum"));
    return m_result;
}

void Reading::startElement()
{
    // Elements in the CxF3 namespace go by their local name. Others keep their qualified name with
    // its prefix, so they never match the names compared below.
    const QString name = m_reader.namespaceUri() == kNamespace ? m_reader.name().toString()
                                                               : m_reader.qualifiedName().toString();
    m_elements.append(name);
    if (m_elements.size() == 1) {
        if (name != QLatin1String("CxF") || m_reader.namespaceUri() != kNamespace)
            fail(CxfColorReader::tr("not a CxF3 document (its root must be CxF in the namespace %1)").arg(kNamespace));
        return;
    }
    const QString up = parent();
    // The Object's index is the size of the list before it is appended. Its name falls back to the
    // Id attribute when Name is empty.
    if (name == QLatin1String("Object") && up == QLatin1String("ObjectCollection")) {
        m_object = m_result.colors.size();
        ImportedColor color;
        const auto attributes = m_reader.attributes();
        color.name = attributes.value(QStringLiteral("Name")).toString().trimmed();
        if (color.name.isEmpty())
            color.name = attributes.value(QStringLiteral("Id")).toString().trimmed();
        m_result.colors.append(color);
        m_objectHasLab = m_objectHasSpectrum = false;
        m_objectLine = m_reader.lineNumber();
    } else if (inObject() && up == QLatin1String("ColorValues") && name == QLatin1String("ColorCIELab")) {
        // A second ColorCIELab in the same Object is skipped whole. skipCurrentElement consumes
        // its end tag, so its name is popped here.
        if (m_objectHasLab) {
            m_reader.skipCurrentElement();
            m_elements.removeLast();
            return;
        }
        m_labColorSpec = m_reader.attributes().value(QStringLiteral("ColorSpecification")).toString();
        m_labValues = 0;
    } else if (inObject() && up == QLatin1String("ColorCIELab")
               && (name == QLatin1String("L") || name == QLatin1String("A") || name == QLatin1String("B"))) {
        // L, A and B map to indices 0, 1 and 2 and to bits 1, 2 and 4.
        const int index = name == QLatin1String("L") ? 0 : name == QLatin1String("A") ? 1 : 2;
        m_result.colors[m_object].lab[index] = number(text());
        m_labValues |= 1 << index;
        done();
    } else if (inObject() && up == QLatin1String("ColorValues") && name == QLatin1String("ReflectanceSpectrum")) {
        if (m_objectHasSpectrum) {
            m_reader.skipCurrentElement();
            m_elements.removeLast();
            return;
        }
        PendingSpectrum spectrum;
        spectrum.color = m_object;
        spectrum.line = m_reader.lineNumber();
        const auto attributes = m_reader.attributes();
        spectrum.colorSpec = attributes.value(QStringLiteral("ColorSpecification")).toString();
        // The ColorSpecification is required because resolve() takes the wavelength step from it.
        if (spectrum.colorSpec.isEmpty())
            fail(CxfColorReader::tr("the spectrum names no ColorSpecification"));
        spectrum.hasStart = attributes.hasAttribute(QStringLiteral("StartWL"));
        if (spectrum.hasStart)
            spectrum.start = numberAttribute("StartWL");
        // Values are separated by any run of white space, so "0.1 0.2\n 0.3" gives three.
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QStringList parts = text().split(space, Qt::SkipEmptyParts);
        // The count is checked before any value is converted.
        if (parts.size() > ColorFileReader::kMostSamples)
            fail(ColorFileReader::tr("a spectrum needs 2 to %1 values, this one has %2")
                     .arg(ColorFileReader::kMostSamples)
                     .arg(parts.size()));
        for (const QString& p : parts)
            spectrum.values.append(number(p));
        done();
        // The spectrum stays pending until resolve() fills in the colour's spectrum.
        m_spectra.append(spectrum);
        m_objectHasSpectrum = true;
    } else if (inObject() && up == QLatin1String("DeviceColorValues")
               && (name == QLatin1String("ColorCMYK") || name == QLatin1String("ColorRGB"))) {
        ImportedColor& color = m_result.colors[m_object];
        // The first device colour of an object counts.
        if (color.deviceKind != ImportedColor::NoDevice) {
            m_reader.skipCurrentElement();
            m_elements.removeLast();
            return;
        }
        const bool cmyk = name == QLatin1String("ColorCMYK");
        color.deviceKind = cmyk ? ImportedColor::Cmyk : ImportedColor::Rgb;
        // The values start at zero and are overwritten as channels arrive; m_deviceValues records
        // which ones came.
        color.deviceValues = QVector<double>(cmyk ? 4 : 3, 0.0);
        m_deviceValues = 0;
    } else if (inObject() && (up == QLatin1String("ColorCMYK") || up == QLatin1String("ColorRGB"))
               && parent(2) == QLatin1String("DeviceColorValues")) {
        ImportedColor& color = m_result.colors[m_object];
        const bool cmyk = up == QLatin1String("ColorCMYK");
        // A child that is not a channel of this device colour gets index -1. It stays on the stack
        // and is popped by endElement().
        const int index = cmyk ? indexOf(kCmykNames, name) : indexOf(kRgbNames, name);
        if (index >= 0) {
            const double v = number(text());
            const double top = cmyk ? 100.0 : 255.0;
            // The limit is 100 for CMYK percent and 255 for RGB.
            if (v < 0.0 || v > top)
                fail(CxfColorReader::tr("the device value %1 is outside 0 to %2").arg(v).arg(top));
            color.deviceValues[index] = v;
            m_deviceValues |= 1 << index;
            done();
        }
    } else if (name == QLatin1String("Tag") && (up == QLatin1String("FileInformation")
                                                 || (inObject() && up == QLatin1String("TagCollection")))) {
        const auto attributes = m_reader.attributes();
        const QString tag = attributes.value(QStringLiteral("Name")).toString();
        const QString value = attributes.value(QStringLiteral("Value")).toString();
        // A tag with a name already seen replaces the earlier value, because QMap::insert
        // overwrites.
        if (inObject())
            m_result.colors[m_object].tags.insert(tag, value);
        else
            m_result.fileTags.insert(tag, value);
    } else if (name == QLatin1String("ColorSpecification") && up == QLatin1String("ColorSpecificationCollection")) {
        // The Id is required and must be unique, because pending spectra look their
        // ColorSpecification up by it.
        m_colorSpec = m_reader.attributes().value(QStringLiteral("Id")).toString();
        if (m_colorSpec.isEmpty())
            fail(CxfColorReader::tr("the ColorSpecification has no Id"));
        if (m_colorSpecs.contains(m_colorSpec))
            fail(CxfColorReader::tr("a second ColorSpecification with the Id \"%1\"").arg(m_colorSpec));
        m_colorSpecs.insert(m_colorSpec, ColorSpec());
    } else if (!m_colorSpec.isEmpty() && name == QLatin1String("WavelengthRange")
               && up == QLatin1String("MeasurementSpec")) {
        // A second WavelengthRange in the same ColorSpecification replaces the first one's values.
        ColorSpec& colorSpec = m_colorSpecs[m_colorSpec];
        colorSpec.start = numberAttribute("StartWL");
        colorSpec.increment = numberAttribute("Increment");
        colorSpec.hasRange = true;
    } else if (!m_colorSpec.isEmpty() && name == QLatin1String("DeviceIllumination")) {
        // condition() gives "M0" to "M3", or empty for any other text.
        m_colorSpecs[m_colorSpec].condition = ColorFileReader::condition(text());
        done();
    } else if (!m_colorSpec.isEmpty() && up == QLatin1String("TristimulusSpec")
               && (name == QLatin1String("Illuminant") || name == QLatin1String("Observer"))) {
        const QString value = text();
        done();
        ColorSpec& colorSpec = m_colorSpecs[m_colorSpec];
        if (name == QLatin1String("Illuminant"))
            colorSpec.illuminant = value;
        else
            colorSpec.observer = value == QLatin1String("2_Degree") ? QStringLiteral("2")
                          : value == QLatin1String("10_Degree") ? QStringLiteral("10")
                                                                 : value;
    }
}

void Reading::endElement()
{
    const QString name = m_elements.last();
    if (inObject() && name == QLatin1String("ColorCIELab") && parent() == QLatin1String("ColorValues")) {
        // Lab is checked when it ends: all three components must be present and in range before
        // the colour counts as having Lab.
        if (m_labValues != 7)
            fail(CxfColorReader::tr("ColorCIELab needs L, A and B"));
        ImportedColor& color = m_result.colors[m_object];
        const QString problem = ColorFileReader::labProblem(color.lab);
        if (!problem.isEmpty())
            fail(problem);
        color.hasLab = true;
        m_objectHasLab = true;
        if (m_firstLabColorSpec.isEmpty())
            m_firstLabColorSpec = m_labColorSpec;
    } else if (inObject() && (name == QLatin1String("ColorCMYK") || name == QLatin1String("ColorRGB"))
               && parent() == QLatin1String("DeviceColorValues")) {
        ImportedColor& color = m_result.colors[m_object];
        // For CMYK the mask must be 15 (all four bits); for RGB it must be 7.
        if (m_deviceValues != (1 << color.deviceValues.size()) - 1)
            fail(name == QLatin1String("ColorCMYK") ? CxfColorReader::tr("ColorCMYK needs Cyan, Magenta, Yellow and Black")
                                                    : CxfColorReader::tr("ColorRGB needs R, G and B"));
    } else if (inObject() && name == QLatin1String("Object")) {
        // Only an Object without a spectrum is removed, so the indexes stored in m_spectra stay
        // valid. An Object is removed even when it has device values, and since it is the last one
        // appended, removeLast() takes it.
        if (!m_objectHasLab && !m_objectHasSpectrum) {
            m_result.colors.removeLast();
            ++m_result.skipped;
        }
        m_object = -1;
    } else if (name == QLatin1String("ColorSpecification")) {
        m_colorSpec.clear();
    }
    m_elements.removeLast();
}

void Reading::resolve()
{
    for (const PendingSpectrum& pending : qAsConst(m_spectra)) {
        // The error names ReflectanceSpectrum and the line where the spectrum started, not the
        // reader's line, which is at the end of the document by now.
        auto fault = [&](const QString& problem) {
            m_result.error =
                ColorFileReader::elementError(m_path, QStringLiteral("ReflectanceSpectrum"), pending.line, problem);
            throw Failure{};
        };
        const auto colorSpec = m_colorSpecs.constFind(pending.colorSpec);
        if (colorSpec == m_colorSpecs.constEnd())
            fault(CxfColorReader::tr("its ColorSpecification \"%1\" is not in the document").arg(pending.colorSpec));
        if (!colorSpec->hasRange)
            fault(CxfColorReader::tr("its ColorSpecification \"%1\" has no WavelengthRange").arg(pending.colorSpec));
        // The spectrum's own StartWL wins over the ColorSpecification's start. The step always
        // comes from the ColorSpecification.
        const double start = pending.hasStart ? pending.start : colorSpec->start;
        const QString problem = ColorFileReader::spectrumProblem(start, colorSpec->increment, pending.values);
        if (!problem.isEmpty())
            fault(problem);
        MeasuredSpectrum& spectrum = m_result.colors[pending.color].spectrum;
        spectrum.reflectance = resampleToLibraryGrid(start, colorSpec->increment, pending.values);
        spectrum.condition = colorSpec->condition;
    }
    // The file's Lab illuminant and observer come from the first Lab that named a
    // ColorSpecification. When that Id is not among the ColorSpecifications, both stay empty.
    const auto labColorSpec = m_colorSpecs.constFind(m_firstLabColorSpec);
    if (labColorSpec != m_colorSpecs.constEnd()) {
        m_result.labIlluminant = labColorSpec->illuminant;
        m_result.labObserver = labColorSpec->observer;
    }
}

} // namespace

ImportedColors CxfColorReader::read(const QByteArray& xml, const QString& path)
{
    Reading reading(xml, path);
    return reading.run();
}
