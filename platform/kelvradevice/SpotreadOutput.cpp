// spotread's texts are its printf formats as Argyll 2.x prints them; numbers are read in the C
// form whatever the process's locale.

#include "SpotreadOutput.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kvspot {

namespace {

// Library wavelength i is 380 + 10·i nm, so sample 0 is 380 nm and sample 35 is 730 nm;
// resampleSpectrum places every output sample this way.
constexpr double kFirstWavelength = 380.0;
constexpr double kStep = 10.0;

// Pairs the text a prompt ends with and its event kind. feed uses the ending to cut a prompt out
// of output that has no line end yet, and take uses it to tell which prompt the cut text is.
struct Prompt
{
    const char* ending;
    SpotreadEvent::Kind kind;
};

// The last words of the prompts after which spotread waits for a key.
const Prompt kPrompts[] = {
    {"any other key to take a reading: ", SpotreadEvent::ReadingPrompt},
    {"or hit Esc or Q to abort: ", SpotreadEvent::CalibrationPrompt},
    {"or hit Esc or Q to abort, or S to skip: ", SpotreadEvent::CalibrationPrompt},
    {"Hit any key to retry, or Esc or Q to abort:", SpotreadEvent::CalibrationRetryPrompt},
    {"Hit Esc or Q to give up, any other key to retry:", SpotreadEvent::RetryPrompt},
    {"any other key to use reading: ", SpotreadEvent::SavedReadingsPrompt},
};

// Despite its name, the text is searched for anywhere in the trimmed line, not only at its start.
struct LineStart
{
    const char* text;
    SpotreadEvent::Kind kind;
};

// Lines that tell of an event, by a text they contain; the first that matches counts.
const LineStart kLines[] = {
    {"Calibration complete", SpotreadEvent::CalibrationComplete},
    {"Calibration failed with", SpotreadEvent::CalibrationFailed},
    {"Spot read failed because instruments needs calibration", SpotreadEvent::NeedsCalibration},
    {"Spot read failed due to misread", SpotreadEvent::Misread},
    {"Spot read failed due to the sensor being in the wrong position", SpotreadEvent::Misread},
    {"Spot read failed due to communication problem", SpotreadEvent::CommunicationFailed},
    {"No instrument at port", SpotreadEvent::NoInstrument},
    {"Unknown, inappropriate or no instrument detected", SpotreadEvent::NoInstrument},
    {"Failed to initialise communications with instrument", SpotreadEvent::NoInstrument},
    {"Instrument initialisation failed", SpotreadEvent::NoInstrument},
    {"Need reflection spot reading capability", SpotreadEvent::NoReflectiveSpots},
    {"Need spectral information", SpotreadEvent::NoReflectiveSpots},
    {"Got fatal error", SpotreadEvent::Fatal},
    {"Spot read got abort or error", SpotreadEvent::Fatal},
    {": Error - ", SpotreadEvent::Fatal},
};

// Strips only spaces and tabs; feed has already removed the CR or LF that ended the line. A text
// of blanks only gives the empty string.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Reads the number at `pos` after blanks and commas; moves `pos` past it.
bool readNumber(const std::string& text, size_t& pos, double& out)
{
    // Skipping commas as well as blanks lets a comma-separated list of spectrum values be read one
    // number per call.
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',' || text[pos] == '\t'))
        ++pos;
    const char* begin = text.data() + pos;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(begin, end, out);
    // from_chars also accepts "inf" and "nan", so non-finite results are refused here as well. On
    // failure pos stays just past the skipped separators.
    if (r.ec != std::errc() || !std::isfinite(out))
        return false;
    pos += size_t(r.ptr - begin);
    return true;
}

// Reads `count` numbers following the first `label` in `text`.
bool readAfter(const std::string& text, const char* label, double* out, int count)
{
    // Only the first occurrence of label counts. The numbers must follow it one after another;
    // when one of them fails, out may already hold the numbers read before it.
    size_t pos = text.find(label);
    if (pos == std::string::npos)
        return false;
    pos += std::char_traits<char>::length(label);
    for (int i = 0; i < count; ++i)
        if (!readNumber(text, pos, out[i]))
            return false;
    return true;
}

} // namespace

