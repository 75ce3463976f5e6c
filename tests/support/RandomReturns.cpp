#include "RandomReturns.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"

namespace tessel::test {

void RandomReturn::fill(TAnswer& store) const {
    for (const Entry& e : entries) {
        store.SetText(e.page, e.copy, e.line, e.text);
        store.SetOvRide(e.page, e.copy, e.line, e.ov);
    }
}

std::vector<RandomReturn> ReadRandomReturns(const std::string& path) {
    std::ifstream in(path);
    std::vector<RandomReturn> all;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("return ", 0) == 0) {
            all.push_back({std::stoi(line.substr(7)), {}});
        } else if (line.rfind("at ", 0) == 0 && !all.empty()) {
            RandomReturn::Entry e{};
            int ov = 0;
            const size_t open = line.find('"');
            if (std::sscanf(line.c_str(), "at %d %d %d %d", &e.page, &e.copy, &e.line, &ov) != 4) continue;
            e.ov = ov != 0;
            for (size_t i = open + 1; i + 1 < line.size(); ++i) {
                if (line[i] == '\\') ++i;
                e.text.push_back(line[i]);
            }
            all.back().entries.push_back(std::move(e));
        }
    }
    return all;
}

std::vector<std::string> WriteReturnsFolder(const std::string& folder, int count,
                                            const std::string& samplePath,
                                            const std::string& randomReturnsPath) {
    const ScopedErrorReporter quiet([](const ErrorReport&) {});
    const std::string sample = ReadBytes(samplePath);
    const std::vector<RandomReturn> random = ReadRandomReturns(randomReturnsPath);
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "return%04d.rf9", i);
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (i % 2 == 0 || random.empty()) {
            // Each copy is another client: its own SSN, so that copies are
            // not taken for the sample's spouse.
            char ssn[16];
            std::snprintf(ssn, sizeof ssn, "900-%02d-%04d", i / 10000 % 100, i % 10000);
            TAnswer store;
            ReadClientFile(sample, store, samplePath);
            store.SetText(1, 0, 2, ssn);
            SaveClientFileAtomically(path, store);
        } else {
            TAnswer store;
            random[static_cast<size_t>(i / 2) % random.size()].fill(store);
            SaveClientFileAtomically(path, store);
        }
        files.push_back(path);
    }
    return files;
}

}  // namespace tessel::test
