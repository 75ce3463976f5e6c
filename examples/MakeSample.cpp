// tessel19-make-sample OUT.rf9: writes the sample return (examples/sample.rf9).
#include <exception>
#include <iostream>

#include "SampleReturn.h"
#include "files/ClientFile.h"

// Returns 2 for a wrong argument count, 1 when filling or saving throws, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tessel19-make-sample OUT.rf9\n";
        return 2;
    }
    try {
        tessel::TAnswer store;
        tessel::examples::FillSampleReturn(store);
        // Only a fully filled store is saved.
        tessel::SaveClientFileAtomically(argv[1], store);
    } catch (const std::exception& e) {
        std::cerr << "tessel19-make-sample: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
