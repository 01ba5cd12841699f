/*
 * Plays many bot games in worker processes of this same program, or reads the CSVs of earlier
 * reports, and turns the figures into a page and two tables. Run opens the outputs first; then
 * either Merge fills the series from files, or Plan lists the series with their variants and Play
 * runs one worker per game. Play and ParseWorker depend on the text that a worker prints on
 * stdout. Series and variants share one index, which each Job carries, so both lists must grow
 * together. CheckPlan goes through the same Plan without a scratch folder, to count the series and
 * find bad input early.
 */
#include "app/BalanceReport.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "app/ReportProgress.h"
#include "app/ReportSweep.h"

extern char** environ;

namespace Ostrelle::Tarvix::BalanceReport {

namespace fs = std::filesystem;

namespace {

struct Job {
    // Indexes the series and the variants alike, as Plan fills both side by side.
    std::size_t series;
    std::size_t index;  // into the series' games
    // The first seed plus index, so the same index in two series means the same seed and their
    // games can be compared.
    std::uint64_t seed;
};

// How the workers of one series are started.
struct Variant {
    std::string settingsFile;  // empty: the defaults
    BotSkill bot;
};

// Nothing here cleans up by itself: Play closes fd, waits for pid and removes dataDir once the
// output has ended.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    Job job{};
    // Gathered piece by piece and parsed only at the end, since a single read may stop in the
    // middle of a line.
    std::string output;
    std::filesystem::path dataDir;  // its own, removed when it ends
};

// "conf/easy.toml" gives "easy".
std::string SeriesName(const std::string& file) { return file.empty() ? "defaults" : fs::path(file).stem(); }

// Two changes come out as "a = 1; b = 2", no change as an empty string.
std::string ChangesOf(const GameSettings& settings) {
    std::string out;
    for (const auto& [key, value] : settings.Changes()) out += (out.empty() ? "" : "; ") + key + " = " + value;
    return out;
}

// Starts this program as a worker for one game; its stdout comes back through a pipe.
bool Spawn(const std::string& exe, const AppOptions& o, const Variant& variant, const Job& job,
           const fs::path& dataDir, Worker& w) {
    // These options go through the same command line checks as a user's. --turn-stats makes the
    // worker print the lines that ParseWorker reads, and the data folder of its own keeps workers
    // from sharing saved data.
    std::vector<std::string> args = {exe,
                                     "--headless",
                                     "--autoplay",
                                     "--games",
                                     "1",
                                     "--seed",
                                     std::to_string(job.seed),
                                     "--fixed-step",
                                     "--data-dir",
                                     dataDir.string(),
                                     "--turn-stats",
                                     "--log-level",
                                     "off",
                                     "--size",
                                     fmt::format("{}x{}", o.width, o.height)};
    if (!variant.settingsFile.empty()) args.insert(args.end(), {"--settings", variant.settingsFile});
    // The normal bot is asked for by leaving --bot out, just as Plan takes an empty list of bots
    // for one normal bot.
    if (!variant.bot.IsNormal()) args.insert(args.end(), {"--bot", std::to_string(variant.bot.level)});
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change between here and the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps this pipe out of workers started later. A copy of the write end held by
    // another worker would delay the end of file that Play waits for.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made on stdout does not inherit close-on-exec, so it is the one end that the worker
    // keeps.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&w.pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or reading would never reach the end of the output.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return false;
    }
    w.fd = pipeFds[0];
    w.job = job;
    w.output.clear();
    return true;
}

