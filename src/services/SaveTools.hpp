#pragma once
// Tools for players: look into, export and import the saved game that the local game services keep.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "services/SaveEntry.hpp"

// `orbalune save ...`, with args the words after "save":
//   show [FILE | --data-dir DIR]    the record as JSON: every member by name, arrays as lists
//   export FILE [--data-dir DIR]    the saved game's bytes, exactly as stored
//   import FILE [--data-dir DIR]    checks the bytes with the strict reader and, only when they are
//                                   accepted, stores them as the saved game (the next cloud load applies
//                                   them)
// FILE holds the bytes of a record (as exported) or a saved-game file of the data directory. dataDir is
// the data directory unless --data-dir names another. Returns the exit status: 0 done, 1 refused or
// failed (the reason on err; nothing changed), 2 wrong usage.
int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                   std::ostream& out, std::ostream& err);

// The record as a JSON object, members in their order; absent arrays are null.
std::string SaveEntryToJson(const SaveEntry& entry);
