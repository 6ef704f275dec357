#include "BatchRender.h"

#include "Interruption.h"
#include "NativePath.h"
#include "OutputFormat.h"
#include "OutputPaths.h"
#include "ProgressBar.h"
#include "RenderSession.h"
#include "SoundFileInput.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
struct Job
{
    juce::File input, output;
    juce::int64 length = 0; // samples, for the overall progress
    double seconds = 0.0;
    std::atomic<juce::int64> done { 0 };
    std::optional<Failure> failure;
    RenderStats stats;
    juce::StringArray warnings;
    bool existed = false;            // the output, when the batch began
    std::atomic<bool> written { false }; // in place
};

// What a stop leaves: the files already in place, replaced or new, and those not written,
// whose earlier versions stay. Names are given for the first few of each.
class Ledger
{
public:
    explicit Ledger (const std::vector<std::unique_ptr<Job>>& j) : jobs (j) {}

    // Called as each file goes into place, while a stop waits.
    void written (Job& job)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        job.written = true;
        juce::StringArray replaced, added, kept;
        int notWritten = 0;
        for (const auto& each : jobs)
        {
            const auto name = each->output.getFileName();
            if (each->written)
                (each->existed ? replaced : added).add (name);
            else
            {
                ++notWritten;
                if (each->existed)
                    kept.add (name);
            }
        }
        std::string lines;
        const auto line = [&lines] (const juce::String& text, const juce::StringArray& names) {
            if (names.isEmpty())
                return;
            constexpr int kNamed = 8;
            auto shown = names.joinIntoString (", ", 0, kNamed);
            if (names.size() > kNamed)
                shown << " and " << (names.size() - kNamed) << " more";
            lines += nativepath::shown ("braidwell: " + text + ": " + shown + "\n");
        };
        line (files (replaced.size()) + " finished before the stop and replaced the earlier " + (replaced.size() == 1 ? "one" : "ones"), replaced);
        line (files (added.size()) + " finished before the stop, new", added);
        if (notWritten > 0 && kept.isEmpty())
            lines += "braidwell: " + files (notWritten).toStdString() + " not written\n";
        line (files (notWritten) + " not written; the earlier " + (kept.size() == 1 ? "version stays" : "versions stay") + " as " + (kept.size() == 1 ? "it was" : "they were"), kept);
        Interruption::setEpilogue (lines);
    }

private:
    static juce::String files (int count) { return juce::String (count) + (count == 1 ? " file" : " files"); }

    const std::vector<std::unique_ptr<Job>>& jobs;
    std::mutex mutex;
};

void renderOne (Job& job, const RenderOptions& options, Ledger& ledger)
{
    struct stat info {};
    if (::stat (nativepath::of (job.output).c_str(), &info) == 0 && ! options.overwrite)
    {
        job.failure = Failure::io (job.output, "already exists; --overwrite replaces it");
        return;
    }
    auto fileOptions = options;
    fileOptions.input = job.input.getFullPathName();
    fileOptions.output = job.output.getFullPathName();

    RenderSession session;
    if ((job.failure = session.configure (fileOptions, job.input)))
        return;
    std::unique_ptr<AudioInput> reader;
    if ((job.failure = SoundFileInput::open (job.input, reader)))
        return;
    job.failure = session.run (
        *reader, fileOptions, [&job] (double fraction) { job.done = (juce::int64) (fraction * (double) job.length); }, job.stats, {},
        [&] { ledger.written (job); });
    if (! job.failure)
        job.warnings = session.warnings();
}

juce::String loudnessOf (const Loudness& loudness)
{
    return loudness.integratedLufs ? juce::String (*loudness.integratedLufs, 1) + " LUFS" : juce::String ("-- LUFS");
}
} // namespace

