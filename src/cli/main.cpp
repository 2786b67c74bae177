// The process entry: the command line into Zembrel2ZGL, then its run. Usage errors, the
// parser's and the command's own, print "Error: " + message and the usage and end with 64.
#include "cli/zembrel2zgl.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>

namespace {

int usageError(const std::string& message) {
    const std::string text = "Error: " + message + "\n" + zembrel2zgl::Configuration::usage;
    std::fputs(text.c_str(), stderr);
    return zembrel2zgl::exitUsage;
}

} // namespace

int main(int argc, char** argv) {
    using zembrel2zgl::Configuration;
    zembrel2zgl::Zembrel2ZGL command;
    std::string output;

    CLI::App app(Configuration::abstract, Configuration::commandName);
    app.footer(Configuration::discussion);
    app.add_option("inputs", command.inputs, "Documents to convert, or a directory holding them.")->required();
    CLI::Option* outputOption =
        app.add_option("-o,--output", output, "Where to write. A directory when converting more than one document.");
    const auto flag = [&](const char* names, bool& value, const char* help) {
        // A flag given twice is still just on.
        app.add_flag(names, value, help)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    flag("-r,--recursive", command.recursive, "Recurse into subdirectories.");
    flag("--force", command.force, "Overwrite existing .zgl files.");
    flag("-v,--verbose", command.verbose, "Print the conversion notes for each document.");
    flag("--inspect", command.inspect, "Report what each document contains instead of converting it.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return zembrel2zgl::exitSuccess;
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }
    if (*outputOption) command.output = output;

    try {
        return command.run();
    } catch (const zembrel2zgl::UsageError& e) {
        return usageError(e.what());
    } catch (const std::exception& e) {
        // Failures of one document are handled in the run; this is what is left (no memory).
        std::fputs(("Error: " + std::string(e.what()) + "\n").c_str(), stderr);
        return zembrel2zgl::exitFailure;
    }
}
