/*
 * Supplies DocumentWriter with a ZPersistentContainer, so documents use the legacy model.
 */
#include "document_writer/legacy_document_writer.hpp"

#include "legacy/model/z_persistent_container.hpp"

namespace zgtest {

LegacyDocumentWriter::LegacyDocumentWriter()
    : DocumentWriter(std::make_unique<ZembrelDataModel::ZPersistentContainer>("LegacyDocumentWriter")) {}

} // namespace zgtest