int BatchRender::run (const RenderOptions& options, std::ostream& out, std::ostream& err)
{
    const auto report = [&err] (const Failure& failure) {
        err << nativepath::shown ("braidwell: " + failure.message) << std::endl;
        return (int) failure.code;
    };
    const auto folder = RenderSession::resolve (options.outDir);
    struct stat info {};
    if (::stat (nativepath::of (folder).c_str(), &info) != 0)
        return report (Failure::io (folder, errno == ENOENT ? juce::String ("--out-dir: no such folder")
                                                            : "--out-dir: " + juce::String (std::strerror (errno))));
    if (! S_ISDIR (info.st_mode))
        return report (Failure::io (folder, "--out-dir is not a folder"));

    // Settings are the same for every file: a bad one stops everything before any work.
    const auto format = OutputFormat::forBatch (options);
    {
        auto probe = options;
        probe.output = folder.getChildFile ("probe" + format.extension()).getFullPathName();
        if (auto failure = RenderSession().configure (probe, {}))
            return report (*failure);
    }

    std::vector<std::unique_ptr<Job>> jobs;
    for (const auto& name : options.inputs)
    {
        auto job = std::make_unique<Job>();
        job->input = RenderSession::resolve (name);
        job->output = folder.getChildFile (job->input.getFileNameWithoutExtension() + format.extension());
        // Two inputs of one name (in two folders, or in two cases where the folder does not
        // tell them apart) would leave one file. All are in one folder: only names that
        // differ at most in case can be one.
        for (const auto& earlier : jobs)
        {
            juce::String note;
            if (earlier->output.getFileName().equalsIgnoreCase (job->output.getFileName())
                && OutputPaths::sameFile (earlier->output, job->output, &note))
                return report (Failure::usage (earlier->input.getFullPathName() + " and " + job->input.getFullPathName()
                                               + " would both be written to " + job->output.getFullPathName() + note));
        }
        // Only a regular file can be opened twice; a FIFO's audio would be used up.
        std::unique_ptr<AudioInput> reader;
        std::error_code error;
        if (std::filesystem::is_regular_file (nativepath::of (job->input), error)
            && ! SoundFileInput::open (job->input, reader) && reader->length())
        {
            job->length = *reader->length();
            job->seconds = (double) job->length / reader->sampleRate();
        }
        job->existed = ::stat (nativepath::of (job->output).c_str(), &info) == 0;
        jobs.push_back (std::move (job));
    }
    Ledger ledger (jobs);

    juce::int64 totalLength = 0;
    double totalSeconds = 0.0;
    for (const auto& job : jobs)
    {
        totalLength += job->length;
        totalSeconds += job->seconds;
    }

    const int cores = (int) std::max (1u, std::thread::hardware_concurrency());
    const int workers = std::min ((int) jobs.size(), options.jobs == RenderOptions::kJobsPerCore ? cores : options.jobs);
    std::atomic<size_t> next { 0 };
    std::atomic<int> finished { 0 }, working { workers };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back ([&] {
            // After an interruption no new file is started; the ones under way stop themselves.
            for (size_t i = next++; i < jobs.size() && ! Interruption::requested(); i = next++)
            {
                renderOne (*jobs[i], options, ledger);
                ++finished;
            }
            --working;
        });

    {
        ProgressBar bar (err, ProgressBar::wanted (totalSeconds));
        while (working.load() > 0)
        {
            juce::int64 done = 0;
            for (const auto& job : jobs)
                done += job->done.load();
            bar.update (totalLength > 0 ? (double) done / (double) totalLength : 0.0,
                        std::to_string (finished.load()) + "/" + std::to_string (jobs.size()) + " files");
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
        for (auto& thread : threads)
            thread.join();
    }

    int failed = 0;
    for (const auto& job : jobs)
    {
        if (job->failure || job->stats.numChannels == 0)
        {
            ++failed;
            err << nativepath::shown ("braidwell: "
                                      + (job->failure ? job->failure->message : job->input.getFullPathName() + ": not rendered (interrupted)"))
                << std::endl;
            continue;
        }
        for (const auto& warning : job->warnings)
            err << nativepath::shown ("braidwell: warning: " + warning) << std::endl;
        out << "wrote " << nativepath::shown (job->output.getFullPathName()) << "  (" << juce::String (job->stats.seconds(), 1) << " s";
        if (job->stats.loudnessMeasured)
            out << ", " << loudnessOf (job->stats.loudnessIn) << " in, " << loudnessOf (job->stats.loudnessOut) << " out";
        out << ")\n";
    }
    out << (jobs.size() - (size_t) failed) << " of " << jobs.size() << " files rendered into " << nativepath::shown (folder.getFullPathName()) << "\n"
        << std::flush;
    return failed > 0 ? (int) ExitCode::io : (int) ExitCode::ok;
}
