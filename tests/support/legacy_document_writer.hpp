#pragma once
// The legacy document writer moved to tools/document_writer (zg_legacy_document_writer).
#include "document_writer/legacy_document_writer.hpp"
