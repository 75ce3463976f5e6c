// Text for a terminal. Answers are the user's (or another program's) text;
// written raw, an escape sequence in one could retitle, clear or reprogram
// the terminal of whoever reads the output.
#pragma once

#include <string>
#include <string_view>

namespace tessel::cli {

// The text with every control character except tab and line feed written as
// a visible escape: C0 controls and DEL as "\x1b", C1 controls (U+0080 to
// U+009F) as "\u009b", and a byte that is not part of valid UTF-8 as "\xNN".
// Every command's text output (not JSON, which escapes on its own) goes
// through it.
std::string TerminalSafe(std::string_view text);

}  // namespace tessel::cli
