#pragma once
// Binds the eight legacy entity names to their classes, once per process. Loading the document
// model does this, so every context on that model makes objects of the entity classes.
namespace ZembrelDataModel {

void registerEntityClasses();

} // namespace ZembrelDataModel
