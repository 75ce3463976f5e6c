// The desktop's "open" for documents, folders and web addresses, with the
// result codes the program has always used: above 32 on success, otherwise
// a number naming the reason (2 file not found, 3 path not found, 5 access
// denied, 31 no application associated with the file type, ...).
#pragma once

#include <string>
#include <vector>

namespace tessel::platform {

inline constexpr int kShellOpened = 42;
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellNoAssociation = 31;

// The text shown to the user for a result, or empty for success and for
// results that have no text.
std::string ShellResultText(int result);

class Shell {
public:
    virtual ~Shell() = default;
    // Opens `target` with the desktop's default application and does not wait
    // for it. A web address (scheme://...) is handed over as it is; a relative
    // document name is looked for in `workingFolder`.
    virtual int open(const std::string& target, const std::string& workingFolder = {}) = 0;
};

// QDesktopServices for the launch; the local checks before it give the
// failure codes that the launch itself cannot report.
class DesktopShell : public Shell {
public:
    int open(const std::string& target, const std::string& workingFolder = {}) override;
};

// The checks the shells share: whether a local target exists and can be read.
// Returns 0 when it can be handed over, else the failure code. `resolved`
// receives the absolute path of a local document.
int CheckLocalTarget(const std::string& target, const std::string& workingFolder, std::string& resolved);
bool IsWebAddress(const std::string& target);

}  // namespace tessel::platform
