/*
 * Renders one NotationEntry as Markdown. render collects lines in a vector and joins them with
 * line feeds at the end, while cell keeps a description inside its table row. Every section is a
 * "## " heading and an empty line, then its content, then one more empty line. So the last line
 * collected is always empty, and the joined text ends with a line feed. Text sections are trimmed
 * first and left out when nothing remains. Tables and references are left out only when their list
 * is empty.
 */
#include "notation/notation_markdown.hpp"

#include "text/text.hpp"

#include <vector>

namespace zgraph::NotationMarkdown {

namespace {

// A table cell stays on one line: every line break becomes a blank (a lone carriage return too,
// since it also ends a Markdown line), and "|" is escaped. Byte by byte, as Markdown reads it: a
// "|" carrying a combining mark still splits the row.
std::string cell(std::string_view description) {
    std::string out;
    out.reserve(description.size());
    for (std::size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        // Skipping the carriage return of a CR LF pair leaves one blank where the pair was, so
        // "a\r\nb" gives "a b" and not "a  b". The bound check means a carriage return at the very
        // end is handled as a lone one and becomes a blank.
        if (c == '\r' && i + 1 < description.size() && description[i + 1] == '\n')
            continue; // the pair gives one blank, at its line feed
        if (c == '\r' || c == '\n')
            out += ' ';
        else if (c == '|')
            out += "\\|";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string render(const NotationEntry& entry, std::optional<std::string_view> displayTitle) {
    // Each add copies its text into a new string, so the views that trimming returns need only
    // live until add returns.
    std::vector<std::string> lines;
    auto add = [&](std::string_view line) { lines.emplace_back(line); };
    // A section heading, an empty line, and then its content.
    auto heading = [&](std::string_view title) {
        add(std::string("## ").append(title));
        add("");
    };

    // A given title is used even when it is empty, which gives the line "# "; only an absent title
    // falls back to the id.
    add(std::string("# ").append(displayTitle ? *displayTitle : std::string_view(entry.id.id)));
    add("");

    if (const std::string_view description = text::trimmingWhitespace(entry.description); !description.empty()) {
        add(std::string("> ").append(description));
        add("");
    }
    if (const std::string_view purpose = text::trimmingWhitespace(entry.purpose); !purpose.empty()) {
        heading("Purpose");
        add(purpose);
        add("");
    }

    // Items are trimmed and blank ones are dropped before the heading is decided, so a list
    // holding only blank items produces no section at all.
    std::vector<std::string_view> uses;
    for (const std::string& item : entry.whenToUse)
        if (const std::string_view use = text::trimmingWhitespace(item); !use.empty())
            uses.push_back(use);
    if (!uses.empty()) {
        heading("When to use");
        for (std::string_view use : uses)
            add(std::string("- ").append(use));
        add("");
    }

    // A table is kept whenever its list is nonempty, even if every description is empty. Type ids
    // are written as they stand; only descriptions go through cell.
    if (!entry.nodeTypeDefinitions.empty()) {
        heading("Node types");
        add("| Type | Description |");
        add("|------|-------------|");
        for (const NodeTypeDefinition& definition : entry.nodeTypeDefinitions)
            add("| " + definition.nodeType.id + " | " + cell(definition.description) + " |");
        add("");
    }
    if (!entry.edgeTypeDefinitions.empty()) {
        heading("Edge types");
        add("| From \u2192 To | Meaning |");
        add("|-----------|---------|");
        for (const EdgeTypeDefinition& definition : entry.edgeTypeDefinitions)
            add("| " + definition.edgeType.from.id + " \u2192 " + definition.edgeType.to.id + " | " +
                cell(definition.description) + " |");
        add("");
    }
    if (!entry.groupTypeDefinitions.empty()) {
        heading("Group types");
        // Only group types get a line of ZGL boundary syntax before their table.
        add("Boundaries: `group <id>: <GroupType> \"<label>\" { \u2026 }`");
        add("");
        add("| Type | Description |");
        add("|------|-------------|");
        for (const GroupTypeDefinition& definition : entry.groupTypeDefinitions)
            add("| " + definition.groupType.id + " | " + cell(definition.description) + " |");
        add("");
    }

    if (const std::string_view history = text::trimmingWhitespace(entry.history); !history.empty()) {
        heading("History");
        add(history);
        add("");
    }
    if (!entry.references.empty()) {
        heading("References");
        for (const NotationReference& reference : entry.references) {
            // A present but empty url counts as absent, which gives a plain item instead of an
            // empty link.
            if (reference.url && !reference.url->empty())
                add("- [" + reference.title + "](" + *reference.url + ")");
            else
                add("- " + reference.title);
        }
        add("");
    }

    return text::join(lines, "\n");
}

} // namespace zgraph::NotationMarkdown