// Sample k of the input lies at start + k·step. Example: 31 values from 400 to 700 nm give step
// 10. For 380 nm the position is (380 − 400)/10 = −2, so the first value is held; 730 nm gives 33
// ≥ 30, so the last value is held. For an input starting at 382 nm with step 5, 390 nm lies at
// position 1.6 and becomes 0.4·v[1] + 0.6·v[2].
bool resampleSpectrum(const std::vector<double>& values, double start, double end, std::vector<double>& out)
{
    const size_t n = values.size();
    // Written as !(end > start) so that a NaN range is refused too. Input that does not reach 400
    // nm and 700 nm is refused rather than held flat across the visible band.
    if (n < 2 || !(end > start) || start > 400.0 || end < 700.0)
        return false;
    if (std::any_of(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }))
        return false;
    const double step = (end - start) / double(n - 1);
    std::vector<double> result(kLibrarySamples);
    for (int i = 0; i < kLibrarySamples; ++i) {
        const double position = (kFirstWavelength + kStep * i - start) / step;
        if (position <= 0.0) {
            result[size_t(i)] = values.front();
        } else if (position >= double(n - 1)) {
            result[size_t(i)] = values.back();
        } else {
            // Wavelengths that fall on a sample (within rounding) take it as it is.
            const double nearest = std::round(position);
            // Snapping within 1e-6 keeps the rounding of the division from blending a little of a
            // neighbouring sample into a wavelength the instrument measured.
            if (std::fabs(position - nearest) < 1e-6) {
                result[size_t(i)] = values[size_t(nearest)];
                continue;
            }
            // position lies strictly between 0 and n − 1 here, so below + 1 is always a valid
            // index.
            const size_t below = size_t(position);
            const double t = position - double(below);
            result[size_t(i)] = values[below] * (1.0 - t) + values[below + 1] * t;
        }
    }
    out = std::move(result);
    return true;
}

// Appends the piece, then cuts complete pieces off the front of m_pending until none is left. A
// piece ends at the first CR or LF, which is dropped along with it. A prompt ending found no later
// than that point wins and is cut right after its last character, with nothing dropped. Among
// several matching prompts the one that ends earliest wins. Text that ends in neither a line end
// nor a prompt stays in m_pending for the next call.
std::vector<SpotreadEvent> SpotreadOutput::feed(const char* data, size_t size)
{
    m_pending.append(data, size);
    std::vector<SpotreadEvent> events;
    for (;;) {
        size_t cut = m_pending.find_first_of("\r\n");
        size_t length = cut == std::string::npos ? 0 : 1;
        bool prompt = false;
        for (const Prompt& p : kPrompts) {
            const size_t at = m_pending.find(p.ending);
            const size_t end = at == std::string::npos ? at : at + std::char_traits<char>::length(p.ending);
            if (end != std::string::npos && (cut == std::string::npos || end <= cut)) {
                cut = end;
                length = 0;
                prompt = true;
            }
        }
        if (cut == std::string::npos)
            break;
        const std::string text = m_pending.substr(0, cut);
        m_pending.erase(0, cut + length);
        take(text, prompt, events);
    }
    return events;
}

// Leftover text that neither a line end nor a prompt has closed is treated as an ordinary line,
// never as a prompt.
std::vector<SpotreadEvent> SpotreadOutput::finish()
{
    std::vector<SpotreadEvent> events;
    if (!m_pending.empty()) {
        const std::string text = m_pending;
        m_pending.clear();
        take(text, false, events);
    }
    return events;
}

// With recent lines "a", "b" and "c" this gives "a / b / c".
std::string SpotreadOutput::lastWords() const
{
    std::string words;
    for (const std::string& line : m_recent)
        words += (words.empty() ? "" : " / ") + line;
    return words;
}

// Keeps the newest three non-empty trimmed lines and drops the oldest first.
void SpotreadOutput::remember(const std::string& text)
{
    const std::string line = trimmed(text);
    if (line.empty())
        return;
    m_recent.push_back(line);
    while (m_recent.size() > 3)
        m_recent.pop_front();
}

