// Keeps the library non-empty while the window code is being written.
namespace tessel::app { int placeholder() { return 0; } }
