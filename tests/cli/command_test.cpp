// The zembrel2zgl program run as a separate process: every message and exit status, discovery,
// output naming, and that neither the sources nor the temporary directory keep a trace.
#include "cli/zembrel2zgl.hpp"
#include "legacy/import/legacy_document.hpp"
#include "legacy/import/legacy_document_summary.hpp"
#include "legacy/import/zgl_converter.hpp"
#include "objectstore/managed_object.hpp"
#include "support/files.hpp"
#include "support/legacy_document_writer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using ZembrelLegacyImport::LegacyDocument;

// Holds the test process's environment, which run copies into the child's environment.
extern char** environ;

namespace {

// Printed on stderr after every usage error message.
const std::string usage =
    "Usage: zembrel2zgl [options] <inputs>...\nRun 'zembrel2zgl --help' for more information.\n";

// status is the exit code, or 128 plus the signal number when the child was killed. For example,
// SIGPIPE (13) gives 141. It stays -1 until run fills it in.
struct Result {
    std::string out, err;
    int status = -1;
};

struct RunOptions {
    /// Standard output goes here instead of a file read back afterwards.
    const char* standardOutput = nullptr;
};

// Each test gets a fresh root under the system temporary directory. D is the program's working
// directory and tmp_ is its TMPDIR. The stdout and stderr capture files sit in the root, outside
// D, so they never appear in a snapshot of D.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, which is why it gets pattern.data(). canonical
        // then gives D the resolved absolute form that the expected messages are built from.
        std::string pattern = (fs::temp_directory_path() / "zembrel2zgl-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = fs::canonical(pattern);
        D = root_ / "work";
        tmp_ = root_ / "tmp";
        fs::create_directories(D);
        fs::create_directories(tmp_);
    }
    // Removes the sources, outputs and capture files together.
    void TearDown() override { fs::remove_all(root_); }

    /// A small IBIS document; `withNotes` adds a node type the notation does not have.
    fs::path document(const fs::path& relative, const std::string& question = "Why?", bool withNotes = false) {
        // Builds a question node joined by an edge to an idea node. The path is returned so the
        // test can convert the same file in-process.
        zgtest::LegacyDocumentWriter doc;
        auto& ibis = doc.domain("IBIS");
        auto& why = doc.node(doc.nodeType(ibis, "Question"), question);
        doc.edge(why, doc.node(doc.nodeType(ibis, "Idea"), "Because."));
        if (withNotes) doc.node(doc.nodeType(ibis, "Gadget"), "Ticket app");
        const fs::path url = D / relative;
        fs::create_directories(url.parent_path());
        doc.write(url);
        return url;
    }

    fs::path file(const fs::path& relative, const std::string& bytes) {
        const fs::path url = D / relative;
        fs::create_directories(url.parent_path());
        zgtest::writeFileBytes(url, bytes);
        return url;
    }

    // In-process conversion of the same file gives the text that the program's output is compared
    // against.
    static ZembrelLegacyImport::ConversionResult converted(const fs::path& url) {
        const LegacyDocument document(url);
        return ZembrelLegacyImport::ZGLConverter().convert(document);
    }
    static std::string zgl(const fs::path& url) { return converted(url).zgl(); }
    static std::string summary(const fs::path& url) {
        const LegacyDocument document(url);
        // The two newlines make each summary match one document's block in --inspect output, so
        // several summaries can simply be concatenated.
        return ZembrelLegacyImport::LegacyDocumentSummary(document).description() + "\n\n";
    }

    /// Runs the program in D with its own TMPDIR; afterwards that directory is empty and every
    /// file that was in D, except .zgl files, is as it was.
    Result run(const std::vector<std::string>& args, RunOptions options = {}) {
        // Taken before the run so that every non-.zgl file can be compared with it afterwards.
        const auto before = snapshot();
        const fs::path outFile = root_ / "stdout", errFile = root_ / "stderr";
        // TMPDIR comes first, then every inherited variable except TMPDIR. The child therefore
        // sees exactly one TMPDIR, and it points at tmp_.
        std::vector<std::string> env{"TMPDIR=" + tmp_.string()};
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("TMPDIR=")) env.emplace_back(*e);
        // execve takes non-const char*, hence the casts. The strings stay alive through the fork,
        // since args and env outlive it.
        std::vector<char*> argv{const_cast<char*>(ZG_PROGRAM)}, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string out = options.standardOutput ? options.standardOutput : outFile.string();

