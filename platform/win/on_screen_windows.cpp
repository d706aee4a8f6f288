// The boxes, the open-file dialog and the browser of the Windows API. The
// texts are 8-bit (the ANSI forms of the calls), like the car files and
// reports they quote.
#include <windows.h>
// After windows.h, which they need.
#include <commdlg.h>
#include <shellapi.h>

#include "platform/win/on_screen.h"

namespace stintor::win {
namespace {

UINT IconStyle(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return MB_ICONERROR;
    case BoxIcon::Warning:
      return MB_ICONWARNING;
    case BoxIcon::Information:
      break;
  }
  return MB_ICONINFORMATION;
}

// The dialog's filter: the pairs separated by NULs, two NULs at the end.
std::string SystemFilter(const std::string& filter) {
  std::string system = filter;
  for (char& c : system) {
    if (c == '|') c = '\0';
  }
  system.push_back('\0');
  system.push_back('\0');
  return system;
}

}  // namespace

BoxAnswer BoxOnScreen(const BoxText& box) {
  const UINT buttons = box.buttons == BoxButtons::RetryCancel ? MB_RETRYCANCEL : MB_OK;
  // No owner: the box belongs to no window, like the engine's own boxes;
  // task-modal, so the program's windows wait for it.
  const int pressed = MessageBoxA(nullptr, box.text.c_str(), box.caption.c_str(),
                                  buttons | IconStyle(box.icon) | MB_TASKMODAL);
  if (box.buttons == BoxButtons::Ok) return BoxAnswer::Ok;
  return pressed == IDRETRY ? BoxAnswer::Retry : BoxAnswer::Cancel;
}

std::optional<std::string> OpenDialogOnScreen(const OpenDialogRequest& request) {
  const std::string filter = SystemFilter(request.filter);
  char name[MAX_PATH] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = sizeof name;
  dialog.lpstrTitle = request.title.c_str();
  // The program's working folder is the utility folder: browsing must not
  // move it.
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameA(&dialog)) return std::nullopt;
  return std::string(name);
}

void PageInBrowser(const std::string& hostPath, const std::function<void()>& notOpened) {
  // The page is opened as a document by the shell, with whatever program
  // opens pages: the path is never read as a command or a web address.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", hostPath.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // The shell's old convention: a value above 32 is success.
  if (result <= 32) notOpened();
}

}  // namespace stintor::win
