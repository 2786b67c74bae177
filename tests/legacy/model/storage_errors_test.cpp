// The legacy model's storage errors and the text of validation errors.
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/managed_object_validation_error.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "loaded_document.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

using ZembrelDataModel::CoreDataStorageError;
using ZembrelDataModel::ManagedObjectValidationError;
using objectstore::FrameworkError;

// Codes follow the order of the six cases, 0 to 5, and what() returns the case name. Each case
// goes into the hash set twice, so a size of six shows that equal values hash and compare alike
// while different cases stay apart.
TEST(CoreDataStorageError, CasesCodesAndNames) {
    EXPECT_EQ(CoreDataStorageError::noDomain(), CoreDataStorageError::noDomain());
    EXPECT_FALSE(CoreDataStorageError::noDatabase() == CoreDataStorageError::noCoreDataContext());
    EXPECT_EQ(CoreDataStorageError::noDatabase().code(), 2);
    EXPECT_EQ(CoreDataStorageError::noCoreDataContext().code(), 3);
    EXPECT_EQ(CoreDataStorageError::errorDomain, "ZembrelDataModel.CoreDataStorageError");
    const CoreDataStorageError all[] = {CoreDataStorageError::notImplemented(), CoreDataStorageError::noEdge(),
                                        CoreDataStorageError::noDatabase(),     CoreDataStorageError::noCoreDataContext(),
                                        CoreDataStorageError::noMetaModel(),    CoreDataStorageError::noDomain()};
    const char* names[] = {"notImplemented", "noEdge", "noDatabase", "noCoreDataContext", "noMetaModel", "noDomain"};
    std::unordered_set<CoreDataStorageError> distinct;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(all[i].code(), i);
        EXPECT_STREQ(all[i].what(), names[i]);
        distinct.insert(all[i]);
        distinct.insert(all[i]);
    }
    EXPECT_EQ(distinct.size(), 6u);
    // Caught through std::exception, the error still reports its case name from what().
    try {
        throw CoreDataStorageError::noDomain();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "noDomain");
    }
}

namespace {

// Builds a FrameworkError from a code, a domain and a user-info map. The map's std::less<>
// comparator allows lookups by any comparable key type.
FrameworkError error(std::int64_t code, std::string domain, std::map<std::string, std::any, std::less<>> info) {
    return FrameworkError{.code = code, .domain = std::move(domain), .userInfo = std::move(info)};
}

} // namespace

// Each text starts "Validation Error: \n(code: …, domain: …". It then appends ", key: ", ",
// predicate: ", ", description: " or ", object: " only when that entry holds the expected type,
// and no closing parenthesis follows. An integer under the key entry, or a string under the
// detailed-errors entry, is left out as if absent. Detailed errors are joined with ", " inside
// "Multiple validation errors: [...]", and an empty list gives empty brackets.
TEST(ManagedObjectValidationError, DebugTexts) {
    const FrameworkError keyOnly = error(1570, "NSCocoaErrorDomain", {{"NSValidationKeyErrorKey", std::string("label")}});
    const FrameworkError second = error(1580, "D", {{"NSLocalizedDescriptionKey", std::string("Too few.")}});
    struct Case {
        const char* name;
        FrameworkError error;
        std::string text;
    } cases[] = {
        {"key only", keyOnly, "Validation Error: \n(code: 1570, domain: NSCocoaErrorDomain, key: label"},
        {"a number under the key is absent", error(7, "D", {{"NSValidationKeyErrorKey", std::int64_t{3}}}),
         "Validation Error: \n(code: 7, domain: D"},
        {"two detailed errors",
         error(1560, "outer", {{"NSDetailedErrorsKey", std::vector<FrameworkError>{keyOnly, second}}}),
         "Multiple validation errors: [Validation Error: \n(code: 1570, domain: NSCocoaErrorDomain, key: label, "
         "Validation Error: \n(code: 1580, domain: D, description: Too few.]"},
        {"empty detailed list", error(1560, "outer", {{"NSDetailedErrorsKey", std::vector<FrameworkError>{}}}),
         "Multiple validation errors: []"},
        {"detailed errors of the wrong kind are absent",
         error(1, "D", {{"NSDetailedErrorsKey", std::string("no")}}), "Validation Error: \n(code: 1, domain: D"},
        {"predicate and description",
         error(1550, "D",
               {{"NSValidationPredicateErrorKey", objectstore::Predicate::format("label BEGINSWITH %@", {"A"})},
                {"NSLocalizedDescriptionKey", std::string("Bad label.")}}),
         "Validation Error: \n(code: 1550, domain: D, predicate: label BEGINSWITH \"A\", description: Bad label."},
    };
    for (const auto& c : cases) EXPECT_EQ(ManagedObjectValidationError(c.error).debugDescription(), c.text) << c.name;

    // cases[2] holds two detailed errors, and errors() returns them in order, so the first one is
    // keyOnly with key "label".
    const ManagedObjectValidationError multiple(cases[2].error);
    ASSERT_TRUE(multiple.errors().has_value());
    EXPECT_EQ(multiple.errors()->size(), 2u);
    EXPECT_EQ((*multiple.errors())[0].key(), "label");
    // Without the detailed-errors entry there is no list at all, and an integer under the key
    // entry gives no key().
    EXPECT_EQ(ManagedObjectValidationError(keyOnly).errors(), std::nullopt);
    EXPECT_EQ(ManagedObjectValidationError(keyOnly).predicate(), std::nullopt);
    EXPECT_EQ(ManagedObjectValidationError(cases[1].error).key(), std::nullopt);
}

