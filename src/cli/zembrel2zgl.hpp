#pragma once
// Zembrel2ZGL: the one command. It collects the documents named on the command line, then
// inspects or converts them one after the other; a document that fails is reported on standard
// error and the run goes on with the next. Standard output carries only ZGL text or summaries.
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zembrel2zgl {

/// A mistake in how the command was called: main prints "Error: " + the message and the usage,
/// and ends with status 64.
class UsageError : public std::exception {
public:
    explicit UsageError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

/// The process's exit statuses.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 64;

/// "Convert legacy Zembrel documents to ZGL." and the rest of the help.
struct Configuration {
    static constexpr const char* commandName = "zembrel2zgl";
    static constexpr const char* abstract = "Convert legacy Zembrel documents to ZGL.";
    static constexpr const char* discussion =
        "Reads .zembrel / .Dravik Core Data documents and writes .zgl source.\n"
        "\n"
        "Give it files, or a directory to convert everything inside it. With a\n"
        "single file and no --output, the ZGL goes to stdout.";
    static constexpr const char* usage =
        "Usage: zembrel2zgl [options] <inputs>...\nRun 'zembrel2zgl --help' for more information.\n";
};

class Zembrel2ZGL {
public:
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    bool recursive = false;
    bool force = false;
    bool verbose = false;
    bool inspect = false;

    /// The whole command; the exit status. Throws UsageError before any document is handled.
    [[nodiscard]] int run();

    /// The documents the inputs name, in ascending path order: a file as given (whatever its
    /// extension), a directory's legacy documents. Locations are absolute and lexically normal.
    /// Throws UsageError "No file at <input>" for an input where nothing exists.
    [[nodiscard]] std::vector<std::filesystem::path> collectDocuments() const;

    /// The legacy documents in a directory, by extension; hidden names are passed over, and
    /// subdirectories are entered only with `recursive` (symlinked ones never). Unreadable entries
    /// are passed over; an unreadable directory holds none.
    [[nodiscard]] std::vector<std::filesystem::path> documents(const std::filesystem::path& directory) const;

    /// The output file for a source. With `multiple`, a missing `output` directory is made with
    /// its parents. Throws std::system_error when it cannot be made.
    [[nodiscard]] std::filesystem::path destinationURL(const std::filesystem::path& source, bool multiple) const;

    /// The five extensions of legacy documents, lower-cased.
    [[nodiscard]] static bool isLegacyExtension(const std::string& extension);

private:
    /// Whether the document was inspected and printed.
    bool inspectOne(const std::filesystem::path& source);
    /// Whether the document was converted and written.
    bool convertOne(const std::filesystem::path& source, bool toStandardOutput, bool several);

    /// Destinations written in this run, with the source each came from: --force replaces files
    /// that were there before the run, never the output of another document of the same run.
    std::map<std::filesystem::path, std::filesystem::path> written_;
};

/// The input as an absolute, lexically normal location; symlinks are left as they are.
[[nodiscard]] std::filesystem::path location(const std::string& input);

} // namespace zembrel2zgl