// The cores this process may run on: a batch scheduler (or taskset) may give it fewer than the machine has.
std::size_t Cores() {
#ifdef __EMSCRIPTEN__
    return 1;  // the browser build has no processes to spread games over
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    // The call can fail, for example when the machine has more processors than the set can hold;
    // the count below then steps in.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return std::size_t(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when it cannot tell, and with 0 cores Play would never
    // start a job.
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

// Plays every series' games on every core; false when a worker failed. Only games that ended well are kept.
bool Play(const AppOptions& o, const std::string& exe, const fs::path& scratch, const std::vector<Variant>& variants,
          std::vector<Series>& series, std::ostream& err, bool terminal) {
    std::deque<Job> jobs;
    // An explicit first seed wins over --seed, and without either the seeds start at 1: three
    // games then get seeds 1, 2 and 3.
    const std::uint64_t firstSeed = o.firstSeed ? *o.firstSeed : o.seed ? *o.seed : 1;
    // Every job gets its slot beforehand, so workers may end in any order and the games still
    // stand by seed.
    for (Series& s : series) s.games.resize(std::size_t(o.games));
    // Seed by seed, so a report stopped half way has played every series alike.
    for (int i = 0; i < o.games; ++i)
        for (std::size_t s = 0; s < series.size(); ++s) jobs.push_back({s, std::size_t(i), firstSeed + std::uint64_t(i)});

    std::error_code ec;
    const std::size_t total = jobs.size();
    const std::size_t cores = Cores();
    std::vector<Worker> running;
    // Marks the slots whose worker gave a game line and ended with 0. The others may be empty or
    // half filled and are dropped after the loop.
    std::vector<std::vector<bool>> ok(series.size(), std::vector<bool>(std::size_t(o.games), false));
    std::size_t done = 0, jobNumber = 0;
    Progress progress(err, total, terminal);
    progress.Update(0);
    while (!jobs.empty() || !running.empty()) {
        while (!jobs.empty() && running.size() < cores) {
            Worker w;
            const Job job = jobs.front();
            jobs.pop_front();
            // Numbered by job and not by seed, because every series plays the same seeds.
            const fs::path dir = scratch / std::to_string(jobNumber++);
            fs::create_directories(dir, ec);
            if (!Spawn(exe, o, variants[job.series], job, dir, w)) {
                series[job.series].failures.push_back(fmt::format("seed {}: the worker did not start", job.seed));
                ++done;
                continue;
            }
            w.dataDir = dir;
            running.push_back(std::move(w));
        }
        // Rebuilt in each round in the order of running, so fds[i] belongs to running[i].
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        // Goes backwards because an ended worker is erased on the way: that moves only the entries
        // behind it, which have been handled, and the lower indexes still match fds.
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char buf[4096];
            // At most one read per worker and round. A hang-up can be reported while data is still
            // in the pipe, so the worker counts as ended only when read returns nothing more.
            const ssize_t n = read(w.fd, buf, sizeof buf);
            if (n > 0) {
                w.output.append(buf, std::size_t(n));
                continue;
            }
            close(w.fd);
            // This is the raw wait status, not the exit code: on Linux a worker that exits with 1
            // is reported as status 256.
            int status = 0;
            // Collects the ended process, which would otherwise stay behind as a zombie for the
            // rest of the report.
            waitpid(w.pid, &status, 0);
            Game& game = series[w.job.series].games[w.job.index];
            game.seed = w.job.seed;
            const bool parsed = ParseWorker(w.output, game);
            if (parsed && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                ok[w.job.series][w.job.index] = true;
            else
                series[w.job.series].failures.push_back(
                    fmt::format("seed {}: the worker ended with status {} and {}", w.job.seed, status,
                                parsed ? "a game line" : "no game line"));
            // Removed as soon as the game is over, so the scratch folder does not grow with the
            // number of games played.
            fs::remove_all(w.dataDir, ec);
            ++done;
            progress.Update(done);
            running.erase(running.begin() + std::ptrdiff_t(i));
        }
    }
    progress.Finish();
    bool failed = false;
    for (std::size_t s = 0; s < series.size(); ++s) {
        // Closes the gaps left by failed games while keeping the seed order.
        std::vector<Game> kept;
        for (std::size_t i = 0; i < series[s].games.size(); ++i)
            if (ok[s][i]) kept.push_back(std::move(series[s].games[i]));
        series[s].games = std::move(kept);
        failed = failed || !series[s].failures.empty();
    }
    return !failed;
}

}  // namespace

