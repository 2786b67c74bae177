#pragma once
// Characters split into a list the caller keeps: a reader that splits its text piece by piece
// reuses the list's storage instead of making a list for every piece.
#include <string_view>
#include <vector>

namespace zgraph::text {

/// The characters of `charactersOfAnyBytes(s)` added at the end of the list.
void appendCharactersOfAnyBytes(std::string_view s, std::vector<std::string_view>& out);

} // namespace zgraph::text
