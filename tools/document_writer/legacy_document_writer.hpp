#pragma once
// LegacyDocumentWriter: the DocumentWriter over the legacy document model's own container (the
// model from the bundle beside the program, the legacy entity classes bound), for the legacy
// tests and the maker of example documents:
//
//     zgtest::LegacyDocumentWriter doc;
//     auto& ibis = doc.domain("IBIS");
//     doc.node(doc.nodeType(ibis, "Question"), "Why?");
//     doc.write(dir / "plan.zembrel");
#include "document_writer/document_writer.hpp"

namespace zgtest {

class LegacyDocumentWriter : public DocumentWriter {
public:
    LegacyDocumentWriter();
};

} // namespace zgtest
