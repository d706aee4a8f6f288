// What a message box shows: a caption, one of three icons, OK or Retry and
// Cancel, and its text; and the user's answer. Plain C++, so the wording tables can fill it
// without the toolkit.
#pragma once

#include <string>

namespace stintor::win {

enum class BoxIcon { Error, Warning, Information };
enum class BoxButtons { Ok, RetryCancel };

struct BoxText {
  std::string caption;
  BoxIcon icon = BoxIcon::Information;
  BoxButtons buttons = BoxButtons::Ok;
  std::string text;
};

enum class BoxAnswer { Ok, Retry, Cancel };

}  // namespace stintor::win
