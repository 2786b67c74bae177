#include "notations/registry/notation_registry.hpp"

#include "notations/adtree/attack_defence_tree.hpp"
#include "notations/annotation/annotation.hpp"
#include "notations/arithmetic/arithmetic.hpp"
#include "notations/bbs/bbs.hpp"
#include "notations/c4/c4.hpp"
#include "notations/causal_loop_diagram/causal_loop_diagram.hpp"
#include "notations/concept_map/concept_map.hpp"
#include "notations/crt/current_reality_tree.hpp"
#include "notations/decision_tree/decision_tree.hpp"
#include "notations/ec/evaporating_cloud.hpp"
#include "notations/frt/future_reality_tree.hpp"
#include "notations/goal_tree/goal_tree.hpp"
#include "notations/ibis/ibis.hpp"
#include "notations/impact_mapping/impact_mapping.hpp"
#include "notations/prt/prerequisite_tree.hpp"
#include "notations/timeline/timeline.hpp"
#include "notations/trt/transition_tree.hpp"
#include "text/text.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zgraph::Notations {

namespace {

// Reading a document, writing one and converting one each install a notation on a graph with the
// standard catalogues and nothing else: each notation is installed on that graph once, and the
// result shared from then on, as graph values share what they hold. Another graph is installed on.
Installer installedOnceOnTheStandardGraph(Installer install) {
    struct Shared {
        std::once_flag once;
        std::optional<ZGraph> installed;
    };
    return [install = std::move(install), shared = std::make_shared<Shared>()](ZGraph graph) {
        static const ZGraph standard = ZGraph().defineStandardAttributes();
        if (!(graph == standard)) return install(std::move(graph));
        // A failed install is not kept: the next one tries again.
        std::call_once(shared->once, [&] { shared->installed = install(std::move(graph)); });
        return *shared->installed;
    };
}

std::vector<NotationRegistry::Row> installingOnceOnTheStandardGraph(std::vector<NotationRegistry::Row> rows) {
    for (NotationRegistry::Row& row : rows) row.entry.install = installedOnceOnTheStandardGraph(std::move(row.entry.install));
    return rows;
}

} // namespace

const NotationRegistry& NotationRegistry::builtIn() {
    // The rows of the notations that exist, in the canonical order: IBIS, BBS, ImpactMapping,
    // ConceptMap, CRT, EC, FRT, PRT, TRT, ADTree, GoalTree, CLD, DecisionTree, Timeline, C4,
    // Arithmetic. A notation adds its row here when it lands; never a row for a notation that does
    // not exist, since its empty entry would install nothing without a word.
    static const NotationRegistry registry(
        installingOnceOnTheStandardGraph(std::vector<Row>{
            rowOf<Ibis>("IBIS"),
            rowOf<Bbs>("BBS"),
            rowOf<ImpactMapping>("ImpactMapping"),
            rowOf<ConceptMap>("ConceptMap"),
            rowOf<CurrentRealityTree>("CRT"),
            rowOf<EvaporatingCloud>("EC"),
            rowOf<FutureRealityTree>("FRT"),
            rowOf<PrerequisiteTree>("PRT"),
            rowOf<TransitionTree>("TRT"),
            rowOf<ADTree>("ADTree"),
            rowOf<GoalTree>("GoalTree"),
            rowOf<CausalLoopDiagram>("CLD"),
            rowOf<DecisionTree>("DecisionTree"),
            rowOf<Timeline>("Timeline"),
            rowOf<C4>("C4"),
            rowOf<Arithmetic>("Arithmetic"),
        }),
        std::vector<ExtensionEntry>{zgraph::extensionEntry<Annotation>("Annotation")});
    return registry;
}

const NotationRegistry::Row* NotationRegistry::find(std::string_view key) const {
    for (const Row& row : entries_)
        if (text::equal(row.id, key))
            return &row;
    return nullptr;
}

const NotationEntry* NotationRegistry::entry(std::string_view key) const {
    const Row* row = find(key);
    return row ? &row->entry : nullptr;
}

std::string NotationRegistry::validNames() const {
    std::vector<std::string_view> keys;
    keys.reserve(entries_.size());
    for (const Row& row : entries_)
        keys.push_back(row.id);
    return text::join(keys, ", ");
}

const ExtensionEntry* NotationRegistry::extensionEntry(std::string_view id) const {
    for (const ExtensionEntry& extension : extensionEntries_)
        if (text::equal(extension.id, id))
            return &extension;
    return nullptr;
}

} // namespace zgraph::Notations