        // The child sends stdout to the capture file or the given path, sends stderr to errFile,
        // and moves into D. Exit 126 marks a failed setup step and 127 a failed execve, which
        // keeps both apart from the program's own statuses.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 || ::chdir(D.c_str()) != 0) ::_exit(126);
            ::execve(ZG_PROGRAM, argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        Result result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // When standardOutput is given (such as /dev/full), there is nothing to read back.
        if (!options.standardOutput) result.out = zgtest::fileBytes(outFile);
        result.err = zgtest::fileBytes(errFile);

        // gtest builds the message only when the check fails, and then the iterator points at a
        // leftover entry.
        EXPECT_TRUE(fs::is_empty(tmp_)) << "left in TMPDIR: " << fs::directory_iterator(tmp_)->path();
        // .zgl files are skipped because the program may legitimately rewrite them, for example
        // with --force.
        for (const auto& [url, bytes] : before)
            if (url.extension() != ".zgl") {
                EXPECT_EQ(zgtest::fileBytes(url), bytes) << url << " changed";
            }
        return result;
    }

    // Records regular files only, keyed by full path, with their bytes.
    std::map<fs::path, std::string> snapshot() const {
        std::map<fs::path, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(D))
            if (entry.is_regular_file()) files[entry.path()] = zgtest::fileBytes(entry.path());
        return files;
    }

    fs::path root_, tmp_;
    // The child's working directory, and the base for every relative path the tests pass.
    fs::path D;
};

// Every case must exit 64, print nothing on stdout, and print the message then usage on stderr.
// Because a.zembrel exists, the missing-file case fails on its second input alone. The final check
// shows that even the valid input was not converted.
TEST_F(CommandTest, UsageErrors) {
    document("a.zembrel");
    // The directory holds only a non-document, so discovery in it finds nothing.
    fs::create_directory(D / "empty");
    file("empty/notes.txt", "not a document");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "inputs is required"},
        {{"--bogus", "a.zembrel"}, "The following argument was not expected: --bogus"},
        {{"-o"}, "--output: 1 required TEXT missing"},
        {{"a.zembrel", "missing.zembrel"}, "No file at missing.zembrel"},
        {{"empty"}, "No Zembrel documents found."},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 64) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_EQ(r.err, "Error: " + c.message + "\n" + usage);
    }
    EXPECT_FALSE(fs::exists(D / "a.zgl"));
}

// Both spellings print to stdout and exit 0.
TEST_F(CommandTest, Help) {
    for (const char* option : {"--help", "-h"}) {
        const Result r = run({option});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "Convert legacy Zembrel documents to ZGL.\n"
                         "Usage: zembrel2zgl [OPTIONS] inputs...\n"
                         "\n"
                         "Positionals:\n"
                         "  inputs TEXT ... REQUIRED    Documents to convert, or a directory holding them.\n"
                         "\n"
                         "Options:\n"
                         "  -h,--help                   Print this help message and exit\n"
                         "  -o,--output TEXT            Where to write. A directory when converting more than "
                         "one document.\n"
                         "  -r,--recursive              Recurse into subdirectories.\n"
                         "  --force                     Overwrite existing .zgl files.\n"
                         "  -v,--verbose                Print the conversion notes for each document.\n"
                         "  --inspect                   Report what each document contains instead of converting "
                         "it.\n"
                         "\n"
                         "Reads .zembrel / .Dravik Core Data documents and writes .zgl source.\n"
                         "\n"
                         "Give it files, or a directory to convert everything inside it. With a\n"
                         "single file and no --output, the ZGL goes to stdout.\n");
    }
}