// Tries each line against the four shapes that the bot prints and ignores whatever fits none.
// Fields are filled as lines are met, so game may hold turns or diamonds even when the result is
// false.
bool ParseWorker(std::string_view output, Game& game) {
    bool found = false;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        // The last line may lack its newline.
        if (end == std::string_view::npos) end = output.size();
        // sscanf needs a terminated string, which a piece of a string_view is not.
        const std::string line(output.substr(start, end - start));
        start = end + 1;
        int g = 0, a = 0, b = 0, c = 0, d = 0;
        // Fresh for each line: a turn line needs only its first three numbers, and the figures it
        // lacks stay 0.
        Turn t;
        if (std::sscanf(line.c_str(), "game %d: turns=%d score=%d balls=%d", &g, &a, &b, &c) == 4) {
            game.turns = a;
            game.score = b;
            game.balls = c;
            found = true;
        } else if (std::sscanf(line.c_str(), "turn game=%d turn=%d score=%d balls=%d bricks=%d median=%d top=%d",
                               &g, &t.turn, &t.score, &t.balls, &t.bricks, &t.median, &t.top) >= 3) {
            // A turn seen twice (a line repeated) keeps its first figures.
            if (t.turn >= 1 && (game.turnFigures.empty() || t.turn > game.turnFigures.back().turn))
                game.turnFigures.push_back(t);
        } else if (std::sscanf(line.c_str(), "loss game=%d number=%d column=%d balls=%d", &g, &a, &b, &c) == 4) {
            game.lossNumber = a;
            game.lossColumn = b;
            game.lossBalls = c;
        } else if (std::sscanf(line.c_str(), "diamonds game=%d gained=%d pickups=%d videos=%d spent=%d", &g, &a,
                               &b, &c, &d) >= 2) {
            // Only the game and the gained total are required; the parts that are missing become
            // 0.
            game.diamonds = a;
            game.fromPickups = b;
            game.fromVideos = c;
            game.spent = d;
        }
    }
    return found;
}

std::string Series::Name() const {
    std::string name = settings;
    // A sweep over the defaults shows just the key and value, "upgrade_max = 3", without
    // "defaults" in front.
    if (!sweepKey.empty()) name = (settings == "defaults" ? "" : settings + " \u00b7 ") + sweepKey + " = " + sweepValue;
    if (bot != "normal") name += " \u00b7 " + bot + " bot";
    return name;
}

std::string CsvPath(const std::string& html) { return fs::path(html).replace_extension(".csv").string(); }

// Merge finds the turns of a games CSV through this name and strips the same ending, so the two
// must change together.
std::string TurnsCsvPath(const std::string& csv) {
    fs::path p(csv);
    return (p.parent_path() / (p.stem().string() + "-turns.csv")).string();
}

