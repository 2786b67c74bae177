// Built by the CTest tests "nodiscard.*": a value edit whose result is dropped must not compile.
// Without DROP_RESULT the same edit, kept, compiles (so the failure comes from the drop alone).
#include "model/zgraph.hpp"

int main() {
    zgraph::ZGraph g;
#ifdef DROP_RESULT
    g.add(zgraph::NodeTypeId("T"));
#else
    g = g.add(zgraph::NodeTypeId("T"));
#endif
    return static_cast<int>(g.nodeTypes().size()) - 1;
}
