/*
 * Measures what an autoplay run costs and formats what it earned. Constructing AutoplayStats
 * starts the clock, levelFinished samples memory after each level, and summary turns both into one
 * line, so the object should be created just before the run. The balance table is separate and
 * works only from the recorded levels.
 */
#include "app/AutoplayStats.h"

#include "economy/EvolutionManager.h"

#include <cctype>
#include <chrono>
#include <fmt/format.h>
#include <fmt/ranges.h>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <cstdio>
#endif

namespace {

// A steady clock is not moved by changes to the system time; its origin is arbitrary, so only
// differences between two calls mean anything.
double nowSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The process's peak resident memory so far; 0 where the system does not say.
int64_t peakBytes() {
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
#if defined(__APPLE__)
    return usage.ru_maxrss; // bytes there, kilobytes elsewhere
#else
    // Widened before the multiplication, so a large figure does not overflow a 32-bit long.
    return int64_t(usage.ru_maxrss) * 1024;
#endif
#else
    return 0;
#endif
}

// Resident memory now; the peak where the current figure cannot be read.
int64_t residentBytes() {
#if defined(__linux__)
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The first two fields are total and resident size, counted in pages; 5000 resident pages
        // of 4096 bytes make 20,480,000 bytes.
        int read = std::fscanf(f, "%ld %ld", &pages, &resident);
        std::fclose(f);
        if (read == 2) return int64_t(resident) * sysconf(_SC_PAGESIZE);
    }
#endif
    return peakBytes();
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

double megabytes(int64_t bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

AutoplayStats::AutoplayStats() : startSeconds_(nowSeconds()) {}

void AutoplayStats::levelFinished() {
    lastLevelBytes_ = residentBytes();
    // The old count is tested, so only the first finished level sets the baseline.
    if (levels_++ == 0) firstLevelBytes_ = lastLevelBytes_;
}

// Growth is averaged over the levels after the first: 3 levels going from 100 MB to 106 MB give 6
// / 2 = 3.00 MB each. With fewer than two levels there is nothing to compare and it reads n/a.
std::string AutoplayStats::summary(int64_t frames, float frameSeconds) const {
    double wall = nowSeconds() - startSeconds_;
    double game = double(frames) * frameSeconds;
    // The first level also pays for start-up, so growth counts from its end.
    std::string growth =
        levels_ > 1 ? fmt::format("{:.2f} MB", megabytes(lastLevelBytes_ - firstLevelBytes_) /
                                                   double(levels_ - 1))
                    : std::string("n/a");
    // Zero wall time or zero frames prints 0 for the ratio instead of dividing by zero.
    return fmt::format("autoplay stats: {} levels, {} frames, {:.1f} s game in {:.2f} s wall: "
                       "{:.0f}x real time, {:.3f} ms wall per frame; peak memory {:.1f} MB, "
                       "growth {} per level",
                       levels_, frames, game, wall, wall > 0 ? game / wall : 0.0,
                       frames > 0 ? wall * 1000.0 / double(frames) : 0.0, megabytes(peakBytes()),
                       growth);
}

std::string balanceTable(const std::vector<AutoPlayer::LevelRecord>& levels) {
    auto upgrades = EvolutionManager::Upgrades();
    std::string initials;
    // Takes the first letter of each upgrade in table order, the same order as the grades in every
    // row, so each name must have at least one character.
    for (const EvolutionManager::Upgrade& u : upgrades)
        initials += fmt::format("{}{}", initials.empty() ? "" : "/", u.name[0]);
    std::string table = fmt::format("{:>5}  {:<14} {:>9}  {:<12} {:>7} {:>8}  grades {}\n", "level",
                                    "template", "food", "rating", "reward", "balance", initials);
    // One entry per upgrade, holding the first level it was maxed for; 0 means not seen yet.
    std::vector<int> maxedFor(upgrades.size(), 0);
    for (const AutoPlayer::LevelRecord& r : levels) {
        table += fmt::format("{:>5}  {:<14} {:>9}  {:<12} {:>7} {:>8}  {}\n", r.level,
                             r.templateName, fmt::format("{}/{}", r.food, r.capacity), r.rating,
                             fmt::format("+{}", r.reward), r.balance, fmt::join(r.grades, "/"));
        // A record may hold fewer grades than there are upgrades, hence both bounds. A grade has
        // to exceed kMaxGrade, not just equal it, and later levels do not replace the first one
        // found.
        for (size_t u = 0; u < upgrades.size() && u < r.grades.size(); ++u)
            if (!maxedFor[u] && r.grades[u] > EvolutionManager::kMaxGrade) maxedFor[u] = r.level;
    }
    std::string maxed;
    for (size_t u = 0; u < upgrades.size(); ++u)
        maxed += fmt::format("{}{} {}", u ? ", " : "maxed: ", lowerCase(upgrades[u].name),
                             maxedFor[u] ? fmt::format("from level {}", maxedFor[u])
                                         : std::string("not maxed"));
    return table + maxed + "\n";
}
