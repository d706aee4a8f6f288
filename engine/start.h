// The start: what a program does with the utility folder before anything
// else touches it. It takes the folder's lock and brings the folder back to
// one whole season, from whatever state a run that ended at any moment left.
//
// The folder's states, in the order a start looks for them, and what the
// start does in each (ClaimMode::PutBack; LookOnly only says what waits,
// LeaveJournal stops after the new season):
//
//   State of the folder                What the start does
//   ---------------------------------  ---------------------------------------
//   held by another program            WorkspaceInUse; fails
//   held by the sim a killed run left  SimStillRunning; fails
//   a new season's mark (new_season.h) finishes the new season, or undoes it;
//                                      fails when it can do neither
//   no journal                         removes the programs' temporary files
//   a journal of this player:          (read as outside input)
//     - places no launch patches       forgets them; JournalRefused names them
//     - "run" originals                puts them back; SimFilesRestored names
//                                      them by sim folder, or says why not
//     - "kept" originals               leaves them patched
//     - a merge's mark                 finishes the race: takes the temporary
//                                      table, moves the race number on, writes
//                                      the standings report and the page;
//                                      RaceCountedAtStart when it took it
//     then                             saves what is left of the journal and
//                                      removes the temporary files
//   a damaged journal                  sets it aside (.damaged), JournalDamaged;
//                                      launches stop until the player removes it
//   a whole journal not signed here    sets it aside (.foreign), JournalForeign
//                                      names its files and sim folders
//   a journal that cannot be set aside fails
//
// tests/start_tests.cpp holds the table, a case a state.
//
// What holds after a start that did not fail: the journal holds only "kept"
// originals (or nothing), no merge waits, and no temporary file of the
// programs' own writes is left in the folder.
#pragma once

#include "engine/records.h"

namespace stintor {

enum class ClaimMode {
  PutBack,       // a program's start: puts back and finishes what a run left
  LookOnly,      // writes nothing; says when a journal or a new season waits for a start
  LeaveJournal,  // finishes a new season a run left; the journal waits for a program
};

// Takes the utility directory (the working directory) for this run and does
// what the table above says for the state it is found in, telling the user.
// Runs before anything else touches the workspace. Only the bytes a launch
// of this workspace can patch are put back (the others, and files that
// cannot be patched in place, are named with why and left alone). Another
// program's merge mark is its own to finish: its reports have its own layout.
// Ok, or Failed (shown).
StartupStatus ClaimWorkspace(Engine& engine, ClaimMode mode = ClaimMode::PutBack);

}  // namespace stintor
