/*
 * Expected ZGL texts, kept as string constants and shared by the writer tests and by the round
 * trips that parse those texts back.
 */
#pragma once
// Texts the writer's tests expect and the round trips read back.
namespace zgraph::test_support::WriterDocuments {

// Shows the layout the writer is expected to produce: a leading comment line, one tab of indent
// per nesting level, a blank line after the graph attribute and after the top-level nodes, two
// spaces before a trailing comment, and backslash-escaped quotes inside a label.
inline constexpr const char* workedExample = "// Converted from a legacy document\n"
                                             "zgraph demo: IBIS \"Demo\" {\n"
                                             "\tqualitychecks: treeStructure\n"
                                             "\n"
                                             "\tnode q1: Question \"Why?\"\n"
                                             "\tnode a1: Answer \"Because\" [fontsize: 20.0]  // main answer\n"
                                             "\n"
                                             "\tgroup g1 \"Details\" {\n"
                                             "\t\tnode p1: Pro \"Good \\\"idea\\\"\"\n"
                                             "\t}\n"
                                             "\tedge q1 -> a1\n"
                                             "\tedge a1 -> p1 [headlabel: \"main path\"]\n"
                                             "}\n";

/// The notation block of graph values, declared icons, quality checks and transforms.
inline constexpr const char* valuesIconsChecksBlock = "znotation Mine {\n"
                                                      "\tdiagramlogic: sufficientCause\n"
                                                      "\tlayout: leftToRight\n"
                                                      "\n"
                                                      "\ticon alpha [viewBox: \"0 0 10 10\", path: \"M1 1h2\"]\n"
                                                      "\ticon zeta [viewBox: \"0 0 24 24\", path: \"M2 2h4v4z\"]\n"
                                                      "\n"
                                                      "\tqualityCheck: treeStructure\n"
                                                      "\tqualityCheck: exactlyOne(\"Big Goal\", x)\n"
                                                      "\ttransform: causalLoops\n"
                                                      "}\n";

} // namespace zgraph::test_support::WriterDocuments
