// The two dialogs of stinta_b, both drawn over the screen and both putting
// back what they covered: a message box that waits for one key, and a
// one-line text input closed by Enter.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dos/screen.h"

namespace stintor::dos {

// A title and up to four centred lines; an empty line 4 is not drawn. A
// non-zero emphasis colour is line 2's colour. Returns the key byte that
// closed it (0 for an extended key, whose second byte stays for the next
// read). Leaves the drawing colour black.
std::uint8_t ShowMessagePanel(DosScreen& screen, std::string_view title, std::int16_t emphasis,
                              std::string_view line1, std::string_view line2,
                              std::string_view line3, std::string_view line4 = {});

// The key that answers a question with yes.
inline bool IsYes(std::uint8_t key) { return key == 'y' || key == 'Y'; }

// A one-line input with the prompt on the panel's top edge, closed by Enter.
// The text is stored NUL-terminated in `buffer`; characters typed once it
// holds buffer.size() - 1 are ignored. A text wider than the box shows its
// end. A closed window ends the input with an empty text. Leaves the
// drawing colour white.
void InputLine(DosScreen& screen, int top, std::string_view prompt, std::span<char> buffer);

// The same input into a buffer of `capacity` bytes, returned as a string.
std::string InputLine(DosScreen& screen, int top, std::string_view prompt, std::size_t capacity);

}  // namespace stintor::dos
