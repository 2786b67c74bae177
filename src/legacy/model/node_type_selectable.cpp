/*
 * Builds the offers a node-type picker works from, and finds a type in them by a one-character
 * key. Each factory ends in make(Fields), which drops repeated recommendations and may append the
 * logic's junctor type before constructing through the private Key. Hot-key lookup walks the
 * recommended types, then the starting domain's, then each domain's in order, passing each
 * sequence to findByKey. The only state is the stored Fields, and only the selection action can
 * change after construction.
 */
#include "legacy/model/node_type_selectable.hpp"

#include "legacy/model/basics_notation.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/unique_items.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <ranges>
#include <string_view>

namespace ZembrelDataModel {

namespace {

// The Basics junctor that joins the predecessors under the logic; none without logic.
const Identifier<NodeType>* junctorID(GraphLogic logic) {
    if (logic == GraphLogic::sufficientCause) return &andJunctorNodeTypeID();
    if (logic == GraphLogic::necessaryCondition) return &orJunctorNodeTypeID();
    // Any other logic, noLogic included, yields none, so make appends nothing.
    return nullptr;
}

} // namespace

std::shared_ptr<NodeTypeSelectable> NodeTypeSelectable::make(Fields fields) {
    // Repeats go first, so the membership check below sees each type once; for example [A, B, A]
    // becomes [A, B].
    fields.recommended = uniqueItemsArrayMaintainedOrder(fields.recommended);
    // The junctor is appended only if getNodeType finds it among the domains and it is not already
    // listed; under sufficientCause, [A, And] stays as it is and [A] becomes [A, And].
    if (const Identifier<NodeType>* id = junctorID(fields.logic))
        if (NodeType* junctor = getNodeType(fields.domains, *id);
            junctor && std::find(fields.recommended.begin(), fields.recommended.end(), junctor) ==
                           fields.recommended.end())
            fields.recommended.push_back(junctor);
    // Key{} can be named only inside the class, which keeps construction behind these factories.
    return std::make_shared<NodeTypeSelectable>(Key{}, std::move(fields));
}

std::shared_ptr<NodeTypeSelectable> NodeTypeSelectable::make(std::vector<NodeType*> recommended,
                                                             std::vector<Domain*> domains, Domain* startingDomain,
                                                             bool careAboutRecommendations, GraphLogic logic,
                                                             OnSelection onSelection) {
    // Nothing is kept from showing here; callers who need dontShow use make(Fields).
    return make(Fields{.recommended = std::move(recommended),
                       .dontShow = {},
                       .domains = std::move(domains),
                       .startingDomain = startingDomain,
                       .careAboutRecommendations = careAboutRecommendations,
                       .logic = logic,
                       .onSelection = std::move(onSelection)});
}

std::shared_ptr<NodeTypeSelectable>
NodeTypeSelectable::withIgnoreRecommendations(std::vector<NodeType*> recommended, std::vector<Domain*> domains,
                                              Domain* startingDomain, bool ignoreRecommendations, GraphLogic logic,
                                              OnSelection onSelection) {
    // The flag is inverted: ignoreRecommendations true stores careAboutRecommendations false.
    return make(std::move(recommended), std::move(domains), startingDomain, !ignoreRecommendations, logic,
                std::move(onSelection));
}

NodeType* NodeTypeSelectable::singleStartingNode() const {
    const auto& recommended = fields_.recommended;
    // The appended junctor counts here: one recommendation under sufficientCause becomes two
    // entries, so this returns nullptr; [A] with noLogic and care gives A.
    return recommended.size() == 1 && fields_.careAboutRecommendations ? recommended.front() : nullptr;
}

namespace {

// Whether the text's first character is the key; a text read from a document may hold any bytes.
bool startsWithKey(std::string_view text, std::string_view key) {
    // Guards front() below, which needs at least one character.
    if (text.empty()) return false;
    return zgraph::text::equal(zgraph::text::charactersOfAnyBytes(text).front(), key);
}

bool matchesByHotkey(const NodeType& type, std::string_view key) {
    // A type without a hot key is tested against the empty text, which never matches.
    return startsWithKey(type.hotkey().value_or(std::string()), key);
}

bool matchesByLabel(const NodeType& type, std::string_view key) {
    // The label is lower-cased but the key is not, so "a" matches the label "Apple" and "A"
    // matches nothing.
    return startsWithKey(zgraph::text::lowercased(type.label().value_or(std::string())), key);
}

template <std::ranges::input_range R> NodeType* findByKey(const R& types, std::string_view key) {
    // The whole hot-key pass runs before any label test, so a later type's hot key wins over an
    // earlier type's label.
    for (NodeType* type : types)
        if (matchesByHotkey(*type, key)) return type;
    for (NodeType* type : types)
        if (matchesByLabel(*type, key)) return type;
    return nullptr;
}

} // namespace

NodeType* NodeTypeSelectable::findFirstNodeTypeWithHotkey(const std::optional<std::string>& hotkey) const {
    // Counts characters, not bytes: a multi-byte single character passes, while "ab" or "" returns
    // nullptr.
    if (!hotkey || zgraph::text::charactersOfAnyBytes(*hotkey).size() != 1) return nullptr;
    const std::string_view key = *hotkey;
    // The first hit in search order wins, even if a type appears in several sequences.
    if (NodeType* found = findByKey(fields_.recommended, key)) return found;
    if (fields_.startingDomain)
        if (NodeType* found = findByKey(fields_.startingDomain->nodeTypes(), key)) return found;
    for (const Domain* domain : fields_.domains)
        if (NodeType* found = findByKey(domain->nodeTypes(), key)) return found;
    return nullptr;
}

} // namespace ZembrelDataModel
