// A stand-in for Argyll's spotread in the tests: a program that holds the same dialogue on its
// standard input and output as spotread does with ARGYLL_NOT_INTERACTIVE set, with its texts
// printed in spotread's own formats. It has one instrument, at port 1, that needs a calibration
// on its white reference before it reads; each reading gives the next spectrum of a file of ours
// (FAKE_SPOTREAD_READINGS, see readings.txt), in turn.
//
// It takes spotread's -v, -s, -N and -c N. The environment asks for the failures to show, once
// each, as a comma-separated list in FAKE_SPOTREAD_FAULTS:
//   calibrated         no calibration needed at the start (one kept from an earlier run)
//   calibration-fails  the first calibration fails (the instrument was not on its reference)
//   needs-calibration  the first reading is refused: the instrument needs calibrating
//   misread            the first reading fails
//   comms-failure      the first reading fails to communicate with the instrument
//   die-reading        the program dies in the middle of its first reading
//   silent-reading     the first reading never ends
//   silent-start       the program never reaches the instrument
//   switch-reading     the instrument's switch takes the first reading (no key)
// FAKE_SPOTREAD_DELAY_MS is the time a reading or a calibration takes (20 ms unless set),
// FAKE_SPOTREAD_FIRST the line of the file the first reading takes (0 unless set), and the
// program adds its arguments as a line to the file FAKE_SPOTREAD_LOG when that is set.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kName = "Fake Spectro";
constexpr const char* kSerial = "5012345";

struct Reading
{
    double start = 0, end = 0;
    int steps = 0;
    double xyz[3] = {0, 0, 0};
    double lab[3] = {0, 0, 0};
    std::vector<double> values; // percent
};

std::set<std::string> g_faults;
int g_delayMs = 20;

// Whether the failure was asked for and has not shown yet; it shows once.
bool fault(const char* name)
{
    return g_faults.erase(name) > 0;
}

void pauseForWork()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(g_delayMs));
}

[[noreturn]] void hang()
{
    for (;;)
        ::pause();
}

// The next key, as spotread reads it without a console: returns and line feeds are skipped; the
// end of the input counts as Q.
int nextKey()
{
    for (;;) {
        const int c = std::getchar();
        if (c == EOF)
            return 'q';
        if (c != '\r' && c != '\n')
            return c;
    }
}

bool quits(int key)
{
    return key == 0x1b || key == 0x03 || key == 'q' || key == 'Q';
}

std::vector<Reading> readReadings(const char* path)
{
    std::vector<Reading> readings;
    std::ifstream file(path ? path : "");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        Reading r;
        in >> r.start >> r.end >> r.steps >> r.xyz[0] >> r.xyz[1] >> r.xyz[2] >> r.lab[0] >> r.lab[1] >> r.lab[2];
        double v = 0;
        while (in >> v)
            r.values.push_back(v);
        if (in.fail() && !in.eof())
            continue;
        readings.push_back(r);
    }
    return readings;
}

// Calibrates on the white reference as the user is asked to; false when the user gives up.
bool calibrate()
{
    for (;;) {
        std::printf("\nPlace the instrument on its reflective white reference S/N %s,\n", kSerial);
        std::printf(" and then hit any key to continue,\n");
        std::printf(" or hit Esc or Q to abort: ");
        std::fflush(stdout);
        const int key = nextKey();
        std::printf("\n");
        if (quits(key))
            return false;
        pauseForWork();
        if (!fault("calibration-fails")) {
            std::printf("Calibration complete\n");
            std::fflush(stdout);
            return true;
        }
        std::printf("Calibration failed with '%s' (%s)\n", "Measurement misread",
                    "White reference reading is out of tollerance");
        std::printf("Hit any key to retry, or Esc or Q to abort:\n");
        std::fflush(stdout);
        if (quits(nextKey()))
            return false;
        std::printf("\n");
    }
}

void printSpectrum(const Reading& r)
{
    std::printf("Spectrum from %.3f to %.3f nm in %d steps\n", r.start, r.end, r.steps);
    for (size_t j = 0; j < r.values.size(); ++j)
        std::printf("%s%g", j > 0 ? ", " : "", r.values[j]);
    std::printf("\n");
}

void printReading(const Reading& r)
{
    printSpectrum(r);
    std::printf("\n Result is XYZ: %f %f %f, D50 Lab: %f %f %f\n", r.xyz[0], r.xyz[1], r.xyz[2], r.lab[0], r.lab[1],
                r.lab[2]);
}

// A failed reading that waits for a key to try again; false when the user gives up.
bool retryAfter(const char* failure)
{
    std::printf("\n\n%s\n", failure);
    std::printf("Hit Esc or Q to give up, any other key to retry:");
    std::fflush(stdout);
    const int key = nextKey();
    std::printf("\n");
    return !quits(key);
}

