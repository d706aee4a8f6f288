/*
 * Decides whether an export may write one path, and gives the reason when it may not. The path is
 * first judged by its place, against the season's files and folders and the sim's folders; only a
 * path that passes is looked up on the disk. What stands there is then judged by its kind, and a
 * regular file by its first bytes. The first refusal found is the one returned.
 */
#include "report/export_target.h"

#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"

namespace stintor {
namespace {

bool SameFolder(std::string_view a, std::string_view b) {
  return host::FolderLiesWithin(a, b) && host::FolderLiesWithin(b, a);
}

// A folder below the sim's may still be the utility folder's: the player's
// exports there are his.
bool InSimFolder(std::string_view folder, std::string_view simDir, std::string_view utilityDir) {
  if (!host::FolderLiesWithin(folder, simDir)) return false;
  // The exception holds only for a utility folder strictly below the sim's. With the sim in C:\SIM
  // and the utility folder C:\SIM\UTIL, C:\SIM\UTIL\OUT may be written and C:\SIM\CARS may not;
  // were both the same folder, all of it would be refused.
  const bool utilityBelowSim =
      host::FolderLiesWithin(utilityDir, simDir) && !host::FolderLiesWithin(simDir, utilityDir);
  return !utilityBelowSim || !host::FolderLiesWithin(folder, utilityDir);
}

ExportRefusal Placement(const Engine& engine, std::string_view dosPath, std::string& simFolder) {
  // A Windows path may be given with either separator.
  const std::size_t slash = dosPath.find_last_of("\\/");
  // A bare name lies in the working directory.
  const std::string_view folder = slash == std::string_view::npos ? "." : dosPath.substr(0, slash);
  const std::string name(slash == std::string_view::npos ? dosPath : dosPath.substr(slash + 1));
  const std::string& utilityDir = engine.paths.utilityDir;
  // The write removes name.tmp first, then renames it over the name.
  if (SameFolder(folder, utilityDir) &&
      (NameIsAnySeasonFile(engine, name) || NameIsAnySeasonFile(engine, name + ".tmp"))) {
    return ExportRefusal::SeasonFile;
  }
  for (const std::string_view seasonFolder : SeasonFolders) {
    if (host::FolderLiesWithin(folder, utilityDir + "\\" + std::string(seasonFolder))) {
      return ExportRefusal::SeasonFolder;
    }
  }
  for (const std::string& simDir : SimDirs(engine)) {
    if (InSimFolder(folder, simDir, utilityDir)) {
      simFolder = host::ToHostPath(simDir.substr(0, simDir.size() - 1));
      return ExportRefusal::SimFolder;
    }
  }
  return ExportRefusal::None;
}

ExportRefusal WhatWroteIt(std::string_view dosPath, ExportKind kind) {
  // Asks for no more than the start, which is what ExportKindOf goes by, so a long export need not
  // be read whole.
  const host::BoundedRead start =
      host::ReadBoundedFile(dosPath, ExportStartLength, host::BeyondLimit::FirstBytes);
  switch (start.problem) {
    case host::ReadProblem::None:
      break;
    case host::ReadProblem::Missing:  // gone meanwhile: a new file
      return ExportRefusal::None;
    case host::ReadProblem::NotRegular:
      return ExportRefusal::NotPlainFile;
    case host::ReadProblem::TooLarge:
    case host::ReadProblem::Unreadable:
      return ExportRefusal::Unreadable;
  }
  const std::optional<ExportKind> wrote = ExportKindOf(
      std::string_view(reinterpret_cast<const char*>(start.bytes.data()), start.bytes.size()));
  if (!wrote) return ExportRefusal::NotAnExport;
  return *wrote == kind ? ExportRefusal::None : ExportRefusal::OtherKind;
}

}  // namespace

ExportTargetCheck CheckExportTarget(const Engine& engine, std::string_view dosPath,
                                    ExportKind kind) {
  ExportTargetCheck check;
  check.refusal = Placement(engine, dosPath, check.simFolder);
  if (check.refusal != ExportRefusal::None) return check;
  // Looks at the path itself, so a link is refused as a link whatever it points to.
  const std::optional<host::FileKind> there = host::KindItself(dosPath);
  // Nothing stands there: a new file, and the refusal is still None.
  if (!there) return check;
  switch (*there) {
    case host::FileKind::Regular:
      check.refusal = WhatWroteIt(dosPath, kind);
      break;
    case host::FileKind::Folder:
      check.refusal = ExportRefusal::Folder;
      break;
    case host::FileKind::Link:
      check.refusal = ExportRefusal::Link;
      break;
    case host::FileKind::Other:
      check.refusal = ExportRefusal::NotPlainFile;
      break;
  }
  return check;
}

}  // namespace stintor
