// Linked into every test program: before anything else runs, the process gets folders of its
// own and a fixed, neutral environment, so that no test can touch a user's files or depend on
// the machine it runs on, however it is started (through ctest, by hand, under a debugger).
//
// - XDG data, config and cache homes point into a fresh temporary folder, removed at exit.
// - Locale and language are pinned to C (UTF-8), for the test and the processes it starts;
//   a suite that is about translations sets its own.
// - No desktop: no X or Wayland display and no reachable session or system bus, so no display
//   profile of the desktop leaks in; Qt runs on its offscreen platform.
// - In the sanitizer build, the sanitizers' options are built in (the environment may still
//   override them), so a suite started by hand reports exactly what it reports under ctest.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kAsanOptions = "fast_unwind_on_malloc=0:detect_leaks=1";
constexpr const char* kUbsanOptions = "print_stacktrace=1:halt_on_error=1";
// Qt 5's offscreen platform plug-in keeps a few objects from its start-up until exit; this
// matches only Qt's own start-up, never our code.
constexpr const char* kLeakSuppressions = "leak:QGuiApplicationPrivate::createPlatformIntegration\n";

class TestEnvironment
{
public:
    TestEnvironment()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kv-test-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("kv-test: cannot make a temporary home");
            std::abort(); // running on the user's real folders is never an option
        }
        m_root = pattern;
        for (const char* sub : {"data", "config", "cache"})
            std::filesystem::create_directories(m_root / sub);

        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        unsetenv("XDG_DATA_DIRS");

        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LANGUAGE");

        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        const std::string noBus = "unix:path=" + (m_root / "no-bus").string();
        setenv("DBUS_SESSION_BUS_ADDRESS", noBus.c_str(), 1);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", noBus.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

        // Programs the test starts (the host, colortool) are built with the same sanitizers
        // but without these hooks: they get the same options through their environment.
        const std::filesystem::path suppressions = m_root / "lsan.supp";
        if (FILE* f = std::fopen(suppressions.c_str(), "w")) {
            std::fputs(kLeakSuppressions, f);
            std::fclose(f);
        }
        setenv("ASAN_OPTIONS", kAsanOptions, 0);
        setenv("UBSAN_OPTIONS", kUbsanOptions, 0);
        setenv("LSAN_OPTIONS", ("suppressions=" + suppressions.string()).c_str(), 0);
    }

    ~TestEnvironment()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::filesystem::path m_root;
};

// Constructed before the test's own static objects (and long before main).
__attribute__((init_priority(101))) TestEnvironment environment;

} // namespace

// Read by the sanitizer runtimes at start-up; without sanitizers nobody calls them.
extern "C" {

__attribute__((visibility("default"))) const char* __asan_default_options()
{
    return kAsanOptions;
}

__attribute__((visibility("default"))) const char* __ubsan_default_options()
{
    return kUbsanOptions;
}

__attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return kLeakSuppressions;
}

} // extern "C"
