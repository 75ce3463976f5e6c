// Where LibreOffice is looked for: the window and the CLI share this order.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "print/LibreOffice.h"

namespace tessel {
namespace {

// Each case expects the digits after the name to compare part by part as numbers: 24.2 is newer
// than 7.6 and 7.10 newer than 7.9, though text order says otherwise; 7.6.1 beats 7.6, an equal
// name is not newer, and a name without digits is not newer than one with them.
TEST(LibreOfficeVersions, NumbersCompareByValue) {
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    for (const Case& c :
         {Case{"libreoffice24.2", "libreoffice7.6", true}, Case{"libreoffice7.6", "libreoffice24.2", false},
          Case{"libreoffice7.6", "libreoffice7.6", false}, Case{"libreoffice7.10", "libreoffice7.9", true},
          Case{"libreoffice7.6.1", "libreoffice7.6", true}, Case{"libreoffice", "libreoffice7", false}})
        EXPECT_EQ(NewerVersionName(c.a, c.b), c.newer) << c.a << " / " << c.b;
}

TEST(LibreOfficeLocations, DistributionFirstThenOptNewestFirstThenSnapAndFlatpak) {
    test::TempDir root;
    for (const char* dir : {"opt/libreoffice7.6", "opt/libreoffice24.2", "opt/libreoffice24.8", "opt/other"})
        std::filesystem::create_directories(root.path() / dir);
    const std::string r = root.str();
    // The /usr paths are expected even though none was created. Of the /opt folders, only those
    // named libreoffice with a version appear, newest first, and opt/other is left out.
    const std::vector<std::string> expected{r + "/usr/bin/soffice",
                                            r + "/usr/bin/libreoffice",
                                            r + "/usr/bin/lowriter",
                                            r + "/usr/lib/libreoffice/program/soffice",
                                            r + "/opt/libreoffice24.8/program/soffice",
                                            r + "/opt/libreoffice24.2/program/soffice",
                                            r + "/opt/libreoffice7.6/program/soffice",
                                            r + "/snap/bin/libreoffice",
                                            r + "/var/lib/flatpak/exports/bin/org.libreoffice.LibreOffice"};
    EXPECT_EQ(LibreOfficeLocations(r), expected);
}

}  // namespace
}  // namespace tessel