// An object under NSValidationObjectErrorKey is shown by its description. A node shows its label
// between acute accents, and a node type shows its label bare. With labels cleared, the node shows
// "<missing label>" in accents and the type shows "unlabeled Node Type". The database shows its
// object-ID URI, built from the store identifier, the entity and p1.
TEST(ManagedObjectValidationError, ObjectsShowTheirDescription) {
    zgtest::LegacyDocumentWriter writer;
    auto& nodeType = writer.nodeType(writer.domain("IBIS"), "Question");
    writer.node(nodeType, "Why?");
    zgtest::LoadedDocument doc(writer);
    auto* node = doc.all<ZembrelDataModel::Node>().at(0);
    auto* type = doc.all<ZembrelDataModel::NodeType>().at(0);
    const auto text = [](objectstore::ManagedObject* o) {
        return ManagedObjectValidationError(error(1570, "D", {{"NSValidationObjectErrorKey", o}})).debugDescription();
    };
    EXPECT_EQ(text(node), "Validation Error: \n(code: 1570, domain: D, object: \u00b4Why?\u00b4");
    EXPECT_EQ(text(type), "Validation Error: \n(code: 1570, domain: D, object: Question");
    node->setLabel(std::nullopt);
    type->setLabel(std::nullopt);
    EXPECT_EQ(node->description(), "\u00b4<missing label>\u00b4");
    EXPECT_EQ(type->description(), "unlabeled Node Type");
    EXPECT_EQ(doc.database().description(),
              "<Database: x-coredata://" + doc.database().objectID().storeIdentifier() + "/Database/p1>");
}

TEST(Validation, LegacyDocumentsSaveWithEmptyObjectsOfEveryEntity) {
    zgtest::LegacyDocumentWriter writer;
    writer.node(writer.nodeType(writer.domain("IBIS"), "Question"), "Why?");
    zgtest::LoadedDocument doc(writer);
    auto& context = doc.context();
    // Inserts one empty object of every entity in the model. The save must still pass validation
    // with all of them in place.
    for (const auto& entity : context.model().entities()) (void)context.insertNewObject(entity.name());
    // Deletes the node type the written node uses, so the save also has to cope with that node
    // losing its type.
    context.deleteObject(*doc.all<ZembrelDataModel::NodeType>().at(0));
    EXPECT_NO_THROW(context.save());
    // After a successful save the context must report no pending changes.
    EXPECT_FALSE(context.hasChanges());
}
