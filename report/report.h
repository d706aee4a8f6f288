// stintor_report: the season page, the season table's check and rebuild
// and the start of the next season from the command line, for a season of
// any of the three programs.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace stintor::report {

// Exit codes.
inline constexpr int ExitDone = 0;          // page written; the table matches; table rebuilt
inline constexpr int ExitDifferences = 1;   // --check: the table differs (each difference said)
inline constexpr int ExitUsage = 2;         // wrong options or arguments
inline constexpr int ExitSeasonFiles = 3;   // a season file is missing or damaged (named)
inline constexpr int ExitNotWritten = 4;    // a file could not be written; the old one stays
inline constexpr int ExitInUse = 5;         // a program, or its last run's sim, runs on the folder
inline constexpr int ExitBackupExists = 6;  // --rebuild: an older backup is in the way
// --new-season: the season is not over, nothing is there to keep, a journal
// waits, a file is in the way of the past seasons' folder or the last past
// season's number is taken; nothing written.
inline constexpr int ExitNewSeasonRefused = 7;

// The text of --help.
std::string HelpText();

// Runs the program with its arguments (without the program name); progress
// and results go to out, problems to err.
int RunReport(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace stintor::report
