// Client files are outside data: any bytes must read without a crash, a hang
// or growth beyond the file's size. A file that reads is written again, and
// what the writer accepts the reader must read back.
//
// The seeds are whole returns (sample.rf9 and real ones), and scripts/fuzz
// lets inputs grow to a whole file, so the mutations reach a file's end:
// the success path and the check for lines past the layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tessel::ScopedErrorReporter quiet([](const tessel::ErrorReport&) {});
    static tessel::TAnswer store;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool read = tessel::ReadClientFile(bytes, store, "fuzz");
    tessel::ReadLastYearFile(bytes, store, "fuzz");
    if (read) {
        tessel::TAnswer again;
        if (!tessel::ReadClientFile(bytes, again, "fuzz")) std::abort();  // the same bytes read differently
        // The attachments a file's page 17 holds read, and write back as they read.
        const std::vector<tessel::Attachment> attached = tessel::ReadAttachments(again);
        if (tessel::AttachmentRoomProblem(attached).empty()) {
            tessel::TAnswer copy;
            tessel::WriteAttachments(copy, attached);
            if (tessel::ReadAttachments(copy) != attached) std::abort();
        }
        const std::string written = tessel::ClientFileBytes(again);
        if (tessel::ClientFileUnreadableReason(written, again).empty()) {
            tessel::TAnswer back;
            if (!tessel::ReadClientFile(written, back, "written")) std::abort();
        }
    }
    return 0;
}
