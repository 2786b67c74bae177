#pragma once
// KeyboardShortcut: a key and its modifier keys, the form in which the editor binds a node type's
// hot key.
#include <set>
#include <string>

namespace ZembrelDataModel {

enum class KeyModifier { shift, control, option, command };

struct KeyboardShortcut {
    /// One character (grapheme cluster).
    std::string key;
    std::set<KeyModifier> modifiers;

    friend bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

} // namespace ZembrelDataModel
