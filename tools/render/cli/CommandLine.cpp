#include "CommandLine.h"

namespace
{
constexpr int kMaxBlockSize = 1 << 16;
// The window's smallest and largest sizes.
constexpr int kMinSnapshotScale = 75, kMaxSnapshotScale = 200;

// Strict decimal integer: "512" yes, "512x", "" and "+5" no.
std::optional<int> parseCount (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
        return std::nullopt;
    return text.getIntValue();
}

class ArgumentCursor
{
public:
    explicit ArgumentCursor (const juce::StringArray& a) : arguments (a) {}

    bool done() const { return index >= arguments.size(); }
    juce::String next() { return arguments[index++]; }
    bool hasValue() const { return index < arguments.size(); }

private:
    const juce::StringArray& arguments;
    int index = 0;
};

std::optional<Failure> parseFlag (const juce::String& option, RenderOptions& options)
{
    if (option == "--no-dither")
        options.dither = false;
    else if (option == "--overwrite")
        options.overwrite = true;
    else if (option == "--no-loudness")
        options.loudness = false;
    else if (option == "--delta")
        options.delta = true;
    else
        return Failure::usage ("unknown option '" + option + "'");
    return std::nullopt;
}

// Options that name one output file each.
juce::String* fileOption (const juce::String& option, RenderOptions& options)
{
    if (option == "--save-state")
        return &options.stateOut;
    if (option == "--meters")
        return &options.meters;
    if (option == "--snapshot")
        return &options.snapshot;
    if (option == "--report")
        return &options.report;
    if (option == "--plot")
        return &options.plot;
    return nullptr;
}

std::optional<Failure> parseCountOption (const juce::String& option, const juce::String& value, RenderOptions& options)
{
    const auto count = parseCount (value);
    if (option == "--block")
    {
        if (! count || *count < 1 || *count > kMaxBlockSize)
            return Failure::usage ("--block '" + value + "': expected a whole number from 1 to " + juce::String (kMaxBlockSize));
        options.blockSize = *count;
    }
    else if (option == "--snapshot-scale")
    {
        if (! count || *count < kMinSnapshotScale || *count > kMaxSnapshotScale)
            return Failure::usage ("--snapshot-scale '" + value + "': expected a whole percentage from "
                                   + juce::String (kMinSnapshotScale) + " to " + juce::String (kMaxSnapshotScale));
        options.snapshotScale = *count;
    }
    else if (option == "--jobs")
    {
        if (! count || *count < 1 || *count > RenderOptions::kMaxJobs)
            return Failure::usage ("--jobs '" + value + "': expected a whole number from 1 to " + juce::String (RenderOptions::kMaxJobs));
        options.jobs = *count;
    }
    else
    {
        if (! count || (*count != 16 && *count != 24))
            return Failure::usage ("--bits '" + value + "': expected 16 or 24");
        options.bits = *count;
    }
    return std::nullopt;
}

std::optional<Failure> parseRenderOption (const juce::String& option, ArgumentCursor& cursor, RenderOptions& options)
{
    static const juce::StringArray kTakesValue { "--set",  "--state",  "--save-state", "--block",  "--meters",  "--bits",
                                                 "--snapshot", "--format", "--out-dir", "--jobs", "--report", "--plot",
                                                 "--automate", "--preset", "--snapshot-scale" };
    if (! kTakesValue.contains (option))
        return parseFlag (option, options);
    // An empty value names nothing, as a missing one does.
    const auto value = cursor.hasValue() ? cursor.next() : juce::String();
    if (value.isEmpty())
        return Failure::usage (option + " needs a value");

    if (auto* file = fileOption (option, options))
        *file = value;
    else if (option == "--set")
        options.assignments.add (value);
    else if (option == "--state")
        options.stateIn = value;
    else if (option == "--automate")
        options.automation = value;
    else if (option == "--preset")
        options.preset = value;
    else if (option == "--out-dir")
        options.outDir = value;
    else if (option == "--format")
    {
        if (value != "wav" && value != "flac")
            return Failure::usage ("--format '" + value + "': expected wav or flac");
        options.format = value;
    }
    else
        return parseCountOption (option, value, options);
    return std::nullopt;
}

// Many files share one folder, so an option that names a single file has no place there.
std::optional<Failure> checkBatch (const RenderOptions& options)
{
    const std::pair<const char*, const juce::String*> singleFiles[] = { { "--save-state", &options.stateOut },
                                                                        { "--meters", &options.meters },
                                                                        { "--snapshot", &options.snapshot },
                                                                        { "--report", &options.report },
                                                                        { "--plot", &options.plot } };
    for (const auto& [name, value] : singleFiles)
        if (value->isNotEmpty())
            return Failure::usage (juce::String (name) + " names one file and cannot be used with --out-dir");
    return std::nullopt;
}

std::optional<Failure> parseRender (ArgumentCursor& cursor, RenderOptions& options)
{
    juce::StringArray positional, given;
    while (! cursor.done())
    {
        const auto argument = cursor.next();
        if (argument.startsWith ("--"))
        {
            // Only --set adds up; any other option twice would silently keep the last.
            if (argument != "--set" && given.contains (argument))
                return Failure::usage (argument + " is given twice");
            given.add (argument);
            if (auto failure = parseRenderOption (argument, cursor, options))
                return failure;
        }
        else if (argument.isEmpty())
            return Failure::usage ("an empty file name");
        else
            positional.add (argument);
    }

    if (! options.loudness && options.report.isNotEmpty())
        return Failure::usage ("--report holds the loudness, which --no-loudness leaves out");
    if (options.snapshotScale != 0 && options.snapshot.isEmpty())
        return Failure::usage ("--snapshot-scale needs --snapshot");
    if (options.isBatch())
    {
        if (positional.isEmpty())
            return Failure::usage ("render --out-dir needs at least one input file");
        if (positional.contains (RenderOptions::kStandardStream))
            return Failure::usage ("render --out-dir reads files; '-' (the standard input) has no name to write under");
        options.inputs = positional;
        return checkBatch (options);
    }
    if (options.jobs != RenderOptions::kJobsPerCore || options.overwrite)
        return Failure::usage (juce::String (options.overwrite ? "--overwrite" : "--jobs") + " only applies with --out-dir");
    if (positional.size() != 2)
        return Failure::usage ("render needs an input and an output file, got " + juce::String (positional.size()) + " file names");
    options.input = positional[0];
    options.output = positional[1];
    if (options.output != RenderOptions::kStandardStream)
    {
        if (options.output.endsWith ("/"))
            return Failure::usage ("'" + options.output + "': the output is a file, not a folder");
        // It writes WAV or FLAC: another format's name would hold the wrong kind of data.
        const auto extension = juce::File::createFileWithoutCheckingPath (options.output).getFileExtension().toLowerCase();
        if (extension.isNotEmpty() && extension != ".wav" && extension != ".flac")
            return Failure::usage ("'" + options.output + "': the renderer writes WAV or FLAC; name the output .wav or .flac");
    }
    // The standard output takes the audio; an extra output there would mix into it.
    for (const auto* extra : { &options.meters, &options.stateOut, &options.snapshot, &options.report, &options.plot })
        if (*extra == RenderOptions::kStandardStream)
            return Failure::usage ("only the audio output can be '-' (the standard output)");
    return std::nullopt;
}
} // namespace

