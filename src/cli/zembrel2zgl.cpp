/*
 * Runs the converter over its inputs. Named files are taken as given, and directories are searched
 * for the legacy extensions. All found paths are sorted, then each one is either summarised or
 * converted to ZGL. A converted document goes to standard output, beside its source, or under
 * --output. Each document runs in its own turn, so one failure prints its "Failed on" line and the
 * rest still run. The exit code is exitFailure if any turn failed. written_ maps each destination
 * to its source across the run, so two sources with the same stem never land in one file.
 */
#include "cli/zembrel2zgl.hpp"

#include "cli/atomic_write.hpp"
#include "legacy/import/legacy_document.hpp"
#include "legacy/import/legacy_document_summary.hpp"
#include "legacy/import/zgl_converter.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace zembrel2zgl {

namespace fs = std::filesystem;
using ZembrelLegacyImport::LegacyDocument;

namespace {

/// A message on standard error, written at once. A standard error that cannot take it has no one
/// to tell, so its failure is passed over.
void message(const std::string& text) noexcept {
    // Any error of the write is dropped here, which lets the function stay noexcept.
    try {
        writeAll(STDERR_FILENO, text, "standard error");
    } catch (...) {
    }
}

/// Text for standard output; a full disk or a closed pipe fails the document being printed.
void print(const std::string& text) { writeAll(STDOUT_FILENO, text, "standard output"); }

/// Whether anything, a dangling symlink included, is at the location.
bool somethingAt(const fs::path& url) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link reports symlink rather than
    // not_found. A status that cannot be read gives none and counts as nothing there.
    const auto type = fs::symlink_status(url, ec).type();
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

/// Runs one document's turn; any error of it becomes its "Failed on" line.
template <typename Turn>
bool turn(const fs::path& source, Turn&& body) {
    const std::string name = source.filename().string();
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        message("Failed on " + name + ": " + e.what() + "\n");
    } catch (...) {
        message("Failed on " + name + ": an unknown error\n");
    }
    return false;
}

} // namespace

// A relative input is made absolute against the current directory. If that directory cannot be
// read, the path stays relative. lexically_normal then works on the text alone, so with current
// directory /w, "docs/../a.zembrel" becomes /w/a.zembrel.
fs::path location(const std::string& input) {
    std::error_code ec;
    fs::path url(input);
    if (url.is_relative()) {
        const fs::path here = fs::current_path(ec);
        if (!ec) url = here / url;
    }
    return url.lexically_normal();
}

