/*
 * Plays bot games in worker processes and turns the lines they print into an HTML page and a CSV
 * table. Run queues one job per settings file and seed, keeps at most one worker per core going,
 * and gathers each worker's stdout through a pipe with poll. When a pipe ends, ParseWorker fills
 * the game's slot, which was fixed when the job was queued, so the order in which workers finish
 * does not matter. Games without a good result are listed as failures and dropped before the
 * report is built.
 */
#include "app/BalanceReport.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>

extern char** environ;

namespace Ostrelle::Tarvix::BalanceReport {

namespace fs = std::filesystem;

namespace {

struct Job {
    std::size_t series;
    std::size_t index;  // into the series' games
    std::uint64_t seed;
};

// fd is the read end of the worker's pipe, owned by this record from a successful Spawn until Run
// closes it. output collects the pieces, since one read can stop in the middle of a line.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    Job job{};
    std::string output;
};

std::string SeriesName(const std::string& file) { return file.empty() ? "defaults" : fs::path(file).stem(); }

// Starts this program as a worker for one game; its stdout comes back through a pipe.
bool Spawn(const std::string& exe, const AppOptions& o, const std::string& settingsFile, const Job& job,
           const fs::path& dataDir, Worker& w) {
    // Each worker gets a data folder of its own, so no saved game or diamonds pass from one game
    // to another.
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
    if (!settingsFile.empty()) args.insert(args.end(), {"--settings", settingsFile});
    // argv points into the strings of args, so args must not change from here until posix_spawn
    // returns. The null entry marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // The flag closes both pipe ends in the worker when it starts; the copy made on its stdout
    // does not carry the flag and stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&w.pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end: while a copy is open here, read never reports the end
    // of this worker's output.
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

}  // namespace

bool ParseWorker(std::string_view output, Game& game) {
    bool found = false;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        const std::string line(output.substr(start, end - start));
        start = end + 1;
        int g = 0, a = 0, b = 0, c = 0;
        if (std::sscanf(line.c_str(), "game %d: turns=%d score=%d balls=%d", &g, &a, &b, &c) == 4) {
            game.turns = a;
            game.score = b;
            game.balls = c;
            found = true;
        } else if (std::sscanf(line.c_str(), "turn game=%d turn=%d score=%d", &g, &a, &b) == 3) {
            // Turn 2 goes into slot 0. Skipped turns repeat the last known score: with turns 2 and
            // 3 read, a line for turn 5 grows the list to 4 slots, puts turn 3's score into slot 2
            // and its own into slot 3. The upper bound limits how far one line can grow the list.
            if (a >= 2 && a < 100000) {
                game.scoreAtTurn.resize(std::size_t(a - 1),
                                        game.scoreAtTurn.empty() ? 0 : game.scoreAtTurn.back());
                game.scoreAtTurn[std::size_t(a - 2)] = b;
            }
        } else if (std::sscanf(line.c_str(), "diamonds game=%d gained=%d", &g, &a) == 2) {
            game.diamonds = a;
        }
    }
    return found;
}