CommandLine::Parsed CommandLine::parse (const juce::StringArray& arguments)
{
    Parsed parsed;
    ArgumentCursor cursor (arguments);
    if (cursor.done())
        return parsed;

    const auto command = cursor.next();
    if (command == "--help" || command == "-h" || command == "help")
    {
        parsed.options.command = Command::help;
        return parsed;
    }

    if (command == "render")
    {
        parsed.options.command = Command::render;
        parsed.failure = parseRender (cursor, parsed.options);
    }
    else if (command == "params")
    {
        parsed.options.command = Command::params;
        if (! cursor.done())
            parsed.failure = Failure::usage ("params takes no arguments");
    }
    else if (command == "presets")
    {
        parsed.options.command = Command::presets;
        if (! cursor.done())
            parsed.failure = Failure::usage ("presets takes no arguments");
    }
    else if (command == "demo")
    {
        parsed.options.command = Command::demo;
        parsed.options.output = cursor.done() ? juce::String ("braidwell-demo.wav") : cursor.next();
        if (! cursor.done() || parsed.options.output.startsWith ("--"))
            parsed.failure = Failure::usage ("demo takes at most one output file name");
        else if (parsed.options.output.isEmpty())
            parsed.failure = Failure::usage ("an empty file name");
    }
    else
        parsed.failure = Failure::usage ("unknown command '" + command + "'");

    return parsed;
}

juce::String CommandLine::usage()
{
    return "usage:\n"
           "  braidwell render IN OUT [options]   process an audio file (mono or stereo): WAV, RF64, W64, AIFF,\n"
           "                                      CAF, FLAC, Ogg Vorbis, Opus, MP3 and more in; WAV or FLAC out\n"
           "                                      ('-' as IN reads a stream from the standard input, as OUT\n"
           "                                      writes WAV or FLAC to the standard output)\n"
           "  braidwell render --out-dir DIR IN... [options]\n"
           "                                      process many files with the same settings into DIR\n"
           "      --set ID=VALUE     set a parameter, in its own units or by a choice text (repeatable)\n"
           "      --state FILE       load a saved plug-in state before the --set values\n"
           "      --automate FILE    change parameters during the render: CSV rows seconds,id,value\n"
           "      --save-state FILE  write the final plug-in state\n"
           "      --block N          samples per processing block (default 512)\n"
           "      --format wav|flac  output format (default: from OUT's extension, else wav)\n"
           "      --bits 16|24       write PCM instead of 32-bit float (FLAC: default 24)\n"
           "      --no-dither        round 16-bit output to the nearest step instead of adding TPDF dither\n"
           "      --meters FILE      write the meters after every block as CSV\n"
           "      --report FILE      write loudness, peaks and gain reduction as JSON\n"
           "      --no-loudness      skip measuring loudness and true peak\n"
           "      --delta            render what the compressors take away (each band's signal times its\n"
           "                         gain less one, at its level), as the window's Delta plays it\n"
           "      --plot FILE        draw gain reduction and levels over time into a PNG\n"
           "      --snapshot FILE    paint the plug-in window after the render into a PNG\n"
           "      --jobs N           with --out-dir: files rendered at once (default: one per core)\n"
           "      --overwrite        with --out-dir: replace files already in DIR\n"
           "      --snapshot-scale P paint the whole window, strip included, at P % (75 to 200)\n"
           "      --preset NAME      start from a factory or user preset (after --state, before --set)\n"
           "  braidwell params                    list the parameters\n"
           "  braidwell presets                   list the factory and user presets\n"
           "  braidwell demo [OUT]                render the built-in demo mix (default braidwell-demo.wav)\n"
           "  braidwell --help                    show this text\n"
           "Every output is written under a temporary name and put in place only when the whole render\n"
           "succeeded; on a failure or Ctrl-C the files that were there stay as they were.\n";
}
