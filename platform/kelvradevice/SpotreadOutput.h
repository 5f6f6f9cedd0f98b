#pragma once
// Inside the device library: what Argyll's spotread prints, read as events. spotread writes lines,
// and prompts that wait for a key without ending their line; a reading's spectrum may follow its
// prompt on the same line. The reader takes the output in pieces as they come and reports each
// prompt as soon as its last word arrives, and each line when it ends.

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace kvspot {

// The wavelengths of the library's spectra: 380 nm to 730 nm in 10 nm steps.
constexpr int kLibrarySamples = 36;

struct SpotReading
{
    // Reflectance factors (0..1) at the library's wavelengths; empty when spotread printed no
    // spectrum or one that could not be read (`problem` says why).
    std::vector<double> spectrum;
    std::string problem;
    std::array<double, 3> xyz{};
    std::array<double, 3> lab{};
};

struct SpotreadEvent
{
    enum Kind {
        Line,                 // any other line
        InstrumentName,       // text: the instrument's name ("Instrument Type:")
        SerialNumber,         // text: its serial number
        ReadingPrompt,        // waits for a key (or the instrument's switch) to take a reading
        CalibrationPrompt,    // waits for a key to calibrate; text: what to do first
        CalibrationByClick,   // calibrates when the instrument is clicked on its white reference
        CalibrationRetryPrompt, // a calibration failed; a key tries again, Q gives up
        RetryPrompt,          // a reading failed; a key tries again, Q gives up
        SavedReadingsPrompt,  // offers readings kept in the instrument; N declines them
        CalibrationComplete,
        CalibrationFailed,    // text: spotread's reason
        Reading,              // reading: what was measured
        NeedsCalibration,     // a reading was refused: the instrument needs calibrating
        Misread,              // a reading failed (misread, sensor in the wrong position); text: why
        CommunicationFailed,  // a reading failed: the instrument did not communicate
        NoInstrument,         // text: spotread found no instrument, or none it can talk to
        NoReflectiveSpots,    // the instrument cannot take reflective spot readings
        Fatal                 // text: spotread gives up and ends
    };
    Kind kind = Line;
    std::string text;
    SpotReading reading;
};

class SpotreadOutput
{
public:
    // Reads the next piece of output; returns the events it completes, in order.
    std::vector<SpotreadEvent> feed(const char* data, size_t size);
    // The end of the output: a line without its end counts as a line.
    std::vector<SpotreadEvent> finish();
    // The last lines printed (at most three non-empty ones, prompts included), newest last, on
    // one line separated by " / ".
    std::string lastWords() const;

private:
    void take(const std::string& text, bool prompt, std::vector<SpotreadEvent>& events);
    void remember(const std::string& text);

    std::string m_pending;
    std::deque<std::string> m_recent;
    // Instructions printed before a calibration prompt ("Place the instrument on ...").
    std::string m_setup;
    // A spectrum announced by its header: its values come on the next line.
    bool m_valuesNext = false;
    double m_start = 0, m_end = 0;
    int m_steps = 0;
    SpotReading m_reading;
    bool m_haveSpectrum = false;
};

// Resamples `values`, spectrum samples evenly spaced from `start` nm to `end` nm, to the library's
// wavelengths by linear interpolation, holding the end values beyond the range measured. False
// (out unchanged) for fewer than two samples, a range that is empty or does not cover 400 nm to
// 700 nm, or values that are not finite.
bool resampleSpectrum(const std::vector<double>& values, double start, double end, std::vector<double>& out);

} // namespace kvspot