int Run(const AppOptions& o, std::ostream& err) {
    std::error_code ec;
    const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        err << "tarvix: cannot find this program to start the report's workers: " << ec.message() << "\n";
        return 1;
    }
    // The page and its table are opened before any game is played: a bad path costs nothing.
    const fs::path html = o.report;
    fs::path csv = html;
    csv.replace_extension(".csv");
    std::ofstream page(html, std::ios::binary), table(csv, std::ios::binary);
    if (!page || !table) {
        err << "tarvix: --report: cannot write " << (page ? csv : html).string() << "\n";
        return 2;
    }
    std::vector<std::string> files = o.settingsFiles;
    // The empty name gives one series with the defaults; Spawn then leaves out --settings.
    if (files.empty()) files.push_back("");
    std::vector<Series> series(files.size());
    std::deque<Job> jobs;
    // Each series gets the same seeds, so the settings files are compared on equal terms. With
    // --seed 10 and --games 3 the seeds are 10, 11 and 12.
    const std::uint64_t firstSeed = o.seed ? *o.seed : 1;
    for (std::size_t s = 0; s < files.size(); ++s) {
        series[s].name = SeriesName(files[s]);
        series[s].games.resize(std::size_t(o.games));
        for (int i = 0; i < o.games; ++i) jobs.push_back({s, std::size_t(i), firstSeed + std::uint64_t(i)});
    }
    char tmpl[] = "/tmp/tarvix-report-XXXXXX";
    const char* tmp = mkdtemp(tmpl);
    if (!tmp) {
        err << "tarvix: cannot make a scratch folder for the report's workers\n";
        return 1;
    }
    const fs::path scratch = tmp;

    const std::size_t total = jobs.size();
    // hardware_concurrency may return 0 when it cannot tell; one worker at a time is then allowed.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<Worker> running;
    std::vector<std::vector<bool>> ok(series.size(), std::vector<bool>(std::size_t(o.games), false));
    std::size_t done = 0, jobNumber = 0;
    auto progress = [&] { err << fmt::format("\rreport: {}/{} games", done, total) << std::flush; };
    progress();
    while (!jobs.empty() || !running.empty()) {
        while (!jobs.empty() && running.size() < cores) {
            Worker w;
            const Job job = jobs.front();
            jobs.pop_front();
            const fs::path dir = scratch / std::to_string(jobNumber++);
            fs::create_directories(dir, ec);
            if (!Spawn(exe, o, files[job.series], job, dir, w)) {
                series[job.series].failures.push_back(
                    fmt::format("seed {}: the worker did not start", job.seed));
                ++done;
                continue;
            }
            running.push_back(std::move(w));
        }
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        // fds was built in the order of running, so the two share an index. Going backwards keeps
        // that true: erasing entry i moves only entries that were already handled.
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char buf[4096];
            const ssize_t n = read(w.fd, buf, sizeof buf);
            if (n > 0) {
                w.output.append(buf, std::size_t(n));
                continue;
            }
            close(w.fd);
            int status = 0;
            // Waited for only after its output has ended. Waiting first could hang, with the
            // worker stuck on a full pipe that nobody reads.
            waitpid(w.pid, &status, 0);
            Game& game = series[w.job.series].games[w.job.index];
            game.seed = w.job.seed;
            const bool parsed = ParseWorker(w.output, game);
            // A game counts only with both a game line and exit code 0. The failure text prints
            // the raw wait status, so on Linux exit code 2 reads as 512 there.
            if (parsed && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                ok[w.job.series][w.job.index] = true;
            else
                series[w.job.series].failures.push_back(
                    fmt::format("seed {}: the worker ended with status {} and {}", w.job.seed, status,
                                parsed ? "a game line" : "no game line"));
            ++done;
            progress();
            running.erase(running.begin() + std::ptrdiff_t(i));
        }
    }
    err << "\n";
    fs::remove_all(scratch, ec);
    // Only games that ended well are counted.
    bool failed = false;
    for (std::size_t s = 0; s < series.size(); ++s) {
        std::vector<Game> kept;
        for (std::size_t i = 0; i < series[s].games.size(); ++i)
            if (ok[s][i]) kept.push_back(series[s].games[i]);
        series[s].games = std::move(kept);
        failed = failed || !series[s].failures.empty();
    }

    page << Html(series, o.games);
    table << Csv(series);
    // Closing flushes the buffers, so a full disk may show only now; the check has to come after
    // it.
    page.close();
    table.close();
    if (!page || !table) {
        err << "tarvix: cannot write the report to " << html.string() << " and " << csv.string() << "\n";
        return 1;
    }
    err << "report: wrote " << html.string() << " and " << csv.string() << "\n";
    for (const Series& s : series)
        for (const std::string& f : s.failures) err << "report: " << s.name << ": " << f << "\n";
    return failed ? 1 : 0;
}

}  // namespace Ostrelle::Tarvix::BalanceReport