namespace {

// The series to play, each with how its workers start: every settings file (or the defaults), at every value
// of the sweep (if any), with every bot asked for. Sweep settings are written into scratch (unless empty).
std::optional<std::string> Plan(const AppOptions& o, const fs::path& scratch, std::vector<Series>& series,
                                std::vector<Variant>& variants) {
    std::vector<std::string> files = o.settingsFiles;
    // The empty name stands for the defaults: no file is loaded and the worker gets no --settings.
    if (files.empty()) files.push_back("");
    const std::vector<BotSkill> bots = o.bots.empty() ? std::vector<BotSkill>{BotSkill{}} : o.bots;
    std::optional<Sweep> sweep;
    if (!o.sweep.empty()) {
        auto parsed = Sweep::Parse(o.sweep);
        if (const std::string* error = std::get_if<std::string>(&parsed)) return *error;
        sweep = std::get<Sweep>(std::move(parsed));
    }
    for (const std::string& file : files) {
        GameSettings settings;
        std::string text;
        if (!file.empty())
            if (const auto error = settings.LoadFile(file, &text)) return *error;
        // Without a sweep one empty value makes the loop run once.
        const std::vector<std::string> values = sweep ? sweep->values : std::vector<std::string>{""};
        for (const std::string& value : values) {
            Series s;
            s.settings = SeriesName(file);
            std::string workerFile = file;
            GameSettings swept = settings;
            if (sweep) {
                std::string sweptText;
                if (const auto error = sweep->Apply(text, value, sweptText)) return *error;
                // Starts again from the defaults, because sweptText is made from the file's whole
                // text and not just from the swept key.
                swept = GameSettings{};
                if (const auto error = swept.LoadText(sweptText, fmt::format("--sweep {}={}", sweep->key, value)))
                    return *error;
                // The count of variants makes the name unique, as it grows by at least one per
                // value. With two bots the first value gets sweep-0.toml and the second
                // sweep-2.toml.
                workerFile = (scratch / fmt::format("sweep-{}.toml", variants.size())).string();
                if (!scratch.empty()) std::ofstream(workerFile, std::ios::binary) << sweptText;
                s.sweepKey = sweep->key;
                s.sweepValue = value;
            }
            s.changes = ChangesOf(swept);
            for (const BotSkill& bot : bots) {
                s.bot = bot.Name();
                // One series and one variant per bot, pushed together to keep their indexes equal.
                // Two files, three values and two bots make 12 of each.
                series.push_back(s);
                variants.push_back({workerFile, bot});
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "--merge: cannot read " + path;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return std::nullopt;
}

std::optional<std::string> Merge(const AppOptions& o, std::vector<Series>& series) {
    for (const std::string& file : o.merge) {
        // A turns CSV is read beside its games' CSV: a glob like shard-*.csv names both.
        const std::string name = fs::path(file).filename().string();
        const std::string_view suffix = "-turns.csv";
        // shard-1-turns.csv is skipped when shard-1.csv is in the list too, since its turns are
        // read along with that file. The paths must be spelled alike: "./shard-1.csv" does not
        // match "shard-1.csv".
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const fs::path games = fs::path(file).parent_path() / (name.substr(0, name.size() - suffix.size()) + ".csv");
            if (std::find_if(o.merge.begin(), o.merge.end(), [&](const std::string& f) { return fs::path(f) == games; }) !=
                o.merge.end())
                continue;
        }
        std::string games, turns;
        if (const auto error = ReadWhole(file, games)) return error;
        // The turns are optional: without this file, turns stays empty.
        const std::string turnsFile = TurnsCsvPath(file);
        std::error_code ec;
        if (fs::exists(turnsFile, ec))
            if (const auto error = ReadWhole(turnsFile, turns)) return error;
        if (const auto error = ReadCsv(games, turns, file, series)) return error;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckPlan(const AppOptions& options, std::size_t& count) {
    std::vector<Series> series;
    std::vector<Variant> variants;
    // With an empty scratch path Plan loads and checks everything but writes no sweep files.
    const auto error = Plan(options, {}, series, variants);
    count = series.size();
    return error;
}

int Run(const AppOptions& o, std::ostream& err, bool terminal) {
    // The page and its tables are opened before any game is played: a bad path costs nothing.
    const fs::path html = o.report;
    const fs::path csv = CsvPath(o.report), turnsCsv = TurnsCsvPath(csv.string());
    std::ofstream page(html, std::ios::binary), table(csv, std::ios::binary), turnsTable(turnsCsv, std::ios::binary);
    if (!page || !table || !turnsTable) {
        err << "tarvix: --report: cannot write " << (!page ? html : !table ? csv : turnsCsv).string() << "\n";
        return 2;
    }
    std::vector<Series> series;
    bool failed = false;
    if (!o.merge.empty()) {
        if (const auto error = Merge(o, series)) {
            err << "tarvix: " << *error << "\n";
            return 2;
        }
    } else {
        std::error_code ec;
        // The link names the running program itself, however it was started or found through PATH.
        const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
        if (ec) {
            err << "tarvix: cannot find this program to start the report's workers: " << ec.message() << "\n";
            return 1;
        }
        // mkdtemp writes the name it chose over the six X's, so this must be an array that can be
        // changed.
        char tmpl[] = "/tmp/tarvix-report-XXXXXX";
        const char* tmp = mkdtemp(tmpl);
        if (!tmp) {
            err << "tarvix: cannot make a scratch folder for the report's workers\n";
            return 1;
        }
        const fs::path scratch = tmp;
        std::vector<Variant> variants;
        if (const auto error = Plan(o, scratch, series, variants)) {
            fs::remove_all(scratch, ec);
            err << "tarvix: " << *error << "\n";
            return 2;
        }
        // Failed workers do not stop the report: it is written from the games that were kept, and
        // the exit code tells of the failure.
        failed = !Play(o, exe, scratch, variants, series, err, terminal);
        fs::remove_all(scratch, ec);
    }

    page << Html(series);
    table << Csv(series);
    turnsTable << TurnsCsv(series);
    // Closed before the check, because a full disk may show only when the buffered rest is written
    // out.
    page.close();
    table.close();
    turnsTable.close();
    if (!page || !table || !turnsTable) {
        err << "tarvix: cannot write the report to " << html.string() << ", " << csv.string() << " and "
            << turnsCsv.string() << "\n";
        return 1;
    }
    err << "report: wrote " << html.string() << ", " << csv.string() << " and " << turnsCsv.string() << "\n";
    for (const Series& s : series)
        for (const std::string& f : s.failures) err << "report: " << s.Name() << ": " << f << "\n";
    return failed ? 1 : 0;
}

}  // namespace Ostrelle::Tarvix::BalanceReport