void SpotreadOutput::take(const std::string& text, bool prompt, std::vector<SpotreadEvent>& events)
{
    SpotreadEvent event;
    const std::string line = trimmed(text);
    // feed cut the text right after a prompt ending, so the text ends with one of them. If more
    // than one ending matches, the last one in kPrompts sets the kind.
    if (prompt) {
        remember(text);
        for (const Prompt& p : kPrompts)
            if (text.size() >= std::char_traits<char>::length(p.ending)
                && text.compare(text.size() - std::char_traits<char>::length(p.ending), std::string::npos, p.ending) == 0)
                event.kind = p.kind;
        // The instructions gathered since the last blank line travel with the prompt as its text.
        // If they ask the user to click the instrument, no key starts the calibration, and the
        // kind says so.
        if (event.kind == SpotreadEvent::CalibrationPrompt) {
            event.text = m_setup;
            if (m_setup.find("Click the instrument") != std::string::npos)
                event.kind = SpotreadEvent::CalibrationByClick;
        }
        // Cleared after every prompt so that one prompt's instructions are never shown with the
        // next.
        m_setup.clear();
        events.push_back(event);
        return;
    }
    // The line after a spectrum header is taken as its values whatever it holds. It is not
    // remembered, so a long list of numbers does not crowd lastWords.
    if (m_valuesNext) {
        // The values of the spectrum announced, in the instrument's units (percent).
        m_valuesNext = false;
        m_haveSpectrum = true;
        std::vector<double> values;
        size_t pos = 0;
        double v = 0;
        while (readNumber(text, pos, v))
            values.push_back(v / 100.0);
        // On any failure m_reading.spectrum stays empty, because m_reading was reset at the header
        // and resampleSpectrum leaves out unchanged. m_haveSpectrum is still set, so the Reading
        // event reports this problem instead of saying no spectrum came.
        if (int(values.size()) != m_steps || text.find_first_not_of(" \t,", pos) != std::string::npos
            || !resampleSpectrum(values, m_start, m_end, m_reading.spectrum))
            m_reading.problem = "the spectrum (" + std::to_string(values.size()) + " of " + std::to_string(m_steps)
                                + " values from " + std::to_string(int(m_start)) + " nm to " + std::to_string(int(m_end))
                                + " nm) could not be read";
        return;
    }
    remember(text);
    if (line.empty()) {
        m_setup.clear(); // what to do before a calibration comes in a block of its own
        return;
    }
    if (line.rfind("Instrument Type:", 0) == 0) {
        // 16 and 14 are the lengths of the "Instrument Type:" and "Serial Number:" labels.
        events.push_back({SpotreadEvent::InstrumentName, trimmed(line.substr(16)), {}});
        return;
    }
    if (line.rfind("Serial Number:", 0) == 0) {
        events.push_back({SpotreadEvent::SerialNumber, trimmed(line.substr(14)), {}});
        return;
    }
    if (line.find("Spectrum from") != std::string::npos) {
        double range[2] = {0, 0};
        double steps = 0;
        // A header starts a new reading, which drops any spectrum or problem left from an earlier
        // one.
        m_reading = SpotReading();
        m_valuesNext = readAfter(line, "from", &range[0], 1) && readAfter(line, " to ", &range[1], 1)
                       && readAfter(line, " in ", &steps, 1);
        m_start = range[0];
        m_end = range[1];
        m_steps = int(steps);
        // Without a readable range no values line is expected, and the reading that follows
        // carries the problem.
        if (!m_valuesNext) {
            m_haveSpectrum = true;
            m_reading.problem = "the spectrum's range could not be read";
        }
        return;
    }
    if (line.find("Result is XYZ:") != std::string::npos) {
        // The reading takes the spectrum or problem gathered since its header. Unreadable XYZ or
        // Lab numbers replace any earlier problem, and a reading without a spectrum header gets
        // one of its own.
        event.kind = SpotreadEvent::Reading;
        event.reading = m_reading;
        if (!readAfter(line, "XYZ:", event.reading.xyz.data(), 3) || !readAfter(line, "Lab:", event.reading.lab.data(), 3))
            event.reading.problem = "its values could not be read: " + line;
        else if (!m_haveSpectrum)
            event.reading.problem = "spotread gave no spectrum";
        // Reset so that the next reading cannot reuse this spectrum.
        m_reading = SpotReading();
        m_haveSpectrum = false;
        events.push_back(event);
        return;
    }
    // The first text that matches wins, so specific failures come before the general ": Error - ".
    // Matched lines never join m_setup.
    for (const LineStart& l : kLines) {
        if (line.find(l.text) != std::string::npos) {
            events.push_back({l.kind, line, {}});
            return;
        }
    }
    // What the user is asked to do before a calibration, and any other line.
    if (line.rfind("and then hit any key", 0) != 0 && line.rfind("Hit any key to continue", 0) != 0)
        m_setup += (m_setup.empty() ? "" : " ") + line;
    events.push_back({SpotreadEvent::Line, line, {}});
}

} // namespace kvspot