int usage(const char* diagnostic)
{
    std::fprintf(stderr, "Measure spot values, Version 2.3.1\n");
    if (diagnostic)
        std::fprintf(stderr, "Diagnostic: %s\n", diagnostic);
    std::fprintf(stderr, "usage: spotread [-options] [logfile]\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool verbose = false, spectrum = false;
    int port = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-v") {
            verbose = true;
        } else if (a == "-s") {
            spectrum = true;
        } else if (a == "-N") {
        } else if (a.rfind("-c", 0) == 0) {
            const std::string value = a.size() > 2 ? a.substr(2) : (i + 1 < argc ? argv[++i] : "");
            if (value.empty())
                return usage("Parameter expected following -c");
            port = std::atoi(value.c_str());
        } else {
            const std::string flag = "Flag " + a + " not recognised";
            return usage(flag.c_str());
        }
    }
    if (!std::getenv("ARGYLL_NOT_INTERACTIVE")) {
        std::fprintf(stderr, "fake spotread: keys come from the console unless ARGYLL_NOT_INTERACTIVE is set\n");
        return 2;
    }
    if (!spectrum) {
        std::fprintf(stderr, "fake spotread: only readings with spectra (-s) are imitated\n");
        return 2;
    }
    if (const char* faults = std::getenv("FAKE_SPOTREAD_FAULTS")) {
        std::istringstream list(faults);
        std::string name;
        while (std::getline(list, name, ','))
            g_faults.insert(name);
    }
    if (const char* delay = std::getenv("FAKE_SPOTREAD_DELAY_MS"))
        g_delayMs = std::atoi(delay);
    if (const char* log = std::getenv("FAKE_SPOTREAD_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(f, "%s%s", i > 1 ? " " : "", argv[i]);
            std::fprintf(f, "\n");
            std::fclose(f);
        }
    }
    const std::vector<Reading> readings = readReadings(std::getenv("FAKE_SPOTREAD_READINGS"));

    if (fault("silent-start"))
        hang(); // still looking for the instrument, as on a port that never answers
    if (port != 1) {
        std::fprintf(stderr, "spotread: Error - No instrument at port %d\n", port);
        return 1;
    }
    if (verbose) {
        std::printf("Connecting to the instrument ..\n");
        std::printf("Instrument Type:   %s\n", kName);
        std::printf("Serial Number:     %s\n", kSerial);
        std::printf("Firmware version:  %d\n", 318);
    }

    bool calibrated = fault("calibrated");
    size_t next = std::getenv("FAKE_SPOTREAD_FIRST") ? size_t(std::atoi(std::getenv("FAKE_SPOTREAD_FIRST"))) : 0;
    for (;;) {
        if (!calibrated) {
            std::printf("\nSpot read needs a calibration before continuing\n");
            if (!calibrate()) {
                std::printf("\nSpot read got abort or error from calibration\n");
                break;
            }
            calibrated = true;
        }
        std::printf("\nPlace instrument on spot to be measured,\n");
        std::printf("and hit [A-Z] to read white and setup FWA compensation (keyed to letter)\n");
        std::printf("[a-z] to read and make FWA compensated reading from keyed reference\n");
        std::printf("'r' to set reference, 's' to save spectrum,\n");
        std::printf("'f' to report cal. refresh rate, 'F' to measure refresh rate\n");
        std::printf("'h' to toggle high res., 'k' to do a calibration\n");
        const bool bySwitch = fault("switch-reading");
        std::printf(bySwitch ? "Hit ESC or Q to exit, instrument switch or any other key to take a reading: "
                             : "Hit ESC or Q to exit, any other key to take a reading: ");
        std::fflush(stdout);
        const int key = bySwitch ? ' ' : nextKey();
        if (quits(key))
            break;
        if (key == 'k' || key == 'K') {
            std::printf("\nDoing a calibration\n");
            if (!calibrate()) {
                std::printf("\nSpot read got abort or error from calibrate\n");
                break;
            }
            continue;
        }
        if (key == 'h' || key == 'H' || key == 'r' || key == 'R' || key == 's' || key == 'S' || key == 'f' || key == 'F') {
            std::printf("\n No previous reading to use as reference\n");
            continue;
        }
        const bool fwaSetup = key >= 'A' && key <= 'Z';
        if (fwaSetup)
            std::printf("\nMeasured media to setup FWA compensation slot '%c'\n", key);
        else if (key >= 'a' && key <= 'z')
            std::printf("\nUnable to apply FWA compensation because it wasn't set up\n");
        std::fflush(stdout);
        pauseForWork();
        if (fault("die-reading"))
            std::raise(SIGKILL);
        if (fault("silent-reading"))
            hang();
        if (fault("needs-calibration")) {
            std::printf("\n\nSpot read failed because instruments needs calibration.\n");
            if (!calibrate()) {
                std::printf("\nSpot read got abort or error from calibrate\n");
                break;
            }
            continue;
        }
        if (fault("misread")) {
            if (!retryAfter("Spot read failed due to misread (Measurement misread)"))
                break;
            continue;
        }
        if (fault("comms-failure")) {
            if (!retryAfter("Spot read failed due to communication problem."))
                break;
            continue;
        }
        if (readings.empty()) {
            std::fprintf(stderr, "fake spotread: no readings (FAKE_SPOTREAD_READINGS)\n");
            return 2;
        }
        const Reading& r = readings[next++ % readings.size()];
        if (fwaSetup) {
            // A white for the compensation, not a reading: no result.
            std::printf("FWA content = %f\n", 0.0);
            printSpectrum(r);
            continue;
        }
        printReading(r);
    }
    std::fflush(stdout);
    return 0;
}
