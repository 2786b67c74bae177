/*
 * Defines each predefined command accessor with one macro expansion. The command is a
 * function-local static built from its text on the first call, so every call returns the same
 * object.
 */
#include "foundation/command_id.hpp"

namespace zgraph {

#define ZG_COMMAND(name, text)                                                                                         \
    const ZCommandID& ZCommandID::name() {                                                                             \
        static const ZCommandID value(text);                                                                           \
        return value;                                                                                                  \
    }

// The text is what compares and hashes. It matches the accessor name, except that delete_ writes
// "delete", which C++ reserves as a keyword.
ZG_COMMAND(toggleFolding, "toggleFolding")
ZG_COMMAND(addNode, "addNode")
ZG_COMMAND(addSuccessor, "addSuccessor")
ZG_COMMAND(addPredecessor, "addPredecessor")
ZG_COMMAND(changeType, "changeType")
ZG_COMMAND(changeDirection, "changeDirection")
ZG_COMMAND(split, "split")
ZG_COMMAND(setLabel, "setLabel")
ZG_COMMAND(openURL, "openURL")
ZG_COMMAND(setURL, "setURL")
ZG_COMMAND(removeURL, "removeURL")
ZG_COMMAND(delete_, "delete")
ZG_COMMAND(addGroup, "addGroup")
ZG_COMMAND(move, "move")
ZG_COMMAND(ungroup, "ungroup")
ZG_COMMAND(connect, "connect")
ZG_COMMAND(reattach, "reattach")

#undef ZG_COMMAND

} // namespace zgraph
