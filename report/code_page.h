// The season's names and texts are the sim's 8-bit bytes: the DOS sim
// writes them in code page 437, the Windows sim in the ANSI code page
// 1252. What goes out as UTF-8 (the export) is converted from one of them,
// chosen by the player.
#pragma once

#include <string>
#include <string_view>

namespace stintor {

enum class CodePage { Dos437, Windows1252 };

// The Unicode code point of a byte; U+FFFD for a control character (a tab
// aside) and for a byte the code page leaves undefined.
unsigned CodePoint(unsigned char byte, CodePage page);
void AppendUtf8(std::string& out, unsigned codePoint);
// A text of the season's files in UTF-8.
std::string Utf8Text(std::string_view text, CodePage page);

}  // namespace stintor
