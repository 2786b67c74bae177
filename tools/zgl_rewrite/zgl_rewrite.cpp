// Reads a ZGL document into a graph and writes the graph back as ZGL: the library's whole read and
// write path in one process, so that it can be timed against other graph tools on the same
// document (bench/zgl_graphviz_bench).
//
//     zgl_rewrite IN.zgl OUT.zgl
//
// Exit 0 when OUT was written; 1 with "zgl_rewrite: <file>: <reason>" on standard error when IN
// cannot be read or holds no graph, or OUT cannot be written; 64 with the usage for other arguments.
#include "zgl/zgl_exporter.hpp"
#include "zgl/zgraph_parser.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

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

void writeFile(const char* path, const std::string& text) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out)
        throw systemError();
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
    const int writeError = errno;
    if (std::fclose(out) != 0 || !written)
        throw systemError(written ? errno : writeError);
}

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
    std::string written;
    try {
        const zgraph::ZGraph graph = zgraph::ZGraphParser<>().parse(readFile(inPath));
        written = zgraph::ZGLExporter().export_(graph);
    } catch (const std::exception& error) {
        return fail(inPath, error);
    }
    try {
        writeFile(outPath, written);
    } catch (const std::exception& error) {
        return fail(outPath, error);
    }
    return 0;
}