bool Zembrel2ZGL::isLegacyExtension(const std::string& extension) {
    // The extensions are held lowercase and without the dot, so callers must strip and lowercase
    // first.
    static const std::array<std::string, 5> extensions{"zembrel", "dravik", "quorrel", "palmost", "ebrin"};
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::vector<fs::path> Zembrel2ZGL::collectDocuments() const {
    std::vector<fs::path> found;
    for (const std::string& input : inputs) {
        const fs::path url = location(input);
        std::error_code ec;
        // Unlike somethingAt, status follows links, so a dangling link or an unreadable status is
        // treated as no file and reported as a usage error.
        const auto type = fs::status(url, ec).type();
        if (type == fs::file_type::not_found || type == fs::file_type::none) throw UsageError("No file at " + input);
        if (type == fs::file_type::directory) {
            auto inside = documents(url);
            found.insert(found.end(), inside.begin(), inside.end());
        } else {
            found.push_back(url);
        }
    }
    // Sorting on the native text makes the order independent of directory listing order. Inputs
    // named twice are not removed.
    std::stable_sort(found.begin(), found.end(),
                     [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    return found;
}

std::vector<fs::path> Zembrel2ZGL::documents(const fs::path& directory) const {
    std::vector<fs::path> found;
    const auto take = [&](const fs::directory_entry& entry) {
        const fs::path& url = entry.path();
        // The extension includes its dot: "x.Zembrel" gives ".Zembrel", which is checked as
        // "zembrel". A size over 1 rules out a bare dot.
        const std::string extension = url.extension().string();
        if (extension.size() > 1 && isLegacyExtension(zgraph::text::lowercased(extension.substr(1)))) found.push_back(url);
    };
    const auto hidden = [](const fs::directory_entry& entry) { return entry.path().filename().native().starts_with('.'); };
    const auto options = fs::directory_options::skip_permission_denied;
    // An error opening or advancing the walk ends it quietly, keeping what was found so far.
    std::error_code ec;
    if (recursive) {
        // Symlinked directories are not followed (no follow_directory_symlink): no loops, and
        // nothing outside the tree that was named.
        fs::recursive_directory_iterator it(directory, options, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (hidden(*it)) {
                // A hidden directory is skipped along with everything inside it.
                it.disable_recursion_pending();
                continue;
            }
            take(*it);
        }
    } else {
        fs::directory_iterator it(directory, options, ec), end;
        for (; !ec && it != end; it.increment(ec))
            if (!hidden(*it)) take(*it);
    }
    return found;
}

// With no --output, the result goes beside the source. For one document, the output is the file
// itself unless it is an existing directory. For several, the output is a directory, created when
// missing. For example, /a/x.dravik with output "out" in /w gives /w/out/x.zgl.
fs::path Zembrel2ZGL::destinationURL(const fs::path& source, bool multiple) const {
    const fs::path name = source.stem().string() + ".zgl";
    if (!output) return source.parent_path() / name;
    const fs::path url = location(*output);
    std::error_code ec;
    const auto type = fs::status(url, ec).type();
    if (!multiple) return type == fs::file_type::directory ? url / name : url;
    if (type == fs::file_type::not_found) {
        fs::create_directories(url, ec);
        if (ec) throw std::system_error(ec, "cannot create " + url.string());
    }
    return url / name;
}

int Zembrel2ZGL::run() {
    const std::vector<fs::path> sources = collectDocuments();
    if (sources.empty()) throw UsageError("No Zembrel documents found.");
    int failures = 0;
    if (inspect) {
        for (const fs::path& source : sources)
            if (!inspectOne(source)) ++failures;
    } else {
        // Standard output is used only for a single document without -o; several documents always
        // turn the output into a directory.
        const bool toStandardOutput = sources.size() == 1 && !output;
        const bool several = sources.size() > 1;
        for (const fs::path& source : sources)
            if (!convertOne(source, toStandardOutput, several)) ++failures;
    }
    return failures > 0 ? exitFailure : exitSuccess;
}

bool Zembrel2ZGL::inspectOne(const fs::path& source) {
    return turn(source, [&] {
        std::string summary;
        {
            // The document lives only inside this block, so it is destroyed before the summary is
            // printed.
            const LegacyDocument document(source);
            summary = ZembrelLegacyImport::LegacyDocumentSummary(document).description();
        }
        print(summary + "\n\n");
    });
}

bool Zembrel2ZGL::convertOne(const fs::path& source, bool toStandardOutput, bool several) {
    return turn(source, [&] {
        // Closed, and its scratch copy gone, before anything is written.
        const ZembrelLegacyImport::ConversionResult result =
            ZembrelLegacyImport::ZGLConverter().convert(std::make_unique<const LegacyDocument>(source));
        if (toStandardOutput) {
            print(result.zgl());
        } else {
            const fs::path destination = destinationURL(source, several);
            const std::string name = destination.filename().string();
            // Both checks run before anything is written: an existing destination needs --force,
            // and a destination already written this run must come from the same source.
            if (!force && somethingAt(destination))
                throw std::runtime_error(name + " already exists; pass --force to overwrite.");
            // The same source named twice passes this check, but only with --force, since its file
            // now exists.
            if (const auto earlier = written_.find(destination); earlier != written_.end() && earlier->second != source)
                throw std::runtime_error(name + " was already written in this run from " +
                                         earlier->second.filename().string() + ".");
            writeAtomically(destination, result.zgl());
            // emplace keeps the first source recorded for a destination.
            written_.emplace(destination, source);
            message("Converted " + source.filename().string() + " \u2192 " + destination.string() + "\n");
        }
        // Notes are printed for a document only after it succeeds, on standard error, whether the
        // ZGL went to a file or to standard output.
        if (verbose)
            for (const auto& note : result.report().notes) message("  " + note.description() + "\n");
    });
}

} // namespace zembrel2zgl
