// Reads a ZGL document into a graph and writes the graph back as ZGL: the library's whole read and
// write path in one process, so that it can be timed against other graph tools on the same
// document (bench/zgl_graphviz_bench).
//
//     zgl_rewrite IN.zgl OUT.zgl
//
// Exit 0 when OUT was written; 1 with "zgl_rewrite: <file>: <reason>" on standard error when IN
// cannot be read or holds no graph, or OUT cannot be written; 64 with the usage for other arguments.
// OUT is written in pieces as the document is made, as a stream writer would.
#include "zgl/zgl_exporter.hpp"
#include "zgl/zgraph_parser.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 64;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::runtime_error systemError(int code = errno) {
    return std::runtime_error(std::strerror(code));
}

std::string readFile(const char* path) {
    File in(std::fopen(path, "rb"), &std::fclose);
    if (!in)
        throw systemError();
    std::string text;
    // Read into room of the file's size: a text grown by doubling holds two copies for a while.
    struct stat info {};
    if (::fstat(::fileno(in.get()), &info) == 0 && S_ISREG(info.st_mode))
        text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
        text.append(buffer, read);
    if (std::ferror(in.get()))
        throw systemError();
    return text;
}

// IN as the parser reads it. A regular file is mapped rather than copied, and the pages reading
// has passed are let go, as a reader of a stream would: a large document is never held whole.
// Pages let go come back from the file should they be read again. Anything else is read whole.
class Input {
public:
    explicit Input(const char* path) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw systemError();
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            size_ = static_cast<std::size_t>(info.st_size);
            void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                mapped_ = static_cast<char*>(mapped);
                (void)::madvise(mapped, size_, MADV_SEQUENTIAL);
            }
        }
        ::close(fd);
        if (mapped_ == nullptr)
            read_ = readFile(path);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() {
        if (mapped_ != nullptr)
            ::munmap(mapped_, size_);
    }

    [[nodiscard]] std::string_view text() const {
        return mapped_ != nullptr ? std::string_view(mapped_, size_) : std::string_view(read_);
    }
    // Reading will not look at the first `bytes` again.
    void passed(std::size_t bytes) {
        if (mapped_ == nullptr)
            return;
        static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t end = bytes / page * page;
        if (end > released_) {
            (void)::madvise(mapped_ + released_, end - released_, MADV_DONTNEED);
            released_ = end;
        }
    }

private:
    char* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::size_t released_ = 0;
    std::string read_;
};

// A failure of OUT itself, told apart from the graph's own errors while the document is written.
struct OutputError : std::runtime_error {
    explicit OutputError(int code = errno) : std::runtime_error(systemError(code)) {}
};

// OUT, opened when the first piece of the document is ready: a graph the writer refuses at once
// leaves it untouched. A regular file that a failure leaves part written is removed again; a
// device or pipe is never removed.
class Output {
public:
    explicit Output(const char* path) : path_(path) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (file_ != nullptr) { // not closed: writing failed
            std::fclose(file_);
            discard();
        }
    }

    void write(std::string_view piece) {
        if (file_ == nullptr)
            open();
        if (std::fwrite(piece.data(), 1, piece.size(), file_) != piece.size())
            throw OutputError();
    }
    void close() {
        if (file_ == nullptr)
            open();
        std::FILE* file = std::exchange(file_, nullptr);
        if (std::fclose(file) != 0) {
            const OutputError error;
            discard();
            throw error;
        }
    }

private:
    void open() {
        file_ = std::fopen(path_, "wb");
        if (file_ == nullptr)
            throw OutputError();
        struct stat info {};
        regular_ = ::fstat(::fileno(file_), &info) == 0 && S_ISREG(info.st_mode);
    }
    void discard() const {
        if (regular_)
            (void)std::remove(path_);
    }

    const char* path_;
    std::FILE* file_ = nullptr;
    bool regular_ = false;
};

int fail(const char* path, const std::exception& error) {
    std::fprintf(stderr, "zgl_rewrite: %s: %s\n", path, error.what());
    return exitFailure;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Usage: zgl_rewrite IN.zgl OUT.zgl\n", stderr);
        return exitUsage;
    }
    const char* inPath = argv[1];
    const char* outPath = argv[2];
    std::optional<zgraph::ZGraph> graph;
    try {
        Input input(inPath);
        graph.emplace(zgraph::ZGraphParser<>().parse(input.text(), [&](std::size_t bytes) { input.passed(bytes); }));
    } catch (const std::exception& error) {
        return fail(inPath, error);
    }
    try {
        Output out(outPath);
        zgraph::ZGLExporter().export_(*graph, [&](std::string_view piece) { out.write(piece); });
        out.close();
    } catch (const OutputError& error) {
        return fail(outPath, error);
    } catch (const std::exception& error) {
        return fail(inPath, error);
    }
    return 0;
}
