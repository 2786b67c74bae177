#include "model/node_messages.hpp"

#include "text/text.hpp"

namespace zgraph {

void checkStorableMessage(const MessageWithSeverity& message) {
    // Elements of the list stand apart ("}" and "," never join a neighbour into one character), so
    // a message reads back in any list exactly when it does alone. Those that do not: the empty
    // message, one holding a "," character, and the rare one whose first or last character joins
    // the "|" or "}" around it.
    const std::string element = message.asString();
    using List = std::vector<MessageWithSeverity>;
    try {
        const List read = fromString<List>("[" + element + "]");
        if (read.size() == 1 && text::equal(read.front().message, message.message) &&
            read.front().severity == message.severity)
            return;
    } catch (const ZError&) {
    }
    throw ZError::conversionError(element, typeName<List>());
}

} // namespace zgraph