// One document and no --output: the text goes to stdout and no file is written.
TEST_F(CommandTest, OneDocumentGoesToStandardOutput) {
    const fs::path a = document("a.zembrel");
    Result r = run({"a.zembrel"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, zgl(a));
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(D / "a.zgl"));

    // The count of documents decides, not the count of inputs; a flag given twice is on once.
    fs::create_directory(D / "one");
    // A directory input holding a single document still counts as one document. stderr stays empty
    // under -v because this document produces no notes.
    fs::rename(a, D / "one" / "a.zembrel");
    r = run({"one", "-v", "-v"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, zgl(D / "one" / "a.zembrel"));
    EXPECT_EQ(r.err, "");
}

TEST_F(CommandTest, VerboseNotesFollowTheText) {
    const fs::path n = document("n.zembrel", "Why?", true);
    const auto result = converted(n);
    // Guards against an empty notes string, which would make the stderr checks trivially equal.
    ASSERT_FALSE(result.report().isClean());
    std::string notes;
    for (const auto& note : result.report().notes) notes += "  " + note.description() + "\n";

    Result r = run({"-v", "n.zembrel"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, result.zgl());
    EXPECT_EQ(r.err, notes);

    // When writing a file, the Converted line comes before the notes. Without -v, stderr stays
    // empty.
    r = run({"--verbose", "-o", "out.zgl", "n.zembrel"});
    EXPECT_EQ(r.err, "Converted n.zembrel \u2192 " + (D / "out.zgl").string() + "\n" + notes);
    EXPECT_EQ(zgtest::fileBytes(D / "out.zgl"), result.zgl());
    r = run({"n.zembrel"});
    EXPECT_EQ(r.err, "");
}

TEST_F(CommandTest, SeveralDocumentsInPathOrder) {
    const fs::path a = document("a.zembrel", "A?"), b = document("b.zembrel", "B?");
    // The inputs are given as b then a, but they are processed and reported as a then b.
    const Result r = run({"-o", "out", "b.zembrel", "a.zembrel"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Converted a.zembrel \u2192 " + (D / "out/a.zgl").string() + "\nConverted b.zembrel \u2192 " +
                         (D / "out/b.zgl").string() + "\n");
    EXPECT_EQ(zgtest::fileBytes(D / "out/a.zgl"), zgl(a));
    EXPECT_EQ(zgtest::fileBytes(D / "out/b.zgl"), zgl(b));
}

TEST_F(CommandTest, FailedDocuments) {
    const fs::path a = document("a.zembrel");
    file("x.txt", "plain text\n");
    file("bad.zembrel", "SQLite format 3 but nothing more");
    // Both sources map to dup/x.zgl. x.dravik is handled first and converts. x.zembrel fails
    // without --force because the file now exists, and with --force because this run already wrote
    // it.
    document("dup/x.dravik", "Dravik?");
    document("dup/x.zembrel", "Zembrel?");
    const fs::path dravikZGL = D / "dup/x.zgl";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"x.txt"}, "Failed on x.txt: x.txt is not a Zembrel Core Data document\n"},
        {{"-o", "out", "a.zembrel", "a.zembrel"},
         "Converted a.zembrel \u2192 " + (D / "out/a.zgl").string() +
             "\nFailed on a.zembrel: a.zgl already exists; pass --force to overwrite.\n"},
        {{"dup"}, "Converted x.dravik \u2192 " + dravikZGL.string() +
                      "\nFailed on x.zembrel: x.zgl already exists; pass --force to overwrite.\n"},
        {{"--force", "dup"}, "Converted x.dravik \u2192 " + dravikZGL.string() +
                                 "\nFailed on x.zembrel: x.zgl was already written in this run from x.dravik.\n"},
    };
    for (const auto& c : cases) {
        // Clears the outputs so each case starts without out/ or dup/x.zgl.
        fs::remove_all(D / "out");
        fs::remove(dravikZGL);
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // The last case left x.zgl holding x.dravik's text, because the second source was refused.
    EXPECT_EQ(zgtest::fileBytes(dravikZGL), zgl(D / "dup/x.dravik"));

    // --force replaces what was there before the run, and a source named twice its own output.
    Result r = run({"--force", "-o", "out", "a.zembrel", "a.zembrel"});
    // The same source named twice may overwrite its own output from this run.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Converted a.zembrel \u2192 " + (D / "out/a.zgl").string() + "\nConverted a.zembrel \u2192 " +
                         (D / "out/a.zgl").string() + "\n");
    r = run({"--force", "dup/x.zembrel"});
    EXPECT_EQ(r.status, 0);
    // x.zgl was written by an earlier run, so --force lets x.zembrel replace it.
    r = run({"--force", "-o", "dup/x.zgl", "dup/x.zembrel"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(zgtest::fileBytes(dravikZGL), zgl(D / "dup/x.zembrel"));
}

// The broken document is listed first, but a's summary is still printed, and the run exits 1. In
// the second run, --output is ignored under --inspect, a repeated input is summarised twice, and
// nothing is created.
TEST_F(CommandTest, InspectReportsEveryDocumentAndFailsOnABrokenOne) {
    const fs::path a = document("a.zembrel");
    file("bad.zembrel", "neither store");
    Result r = run({"--inspect", "bad.zembrel", "a.zembrel"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, summary(a));
    EXPECT_EQ(r.err, "Failed on bad.zembrel: bad.zembrel is not a Zembrel Core Data document\n");

    r = run({"--inspect", "-o", "ignored", "a.zembrel", "a.zembrel"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, summary(a) + summary(a));
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(D / "ignored"));
}

// Writes to /dev/full fail with ENOSPC. The failure is charged to the document in both conversion
// and inspect mode.
TEST_F(CommandTest, AFullStandardOutputFailsTheDocument) {
    document("a.zembrel");
    for (const auto& args : {std::vector<std::string>{"a.zembrel"}, {"--inspect", "a.zembrel"}}) {
        const Result r = run(args, {.standardOutput = "/dev/full"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Failed on a.zembrel: cannot write standard output: No space left on device\n");
    }
}

// Without -r, only top-level files with these extensions are taken, in any letter case, in path
// order. Hidden entries, notes.txt, subdirectories and the link are left out.
TEST_F(CommandTest, DiscoveryInADirectory) {
    const std::vector<fs::path> top{document("docs/A.ZEMBREL", "1"), document("docs/b.Dravik", "2"),
                                    document("docs/c.quorrel", "3")};
    file("docs/notes.txt", "notes");
    document("docs/.hidden.zembrel");
    document("docs/.hid/h.zembrel");
    const fs::path deep = document("docs/sub/d.palmost", "4");
    const fs::path inFolder = document("docs/sub/e.zembrel/e.ebrin", "5");
    // Under -r, the link's target adds nothing beyond sub itself: deep and inFolder are each
    // expected once.
    fs::create_directory_symlink(D / "docs/sub", D / "docs/link");

    std::string expected;
    for (const auto& url : top) expected += summary(url);
    Result r = run({"--inspect", "docs"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");

    // A directory named like a document is taken as one (and fails to open), and entered with -r.
    expected += summary(deep) + summary(inFolder);
    // e.zembrel fails, which makes the run exit 1, while every readable document is still
    // summarised.
    r = run({"-r", "--inspect", "docs"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "Failed on e.zembrel: cannot read e.zembrel: Is a directory\n");
}

TEST_F(CommandTest, OutputNaming) {
    const fs::path a = document("a.zembrel"), b = document("b.zembrel", "B?");
    const std::string text = zgl(a);
    fs::create_directory(D / "existing");
    file("plain", "a plain file");
    const struct {
        std::vector<std::string> args;
        fs::path written;
    } single[] = {
        {{"-o", "out.zgl", "a.zembrel"}, D / "out.zgl"},
        {{"-o", "existing", "a.zembrel"}, D / "existing/a.zgl"},
        {{"-o", "noextension", "a.zembrel"}, D / "noextension"},
        {{"-o", D.string() + "/./existing/../x.zgl", "a.zembrel"}, D / "x.zgl"},
        {{"a.zembrel", "-o", "existing/"}, D / "existing/a.zgl"},
    };
    // Cases: a named file, an existing directory, a name used as given, a path whose . and .. are
    // resolved in the message, and a trailing slash with the option placed after the input.
    for (const auto& c : single) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "Converted a.zembrel \u2192 " + c.written.string() + "\n");
        EXPECT_EQ(zgtest::fileBytes(c.written), text);
        fs::remove(c.written);
    }

    // Several documents with a missing two-level directory: the directory is created.
    Result r = run({"-o", "two/levels", "a.zembrel", "b.zembrel"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(zgtest::fileBytes(D / "two/levels/a.zgl"), text);
    EXPECT_EQ(zgtest::fileBytes(D / "two/levels/b.zgl"), zgl(b));

    // An existing plain file cannot take several documents. Each document fails, and the file is
    // untouched. A path below it cannot be created either.
    r = run({"-o", "plain", "a.zembrel", "b.zembrel"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Failed on a.zembrel: cannot write a.zgl: Not a directory\n"
                     "Failed on b.zembrel: cannot write b.zgl: Not a directory\n");
    EXPECT_EQ(zgtest::fileBytes(D / "plain"), "a plain file");
    r = run({"-o", "plain/below", "a.zembrel", "b.zembrel"});
    EXPECT_EQ(r.status, 1);
    const std::string cannotCreate = "cannot create " + (D / "plain/below").string() + ": Not a directory\n";
    EXPECT_EQ(r.err, "Failed on a.zembrel: " + cannotCreate + "Failed on b.zembrel: " + cannotCreate);

    // Beside the source, named without its last extension.
    const fs::path dotted = document("x.y.zembrel");
    // Without -o, each output is written beside its source. x.y.zembrel loses only its last
    // extension and becomes x.y.zgl.
    r = run({"x.y.zembrel", "a.zembrel"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(zgtest::fileBytes(D / "x.y.zgl"), zgl(dotted));
    EXPECT_EQ(zgtest::fileBytes(D / "a.zgl"), text);
}

TEST_F(CommandTest, AFailedWriteLeavesTheOldDestination) {
    // The new text is complete before it takes the destination's place; a destination it cannot
    // replace (here a directory with a file in it) stays as it was, and the temporary file goes.
    document("a.zembrel");
    file("a.zgl/kept", "old");
    // With -o . the destination is ./a.zgl, which is the directory.
    const Result r = run({"--force", "a.zembrel", "-o", "."});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Failed on a.zembrel: cannot write a.zgl: Is a directory\n");
    EXPECT_EQ(zgtest::fileBytes(D / "a.zgl/kept"), "old");
    // Any temporary file left behind would push the count above 2.
    EXPECT_EQ(zgtest::directorySnapshot(D).size(), 2u) << "the temporary file is gone";
}

} // namespace

namespace {

// The bundled examples, as the build wrote them, convert and inspect to the committed texts.
TEST_F(CommandTest, ExamplesGiveTheirCommittedTexts) {
    // The paths come from build-time macros. Each example's stem names its expected .zgl and
    // .inspect.txt files.
    const fs::path examples(ZG_EXAMPLES_DIR), expected(ZG_EXAMPLES_EXPECTED);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(examples)) {
        const fs::path& url = entry.path();
        const std::string stem = url.stem().string();
        ++count;
        Result r = run({url.string()});
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_EQ(r.out, zgtest::fileBytes(expected / (stem + ".zgl"))) << url;
        r = run({"--inspect", url.string()});
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_EQ(r.out, zgtest::fileBytes(expected / (stem + ".inspect.txt"))) << url;
    }
    // Pins the number of examples, so an empty or partly written directory cannot pass.
    EXPECT_EQ(count, 5);
}

} // namespace
